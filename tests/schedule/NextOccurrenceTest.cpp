/*
 * Holds the schedule rules to tables of worked dates: where a task goes next, where it was before,
 * which days it runs on, when Easter falls and which script steps are deleted. NextOccurrence and
 * PreviousOccurrence change the row they are given and return a status, so a walk passes the same
 * row in again with the moment it has just reached. Messages for the user land in a RecordingSink.
 * Dates are day numbers and times are hundredths of a second, so d + 1 is the next day.
 */
#include "schedule/NextOccurrence.h"

#include "runtime/Picture.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::byValue;

using namespace enginetest;
using engine::IsRunDay;
using engine::NextOccurrence;
using engine::OccurrenceStatus;
using engine::PreviousOccurrence;

namespace {

// Half of the one-minute slack with which the date rules compare, so a shift by it does not decide
// the outcome by a hair.
constexpr std::int32_t kHalfMinute = 3000;
const std::int32_t kTen = hm(10, 0);

struct Moment {
    std::int32_t date;
    std::int32_t time;
};

// Moments are compared as text so that a failure shows a readable date and time instead of two
// numbers.
std::string show(std::int32_t date, std::int32_t time) {
    return runtime::formatPicture(date, "@d10-") + " " + runtime::formatPicture(time, "@t4");
}

// One row of a walk table: the task, the first from-moment (none: the row's own moment, shifted by half a minute),
// and the moments the walk reaches one call after another, each call starting from the moment it reached before.
struct WalkCase {
    // make is a function, so the row is built when its walk starts. An empty from is tested before
    // use, and a given one applies to the first call alone.
    const char* name;
    std::function<data::SCHEDULE()> make;
    std::vector<Moment> expected;
    std::function<Moment(const data::SCHEDULE&)> from = {};
};

// The sign of dir picks both the engine call and the side on which the from-moment lies.
void runWalks(const std::vector<WalkCase>& cases, int dir) {
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One row serves the whole walk; its date and time carry the state from call to call.
        data::SCHEDULE sch = c.make();
        RecordingSink sink;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The shift goes with the walk: a row at 10:00 is asked from 10:00:30 going forward
            // and from 9:59:30 going back. Either way the row's own moment no longer satisfies the
            // rule and it has to move.
            const Moment from = i == 0 && c.from ? c.from(sch) : Moment{sch.Date, sch.Time + dir * kHalfMinute};
            const OccurrenceStatus status = dir > 0 ? NextOccurrence(sch, from.date, from.time, sink)
                                                    : PreviousOccurrence(sch, from.date, from.time, sink);
            // Fatal, because the later calls start from the moment this one reached.
            ASSERT_EQ(status, OccurrenceStatus::Ok);
            EXPECT_EQ(show(byValue(sch.Date), byValue(sch.Time)), show(c.expected[i].date, c.expected[i].time))
                << "call " << i + 1;
            EXPECT_FALSE(sch.Completed);
        }
        // Checked once after the walk, so a message from an earlier call is caught too.
        EXPECT_TRUE(sink.shown.empty());
    }
}

// An empty repeat behaves as "Once" does; the offset matters for the two Twice repeats, where it
// shifts both days by that many days.
data::SCHEDULE monthly(std::string_view repeat, std::int32_t offset, std::int32_t date) {
    data::SCHEDULE sch = task("Monthly", date, kTen);
    runtime::setText(sch.MonthRepeat, repeat);
    sch.Offset = offset;
    return sch;
}

// Weekdays count from 0 for Sunday. An empty list is allowed and makes the task run daily.
data::SCHEDULE weekly(std::initializer_list<int> weekdays, std::int32_t date) {
    data::SCHEDULE sch = task("Day of Week", date, kTen);
    flagWeekdays(sch, weekdays);
    return sch;
}

// Day of Month on the weekday in the weeks given as 1..4 and 5 for the last seven days.
data::SCHEDULE dayOfMonth(int weekday, std::initializer_list<int> weeks, std::int32_t date) {
    data::SCHEDULE sch = task("Day of Month", date, kTen);
    flagWeekdays(sch, {weekday});
    // Weeks are written from 1 and stored from 0, so 5, the last seven days, goes into byte 4.
    for (int week : weeks)
        sch.EveryOrdinal.bytes[week - 1] = 1;
    return sch;
}

// No weekday is flagged, so the month-end flag alone makes the rule.
data::SCHEDULE monthEnd(std::int32_t date) {
    data::SCHEDULE sch = task("Day of Month", date, kTen);
    sch.LastDayofMonth = 1;
    return sch;
}

// The numbers are those runtime::weekday returns, which the first test relies on.
constexpr int Sun = 0, Mon = 1, Thu = 4, Fri = 5;
const std::int32_t d = ymd(2025, 3, 3); // a Monday

} // namespace

