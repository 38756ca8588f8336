/*
 * Tests the date picker at two levels. The first tests build the month grid directly and compare
 * its day numbers, enabled cells, moves and caption with worked values. The later ones open the
 * real window through the fixture's driver, press its buttons and read the date handed back once
 * the window has closed. Cells count from 0 and day buttons from 1, so 1 March 2000 is cell 3 but
 * Day4. Today is 72768 in the window tests, Wednesday 22 March 2000.
 */
#include "tasks/Calendar.h"
#include "tasks/CalendarMonth.h"

#include "TaskWindowFixture.h"
#include "runtime/Date.h"

#include <gtest/gtest.h>

namespace {

using tasks::CalendarMonth;
using tasks::CalendarMove;
using taskstest::TaskWindowTest;

// A task that runs on Mondays, built from a zeroed record so that no other day is set.
data::SCHEDULE mondays() {
    data::SCHEDULE task{};
    runtime::setText(task.ScheduleType, "Day of Week");
    task.Monday = 1;
    return task;
}

TEST(CalendarMonthTest, DaysFillConsecutiveCellsFromTheFirstDaysWeekday) {
    struct Case {
        int month, year;
        // Counted from 0 with Sunday first: firstCell is the weekday of the 1st and lastCell is
        // firstCell + days - 1, so leap February gives 2 and 2 + 29 - 1 = 30.
        int firstCell, lastCell; // the cells the month's days take
    };
    const Case cases[] = {
        {1, 2000, 6, 36},                    // starts on a Saturday: all six rows
        {2, 2015, 0, 27},                    // 28 days from a Sunday: exactly four rows
        {2, 2000, 2, 30},                    // leap February
        {3, 2000, 3, 33},  {1, 1801, 4, 34}, // the calendar's first month
        {12, 2099, 2, 32},                   // and its last
    };
    const data::SCHEDULE none{};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        // The 15th goes in, so the grid has to work back to the 1st by itself.
        CalendarMonth month(runtime::makeDate(c.month, 15, c.year), 72768, "None", none, "d6");
        const auto cells = month.cells();
        for (int i = 0; i < tasks::CalendarCells; ++i) {
            const bool used = i >= c.firstCell && i <= c.lastCell;
            EXPECT_EQ(cells[i].day, used ? i - c.firstCell + 1 : 0) << "cell " << i;
            EXPECT_EQ(cells[i].enabled, used) << "cell " << i;
        }
    }
}

TEST(CalendarMonthTest, OnlyRunDaysCanBePickedUnlessTheModeIsNone) {
    const data::SCHEDULE task = mondays();
    // Both grids get the same date and task. An empty mode applies the task's rule, while "None"
    // ignores it.
    CalendarMonth restricted(72768, 72768, "", task, "d6");
    CalendarMonth open(72768, 72768, "None", task, "d6");
    const auto some = restricted.cells(), all = open.cells();
    for (int i = 0; i < tasks::CalendarCells; ++i) {
        if (some[i].day == 0)
            continue;
        // Column 1 of each seven-cell row is Monday, as column 0 is Sunday.
        EXPECT_EQ(some[i].enabled, i % 7 == 1) << "cell " << i;
        EXPECT_TRUE(all[i].enabled) << "cell " << i;
    }
    EXPECT_EQ(restricted.header(), "March 2000");
    EXPECT_EQ(restricted.cells()[3 + 21].tip, "22/03/2000"); // the user's picture
}

TEST(CalendarMonthTest, MovesComeRoundAtTheEndsOfTheCalendar) {
    struct Case {
        int month, year;
        CalendarMove move;
        int toMonth, toYear;
    };
    const Case cases[] = {
        {6, 1801, CalendarMove::PreviousYear, 6, 2099}, {6, 2099, CalendarMove::NextYear, 6, 1801},
        {6, 2000, CalendarMove::PreviousYear, 6, 1999}, {1, 2000, CalendarMove::PreviousMonth, 12, 1999},
        {12, 2000, CalendarMove::NextMonth, 1, 2001},   {1, 1801, CalendarMove::PreviousMonth, 12, 2099},
        {12, 2099, CalendarMove::NextMonth, 1, 1801},
    };
    const data::SCHEDULE none{};
    for (const Case& c : cases) {
        CalendarMonth month(runtime::makeDate(c.month, 1, c.year), 72768, "None", none, "d6");
        month.move(c.move);
        EXPECT_EQ(month.month(), c.toMonth) << c.month << "/" << c.year;
        EXPECT_EQ(month.year(), c.toYear) << c.month << "/" << c.year;
        // Cell 10 holds a day in any month: the 1st falls in cells 0 to 6, which puts the 11th to
        // the 5th here. A zero would mean the grid was not refilled after the move.
        EXPECT_NE(month.cells()[10].day, 0);
    }
}

