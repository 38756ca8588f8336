#pragma once
// Moving every task to its first regular run after a chosen moment: back to its last run of the rule before the
// moment, forward to the first after it, then off its exception days as a newly computed run is. A one-time task has
// no regular run to move to and stays as it is; a task whose rule (or expiry) gives no run after the moment ends
// completed and disabled at the run it had, so it never shows as done while it would still run.

#include "common/MessageSink.h"
#include "data/QvFileSet.h"
#include "runtime/Moment.h"
#include "schedule/ScheduleStore.h"
#include "ui/Dialogs.h"

#include <cstdint>
#include <string_view>

namespace tasks {

inline constexpr std::string_view RescheduleAllTasksProcedure = "RescheduleAllTasks";
inline constexpr std::string_view ProcessingRecordsTitle = "Processing Records";
inline constexpr std::string_view NoneCompletedText = "0% Completed";
inline constexpr std::string_view ProcessViewName = "Process:View";
inline constexpr std::int32_t RescheduleLead = 6000; // the moment lies at least a minute ahead

enum class Rescheduled {
    Untouched, // no date or time, completed, a hot key's task, or one-time
    Moved,     // the next run is the first after the moment (it may be the same as before)
    Ended,     // no run after the moment: completed and disabled
};

// Reschedules one task in the buffer; store and messages as for a newly computed run.
Rescheduled RescheduleTask(data::SCHEDULE& sch, runtime::Moment after, engine::ScheduleStore& store,
                           engine::MessageSink& messages);

// The chosen moment is at least a minute after now.
bool FarEnoughAhead(runtime::Moment moment, runtime::Moment now);

struct RescheduleCount {
    std::int64_t read = 0;
    std::int64_t moved = 0; // rows written: moved or ended (a row already in place is not written)
    bool cancelled = false;
    bool failed = false; // a write failed: told through the error class, the rows before it kept
};

// Reschedules every task of the thread's files in ID order, with the progress window (Cancel keeps what was done).
// The writes commit together at the end, or at a cancel; a row that cannot be written stops the run after the error
// message.
RescheduleCount RescheduleAllTasks(data::QvFileSet& files, runtime::Moment after, ui::Dialogs& dialogs,
                                   engine::MessageSink& messages);

} // namespace tasks
