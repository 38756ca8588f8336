/*
 * Checks how AdjustNextOccurrence treats a task whose next run falls inside an excluded time span
 * or on an excluded day. The tests build a schedule row, adjust it in place, then look at the row
 * and at what a fake store and a recording sink received. The span comes first: it moves the run
 * to a time it allows, and a task that has expired by then is completed. The day is tested where
 * the run then stands; an excluded one is marked as skipped, and the shift type decides whether a
 * one-time copy goes to a valid day.
 */
#include "schedule/AdjustNextOccurrence.h"

#include "schedule/NextOccurrence.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace enginetest;
using engine::AdjustNextOccurrence;

namespace {

const std::int32_t sat = ymd(2025, 3, 8); // a Saturday
const std::int32_t fri = sat - 1;
const std::int32_t sun = sat + 1;
const std::int32_t mon = sat + 2;
const std::int32_t kTen = hm(10, 0);

data::SCHEDULE daily(std::int32_t date, std::int32_t time, std::string_view shift) {
    data::SCHEDULE sch = every(1, "day(s)", date, time);
    // The ID ties the task to the steps that SetUp stores under 1, which a copy has to receive.
    sch.ID = 1;
    runtime::setText(sch.ShiftType, shift);
    return sch;
}

// Changes and returns its own copy, so a row passed by name stays as it was. A begin after the end
// means a span across midnight.
data::SCHEDULE withSpan(data::SCHEDULE sch, std::int32_t begin, std::int32_t end) {
    sch.ExceptTime = 1;
    sch.ExceptTimeBegin = begin;
    sch.ExceptTimeEnd = end;
    return sch;
}

// What the scheduler does when the task falls due: advance it by its rule, clear the skip mark, adjust.
void runDue(data::SCHEDULE& sch, engine::ScheduleStore& store, engine::MessageSink& sink) {
    engine::NextOccurrence(sch, sch.Date, sch.Time, sink);
    // Cleared between the two steps, so that the mark seen afterwards belongs to the new date and
    // is not left from the run before.
    sch.SkipNextTime = 0;
    AdjustNextOccurrence(sch, store, sink);
}

class AdjustNextOccurrenceTest : public testing::Test {
protected:
    void SetUp() override { store.steps[1] = {1, 2, 3}; }
    FakeScheduleStore store;
    RecordingSink sink;
};

} // namespace

TEST_F(AdjustNextOccurrenceTest, WeekendSkipMarksEachWeekendRunAndMondayRuns) {
    data::SCHEDULE sch = daily(sat, kTen, "Skip (to next valid day)");
    sch.ExceptWeekends = 1;
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(sch.SkipNextTime, 1);
    EXPECT_EQ(byValue(sch.ExceptionLink), 0);

    runDue(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), sun);
    EXPECT_EQ(sch.SkipNextTime, 1);
    runDue(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), mon);
    EXPECT_EQ(sch.SkipNextTime, 0);
    EXPECT_TRUE(store.rows.empty());
}