TEST(CalendarMonthTest, TheTitleNamesTheRuleOnlyForARestrictedSelectDate) {
    const data::SCHEDULE task = mondays(), none{};
    EXPECT_EQ(CalendarMonth::title("Select Date", "", task), "Day of Week");
    EXPECT_EQ(CalendarMonth::title("Select Date", "None", task), "Select Date");
    EXPECT_EQ(CalendarMonth::title("Select Date", "", none), "Select Date");
    EXPECT_EQ(CalendarMonth::title("Select Starting Date   ", "", task), "Select Starting Date");
}

class CalendarWindowTest : public TaskWindowTest {
protected:
    void open(std::int32_t date, std::string title, std::string mode) {
        // Stays at -1 until the picker returns, which lets a test tell "still open" from "returned
        // a date".
        result = -1;
        // The arguments are captured by value because the picker can still be running after open()
        // has returned; the date it returns goes to the fixture's member.
        driver.start([=, this] { result = tasks::Calendar(date, title, mode); });
    }
    bool shown(const char* button) { return qobject_cast<QWidget*>(driver.control(button))->isVisible(); }
    std::int32_t result = -1;
};

TEST_F(CalendarWindowTest, PicksADayAndAsksBeforeADayInThePast) {
    runtime::setText(globals->GLO.DateFormat, "d6");
    open(0, "Select Date", "None");
    ASSERT_NE(driver.window("Calendar"), nullptr) << driver.problem();
    EXPECT_EQ(driver.shows("MonthHeader"), "March 2000");
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Select Date");
    EXPECT_FALSE(shown("Day3")); // before the 1st, a Wednesday
    EXPECT_EQ(driver.shows("Day4"), "1");
    EXPECT_TRUE(shown("Day34"));  // the 31st
    EXPECT_FALSE(shown("Day35")); // after it
    screenshot(driver.window("Calendar"), "calendar");

    // The answer is set before the press that raises the question. No leaves the window up and
    // result at -1; Yes closes it and returns the 21st, 72768 - 1 = 72767.
    driver.answerMessage(ui::button::No, "earlier than today");
    ASSERT_TRUE(driver.press("Day24")) << driver.problem(); // the 21st
    EXPECT_NE(driver.window("Calendar"), nullptr);
    EXPECT_EQ(result, -1);
    driver.answerMessage(ui::button::Yes, "earlier than today");
    ASSERT_TRUE(driver.press("Day24"));
    EXPECT_EQ(driver.window("Calendar"), nullptr);
    EXPECT_EQ(result, 72767);

    open(72768, "Select Date", "None");
    ASSERT_TRUE(driver.press("NextMonthButton"));
    EXPECT_EQ(driver.shows("MonthHeader"), "April 2000");
    ASSERT_TRUE(driver.press("Day7")); // 1 April, a Saturday: no question
    EXPECT_EQ(result, runtime::makeDate(4, 1, 2000));
}

TEST_F(CalendarWindowTest, CancelKeepsTheDatePassedInAndTodayPicksToday) {
    open(0, "Select Date", "None");
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    // A zero date opens on today's month, yet cancelling hands back the zero and not today.
    EXPECT_EQ(result, 0);
    open(72000, "Select Date", "None");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(result, 72000);
    open(72000, "Select Date", "None");
    ASSERT_TRUE(driver.press("TodayButton"));
    EXPECT_EQ(result, 72768);
}

TEST_F(CalendarWindowTest, ARestrictedPickerOffersTheTasksRunDaysOnly) {
    // The picker takes no schedule argument and finds the rule in this record, so it is filled
    // before the window opens.
    sch() = mondays();
    open(72768, "Select Date", "");
    ASSERT_NE(driver.window("Calendar"), nullptr) << driver.problem();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Day of Week");
    EXPECT_FALSE(driver.press("Day25"));                    // Wednesday the 22nd
    ASSERT_TRUE(driver.press("Day30")) << driver.problem(); // Monday the 27th
    // Monday the 27th is five days after Wednesday the 22nd: 72768 + 5.
    EXPECT_EQ(result, 72773);
}

} // namespace