// Guards the tables themselves: if one of these fails, the fault is in the calendar functions or
// the dates typed in, not in a rule.
TEST(NextOccurrence, TableDatesFallOnTheirWeekdays) {
    EXPECT_EQ(runtime::weekday(ymd(2025, 3, 3)), Mon);
    EXPECT_EQ(runtime::weekday(ymd(2025, 8, 4)), Mon);
    EXPECT_EQ(runtime::weekday(ymd(2025, 9, 1)), Mon);
    EXPECT_EQ(runtime::weekday(ymd(2025, 4, 25)), Fri);
    EXPECT_EQ(runtime::weekday(ymd(2024, 12, 27)), Fri);
    EXPECT_EQ(runtime::weekday(ymd(2025, 1, 31)), Fri);
    EXPECT_EQ(runtime::weekday(ymd(2025, 2, 28)), Fri);
}

// Rows 1 to 28 of the next-run table: each rule moved from its own moment plus half a minute (unless a from-moment
// is given), then again from the moment reached.
TEST(NextOccurrence, WalksEachRuleForward) {
    const std::int32_t t = kTen;
    // A day the target month lacks carries over: 31 January 2025 plus a month is 31 February,
    // which is 3 March, or 2 March in the leap year 2024. The row does not remember the 31st, so
    // the next step gives 3 April. Offsets are taken off before the rule and put back after it: 17
    // March less 2 is the 15th, the next run is the 31st, and plus 2 that is 2 April.
    runWalks(
        {
            {"1 Monthly from the 31st carries into March",
             [] { return monthly("Once", 0, ymd(2025, 1, 31)); },
             {{ymd(2025, 3, 3), t}, {ymd(2025, 4, 3), t}}},
            {"2 Monthly from the 31st in a leap year",
             [] { return monthly("", 0, ymd(2024, 1, 31)); },
             {{ymd(2024, 3, 2), t}}},
            {"3 Monthly December to January",
             [] { return monthly("Once", 0, ymd(2025, 12, 15)); },
             {{ymd(2026, 1, 15), t}}},
            {"4 Twice 1st, 15th",
             [] { return monthly("Twice - 1st, 15th", 0, ymd(2025, 3, 1)); },
             {{ymd(2025, 3, 15), t}, {ymd(2025, 4, 1), t}}},
            {"5 Twice 15th, Last",
             [] { return monthly("Twice - 15th, Last", 0, ymd(2025, 2, 15)); },
             {{ymd(2025, 2, 28), t}, {ymd(2025, 3, 15), t}, {ymd(2025, 3, 31), t}}},
            {"6 Twice 1st, 15th with offset 2",
             [] { return monthly("Twice - 1st, 15th", 2, ymd(2025, 3, 3)); },
             {{ymd(2025, 3, 17), t}, {ymd(2025, 4, 3), t}}},
            {"7 Twice 15th, Last with offset 2",
             [] { return monthly("twice - 15th, last", 2, ymd(2025, 3, 17)); },
             {{ymd(2025, 4, 2), t}, {ymd(2025, 4, 17), t}}},
            {"8 Yearly from 29 February",
             [] { return task("Yearly", ymd(2024, 2, 29), kTen); },
             {{ymd(2025, 3, 1), t}, {ymd(2026, 3, 1), t}}},
            {"9 Day of Week Monday and Thursday",
             [] {
                 // From Monday the 3rd the next flagged day is Thursday the 6th, and after it the
                 // week wraps round to Monday the 10th.
                 return weekly({Mon, Thu}, ymd(2025, 3, 3));
             },
             {{ymd(2025, 3, 6), t}, {ymd(2025, 3, 10), t}}},
            {"10 Day of Week with no weekday",
             [] { return weekly({}, ymd(2025, 3, 3)); },
             {{ymd(2025, 3, 4), t}, {ymd(2025, 3, 5), t}}},
            {"11 first Monday, month starting on a Monday",
             [] { return dayOfMonth(Mon, {1}, ymd(2025, 8, 4)); },
             {{ymd(2025, 9, 1), t}, {ymd(2025, 10, 6), t}}},
            {"12 first Monday", [] { return dayOfMonth(Mon, {1}, ymd(2025, 3, 3)); }, {{ymd(2025, 4, 7), t}}},
            {"13 last Friday", [] { return dayOfMonth(Fri, {5}, ymd(2025, 4, 25)); }, {{ymd(2025, 5, 30), t}}},
            {"14 last Friday on the month's last day",
             [] { return dayOfMonth(Fri, {5}, ymd(2024, 12, 27)); },
             {{ymd(2025, 1, 31), t}, {ymd(2025, 2, 28), t}}},
            {"15 fourth Friday that is also the last",
             [] { return dayOfMonth(Fri, {4}, ymd(2025, 1, 24)); },
             {{ymd(2025, 2, 28), t}, {ymd(2025, 3, 28), t}}},
            {"16 Month End",
             [] { return monthEnd(ymd(2025, 1, 31)); },
             {{ymd(2025, 2, 28), t}, {ymd(2025, 3, 31), t}, {ymd(2025, 4, 30), t}}},
            {"16 Month End in a leap year", [] { return monthEnd(ymd(2024, 1, 31)); }, {{ymd(2024, 2, 29), t}}},
            {"17 Month End after the from-date",
             [] { return monthEnd(ymd(2025, 3, 31)); },
             {{ymd(2025, 3, 31), t}},
             [](const data::SCHEDULE&) {
                 // The row, 31 March, is already later than 10 March at noon, so the call must
                 // leave it there and not go on to April.
                 return Moment{ymd(2025, 3, 10), hm(12, 0)};
             }},
            {"18 every 90 minutes past midnight",
             [] { return every(90, "minute(s)", d, hm(23, 0)); },
             {{d + 1, hm(0, 30)}, {d + 1, hm(2, 0)}},
             [](const data::SCHEDULE& s) {
                 // 23:00 plus 90 minutes passes midnight and gives 0:30 on the next day. The
                 // from-moment is the row's own, which shows that a run at exactly that moment
                 // counts as done.
                 return Moment{s.Date, s.Time};
             }},
            {"19 every 2000 minutes",
             [] { return every(2000, "minute(s)", d, hm(10, 0)); },
             {{d + 1, hm(19, 20)}, {d + 3, hm(4, 40)}},
             [](const data::SCHEDULE& s) {
                 // 2000 minutes are 1 day, 9 hours and 20 minutes. From 10:00 that gives 19:20 a
                 // day later; the second step passes midnight as well, 19:20 plus 9:20 being 4:40,
                 // and so moves the date by two.
                 return Moment{s.Date, s.Time};
             }},
            {"20 every 30 hours",
             [] { return every(30, "hour(s)", d, hm(10, 0)); },
             {{d + 1, hm(16, 0)}, {d + 2, hm(22, 0)}},
             [](const data::SCHEDULE& s) {
                 // 30 hours are a day and 6 hours, so 10:00 becomes 16:00 and then 22:00, each a
                 // day later.
                 return Moment{s.Date, s.Time};
             }},
            {"21 every day from 10 days back",
             [] { return every(1, "day(s)", d - 10, hm(10, 0)); },
             {{d + 1, hm(10, 0)}},
             [](const data::SCHEDULE&) {
                 // The run on d itself was at 10:00, before noon, so the first one still to come
                 // is a day later.
                 return Moment{d, hm(12, 0)};
             }},
            {"21 every day from 10 days back, before its time",
             [] { return every(1, "day(s)", d - 10, hm(10, 0)); },
             {{d, hm(10, 0)}},
             [](const data::SCHEDULE&) {
                 // At 9:00 the run of that same day is still ahead, so the walk stops on d, one
                 // day sooner than at noon.
                 return Moment{d, hm(9, 0)};
             }},
            {"22 every day within the minute's slack",
             [] { return every(1, "days", d, hm(10, 0, 30)); },
             {{d + 1, hm(10, 0, 30)}},
             [](const data::SCHEDULE&) {
                 // The row is 30 seconds after the from-moment, yet less than a minute, so it
                 // counts as already run and moves on a day.
                 return Moment{d, hm(10, 0)};
             }},
            {"23 every 2 weeks", [] { return every(2, "week(s)", d, kTen); }, {{d + 14, t}, {d + 28, t}}},
            {"24 every 25 months",
             [] { return every(25, "month(s)", ymd(2025, 1, 15), kTen); },
             {{ymd(2027, 2, 15), t}, {ymd(2029, 3, 15), t}}},
            {"25 every month from the 31st",
             [] { return every(1, "Months", ymd(2025, 1, 31), kTen); },
             {{ymd(2025, 3, 3), t}, {ymd(2025, 4, 3), t}}},
            {"every 2 years from 29 February",
             [] { return every(2, "year(s)", ymd(2024, 2, 29), kTen); },
             {{ymd(2026, 3, 1), t}, {ymd(2028, 3, 1), t}}},
        },
        1);
}

