#pragma once
// Moves a task's freshly computed next run off its exception days and out of its excluded span of the day.
//
// Excluded days are weekends, weekdays, holidays and the weekdays marked in ExceptOther. A run on such a day is
// marked to skip (SkipNextTime); with the shift "Previous day" or "Next day" a one-time copy of the task, with its
// script, is stored on the nearest valid day. The excluded span runs from ExceptTimeBegin up to ExceptTimeEnd (a
// run at the end time itself is allowed), across midnight when the end is earlier than the beginning.

#include "common/MessageSink.h"
#include "data/QvRecords.h"
#include "schedule/ScheduleStore.h"

#include <cstdint>

namespace engine {

inline constexpr int kTimeWindowSteps = 100; // runs tried before a run is put at the end of the span
inline constexpr int kShiftSearchDays = 366; // days tried for a valid day, the run's own day included

struct ExceptionFlagSet {
    bool day = false;  // the next run falls on an excluded day
    bool time = false; // the next run may lie in the excluded span
};

// Checks the row's next run against its exceptions and applies them. The caller stores the row.
void AdjustNextOccurrence(data::SCHEDULE& sch, ScheduleStore& store, MessageSink& messages);

// The two flags for the next run. A "Once" or "Day of Week" task keeps no exceptions: they are cleared here.
ExceptionFlagSet ExceptionFlags(data::SCHEDULE& sch, ScheduleStore& store);
// Whether Date is an excluded day; weekends win over weekdays (ExceptWeekdays is cleared when both are set).
bool IsExceptionDay(data::SCHEDULE& sch, ScheduleStore& store);
// Whether Time may lie in the excluded span (always for a span across midnight); an end of 0 is stored as the end
// of the day.
bool IsExceptionTime(data::SCHEDULE& sch);

// Runs the adjustments the flags call for: the time window first, then the day exception, tested again when the
// window moved the run to another day.
void ApplyExceptions(data::SCHEDULE& sch, ExceptionFlagSet flags, ScheduleStore& store, MessageSink& messages);
// Steps the rule until the run leaves the excluded span; after kTimeWindowSteps runs it puts the run at the span's
// end on the day after the run it started from.
void ApplyTimeWindow(data::SCHEDULE& sch, MessageSink& messages);
// Marks the run to skip and, with a "Previous day" or "Next day" shift, stores the shifted one-time copy.
void ApplyDateException(data::SCHEDULE& sch, ScheduleStore& store);

// Moves Date to the nearest valid day at or before (after) it within kShiftSearchDays days; false (Date kept)
// when there is none.
bool ShiftToPreviousValidDay(data::SCHEDULE& sch, ScheduleStore& store);
bool ShiftToNextValidDay(data::SCHEDULE& sch, ScheduleStore& store);

// Replaces the task's pending one-time copy (ExceptionLink) by a new one on the shifted day, with a copy of the
// task's script steps, and links the task to it (0 when no copy was stored). A copy that has already run stays as
// history.
void CreateShiftedOccurrence(data::SCHEDULE& sch, ScheduleStore& store);

} // namespace engine