TEST_F(AdjustNextOccurrenceTest, NextDayStoresAOneTimeCopyWithTheScript) {
    data::SCHEDULE sch = daily(sat, kTen, "Next day");
    runtime::setText(sch.Description, "Back up");
    sch.ExceptWeekends = 1;
    AdjustNextOccurrence(sch, store, sink);

    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(sch.SkipNextTime, 1);
    EXPECT_EQ(runtime::text(sch.ScheduleType), "Custom");
    // Checked first, because operator[] below would insert an empty row for a missing ID and hide
    // that no copy was stored.
    ASSERT_EQ(store.rows.count(byValue(sch.ExceptionLink)), 1u);
    const data::SCHEDULE& copy = store.rows[byValue(sch.ExceptionLink)];
    EXPECT_EQ(byValue(copy.Date), mon);
    EXPECT_EQ(byValue(copy.Time), kTen);
    // The copy has to run once and by itself, so it carries neither a skip mark nor a link. The
    // task stays on Saturday, and its rule goes on counting from there.
    EXPECT_EQ(runtime::text(copy.ScheduleType), "Once");
    EXPECT_EQ(runtime::text(copy.Description), "Back up");
    EXPECT_EQ(copy.SkipNextTime, 0);
    EXPECT_EQ(byValue(copy.ExceptionLink), 0);
    EXPECT_EQ(store.messageSource[byValue(copy.ID)], 1);
    EXPECT_EQ(store.steps[byValue(copy.ID)], (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(AdjustNextOccurrenceTest, PreviousDayCopyGoesToFriday) {
    data::SCHEDULE sch = daily(sat, kTen, "Previous day");
    sch.ExceptWeekends = 1;
    AdjustNextOccurrence(sch, store, sink);
    ASSERT_EQ(store.rows.size(), 1u);
    EXPECT_EQ(+store.rows.begin()->second.Date, fri);
    EXPECT_EQ(sch.SkipNextTime, 1);
}

TEST_F(AdjustNextOccurrenceTest, NextShiftReplacesAPendingCopyAndKeepsOneThatRan) {
    data::SCHEDULE sch = every(7, "day(s)", sat, kTen); // every Saturday
    sch.ID = 1;
    runtime::setText(sch.ShiftType, "Next day");
    sch.ExceptWeekends = 1;
    AdjustNextOccurrence(sch, store, sink);
    const std::int32_t first = sch.ExceptionLink;
    ASSERT_NE(first, 0);

    // The next Saturday: the first copy has not run yet, so it is replaced, script and all.
    runDue(sch, store, sink);
    const std::int32_t second = sch.ExceptionLink;
    EXPECT_NE(second, first);
    EXPECT_EQ(store.rows.count(first), 0u);
    EXPECT_EQ(store.steps.count(first), 0u);
    EXPECT_EQ(byValue(store.rows[second].Date), mon + 7);

    // The copy ran and stays as history; the next shift leaves it and links a new copy.
    store.rows[second].Completed = 1;
    runDue(sch, store, sink);
    EXPECT_EQ(store.rows.count(second), 1u);
    EXPECT_EQ(store.steps.count(second), 1u);
    EXPECT_EQ(byValue(store.rows[+sch.ExceptionLink].Date), mon + 14);
    EXPECT_EQ(store.rows.size(), 2u);
}

TEST_F(AdjustNextOccurrenceTest, ShiftKeepsTheTaskWhenTheCopyCannotBeStoredOrLinksToItself) {
    data::SCHEDULE sch = daily(sat, kTen, "Next day");
    sch.ExceptWeekends = 1;
    sch.ExceptionLink = sch.ID; // a damaged link must not delete the task itself
    // The row is stored so that a deletion through the link would show. With inserts failing there
    // is no copy to link: the link becomes 0, and the run is still marked as skipped.
    store.put(sch);
    store.failInserts = true;
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.ExceptionLink), 0);
    EXPECT_EQ(sch.SkipNextTime, 1);
    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(store.rows.count(byValue(sch.ID)), 1u);
    EXPECT_EQ(store.steps.count(1), 1u);
}

TEST_F(AdjustNextOccurrenceTest, NoValidDayWithinAYearKeepsTheDateAndStoresNoCopy) {
    data::SCHEDULE sch = daily(sat, kTen, "Next day");
    runtime::setText(sch.ExceptOther, "YYYYYYY");
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(sch.SkipNextTime, 1);
    EXPECT_EQ(byValue(sch.ExceptionLink), 0);
    EXPECT_TRUE(store.rows.empty());

    // The search itself gives up after 366 days and puts the date back.
    data::SCHEDULE probe = sch;
    EXPECT_FALSE(engine::ShiftToNextValidDay(probe, store));
    // Uses the same probe, so it relies on the call before having restored the date; the check
    // below covers both.
    EXPECT_FALSE(engine::ShiftToPreviousValidDay(probe, store));
    EXPECT_EQ(byValue(probe.Date), sat);
}

TEST_F(AdjustNextOccurrenceTest, ExcludedDaysByKind) {
    store.holidays = {ymd(2025, 12, 25), ymd(2025, 12, 26)};
    // The mask in ExceptOther has one place for each day, beginning with Sunday: " Y" has its
    // letter in the second place, Monday, and six blanks put it in the seventh, Saturday.
    struct Case {
        const char* name;
        void (*set)(data::SCHEDULE&);
        std::int32_t date;
        bool excluded;
    } cases[] = {
        {"weekend Saturday", [](data::SCHEDULE& s) { s.ExceptWeekends = 1; }, sat, true},
        {"weekend Sunday", [](data::SCHEDULE& s) { s.ExceptWeekends = 1; }, sun, true},
        {"weekend Monday", [](data::SCHEDULE& s) { s.ExceptWeekends = 1; }, mon, false},
        {"weekdays Monday", [](data::SCHEDULE& s) { s.ExceptWeekdays = 1; }, mon, true},
        {"weekdays Friday", [](data::SCHEDULE& s) { s.ExceptWeekdays = 1; }, fri, true},
        {"weekdays Saturday", [](data::SCHEDULE& s) { s.ExceptWeekdays = 1; }, sat, false},
        {"both: weekends win, Monday", [](data::SCHEDULE& s) { s.ExceptWeekends = s.ExceptWeekdays = 1; }, mon, false},
        {"both: weekends win, Sunday", [](data::SCHEDULE& s) { s.ExceptWeekends = s.ExceptWeekdays = 1; }, sun, true},
        {"holiday", [](data::SCHEDULE& s) { s.ExceptHolidays = 1; }, ymd(2025, 12, 25), true},
        {"no holiday", [](data::SCHEDULE& s) { s.ExceptHolidays = 1; }, ymd(2025, 12, 24), false},
        {"holiday not excepted", [](data::SCHEDULE& s) { s.ExceptWeekends = 1; }, ymd(2025, 12, 25), false},
        {"chosen Monday", [](data::SCHEDULE& s) { runtime::setText(s.ExceptOther, " Y"); }, mon, true},
        {"chosen Monday, on Tuesday", [](data::SCHEDULE& s) { runtime::setText(s.ExceptOther, " Y"); }, mon + 1, false},
        {"chosen Saturday", [](data::SCHEDULE& s) { runtime::setText(s.ExceptOther, "      Y"); }, sat, true},
        {"mask letter must be Y", [](data::SCHEDULE& s) { runtime::setText(s.ExceptOther, "      y"); }, sat, false},
    };
    for (const Case& c : cases) {
        data::SCHEDULE sch = daily(c.date, kTen, "Skip");
        c.set(sch);
        // Called directly, so the flags are seen before any shift or skip acts on them. The call
        // can change the row: with both day rules set it clears ExceptWeekdays, or the whole week
        // would be excluded.
        const engine::ExceptionFlagSet flags = engine::ExceptionFlags(sch, store);
        EXPECT_EQ(flags.day, c.excluded) << c.name;
        EXPECT_FALSE(flags.time) << c.name;
        if (sch.ExceptWeekends) {
            EXPECT_EQ(sch.ExceptWeekdays, 0) << c.name;
        }
    }
}

TEST_F(AdjustNextOccurrenceTest, NextDayShiftPassesHolidaysAndWeekends) {
    store.holidays = {ymd(2025, 12, 25), ymd(2025, 12, 26)}; // Thursday and Friday
    data::SCHEDULE sch = daily(ymd(2025, 12, 25), kTen, "Next day");
    sch.ExceptHolidays = 1;
    sch.ExceptWeekends = 1;
    // From Thursday the search passes the 26th as a holiday and the 27th and 28th as a weekend, so
    // each day tried must be held against both rules; the 29th is a Monday.
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(store.rows[+sch.ExceptionLink].Date), ymd(2025, 12, 29));
}