// The corrected count is written back to the row, not just used for the step. Both 0 and -5
// therefore move the task by a single day.
TEST(NextOccurrence, CountBelowOneIsStoredAsOne) { // row 26
    RecordingSink sink;
    for (std::int32_t count : {0, -5}) {
        data::SCHEDULE sch = every(count, "day(s)", d, kTen);
        NextOccurrence(sch, d, kTen, sink);
        EXPECT_EQ(byValue(sch.Every), 1);
        EXPECT_EQ(byValue(sch.Date), d + 1);
    }
    // Only the interval rule owns the count.
    data::SCHEDULE weeklyTask = weekly({Mon}, d);
    NextOccurrence(weeklyTask, d, kTen, sink);
    EXPECT_EQ(byValue(weeklyTask.Every), 0);
}

// With no usable unit the count of 3 plays no part: the row goes from five days back to the day
// after the from-date and keeps its time. One message is shown, not one for each day crossed.
TEST(NextOccurrence, InvalidUnitReportsOnceAndMovesPastTheFromDate) { // row 27
    RecordingSink sink;
    data::SCHEDULE sch = every(3, "sec", d - 5, kTen);
    EXPECT_EQ(NextOccurrence(sch, d, hm(12, 0), sink), OccurrenceStatus::Ok);
    EXPECT_EQ(byValue(sch.Date), d + 1);
    EXPECT_EQ(byValue(sch.Time), kTen);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Custom repetition is not set up properly.  Select units.");
    EXPECT_EQ(sink.shown[0].title, "Invalid Units");

    // A row already after the from-moment needs no step and says nothing.
    EXPECT_EQ(NextOccurrence(sch, d, hm(12, 0), sink), OccurrenceStatus::Ok);
    EXPECT_EQ(byValue(sch.Date), d + 1);
    EXPECT_EQ(sink.shown.size(), 1u);
}

