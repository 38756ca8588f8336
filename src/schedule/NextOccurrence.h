#pragma once
// The next and previous run of a task by its repeat rule, run days, Easter, and removing a task's script.
//
// A rule is stepped one interval at a time in principle; here every walk jumps over whole intervals by arithmetic
// and lands on exactly the moment the one-at-a-time walk reaches, so a row years behind costs no more than one a
// day behind.

#include "common/MessageSink.h"
#include "data/QvRecords.h"
#include "schedule/ScheduleStore.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class OccurrenceStatus {
    Ok,
    // The rule would leave the calendar (1801..9999) or needs a date it cannot read: NextOccurrence marks the task
    // completed, PreviousOccurrence leaves the row as it was. The row's moment is unchanged either way.
    OutOfCalendar,
    // PreviousOccurrence only: the walk back needs more than kPreviousPassLimit steps; the row is unchanged and the
    // "Debug Previous" message was shown.
    TooManyPasses,
};

inline constexpr std::int64_t kPreviousPassLimit = 100000;

inline constexpr std::string_view kInvalidUnitsText = "Custom repetition is not set up properly.  Select units.";
inline constexpr std::string_view kInvalidUnitsTitle = "Invalid Units";
inline constexpr std::string_view kDebugPreviousTitle = "Debug Previous";

// Moves the row's next run (Date, Time) forward to its first run more than one minute after the from-moment (for
// minute and hour intervals: after the from-moment itself; "Day of Month": on a later date than fromDate). Sets
// Completed for a "Once" task, when the new moment passes the expiry (date and time both set), and when the rule
// leaves the calendar.
OccurrenceStatus NextOccurrence(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime,
                                MessageSink& messages);

// Moves the row's next run backward to a run of its rule before the from-moment. Sets Completed for a "Once" task.
// The walk is arithmetic, so the pass limit only guards callers that expect a short walk; a caller that may walk a
// minute rule years back (rescheduling every task) passes none.
inline constexpr std::int64_t kNoPassLimit = -1;
OccurrenceStatus PreviousOccurrence(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime,
                                    MessageSink& messages, std::int64_t passLimit = kPreviousPassLimit);

// Whether the date (0: the row's Date) is a day the rule runs on: a day NextOccurrence can land on.
bool IsRunDay(const data::SCHEDULE& sch, std::int32_t date);

// The date of Easter Sunday in the year; 0 outside the calendar.
std::int32_t EasterSunday(int year);

// Deletes every script step of the task; with useCurrentTask the task is sch.ID.
void DeleteTaskScript(ScheduleStore& store, const data::SCHEDULE& sch, std::int32_t taskId, bool useCurrentTask);

} // namespace engine
