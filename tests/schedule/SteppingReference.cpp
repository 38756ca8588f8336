/*
 * Moves a schedule row to its next or previous occurrence by stepping and reports how the walk
 * ended. Both entry points call one routine with a direction of 1 or -1; it copies the row's date
 * and time into a walker, picks a loop by schedule type and steps the copy past the given moment.
 * The row's own date and time are written only at the end, and stay as they were when the walk
 * leaves the calendar or runs out of passes. A row of type "Once" is just marked completed.
 */
#include "SteppingReference.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Moment.h"
#include "runtime/Time.h"

#include <algorithm>
#include <string>

namespace enginetest {

namespace {

using engine::OccurrenceStatus;
using runtime::CivilDate;

bool inCalendar(std::int64_t d) {
    return d >= runtime::kFirstDay && d <= runtime::kLastDay;
}

// The moments of these walks stay well inside 32 bits; the shared operations normalise and compare them.
void normalize(std::int64_t& date, std::int64_t& time) {
    std::int32_t d = static_cast<std::int32_t>(date);
    std::int32_t t = static_cast<std::int32_t>(time);
    runtime::NormalizeDateTime(d, t);
    date = d;
    time = t;
}

int compare(std::int64_t d1, std::int64_t t1, std::int64_t d2, std::int64_t t2) {
    return runtime::CompareDateTime(static_cast<std::int32_t>(d1), static_cast<std::int32_t>(t1),
                                    static_cast<std::int32_t>(d2), static_cast<std::int32_t>(t2));
}

struct Walker {
    const data::SCHEDULE& sch;
    std::int64_t date;
    std::int64_t time;
    bool outOfCalendar = false;
    long passes = 0;
    int messages = 0;

    bool flagged(std::int64_t d) const {
        return sch.DayOfWeekGroup.bytes[runtime::weekday(static_cast<std::int32_t>(d % 7))] != 0;
    }
    bool anyWeekday() const {
        for (int w = 0; w < 7; ++w)
            if (sch.DayOfWeekGroup.bytes[w])
                return true;
        return false;
    }
    bool anyWeek() const { return sch.Every1st || sch.Every2nd || sch.Every3rd || sch.Every4th || sch.EveryLast; }

    // Goes at least one day, so a row already on a flagged weekday still moves. With no weekday
    // flagged it goes exactly one day; without that test the search would never end.
    void nextFlagged(int dir) {
        date += dir;
        if (anyWeekday())
            while (!flagged(date))
                date += dir;
    }

    bool weekAccepted() {
        // Off the calendar counts as accepted so that the caller's loop ends; the flag tells
        // finish that the date is no result.
        if (!inCalendar(date)) {
            outOfCalendar = true;
            return true;
        }
        const CivilDate c = runtime::civilDate(static_cast<std::int32_t>(date));
        const int length = runtime::daysInMonth(c.month, c.year);
        // In a 30-day month this holds from the 24th (24 + 7 = 31) but not on the 23rd. Days 29 to
        // 31 can be accepted through EveryLast alone.
        const bool lastSeven = c.day + 7 > length;
        if (c.day <= 7 && sch.Every1st)
            return true;
        if (c.day >= 8 && c.day <= 14 && sch.Every2nd)
            return true;
        if (c.day >= 15 && c.day <= 21 && sch.Every3rd)
            return true;
        if (c.day >= 22 && c.day <= 28 && sch.Every4th)
            return true;
        return lastSeven && sch.EveryLast;
    }

    // The civil date of the row, or none (and the walk is off the calendar).
    bool civil(CivilDate& c) {
        if (!inCalendar(date)) {
            outOfCalendar = true;
            return false;
        }
        c = runtime::civilDate(static_cast<std::int32_t>(date));
        return true;
    }