// The expiry lies 100 days ahead, so it cannot be what completes the task: a Once task completes
// on the call itself and keeps its date and time.
TEST(NextOccurrence, OnceCompletesWithoutMoving) { // row 28
    RecordingSink sink;
    data::SCHEDULE sch = task("Once", d, kTen);
    sch.ExpiryDate = d + 100;
    sch.ExpiryTime = kTen;
    EXPECT_EQ(NextOccurrence(sch, d + 5, kTen, sink), OccurrenceStatus::Ok);
    EXPECT_EQ(sch.Completed, 1);
    EXPECT_EQ(byValue(sch.Date), d);
    EXPECT_EQ(byValue(sch.Time), kTen);
}

// What counts is the next run, d + 1 at 10:00, against the expiry. An expiry at 9:59 that day
// completes the task, while one at 10:00 does not, so a run on the expiry itself still takes
// place.
TEST(NextOccurrence, ExpiryNeedsBothDateAndTime) { // rows 29 and 30
    struct Case {
        std::int32_t expiryDate, expiryTime;
        bool completed;
    } cases[] = {
        {d, hm(9, 0), true},       // passed
        {d + 1, hm(9, 59), true},  // the next run is one minute late
        {d + 1, kTen, false},      // the next run is on the expiry itself
        {d + 1, hm(10, 1), false}, // before
        {d, 0, false},             // a date alone never expires the task
        {0, hm(9, 0), false},      // a time alone neither
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        data::SCHEDULE sch = every(1, "day(s)", d, kTen);
        sch.ExpiryDate = c.expiryDate;
        sch.ExpiryTime = c.expiryTime;
        NextOccurrence(sch, d, kTen, sink);
        // The row moves in every case, the expired ones included; expiry only sets Completed on
        // top of it.
        EXPECT_EQ(byValue(sch.Date), d + 1);
        EXPECT_EQ(sch.Completed != 0, c.completed) << c.expiryDate - d << " " << c.expiryTime;
    }
}

TEST(NextOccurrence, MinuteTaskMonthsBehindLandsOnTheFirstMinuteAfter) { // row 31
    RecordingSink sink;
    // From 10:00 thirty days back to 12:00 on d there are 43200 plus 120 one-minute steps. The
    // from-moment is half a minute later, so it takes one more and ends at 12:01.
    data::SCHEDULE sch = every(1, "minute(s)", d - 30, hm(10, 0));
    NextOccurrence(sch, d, hm(12, 0, 30), sink);
    EXPECT_EQ(show(byValue(sch.Date), byValue(sch.Time)), show(d, hm(12, 1)));

    // From the row's own 1800s "no date", a 7-minute grid still lands exactly: 00:00 + 7 * k minutes.
    data::SCHEDULE fromZero = every(7, "minute(s)", 0, hm(0, 0));
    NextOccurrence(fromZero, d, hm(12, 0), sink);
    // Minutes since day 0 are rounded down to a multiple of 7, then 7 are added, so the result is
    // strictly later than noon even if noon itself were on the grid.
    const std::int64_t minutes = (std::int64_t{d} * 1440 + 12 * 60) / 7 * 7 + 7;
    EXPECT_EQ(byValue(fromZero.Date), minutes / 1440);
    // The day part can stay in for the minutes because 1440 is a multiple of 60, but it has to be
    // taken off before the hours are worked out.
    EXPECT_EQ(byValue(fromZero.Time), hm(static_cast<int>(minutes % 1440 / 60), static_cast<int>(minutes % 60)));
}

TEST(NextOccurrence, LongIntervalsInMinutesAndHoursKeepEveryDay) {
    // 400 days and 300 days: more whole days than a byte holds.
    RecordingSink sink;
    // 400 days and 30 minutes: the date must move by the full 400 and the time by the rest, to
    // 10:30.
    data::SCHEDULE minutes = every(400 * 1440 + 30, "minute(s)", d, kTen);
    NextOccurrence(minutes, d, kTen, sink);
    EXPECT_EQ(show(byValue(minutes.Date), byValue(minutes.Time)), show(d + 400, hm(10, 30)));

    // 7205 hours are 300 days and 5 hours, so 10:00 becomes 15:00.
    data::SCHEDULE hours = every(300 * 24 + 5, "hour(s)", d, kTen);
    NextOccurrence(hours, d, kTen, sink);
    EXPECT_EQ(show(byValue(hours.Date), byValue(hours.Time)), show(d + 300, hm(15, 0)));
}