TEST_F(AdjustNextOccurrenceTest, OnceAndDayOfWeekTasksKeepNoExceptions) {
    for (std::string_view type : {"Once", "Day of Week"}) {
        // The run lies inside the span and on a masked weekend day. These two types must still
        // come out unmoved, with their exceptions cleared and the shift type left alone.
        data::SCHEDULE sch = withSpan(daily(sat, kTen, "Next day"), hm(9, 0), hm(17, 0));
        runtime::setText(sch.ScheduleType, type);
        sch.ExceptWeekends = sch.ExceptWeekdays = sch.ExceptHolidays = 1;
        runtime::setText(sch.ExceptOther, "YYYYYYY");
        AdjustNextOccurrence(sch, store, sink);
        EXPECT_EQ(byValue(sch.Date), sat) << type;
        EXPECT_EQ(byValue(sch.Time), kTen) << type;
        EXPECT_EQ(sch.SkipNextTime, 0) << type;
        EXPECT_EQ(sch.ExceptTime + sch.ExceptWeekends + sch.ExceptWeekdays + sch.ExceptHolidays, 0) << type;
        EXPECT_EQ(byValue(sch.ExceptTimeBegin) + byValue(sch.ExceptTimeEnd), 0) << type;
        EXPECT_EQ(runtime::text(sch.ExceptOther), "") << type;
        EXPECT_EQ(runtime::text(sch.ShiftType), "Next day") << type;
    }
    EXPECT_TRUE(store.rows.empty());
}