    // A made date of 0 stands for failure: date keeps its last value and the flag ends the walk.
    void setDate(std::int64_t made) {
        if (made == 0)
            outOfCalendar = true;
        else
            date = made;
    }
};

bool isLast(const data::SCHEDULE& sch) {
    return runtime::upper(runtime::text(sch.MonthRepeat)).find("LAST") != std::string::npos;
}
bool isTwice(const data::SCHEDULE& sch) {
    return runtime::upper(runtime::text(sch.MonthRepeat)).substr(0, 5) == "TWICE";
}
std::string unitOf(const data::SCHEDULE& sch) {
    return runtime::lower(runtime::text(sch.EveryType).substr(0, 3));
}

bool isCustom(std::string_view type) {
    return type != "Once" && type != "Monthly" && type != "Yearly" && type != "Day of Week" && type != "Day of Month";
}

SteppedOutcome finish(data::SCHEDULE& sch, Walker& w, bool moved, bool forward) {
    SteppedOutcome outcome;
    outcome.invalidUnitMessages = w.messages;
    // pass raises the count beyond the limit before it refuses, so a walk that used exactly the
    // limit still gives a result.
    if (!forward && w.passes > engine::kPreviousPassLimit) {
        outcome.status = OccurrenceStatus::TooManyPasses;
        return outcome;
    }
    if (w.outOfCalendar || (moved && !inCalendar(w.date))) {
        outcome.status = OccurrenceStatus::OutOfCalendar;
        if (forward)
            sch.Completed = 1;
        return outcome;
    }
    sch.Date = static_cast<std::int32_t>(w.date);
    sch.Time = static_cast<std::int32_t>(w.time);
    // Expiry counts only with both its date and time set. An occurrence exactly at the expiry
    // moment leaves the row open; a later one completes it and is stored all the same.
    if (forward && !sch.Completed && sch.ExpiryDate != 0 && sch.ExpiryTime != 0 &&
        (sch.ExpiryDate < sch.Date || (sch.ExpiryDate == sch.Date && sch.ExpiryTime < sch.Time)))
        sch.Completed = 1;
    return outcome;
}

// One step of the twice-monthly rule on the row's base date (date - offset).
void twiceStep(Walker& w, int dir) {
    CivilDate c;
    // The offset comes off first so that the day can be tested against the 15th, and goes back on
    // at the end. base is a separate walker, so its off-calendar flag has to be copied to w.
    Walker base{w.sch, w.date - w.sch.Offset, 0};
    if (!base.civil(c)) {
        w.outOfCalendar = true;
        return;
    }
    std::int64_t b;
    if (c.day == 15) {
        // Forward the 1st of the next month, backward the 1st of the month before; with "Last" a day earlier.
        b = runtime::makeDate(c.month + dir, 1, c.year);
        if (b != 0 && isLast(w.sch))
            b -= 1;
    } else if (dir > 0) {
        b = c.day < 15 ? runtime::makeDate(c.month, 15, c.year) : runtime::makeDate(c.month + 1, 15, c.year);
    } else {
        b = c.day < 16 ? runtime::makeDate(c.month - 1, 15, c.year) : runtime::makeDate(c.month, 15, c.year);
    }
    if (b == 0 || !inCalendar(b))
        w.outOfCalendar = true;
    else
        w.date = b + w.sch.Offset;
}

// Months (signed) added to the month, the year taking what runs past December or before January; the date
// construction carries a day past the month's end.
void monthStep(Walker& w, std::int64_t months) {
    CivilDate c;
    if (!w.civil(c))
        return;
    std::int64_t month = c.month + months;
    std::int64_t year = c.year;
    // November plus 3 is 14, which becomes February of the next year; March minus 12 is -9, which
    // becomes March of the year before.
    while (month > 12) {
        month -= 12;
        year += 1;
    }
    while (month < 1) {
        month += 12;
        year -= 1;
    }
    // Each step starts from the date the last one made, so a carried day stays: 31 January goes to
    // 3 March in a common year, then to 3 April.
    w.setDate(runtime::makeDate(month, c.day, year));
}

SteppedOutcome stepped(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime, int dir) {
    const std::string type(runtime::text(sch.ScheduleType));
    if (type == "Once") {
        sch.Completed = 1;
        return {};
    }
    // Written to the row itself. An interval of 0 would keep the forward loops on the same date
    // for ever.
    if (isCustom(type) && sch.Every < 1)
        sch.Every = 1;
    Walker w{sch, sch.Date, sch.Time};
    const std::int64_t fd = fromDate;
    // Going forward, a time on fromDate up to 6000 units after fromTime still counts as not past,
    // so the row is stepped again; backward the margin lies before fromTime. The minute and hour
    // branch compares with fromTime itself.
    const std::int64_t limit = std::int64_t{fromTime} + dir * 6000;
    // Backward, every pass is counted; past the limit the walk gives up.
    auto pass = [&] { return dir > 0 || ++w.passes <= engine::kPreviousPassLimit; };
    // The flag is tested first, because a failed step leaves the date unchanged and would repeat
    // for ever. pass comes last so that only a step about to be taken is counted.
    auto due = [&] {
        if (w.outOfCalendar)
            return false;
        const bool before = dir > 0 ? (w.date < fd || (w.date == fd && w.time <= limit))
                                    : (w.date > fd || (w.date == fd && w.time >= limit));
        return before && pass();
    };
    bool moved = false;
    CivilDate c;

    if (type == "Monthly" && !isTwice(sch)) {
        while (due()) {
            moved = true;
            monthStep(w, dir);
        }
    } else if (type == "Monthly") {
        while (due()) {
            moved = true;
            twiceStep(w, dir);
        }
    } else if (type == "Yearly") {
        while (due()) {
            moved = true;
            monthStep(w, 12 * dir);
        }
    } else if (type == "Day of Week") {
        while (due()) {
            moved = true;
            w.nextFlagged(dir);
        }
    } else if (type == "Day of Month" && sch.LastDayofMonth && dir > 0) {
        moved = true;
        w.date = std::max(w.date, fd);
        if (w.civil(c)) {
            // For an earlier row and a fromDate of 31 March, the month's end is not past it, so
            // the date goes to 1 April and then 30 April.
            w.date = runtime::endOfMonth(static_cast<std::int32_t>(w.date));
            if (w.date <= fd) {
                w.date += 1;
                if (w.civil(c))
                    w.date = runtime::endOfMonth(static_cast<std::int32_t>(w.date));
            }
        }
    } else if (type == "Day of Month" && sch.LastDayofMonth) {
        // Day by day back from the earlier of the row's date and fromDate to a month's last day before fromDate.
        moved = true;
        w.date = std::min(w.date, fd);
        for (;;) {
            w.date -= 1;
            if (!pass() || !w.civil(c))
                break;
            if (w.date < fd && c.day == runtime::daysInMonth(c.month, c.year))
                break;
        }
    } else if (type == "Day of Month") {
        // Past fromDate (before it, backward) to a flagged weekday in a flagged week.
        moved = true;
        for (;;) {
            do
                w.nextFlagged(dir);
            while (pass() && (dir > 0 ? w.date <= fd : w.date >= fd));
            // With no week flagged, the first flagged weekday past fromDate is enough. A refused
            // week runs the inner loop again, which moves on before it tests.
            if (w.passes > engine::kPreviousPassLimit || !w.anyWeek() || w.weekAccepted())
                break;
        }
    } else {
        const std::string unit = unitOf(sch);
        const std::int64_t every = sch.Every;
        if (unit == "min" || unit == "hou") {
            // Whole days go to the date, the rest to the time.
            const std::int64_t perDay = unit == "min" ? 1440 : 24;
            const std::int64_t tick = unit == "min" ? runtime::kMinute : runtime::kHour;
            auto step = [&] {
                moved = true;
                // 1500 minutes are 1 day and 60 minutes; 30 hours are 1 day and 6 hours.
                w.date += dir * (every / perDay);
                w.time += dir * (every % perDay * tick);
                normalize(w.date, w.time);
            };
            if (dir > 0) {
                // Forward takes at least one step, even when the row is already past the given
                // moment; backward may take none.
                do
                    step();
                while (compare(w.date, w.time, fromDate, fromTime) <= 0);
            } else {
                while (compare(w.date, w.time, fromDate, fromTime) >= 0 && pass())
                    step();
            }
        } else if (unit == "day" || unit == "wee") {
            while (due()) {
                moved = true;
                w.date += dir * (unit == "day" ? every : 7 * every);
            }
        } else if (unit == "mon" || unit == "yea") {
            while (due()) {
                moved = true;
                monthStep(w, dir * (unit == "mon" ? every : 12 * every));
            }
        } else {
            while (due()) {
                moved = true;
                ++w.messages;
                // The date lands just past fromDate, so due fails next time and a call counts at
                // most one message.
                if (dir > 0 ? w.date <= fd : w.date >= fd)
                    w.date = fd + dir;
            }
        }
    }
    return finish(sch, w, moved, dir > 0);
}

} // namespace

SteppedOutcome steppedNext(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime) {
    return stepped(sch, fromDate, fromTime, 1);
}

// Backward, Completed is set only for "Once": leaving the calendar or passing the expiry completes
// a row in the forward walk alone.
SteppedOutcome steppedPrevious(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime) {
    return stepped(sch, fromDate, fromTime, -1);
}

} // namespace enginetest