// A step past year 9999 has no date to land on. The row then keeps the date it had, Completed is
// set and the status tells the caller why.
TEST(NextOccurrence, RuleLeavingTheCalendarCompletesTheTask) {
    RecordingSink sink;
    data::SCHEDULE yearly = task("Yearly", ymd(9999, 6, 1), kTen);
    EXPECT_EQ(NextOccurrence(yearly, ymd(9999, 6, 1), kTen, sink), OccurrenceStatus::OutOfCalendar);
    EXPECT_EQ(yearly.Completed, 1);
    EXPECT_EQ(byValue(yearly.Date), ymd(9999, 6, 1));

    // Date 0 stands for no date, so there is no month to count from. The outcome is the same as at
    // the far end of the calendar, although the from-moment itself is a good date.
    data::SCHEDULE monthlyNoDate = monthly("Once", 0, 0);
    EXPECT_EQ(NextOccurrence(monthlyNoDate, d, kTen, sink), OccurrenceStatus::OutOfCalendar);
    EXPECT_EQ(byValue(monthlyNoDate.Date), 0);
    EXPECT_EQ(monthlyNoDate.Completed, 1);
}

// The reversed shapes: each rule moved back from its own moment minus half a minute, then again.
TEST(PreviousOccurrence, WalksEachRuleBackward) {
    const std::int32_t t = kTen;
    // Walking back is not the mirror of walking forward. From 31 March a month back is 31
    // February, which carries to 3 March, so the first step stays in the same month. In the same
    // way 29 February 2024 goes to 1 March 2023. The interval rows do reverse cleanly: 25 months
    // before February 2027 is January 2025.
    runWalks(
        {
            {"Monthly January to December",
             [] { return monthly("Once", 0, ymd(2026, 1, 15)); },
             {{ymd(2025, 12, 15), t}, {ymd(2025, 11, 15), t}}},
            {"Monthly from the 31st carries forward into the month",
             [] { return monthly("", 0, ymd(2025, 3, 31)); },
             {{ymd(2025, 3, 3), t}, {ymd(2025, 2, 3), t}}},
            // Back from the 15th goes to the 1st of the month before (the 1st of this month is passed over).
            {"Twice 1st, 15th",
             [] { return monthly("Twice - 1st, 15th", 0, ymd(2025, 3, 15)); },
             {{ymd(2025, 2, 1), t}, {ymd(2025, 1, 15), t}, {ymd(2024, 12, 1), t}}},
            {"Twice 1st, 15th from the 1st",
             [] { return monthly("Twice - 1st, 15th", 0, ymd(2025, 4, 1)); },
             {{ymd(2025, 3, 15), t}}},
            {"Twice 15th, Last",
             [] { return monthly("Twice - 15th, Last", 0, ymd(2025, 3, 15)); },
             {{ymd(2025, 1, 31), t}, {ymd(2025, 1, 15), t}, {ymd(2024, 11, 30), t}}},
            {"Twice 15th, Last from the last day",
             [] { return monthly("Twice - 15th, Last", 0, ymd(2025, 2, 28)); },
             {{ymd(2025, 2, 15), t}}},
            {"Twice 1st, 15th with offset 2",
             [] { return monthly("Twice - 1st, 15th", 2, ymd(2025, 3, 17)); },
             {{ymd(2025, 2, 3), t}, {ymd(2025, 1, 17), t}}},
            {"Yearly", [] { return task("Yearly", ymd(2025, 3, 1), kTen); }, {{ymd(2024, 3, 1), t}}},
            {"Yearly from 29 February",
             [] { return task("Yearly", ymd(2024, 2, 29), kTen); },
             {{ymd(2023, 3, 1), t}, {ymd(2022, 3, 1), t}}},
            {"Day of Week Monday and Thursday",
             [] {
                 // Thursday the 6th goes back to Monday the 3rd, then across the month end to
                 // Thursday 27 February.
                 return weekly({Mon, Thu}, ymd(2025, 3, 6));
             },
             {{ymd(2025, 3, 3), t}, {ymd(2025, 2, 27), t}}},
            {"Day of Week with no weekday", [] { return weekly({}, ymd(2025, 3, 6)); }, {{ymd(2025, 3, 5), t}}},
            {"first Monday",
             [] { return dayOfMonth(Mon, {1}, ymd(2025, 4, 7)); },
             {{ymd(2025, 3, 3), t}, {ymd(2025, 2, 3), t}}},
            {"first Monday on the 1st",
             [] { return dayOfMonth(Mon, {1}, ymd(2025, 10, 6)); },
             {{ymd(2025, 9, 1), t}, {ymd(2025, 8, 4), t}}},
            {"last Friday",
             [] { return dayOfMonth(Fri, {5}, ymd(2025, 5, 30)); },
             {{ymd(2025, 4, 25), t}, {ymd(2025, 3, 28), t}}},
            {"Month End", [] { return monthEnd(ymd(2025, 3, 31)); }, {{ymd(2025, 2, 28), t}, {ymd(2025, 1, 31), t}}},
            {"Month End in a leap year", [] { return monthEnd(ymd(2024, 3, 31)); }, {{ymd(2024, 2, 29), t}}},
            {"Month End before the from-date",
             [] { return monthEnd(ymd(2025, 3, 31)); },
             {{ymd(2025, 2, 28), t}},
             [](const data::SCHEDULE&) {
                 // 31 March is later than the from-moment, so the row has to go back, and the last
                 // month end before 10 March is 28 February.
                 return Moment{ymd(2025, 3, 10), hm(12, 0)};
             }},
            {"every 90 minutes back over midnight",
             [] { return every(90, "minute(s)", d + 1, hm(0, 30)); },
             {{d, hm(23, 0)}, {d, hm(21, 30)}}},
            {"every 2000 minutes", [] { return every(2000, "minute(s)", d + 1, hm(19, 20)); }, {{d, hm(10, 0)}}},
            {"every 30 hours", [] { return every(30, "hour(s)", d + 1, hm(16, 0)); }, {{d, hm(10, 0)}}},
            {"every day from 10 days ahead",
             [] { return every(1, "day(s)", d + 10, hm(10, 0)); },
             {{d, hm(10, 0)}},
             [](const data::SCHEDULE&) {
                 // At noon the run of 10:00 on d is more than a minute past, so it is the latest
                 // one before and the walk stops there.
                 return Moment{d, hm(12, 0)};
             }},
            {"every day from 10 days ahead, before its time",
             [] { return every(1, "day(s)", d + 10, hm(10, 0)); },
             {{d - 1, hm(10, 0)}},
             [](const data::SCHEDULE&) {
                 // At 9:00 the run on d has not happened yet, so the walk goes one day further
                 // back.
                 return Moment{d, hm(9, 0)};
             }},
            {"every 2 weeks", [] { return every(2, "week(s)", d, kTen); }, {{d - 14, t}}},
            {"every 25 months", [] { return every(25, "month(s)", ymd(2027, 2, 15), kTen); }, {{ymd(2025, 1, 15), t}}},
            // Below January the month borrows from the year.
            {"every 14 months back past January",
             [] { return every(14, "month(s)", ymd(2025, 1, 15), kTen); },
             {{ymd(2023, 11, 15), t}}},
            {"every month from the 31st",
             [] { return every(1, "month(s)", ymd(2025, 3, 31), kTen); },
             {{ymd(2025, 3, 3), t}}},
            {"every 2 years", [] { return every(2, "year(s)", ymd(2025, 6, 30), kTen); }, {{ymd(2023, 6, 30), t}}},
        },
        -1);
}

