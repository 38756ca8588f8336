#include "schedule/NextOccurrence.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/Time.h"
#include "schedule/RuleWalk.h"
#include "schedule/ScheduleWords.h"

#include <string>

namespace engine {

namespace {

constexpr std::int64_t kLimitSlack = runtime::kMinute; // date rules land more than one minute after the from-moment

// The walk of a date rule (every rule but "Once", minutes and hours) from the row's date. Forward it stops on the first
// date at or after bound, backward on the first at or before it; "Day of Month" walks by its own test against
// fromDate and ignores bound.
Walk walkDates(const Rule& rule, std::int64_t date, std::int64_t bound, std::int64_t fromDate, int dir) {
    switch (rule.kind) {
    case RuleKind::Monthly:
    case RuleKind::Yearly:
    case RuleKind::Months:
    case RuleKind::Years:
        return walkMonths(date, dir * rule.months, bound);
    case RuleKind::TwiceMonthly:
        return walkTwiceMonthly(date, rule.offset, rule.twiceLast, bound, dir);
    case RuleKind::DayOfWeek:
        return walkWeekdays(date, rule.weekdays, bound, dir);
    case RuleKind::MonthEnd:
        return walkMonthEnd(date, fromDate, dir);
    case RuleKind::DayOfMonth:
        return walkDayOfMonth(date, fromDate, rule.weekdays, rule.weeks, dir);
    case RuleKind::Days:
    case RuleKind::Weeks:
        return walkDays(date, dir * rule.days, bound);
    default:
        return {};
    }
}

void showInvalidUnits(MessageSink& messages) {
    messages.show(kInvalidUnitsText, kInvalidUnitsTitle);
}

void showDebugPrevious(const data::SCHEDULE& sch, MessageSink& messages) {
    std::string text = "Failed on ";
    text += runtime::text(sch.ScheduleType);
    text += "(";
    text += runtime::text(sch.EveryType);
    text += ",";
    text += runtime::formatPicture(sch.Date, "@D17");
    text += ",";
    text += runtime::formatPicture(sch.Time, "@T7");
    text += ")";
    messages.show(text, kDebugPreviousTitle);
}

// A one-time task has no further run; the interval rule's count is at least 1 (stored so).
bool completesOnce(data::SCHEDULE& sch, const Rule& rule) {
    if (rule.kind == RuleKind::Once) {
        sch.Completed = 1;
        return true;
    }
    if (rule.custom && sch.Every < 1)
        sch.Every = 1;
    return false;
}

struct RowWalk {
    std::int64_t date = 0;
    std::int64_t time = 0;
    std::int64_t passes = 0;
    bool ok = true; // false: the rule leaves the calendar
};

// Where the rule takes the row's moment, forward (dir +1) past the from-moment or backward (dir -1) before it. The
// row itself is left as it is.
RowWalk walkRow(const data::SCHEDULE& sch, const Rule& rule, std::int32_t fromDate, std::int32_t fromTime, int dir,
                MessageSink& messages) {
    RowWalk walk{sch.Date, sch.Time};
    if (rule.kind == RuleKind::Minutes || rule.kind == RuleKind::Hours) {
        const MomentWalk m = walkInterval(sch.Date, sch.Time, rule.ticks, fromDate, fromTime, dir);
        walk = {m.date, m.time, m.passes, m.ok};
    } else {
        // Date rules step while the row lies before fromDate, or on it no later than one minute after fromTime;
        // backward, while it lies after fromDate, or on it no earlier than one minute before fromTime.
        const std::int64_t limit = std::int64_t{fromTime} + dir * kLimitSlack;
        const bool sameDaySteps = dir > 0 ? sch.Time <= limit : sch.Time >= limit;
        const std::int64_t bound = std::int64_t{fromDate} + (sameDaySteps ? dir : 0);
        const bool due = dir > 0 ? sch.Date < bound : sch.Date > bound;
        if (rule.kind == RuleKind::InvalidUnit) {
            if (due) {
                // Stepping is due only while the row is on or before (after) fromDate: it moves past it by a day.
                showInvalidUnits(messages);
                walk.date = std::int64_t{fromDate} + dir;
                walk.passes = 1;
            }
        } else if (due || rule.kind == RuleKind::MonthEnd || rule.kind == RuleKind::DayOfMonth) {
            const Walk dates = walkDates(rule, sch.Date, bound, fromDate, dir);
            walk.date = dates.date;
            walk.passes = dates.passes;
            walk.ok = dates.ok;
        }
    }
    const bool moved = walk.date != sch.Date || walk.time != sch.Time;
    if (moved && !inCalendar(walk.date))
        walk.ok = false;
    return walk;
}

void completeOnExpiry(data::SCHEDULE& sch) {
    if (sch.Completed || sch.ExpiryDate == 0 || sch.ExpiryTime == 0)
        return;
    if (sch.ExpiryDate < sch.Date || (sch.ExpiryDate == sch.Date && sch.ExpiryTime < sch.Time))
        sch.Completed = 1;
}

} // namespace

OccurrenceStatus NextOccurrence(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime,
                                MessageSink& messages) {
    const Rule rule = ruleOf(sch);
    if (completesOnce(sch, rule))
        return OccurrenceStatus::Ok;
    const RowWalk walk = walkRow(sch, rule, fromDate, fromTime, 1, messages);
    if (!walk.ok) {
        sch.Completed = 1;
        return OccurrenceStatus::OutOfCalendar;
    }
    sch.Date = static_cast<std::int32_t>(walk.date);
    sch.Time = static_cast<std::int32_t>(walk.time);
    completeOnExpiry(sch);
    return OccurrenceStatus::Ok;
}

OccurrenceStatus PreviousOccurrence(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime,
                                    MessageSink& messages, std::int64_t passLimit) {
    const Rule rule = ruleOf(sch);
    if (completesOnce(sch, rule))
        return OccurrenceStatus::Ok;
    const RowWalk walk = walkRow(sch, rule, fromDate, fromTime, -1, messages);
    if (passLimit != kNoPassLimit && walk.passes > passLimit) {
        showDebugPrevious(sch, messages);
        return OccurrenceStatus::TooManyPasses;
    }
    if (!walk.ok)
        return OccurrenceStatus::OutOfCalendar;
    sch.Date = static_cast<std::int32_t>(walk.date);
    sch.Time = static_cast<std::int32_t>(walk.time);
    return OccurrenceStatus::Ok;
}

bool IsRunDay(const data::SCHEDULE& sch, std::int32_t date) {
    if (date == 0)
        date = sch.Date;
    const Rule rule = ruleOf(sch);
    switch (rule.kind) {
    case RuleKind::TwiceMonthly: {
        const std::int64_t base = std::int64_t{date} - rule.offset;
        if (!inCalendar(base))
            return false;
        const runtime::CivilDate c = runtime::civilDate(static_cast<std::int32_t>(base));
        if (c.day == 15)
            return true;
        return rule.twiceLast ? c.day == runtime::daysInMonth(c.month, c.year) : c.day == 1;
    }
    case RuleKind::DayOfWeek:
        return rule.weekdays == 0 || hasWeekday(rule.weekdays, date);
    case RuleKind::MonthEnd:
        return inCalendar(date) && runtime::endOfMonth(date) == date;
    case RuleKind::DayOfMonth:
        return inCalendar(date) && (rule.weekdays == 0 || hasWeekday(rule.weekdays, date)) &&
               weekOfMonthAccepted(rule.weeks, runtime::civilDate(date));
    default: // "Once", "Monthly", "Yearly" and the interval rule
        return true;
    }
}

std::int32_t EasterSunday(int year) {
    const std::int64_t y = year;
    const std::int64_t g = y % 19 + 1;
    const std::int64_t c = y / 100 + 1;
    const std::int64_t x = 3 * c / 4 - 12;
    const std::int64_t z = (8 * c + 5) / 25 - 5;
    const std::int64_t d = 5 * y / 4 - x - 10;
    std::int64_t e = (11 * g + 20 + z - x) % 30;
    if (e < 0)
        e += 30;
    if ((e == 25 && g > 11) || e == 24)
        ++e;
    std::int64_t n = 44 - e;
    if (n < 21)
        n += 30;
    n = n + 7 - (d + n) % 7;
    return n > 31 ? runtime::makeDate(4, n - 31, y) : runtime::makeDate(3, n, y);
}

void DeleteTaskScript(ScheduleStore& store, const data::SCHEDULE& sch, std::int32_t taskId, bool useCurrentTask) {
    store.deleteScriptSteps(useCurrentTask ? sch.ID : taskId);
}

} // namespace engine
