#pragma once
// A task's repeat rule read once from its row, and the walks along it. Each walk gives the date (or moment) that
// stepping the rule one interval at a time reaches, and how many steps that takes, but jumps over whole intervals
// arithmetically. Forward walks (dir +1) stop on the first date at or after their bound, backward walks (dir -1) on
// the first at or before it; the start lies strictly on the far side of the bound.

#include "data/QvRecords.h"
#include "runtime/Date.h"

#include <cstdint>

namespace engine {

enum class RuleKind : std::uint8_t {
    Once,
    Monthly,
    TwiceMonthly,
    Yearly,
    DayOfWeek,
    MonthEnd,   // "Day of Month" with LastDayofMonth
    DayOfMonth, // weekday flags with week-of-month flags
    Minutes,
    Hours,
    Days,
    Weeks,
    Months,
    Years,
    InvalidUnit,
};

// Week-of-month flags as bits: 1st..4th are bits 0..3, the last seven days of the month bit 4.
inline constexpr std::uint8_t kWeekLast = 1u << 4;

struct Rule {
    RuleKind kind = RuleKind::Once;
    bool custom = false;       // the interval rule (Every and EveryType)
    bool twiceLast = false;    // twice a month on the 15th and the last day (else the 1st and the 15th)
    std::uint8_t weekdays = 0; // bit w: the weekday w (0 Sunday) is flagged
    std::uint8_t weeks = 0;    // week-of-month flags
    std::int64_t offset = 0;   // days the twice-monthly dates are shifted by
    std::int64_t months = 0;   // months per step of the month and year rules
    std::int64_t days = 0;     // days per step of the day and week intervals
    std::int64_t ticks = 0;    // hundredths per step of the minute and hour intervals
};

// Reads the rule; Every below 1 counts as 1.
Rule ruleOf(const data::SCHEDULE& sch);

struct Walk {
    std::int64_t date = 0;
    std::int64_t passes = 0; // steps taken
    bool ok = true;          // false: the walk needed a date outside the calendar
};

struct MomentWalk {
    std::int64_t date = 0;
    std::int64_t time = 0;
    std::int64_t passes = 0;
    bool ok = true;
};

// A day number the calendar holds (1801..9999); the walks work on wider numbers and check with this.
inline bool inCalendar(std::int64_t date) {
    return date >= runtime::kFirstDay && date <= runtime::kLastDay;
}

inline bool hasWeekday(std::uint8_t weekdays, std::int64_t date) {
    return (weekdays >> runtime::weekday(static_cast<std::int32_t>(date % 7))) & 1u;
}

// Days 1-7 are the first week, 8-14 the second, 15-21 the third, 22-28 the fourth, and the last seven days of the
// month the last week (which may overlap the fourth). No week flag at all accepts every day.
bool weekOfMonthAccepted(std::uint8_t weeks, const runtime::CivilDate& c);

// Steps of `months` months (signed), keeping the day number with the runtime's carry into the following month.
Walk walkMonths(std::int64_t date, std::int64_t months, std::int64_t bound);
// Twice a month on the base date (date - offset): the 1st and 15th, or the 15th and last day.
Walk walkTwiceMonthly(std::int64_t date, std::int64_t offset, bool last, std::int64_t bound, int dir);
// To the next (previous) flagged weekday, or one day when none is flagged.
Walk walkWeekdays(std::int64_t date, std::uint8_t weekdays, std::int64_t bound, int dir);
// Steps of `days` days (signed).
Walk walkDays(std::int64_t date, std::int64_t days, std::int64_t bound);
// Month End: forward, the first month's last day after fromDate, from the later of date and fromDate; backward,
// the last month's last day before the earlier of the two.
Walk walkMonthEnd(std::int64_t date, std::int64_t fromDate, int dir);
// Day of Month: at least one step, past fromDate, to a flagged weekday in a flagged week of the month.
Walk walkDayOfMonth(std::int64_t date, std::int64_t fromDate, std::uint8_t weekdays, std::uint8_t weeks, int dir);

// Minute and hour intervals on the moment (date, time), normalised after each step. Forward: at least one step,
// until the moment lies after the from-moment. Backward: while it lies at or after it. Moments are compared
// normalised.
MomentWalk walkInterval(std::int32_t date, std::int32_t time, std::int64_t ticks, std::int32_t fromDate,
                        std::int32_t fromTime, int dir);

} // namespace engine