TEST(PreviousOccurrence, StopsBeforeTheFromMoment) {
    RecordingSink sink;
    // Already one minute before: the date rules leave the row alone.
    data::SCHEDULE daily = every(1, "day(s)", d, hm(10, 0));
    // 10:00 is 61 seconds before the from-moment, so the row counts as earlier and stays.
    PreviousOccurrence(daily, d, hm(10, 1, 1), sink);
    EXPECT_EQ(byValue(daily.Date), d);
    // Exactly 60 seconds are not enough, and the row goes back a day.
    PreviousOccurrence(daily, d, hm(10, 1), sink);
    EXPECT_EQ(byValue(daily.Date), d - 1);

    // Minutes and hours compare with the from-moment itself.
    data::SCHEDULE minutes = every(5, "minute(s)", d, hm(10, 0));
    // One second before is enough for a minute task; the slack of the date rules does not apply.
    PreviousOccurrence(minutes, d, hm(10, 0, 1), sink);
    EXPECT_EQ(byValue(minutes.Time), hm(10, 0));
    // A run at the from-moment itself is not before it, so the row goes back one interval, to
    // 9:55.
    PreviousOccurrence(minutes, d, hm(10, 0), sink);
    EXPECT_EQ(byValue(minutes.Time), hm(9, 55));
}

// Direction makes no difference to a Once task, which completes where it stands. An unknown unit
// mirrors the forward case: the row lands on the day before the from-date, with one message.
TEST(PreviousOccurrence, OnceCompletesAndInvalidUnitMovesBeforeTheFromDate) {
    RecordingSink sink;
    data::SCHEDULE once = task("Once", d, kTen);
    PreviousOccurrence(once, d - 3, kTen, sink);
    EXPECT_EQ(once.Completed, 1);
    EXPECT_EQ(byValue(once.Date), d);

    data::SCHEDULE invalid = every(1, "fortnights", d + 5, kTen);
    EXPECT_EQ(PreviousOccurrence(invalid, d, kTen, sink), OccurrenceStatus::Ok);
    EXPECT_EQ(byValue(invalid.Date), d - 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, "Invalid Units");
}