TEST_F(AdjustNextOccurrenceTest, SpanBoundaries) {
    // A span excludes its beginning and allows its end, across midnight or not.
    struct Case {
        std::int32_t begin, end, time;
        bool excluded;
    } cases[] = {
        {hm(9, 0), hm(17, 0), hm(9, 0), true},   {hm(9, 0), hm(17, 0), hm(16, 59), true},
        {hm(9, 0), hm(17, 0), hm(17, 0), false}, {hm(9, 0), hm(17, 0), hm(8, 59), false},
        {hm(22, 0), hm(6, 0), hm(22, 0), true},  {hm(22, 0), hm(6, 0), hm(23, 59), true},
        {hm(22, 0), hm(6, 0), hm(0, 0), true},   {hm(22, 0), hm(6, 0), hm(5, 59), true},
        {hm(22, 0), hm(6, 0), hm(6, 0), false},  {hm(22, 0), hm(6, 0), hm(21, 59), false},
        {hm(20, 0), 0, runtime::kDay - 1, true}, {hm(20, 0), 0, hm(19, 59), false},
    };
    for (const Case& c : cases) {
        data::SCHEDULE sch = every(1, "minute(s)", sat, c.time);
        sch = withSpan(sch, c.begin, c.end);
        const std::int32_t before = sch.Time;
        AdjustNextOccurrence(sch, store, sink);
        EXPECT_EQ(byValue(sch.Time) != before, c.excluded) << c.begin << "-" << c.end << " at " << c.time;
    }
}

TEST_F(AdjustNextOccurrenceTest, HourlyTaskLeavesASpanAcrossMidnight) {
    data::SCHEDULE sch = withSpan(every(1, "hour(s)", fri, hm(23, 0)), hm(22, 0), hm(6, 0));
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(byValue(sch.Time), hm(6, 0));
}

TEST_F(AdjustNextOccurrenceTest, DailyTaskInsideItsSpanGoesToTheSpansEndNextDay) {
    // A daily step keeps 10:00, so no number of steps leaves 09:00-17:00; the run is put at 17:00
    // on the following day instead.
    data::SCHEDULE sch = withSpan(daily(mon, kTen, ""), hm(9, 0), hm(17, 0));
    // Expiring within the hundred days the walk tries: those tries do not count, the run at the span's end does.
    sch.ExpiryDate = mon + 50;
    sch.ExpiryTime = kTen;
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), mon + 1);
    EXPECT_EQ(byValue(sch.Time), hm(17, 0));
    EXPECT_EQ(sch.Completed, 0);

    // At the span's end it stays there, run after run.
    runDue(sch, store, sink);
    EXPECT_EQ(byValue(sch.Date), mon + 2);
    EXPECT_EQ(byValue(sch.Time), hm(17, 0));
}

