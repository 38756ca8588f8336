#include "schedule/RuleWalk.h"

#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "schedule/ScheduleWords.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

namespace engine {

namespace {

using runtime::CivilDate;

constexpr std::int64_t kDay = runtime::kDay;
constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max() / 4;

CivilDate civil(std::int64_t date) {
    return inCalendar(date) ? runtime::civilDate(static_cast<std::int32_t>(date)) : CivilDate{};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// Month index: year * 12 + month - 1.
std::int64_t monthIndex(const CivilDate& c) {
    return std::int64_t{c.year} * 12 + c.month - 1;
}
int monthLength(std::int64_t index) {
    return runtime::daysInMonth(static_cast<int>(index - floorDiv(index, 12) * 12) + 1,
                                static_cast<int>(floorDiv(index, 12)));
}
// The runtime's date construction on a month index: a day past the month's end carries into the following month.
std::int64_t dateOf(std::int64_t index, std::int64_t day) {
    return runtime::makeDate(index + 1, day, 0);
}

bool reached(std::int64_t date, std::int64_t bound, int dir) {
    return dir > 0 ? date >= bound : date <= bound;
}

int bitCount(std::uint8_t bits) {
    return std::popcount(static_cast<unsigned>(bits));
}

// How many days in [lo, hi] have a flagged weekday (every day when none is flagged).
std::int64_t countWeekdays(std::int64_t lo, std::int64_t hi, std::uint8_t weekdays) {
    if (hi < lo)
        return 0;
    if (weekdays == 0)
        return hi - lo + 1;
    const std::int64_t span = hi - lo + 1;
    std::int64_t count = span / 7 * bitCount(weekdays);
    for (std::int64_t d = lo + span / 7 * 7; d <= hi; ++d)
        count += hasWeekday(weekdays, d);
    return count;
}

// The nearest day at or after (dir +1) / at or before (dir -1) from with a flagged weekday.
std::int64_t flaggedFrom(std::int64_t from, std::uint8_t weekdays, int dir) {
    if (weekdays == 0)
        return from;
    while (!hasWeekday(weekdays, from))
        from += dir;
    return from;
}

// One step of the twice-monthly rule on its base date; 0 outside the calendar.
std::int64_t twiceStep(std::int64_t base, bool last, int dir) {
    const CivilDate c = civil(base);
    if (c.year == 0)
        return 0;
    const std::int64_t index = monthIndex(c);
    std::int64_t next;
    if (c.day == 15) {
        // Forward to the 1st of the next month, backward to the 1st of the previous one (passing over this month's
        // 1st, which a reschedule's forward walk that follows makes up for); with "last" a day earlier.
        next = dateOf(index + dir, 1);
        if (next != 0 && last)
            next -= 1;
    } else if (dir > 0) {
        next = dateOf(c.day < 15 ? index : index + 1, 15);
    } else {
        next = dateOf(c.day < 16 ? index - 1 : index, 15);
    }
    return inCalendar(next) ? next : 0;
}

} // namespace

Rule ruleOf(const data::SCHEDULE& sch) {
    Rule rule;
    const std::string_view type = runtime::text(sch.ScheduleType);
    for (int w = 0; w < 7; ++w) // Sunday .. Saturday
        if (sch.DayOfWeekGroup.bytes[w])
            rule.weekdays |= static_cast<std::uint8_t>(1u << w);
    for (int i = 0; i < 4; ++i) // Every1st .. Every4th
        if (sch.EveryOrdinal.bytes[i])
            rule.weeks |= static_cast<std::uint8_t>(1u << i);
    if (sch.EveryLast)
        rule.weeks |= kWeekLast;

    if (type == words::Once) {
        rule.kind = RuleKind::Once;
    } else if (type == words::Monthly) {
        const std::string repeat = runtime::upper(runtime::text(sch.MonthRepeat));
        if (repeat.starts_with(words::TwicePrefix)) {
            rule.kind = RuleKind::TwiceMonthly;
            rule.twiceLast = repeat.find(words::LastMarker) != std::string::npos;
            rule.offset = sch.Offset;
        } else {
            rule.kind = RuleKind::Monthly;
            rule.months = 1;
        }
    } else if (type == words::Yearly) {
        rule.kind = RuleKind::Yearly;
        rule.months = 12;
    } else if (type == words::DayOfWeek) {
        rule.kind = RuleKind::DayOfWeek;
    } else if (type == words::DayOfMonth) {
        rule.kind = sch.LastDayofMonth ? RuleKind::MonthEnd : RuleKind::DayOfMonth;
    } else {
        rule.custom = true;
        const std::int64_t every = std::max<std::int64_t>(sch.Every, 1);
        const std::string unit = runtime::lower(runtime::text(sch.EveryType).substr(0, 3));
        if (unit == words::UnitMinutes) {
            rule.kind = RuleKind::Minutes;
            rule.ticks = every * runtime::kMinute;
        } else if (unit == words::UnitHours) {
            rule.kind = RuleKind::Hours;
            rule.ticks = every * runtime::kHour;
        } else if (unit == words::UnitDays) {
            rule.kind = RuleKind::Days;
            rule.days = every;
        } else if (unit == words::UnitWeeks) {
            rule.kind = RuleKind::Weeks;
            rule.days = every * 7;
        } else if (unit == words::UnitMonths) {
            rule.kind = RuleKind::Months;
            rule.months = every;
        } else if (unit == words::UnitYears) {
            rule.kind = RuleKind::Years;
            rule.months = every * 12;
        } else {
            rule.kind = RuleKind::InvalidUnit;
        }
    }
    return rule;
}

bool weekOfMonthAccepted(std::uint8_t weeks, const CivilDate& c) {
    if (weeks == 0)
        return true;
    const int week = (c.day - 1) / 7; // 0..4
    if (week < 4 && ((weeks >> week) & 1u))
        return true;
    return (weeks & kWeekLast) && c.day + 7 > runtime::daysInMonth(c.month, c.year);
}

Walk walkMonths(std::int64_t date, std::int64_t months, std::int64_t bound) {
    const int dir = months > 0 ? 1 : -1;
    const std::int64_t stride = months * dir;
    Walk walk;
    CivilDate c = civil(date);
    const CivilDate target = civil(bound);
    if (c.year == 0 || target.year == 0) {
        // The walk cannot read its start, or runs off the calendar before it reaches its bound.
        walk.ok = false;
        return walk;
    }
    const std::int64_t targetIndex = monthIndex(target);
    for (;;) {
        const std::int64_t index = monthIndex(c);
        const std::int64_t day = c.day;
        // Steps to the bound while the day number stays as it is: (index + k * months, day) reaches the bound.
        std::int64_t steps;
        if (dir > 0)
            steps = ceilDiv(targetIndex + (day < target.day ? 1 : 0) - index, stride);
        else
            steps = ceilDiv(index - (targetIndex - (day > target.day ? 1 : 0)), stride);
        steps = std::max<std::int64_t>(steps, 1);

        if (day > 28) {
            // A month too short for the day carries it into the following month, after which it is 1 to 3 and
            // never carries again. Within twelve steps every month of the year the walk visits has come round; only
            // a 29th waiting for a common February has to look further.
            bool februarySeen = false;
            std::int64_t carryAt = 0;
            for (std::int64_t k = 1; k <= steps; ++k) {
                const std::int64_t at = index + k * months;
                if (monthLength(at) < day) {
                    carryAt = k;
                    break;
                }
                februarySeen = februarySeen || floorDiv(at, 12) * 12 + 1 == at;
                if (k >= 12 && (day >= 30 || !februarySeen))
                    break;
            }
            if (carryAt != 0) {
                const std::int64_t carried = dateOf(index + carryAt * months, day);
                walk.passes += carryAt;
                if (!inCalendar(carried)) {
                    walk.ok = false;
                    return walk;
                }
                if (reached(carried, bound, dir)) {
                    walk.date = carried;
                    return walk;
                }
                c = civil(carried);
                continue;
            }
        }
        walk.passes += steps;
        walk.date = dateOf(index + steps * months, day);
        walk.ok = inCalendar(walk.date);
        return walk;
    }
}

Walk walkTwiceMonthly(std::int64_t date, std::int64_t offset, bool last, std::int64_t bound, int dir) {
    // The rule works on the base date; it reaches its bound when the base reaches bound - offset.
    std::int64_t base = date - offset;
    const std::int64_t baseBound = bound - offset;
    Walk walk;
    const bool beyondCalendar = dir > 0 ? baseBound > runtime::kLastDay : baseBound < runtime::kFirstDay;
    if (beyondCalendar && !reached(base, baseBound, dir)) {
        walk.ok = false;
        return walk;
    }
    bool jumped = false;
    while (!reached(base, baseBound, dir)) {
        const CivilDate c = civil(base);
        if (c.year == 0) {
            walk.ok = false;
            return walk;
        }
        // Two steps from the 15th, the 1st (with "1st, 15th") or the last day (with "15th, Last") come back to the
        // same kind of day one month later (forward) or two months earlier (backward).
        const bool phase =
            c.day == 15 || (!last && c.day == 1) || (last && c.day == runtime::daysInMonth(c.month, c.year));
        const CivilDate target = civil(baseBound);
        if (phase && !jumped && target.year != 0) {
            jumped = true;
            const std::int64_t gap = (monthIndex(target) - monthIndex(c)) * dir;
            const std::int64_t pairs = dir > 0 ? gap - 1 : (gap - 1) / 2;
            if (pairs > 0) {
                const std::int64_t index = monthIndex(c) + pairs * (dir > 0 ? 1 : -2);
                if (c.day == 15 || c.day == 1) {
                    base = dateOf(index, c.day);
                } else {
                    base = dateOf(index, 1);
                    base = base == 0 ? 0 : runtime::endOfMonth(static_cast<std::int32_t>(base));
                }
                walk.passes += 2 * pairs;
                continue;
            }
        }
        base = twiceStep(base, last, dir);
        ++walk.passes;
        if (base == 0) {
            walk.ok = false;
            return walk;
        }
    }
    walk.date = base + offset;
    return walk;
}

Walk walkWeekdays(std::int64_t date, std::uint8_t weekdays, std::int64_t bound, int dir) {
    Walk walk;
    walk.date = flaggedFrom(bound, weekdays, dir);
    walk.passes = dir > 0 ? countWeekdays(date + 1, walk.date, weekdays) : countWeekdays(walk.date, date - 1, weekdays);
    return walk;
}

Walk walkDays(std::int64_t date, std::int64_t days, std::int64_t bound) {
    Walk walk;
    walk.passes = std::max<std::int64_t>(ceilDiv(bound - date, days), 1);
    walk.date = date + walk.passes * days;
    return walk;
}

Walk walkMonthEnd(std::int64_t date, std::int64_t fromDate, int dir) {
    Walk walk;
    const std::int64_t start = dir > 0 ? std::max(date, fromDate) : std::min(date, fromDate);
    const CivilDate c = civil(start);
    if (c.year == 0) {
        walk.ok = false;
        return walk;
    }
    if (dir > 0) {
        walk.date = runtime::endOfMonth(static_cast<std::int32_t>(start));
        if (walk.date <= fromDate) {
            const std::int64_t next = walk.date + 1;
            walk.date = inCalendar(next) ? runtime::endOfMonth(static_cast<std::int32_t>(next)) : 0;
        }
        walk.passes = 1;
    } else {
        // Day by day back from the start to the last day of a month.
        walk.date = start - c.day;
        walk.passes = c.day;
    }
    walk.ok = inCalendar(walk.date);
    return walk;
}

Walk walkDayOfMonth(std::int64_t date, std::int64_t fromDate, std::uint8_t weekdays, std::uint8_t weeks, int dir) {
    // Every flagged weekday is visited; the walk ends on the first one past fromDate (and past the start) that lies
    // in a flagged week. Each weekday comes round in every week of the month, so a month and a week always suffice.
    Walk walk;
    std::int64_t day =
        flaggedFrom((dir > 0 ? std::max(date, fromDate) : std::min(date, fromDate)) + dir, weekdays, dir);
    const std::int64_t step = weekdays == 0 ? 1 : 0;
    for (int tries = 0; tries < 64; ++tries) {
        const CivilDate c = civil(day);
        if (c.year == 0)
            break;
        if (weekOfMonthAccepted(weeks, c)) {
            walk.date = day;
            walk.passes = dir > 0 ? countWeekdays(date + 1, day, weekdays) : countWeekdays(day, date - 1, weekdays);
            return walk;
        }
        day = step != 0 ? day + dir : flaggedFrom(day + dir, weekdays, dir);
    }
    walk.ok = false;
    return walk;
}

MomentWalk walkInterval(std::int32_t date, std::int32_t time, std::int64_t ticks, std::int32_t fromDate,
                        std::int32_t fromTime, int dir) {
    // Normalising keeps date * kDay + time, so the walk is a straight line in that value. Moments on or after date 0
    // normalise to a time in 1..kDay, or to date 0 with the rest of a value of 0 or less, and both order as their
    // values do. A from-moment on a negative date lies before all of them.
    MomentWalk walk;
    if (date < 0) {
        walk.ok = false;
        return walk;
    }
    const std::int64_t start = std::int64_t{date} * kDay + time;
    const std::int64_t from = std::int64_t{fromDate} * kDay + fromTime;
    const bool fromBeforeAll = fromDate < 0 && from <= 0;
    std::int64_t steps;
    if (dir > 0)
        steps = fromBeforeAll || from < start ? 1 : (from - start) / ticks + 1;
    else if (fromBeforeAll)
        steps = kNoEnd;
    else
        steps = start < from ? 0 : (start - from) / ticks + 1;
    walk.passes = steps;
    if (steps == kNoEnd) {
        walk.ok = false;
        return walk;
    }
    if (steps == 0) {
        walk.date = date;
        walk.time = time;
        return walk;
    }
    const std::int64_t value = start + dir * steps * ticks;
    if (value > 0) {
        walk.date = (value - 1) / kDay;
        walk.time = value - walk.date * kDay;
    } else {
        walk.ok = false; // a moment before the calendar
    }
    return walk;
}

} // namespace engine