TEST(PreviousOccurrence, WalkPastThePassLimitFailsWithAMessageAndKeepsTheRow) {
    // A one-minute task 70 days ahead needs 100800 passes back.
    RecordingSink sink;
    data::SCHEDULE far = every(1, "minute(s)", d + 70, hm(10, 0));
    // A failed walk leaves the row as it was and the task not completed, so it must be told from
    // success by the status. The message names the type, the unit and the moment stored in the
    // row.
    EXPECT_EQ(PreviousOccurrence(far, d, hm(10, 0), sink), OccurrenceStatus::TooManyPasses);
    EXPECT_EQ(byValue(far.Date), d + 70);
    EXPECT_EQ(byValue(far.Time), hm(10, 0));
    EXPECT_FALSE(far.Completed);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, "Debug Previous");
    EXPECT_EQ(sink.shown[0].text, "Failed on Custom(minute(s)," + runtime::formatPicture(d + 70, "@d17") + "," +
                                      runtime::formatPicture(hm(10, 0), "@t7") + ")");

    // 100000 passes are allowed, 100001 are not.
    const std::int32_t start = hm(10, 0);
    data::SCHEDULE atLimit = every(1, "minute(s)", d, start);
    // The row starts 99999 minutes after the from-moment. That many passes bring it level, which
    // is not yet before, and pass 100000 takes it to 9:59. The sum is done in 64 bits, as a day
    // number times kDay does not fit in 32.
    const std::int64_t ahead = std::int64_t{d} * runtime::kDay + start + 99999LL * runtime::kMinute;
    // Times of day run from 1 to kDay, so one is taken off before dividing. Without that, a moment
    // at the very end of a day would land on the next date with time 0, which means no time.
    atLimit.Date = static_cast<std::int32_t>((ahead - 1) / runtime::kDay);
    atLimit.Time = static_cast<std::int32_t>(ahead - std::int64_t{atLimit.Date} * runtime::kDay);
    // Copied before the first walk, which moves atLimit.
    data::SCHEDULE overLimit = atLimit;
    EXPECT_EQ(PreviousOccurrence(atLimit, d, start, sink), OccurrenceStatus::Ok);
    EXPECT_EQ(show(byValue(atLimit.Date), byValue(atLimit.Time)), show(d, hm(9, 59)));
    // With the from-moment a minute earlier the same row needs one pass more, 100001, and must
    // fail.
    EXPECT_EQ(PreviousOccurrence(overLimit, d, start - runtime::kMinute, sink), OccurrenceStatus::TooManyPasses);
}

TEST(IsRunDay, AnswersByRule) {
    struct Case {
        const char* name;
        data::SCHEDULE sch;
        std::vector<std::pair<std::int32_t, bool>> days;
    };
    // Weekday flagged but no week: the rule then takes that weekday in each week.
    data::SCHEDULE dayOfMonthNoWeek = task("Day of Month", d, kTen);
    flagWeekdays(dayOfMonthNoWeek, {Mon});
    data::SCHEDULE dayOfMonthNothing = task("Day of Month", d, kTen);
    // The row's own date is a Monday and does not fit the rule, which does not matter as long as a
    // date is passed to IsRunDay.
    data::SCHEDULE firstAndThirdSunday = dayOfMonth(Sun, {1, 3}, d);
    // Once, Yearly, interval and plain Monthly tasks answer true even for days off their own date,
    // so IsRunDay cannot be used to find their next run. The day rules do look at the date: with
    // Sunday in weeks 1 and 3, 2 and 16 March 2025 fit, while the 9th, the second, and the 30th,
    // the fifth, do not. In February 2025 the fourth Friday, the 28th, is also the last and still
    // counts as the fourth.
    const Case cases[] = {
        {"Once", task("Once", d, kTen), {{d, true}, {d + 1, true}}},
        {"Yearly", task("Yearly", d, kTen), {{d + 17, true}}},
        {"interval", every(3, "hour(s)", d, kTen), {{d + 5, true}}},
        {"Monthly", monthly("Once", 0, d), {{d + 9, true}}},
        {"Twice 1st, 15th",
         monthly("Twice - 1st, 15th", 0, d),
         {{ymd(2025, 3, 1), true}, {ymd(2025, 3, 15), true}, {ymd(2025, 3, 31), false}, {ymd(2025, 3, 2), false}}},
        {"Twice 15th, Last",
         monthly("Twice - 15th, Last", 0, d),
         {{ymd(2025, 3, 15), true},
          {ymd(2025, 3, 31), true},
          {ymd(2025, 3, 1), false},
          {ymd(2025, 2, 28), true},
          {ymd(2024, 2, 28), false},
          {ymd(2024, 2, 29), true}}},
        {"Twice with offset 2",
         monthly("Twice - 1st, 15th", 2, d),
         {{ymd(2025, 3, 3), true}, {ymd(2025, 3, 17), true}, {ymd(2025, 3, 1), false}}},
        {"Day of Week", weekly({Mon, Thu}, d), {{d, true}, {d + 1, false}, {d + 3, true}}},
        {"Day of Week with no weekday runs daily", weekly({}, d), {{d, true}, {d + 1, true}}},
        {"first Monday", dayOfMonth(Mon, {1}, d), {{d, true}, {d + 7, false}, {d + 1, false}}},
        {"last Friday", dayOfMonth(Fri, {5}, d), {{ymd(2025, 3, 28), true}, {ymd(2025, 3, 21), false}}},
        {"fourth Friday", dayOfMonth(Fri, {4}, d), {{ymd(2025, 2, 28), true}, {ymd(2025, 3, 28), true}}},
        {"1st and 3rd Sunday",
         firstAndThirdSunday,
         {{ymd(2025, 3, 2), true}, {ymd(2025, 3, 9), false}, {ymd(2025, 3, 16), true}, {ymd(2025, 3, 30), false}}},
        {"Day of Month without week flags: every flagged weekday", dayOfMonthNoWeek, {{d, true}, {d + 1, false}}},
        {"Day of Month without any flag: every day", dayOfMonthNothing, {{d, true}, {d + 1, true}}},
        {"Month End",
         monthEnd(d),
         {{ymd(2025, 2, 28), true}, {ymd(2024, 2, 28), false}, {ymd(2024, 2, 29), true}, {ymd(2025, 3, 30), false}}},
    };
    for (const Case& c : cases)
        for (const auto& [date, expected] : c.days)
            EXPECT_EQ(IsRunDay(c.sch, date), expected) << c.name << " " << show(date, 1);

    // Date 0 asks about the row's own date.
    EXPECT_TRUE(IsRunDay(monthEnd(ymd(2025, 4, 30)), 0));
    // The row's date is one day short of the month's end, so the answer shows that the stored date
    // is really looked at.
    EXPECT_FALSE(IsRunDay(monthEnd(ymd(2025, 4, 29)), 0));
}

