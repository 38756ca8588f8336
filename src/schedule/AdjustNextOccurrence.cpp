#include "schedule/AdjustNextOccurrence.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "schedule/NextOccurrence.h"
#include "schedule/RuleWalk.h"
#include "schedule/ScheduleWords.h"

#include <limits>
#include <set>
#include <string>

namespace engine {

namespace {

// Passes each distinct message on once: a rule with an invalid unit would otherwise report it at every step of
// the time-window walk.
class OnceEachSink : public MessageSink {
public:
    explicit OnceEachSink(MessageSink& target) : target_(target) {}
    void show(std::string_view text, std::string_view title) override {
        if (seen_.emplace(std::string(title) + '\n' + std::string(text)).second)
            target_.show(text, title);
    }

private:
    MessageSink& target_;
    std::set<std::string> seen_;
};

std::int32_t hundredthLater(std::int32_t time) {
    return time == std::numeric_limits<std::int32_t>::max() ? time : time + 1;
}

bool hasDayExceptions(const data::SCHEDULE& sch) {
    return sch.ExceptHolidays || sch.ExceptWeekdays || sch.ExceptWeekends || !runtime::text(sch.ExceptOther).empty();
}

// A day excluded by the row's settings as they stand.
bool isExcludedDay(const data::SCHEDULE& sch, std::int32_t date, ScheduleStore& store) {
    const int weekday = runtime::weekday(date);
    const bool weekend = weekday == 0 || weekday == 6;
    if (sch.ExceptWeekends && weekend)
        return true;
    if (sch.ExceptWeekdays && !weekend)
        return true;
    if (sch.ExceptOther[weekday] == words::ExceptOtherMark)
        return true;
    return sch.ExceptHolidays && store.isHoliday(date);
}

bool inExcludedSpan(std::int32_t time, std::int32_t begin, std::int32_t end) {
    if (end >= begin)
        return begin <= time && time < end;
    return time >= begin || time < end;
}

char shiftLetter(const data::SCHEDULE& sch) {
    const std::string_view shiftType = runtime::text(sch.ShiftType);
    return shiftType.empty() ? ' ' : shiftType.front();
}

void storeSpanEnd(data::SCHEDULE& sch) {
    if (sch.ExceptTimeEnd == 0)
        sch.ExceptTimeEnd = runtime::kDay;
}

bool shiftToValidDay(data::SCHEDULE& sch, ScheduleStore& store, int dir) {
    for (int i = 0; i < kShiftSearchDays; ++i) {
        const std::int64_t date = std::int64_t{sch.Date} + std::int64_t{dir} * i;
        if (!inCalendar(date))
            break;
        if (!isExcludedDay(sch, static_cast<std::int32_t>(date), store)) {
            sch.Date = static_cast<std::int32_t>(date);
            return true;
        }
    }
    return false;
}

} // namespace

void AdjustNextOccurrence(data::SCHEDULE& sch, ScheduleStore& store, MessageSink& messages) {
    ApplyExceptions(sch, ExceptionFlags(sch, store), store, messages);
}

ExceptionFlagSet ExceptionFlags(data::SCHEDULE& sch, ScheduleStore& store) {
    if (words::isType(sch, words::Once) || words::isType(sch, words::DayOfWeek)) {
        sch.ExceptTime = 0;
        sch.ExceptWeekends = 0;
        sch.ExceptWeekdays = 0;
        sch.ExceptHolidays = 0;
        sch.ExceptTimeBegin = 0;
        sch.ExceptTimeEnd = 0;
        runtime::setText(sch.ExceptOther, "");
        return {};
    }
    ExceptionFlagSet flags;
    flags.day = hasDayExceptions(sch) && IsExceptionDay(sch, store);
    flags.time = sch.ExceptTime && IsExceptionTime(sch);
    return flags;
}

bool IsExceptionDay(data::SCHEDULE& sch, ScheduleStore& store) {
    if (sch.ExceptWeekends)
        sch.ExceptWeekdays = 0;
    // A row without a date has no weekday to test.
    return inCalendar(sch.Date) && isExcludedDay(sch, sch.Date, store);
}

bool IsExceptionTime(data::SCHEDULE& sch) {
    storeSpanEnd(sch);
    if (sch.ExceptTimeEnd < sch.ExceptTimeBegin)
        return true;
    return inExcludedSpan(sch.Time, sch.ExceptTimeBegin, sch.ExceptTimeEnd);
}

void ApplyExceptions(data::SCHEDULE& sch, ExceptionFlagSet flags, ScheduleStore& store, MessageSink& messages) {
    const std::int32_t date = sch.Date;
    if (flags.time)
        ApplyTimeWindow(sch, messages);
    bool day = flags.day;
    if (sch.Date != date)
        day = hasDayExceptions(sch) && IsExceptionDay(sch, store);
    // A task the walk completed (expiry) has no run left to skip or shift.
    if (day && !sch.Completed)
        ApplyDateException(sch, store);
}

void ApplyTimeWindow(data::SCHEDULE& sch, MessageSink& messages) {
    storeSpanEnd(sch);
    const std::int32_t begin = sch.ExceptTimeBegin;
    const std::int32_t end = sch.ExceptTimeEnd;
    const std::int32_t savedDate = sch.Date;
    const std::int32_t savedTime = sch.Time;
    const data::BYTE savedCompleted = sch.Completed;
    OnceEachSink once(messages);

    int steps = 0;
    while (inExcludedSpan(sch.Time, begin, end) && steps < kTimeWindowSteps) {
        NextOccurrence(sch, sch.Date, hundredthLater(sch.Time), once);
        ++steps;
    }
    // Leaving the span only after the expiry leaves the task completed: it has no run outside the span.
    if (steps < kTimeWindowSteps)
        return;
    // Every run tried lay in the span: take the run after the one we started from and put it at the span's end.
    // Whatever the tries did to Completed is undone with them.
    sch.Date = savedDate;
    sch.Time = savedTime;
    sch.Completed = savedCompleted;
    if (savedTime < end)
        NextOccurrence(sch, sch.Date, hundredthLater(sch.Time), once);
    else
        NextOccurrence(sch, sch.Date + 1, 1, once);
    sch.Time = end;
}

void ApplyDateException(data::SCHEDULE& sch, ScheduleStore& store) {
    sch.SkipNextTime = 1;
    const char shift = shiftLetter(sch);
    if (shift == words::ShiftPrevious || shift == words::ShiftNext)
        CreateShiftedOccurrence(sch, store);
}

bool ShiftToPreviousValidDay(data::SCHEDULE& sch, ScheduleStore& store) {
    return shiftToValidDay(sch, store, -1);
}

bool ShiftToNextValidDay(data::SCHEDULE& sch, ScheduleStore& store) {
    return shiftToValidDay(sch, store, 1);
}

void CreateShiftedOccurrence(data::SCHEDULE& sch, ScheduleStore& store) {
    const data::SCHEDULE task = sch;
    if (sch.ExceptionLink != 0 && sch.ExceptionLink != sch.ID) {
        data::SCHEDULE earlier;
        data::clearRecord(earlier);
        if (store.fetchSchedule(sch.ExceptionLink, earlier) && !earlier.Completed &&
            store.deleteSchedule(sch.ExceptionLink))
            store.deleteScriptSteps(sch.ExceptionLink);
    }

    const char shift = shiftLetter(sch);
    bool shifted = false;
    if (shift == words::ShiftNext)
        shifted = ShiftToNextValidDay(sch, store);
    else if (shift == words::ShiftPrevious)
        shifted = ShiftToPreviousValidDay(sch, store);

    // With no valid day in reach there is nothing to run instead: no copy.
    std::int32_t copyId = 0;
    if (shifted) {
        sch.ExceptionLink = 0;
        runtime::setText(sch.ScheduleType, words::Once);
        sch.SkipNextTime = 0;
        copyId = store.insertSchedule(sch, task.ID);
        if (copyId != 0)
            store.copyScriptSteps(task.ID, copyId);
    }
    sch = task;
    sch.ExceptionLink = copyId;
}

} // namespace engine