TEST_F(AdjustNextOccurrenceTest, SpanEndingAtMidnightIsStoredAsTheEndOfTheDay) {
    // From 21:00 the steps are 22:00, 23:00 and midnight, which counts as Sunday. Stored as kDay,
    // the end is larger than the beginning, so the span no longer looks like one across midnight.
    data::SCHEDULE sch = withSpan(every(1, "hour(s)", sat, hm(21, 0)), hm(20, 0), 0);
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(byValue(sch.ExceptTimeEnd), runtime::kDay);
    EXPECT_EQ(byValue(sch.Date), sun);
    EXPECT_EQ(byValue(sch.Time), hm(0, 0));
}

TEST_F(AdjustNextOccurrenceTest, TaskExpiringInsideItsSpanIsCompletedAndNotShifted) {
    // Friday 23:00 hourly, span 22:00-06:00, expiring Saturday 02:00: no run is left outside the span.
    data::SCHEDULE sch = withSpan(every(1, "hour(s)", fri, hm(23, 0)), hm(22, 0), hm(6, 0));
    runtime::setText(sch.ShiftType, "Next day");
    sch.ExceptWeekends = 1;
    sch.ExpiryDate = sat;
    sch.ExpiryTime = hm(2, 0);
    AdjustNextOccurrence(sch, store, sink);
    // Saturday is excluded here and a shift is set, yet a completed task gets neither mark nor
    // copy. The row still shows where the span put the run: 06:00, past the expiry at 02:00.
    EXPECT_EQ(sch.Completed, 1);
    EXPECT_EQ(byValue(sch.Date), sat);
    EXPECT_EQ(byValue(sch.Time), hm(6, 0));
    EXPECT_EQ(sch.SkipNextTime, 0);
    EXPECT_TRUE(store.rows.empty());
}

TEST_F(AdjustNextOccurrenceTest, DayIsTestedWhereTheSpanMovedTheRun) {
    // Friday 23:00 moves to Saturday 06:00: a weekend run, so it is skipped.
    data::SCHEDULE friday = withSpan(every(1, "hour(s)", fri, hm(23, 0)), hm(22, 0), hm(6, 0));
    friday.ExceptWeekends = 1;
    // Testing the day before the span would get both halves wrong: Friday would pass and run on
    // Saturday, and Sunday would be marked although its run is on Monday.
    AdjustNextOccurrence(friday, store, sink);
    EXPECT_EQ(byValue(friday.Date), sat);
    EXPECT_EQ(friday.SkipNextTime, 1);

    // Sunday 23:00 moves to Monday 06:00, which runs.
    data::SCHEDULE sunday = withSpan(every(1, "hour(s)", sun, hm(23, 0)), hm(22, 0), hm(6, 0));
    sunday.ExceptWeekends = 1;
    AdjustNextOccurrence(sunday, store, sink);
    EXPECT_EQ(byValue(sunday.Date), mon);
    EXPECT_EQ(byValue(sunday.Time), hm(6, 0));
    EXPECT_EQ(sunday.SkipNextTime, 0);
}

TEST_F(AdjustNextOccurrenceTest, InvalidUnitIsReportedOnceForTheWholeWalk) {
    // The walk asks for the next occurrence repeatedly, and the unknown unit must not bring up a
    // message each time. The run still gets out of the span, to its end.
    data::SCHEDULE sch = withSpan(every(1, "fortnight", mon, kTen), hm(9, 0), hm(17, 0));
    AdjustNextOccurrence(sch, store, sink);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, "Invalid Units");
    EXPECT_EQ(byValue(sch.Time), hm(17, 0));
}

TEST_F(AdjustNextOccurrenceTest, RowWithoutADateHasNoExcludedDay) {
    // A zero date stands for no date, so the weekend rule has no day to test: the row is not
    // marked and no copy is stored.
    data::SCHEDULE sch = daily(0, kTen, "Next day");
    sch.ExceptWeekends = 1;
    AdjustNextOccurrence(sch, store, sink);
    EXPECT_EQ(sch.SkipNextTime, 0);
    EXPECT_TRUE(store.rows.empty());
}