namespace {

// Easter by the anonymous Gregorian algorithm (Meeus, Jones, Butcher): another route to the same dates.
std::int32_t easterByAnotherRoute(int y) {
    // Worked for 2025: a = 11, b = 20, c = 25, dd = 5, e = 0, f = 1 and g = 6. The divisions must
    // stay whole-number ones.
    const int a = y % 19, b = y / 100, c = y % 100, dd = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    // For 2025 this gives h = 233 % 30 = 23, i = 6 and k = 1.
    const int h = (19 * a + b - dd - g + 15) % 30, i = c / 4, k = c % 4;
    // The sum before % 7 cannot be negative, since h is at most 29 and k at most 3 against the 32.
    // For 2025 it is 20, so l = 6, and m = 396 / 451 = 0.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // h + l counts the days after 22 March, and 114 turns that into month and day by 31: for 2025,
    // 29 + 114 = 143, which is month 4 with 19 left over, so 20 April.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return ymd(y, month, day);
}

} // namespace

// Includes the ends of the possible range, 22 March in 1818 and 2285 and 25 April in 1943 and
// 2038. Year 0 lies outside the calendar and gives 0, no date.
TEST(EasterSunday, KnownDates) {
    EXPECT_EQ(engine::EasterSunday(2024), ymd(2024, 3, 31));
    EXPECT_EQ(engine::EasterSunday(2025), ymd(2025, 4, 20));
    EXPECT_EQ(engine::EasterSunday(2038), ymd(2038, 4, 25));
    EXPECT_EQ(engine::EasterSunday(2019), ymd(2019, 4, 21));
    EXPECT_EQ(engine::EasterSunday(2000), ymd(2000, 4, 23));
    EXPECT_EQ(engine::EasterSunday(1818), ymd(1818, 3, 22));
    EXPECT_EQ(engine::EasterSunday(2285), ymd(2285, 3, 22));
    EXPECT_EQ(engine::EasterSunday(1943), ymd(1943, 4, 25));
    EXPECT_EQ(engine::EasterSunday(0), 0);
}

// Covers the whole calendar, 8199 years. The weekday check does not depend on either algorithm, so
// it would also catch an error the two had in common if it moved Easter off a Sunday.
TEST(EasterSunday, IsASundayAndMatchesAnotherAlgorithmEveryYear) {
    for (int year = 1801; year <= 9999; ++year) {
        const std::int32_t easter = engine::EasterSunday(year);
        ASSERT_EQ(easter, easterByAnotherRoute(year)) << year;
        ASSERT_EQ(runtime::weekday(easter), Sun) << year;
    }
}

// The last argument chooses whose steps go: false takes the ID passed in, true takes the row's own
// and ignores the one passed in.
TEST(DeleteTaskScript, DeletesTheGivenOrTheCurrentTasksSteps) {
    FakeScheduleStore store;
    store.steps[7] = {1, 2, 3};
    store.steps[8] = {1};
    data::SCHEDULE sch = task("Once", d, kTen);
    sch.ID = 8;
    engine::DeleteTaskScript(store, sch, 7, false);
    EXPECT_EQ(store.steps.count(7), 0u);
    EXPECT_EQ(store.steps.count(8), 1u);
    // Task 7 is passed again but must play no part, so it is the steps of 8, the row's ID, that
    // disappear.
    engine::DeleteTaskScript(store, sch, 7, true);
    EXPECT_EQ(store.steps.count(8), 0u);
}
