// The schedule explorer driven as a user drives it, on a real data folder: its filter lists against what a plain
// SQL query of the same data file answers, the day choices' texts and new-task day, the calendar pick, the
// commands it shares with the schedule list, its "&More..." menu, midnight, and its look at its minimum size.

#include "ScheduleListFixture.h"
#include "support/Screenshot.h"

#include "lists/XploreEvents.h"
#include "reports/SelectDateRange.h"
#include "support/LayoutCheck.h"
#include "support/PackedField.h"
#include "tasks/ExploreSchedule.h"
#include "tasks/ScheduleRowLook.h"
#include "ui/ListView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

using testsupport::byValue;

namespace {

using Strings = std::vector<std::string>;

// The status and category choices with the SQL condition each stands for.
const std::pair<const char*, std::string> Statuses[] = {{"All", ""},
                                                        {"Active", " AND Disabled=0 AND Completed=0"},
                                                        {"Completed", " AND Completed<>0"},
                                                        {"Disabled", " AND Disabled<>0"}};
const std::pair<const char*, std::string> Categories[] = {{"All", ""}, {"Work", " AND Category='Work'"}};

// Dates of the month ("03") in any year: day numbers count from 28 December 1800, and those below 1 January 1801
// (day 4), 0 among them, are no date.
std::string inMonth(const std::string& month) {
    return " AND Date>=4 AND strftime('%m', '1800-12-28', '+' || Date || ' days')='" + month + "'";
}

class ExploreScheduleTest : public tasktest::ScheduleListTest {
protected:
    ExploreScheduleTest() { listProcedure = tasks::ExploreScheduleProcedure; }

    tasks::ExploreSchedule* explorer() const { return dynamic_cast<tasks::ExploreSchedule*>(list()); }
    std::string text(const char* name) const {
        return qobject_cast<QLabel*>(driver.control(name))->text().toStdString();
    }
    std::string choice(const char* name) const {
        return qobject_cast<QComboBox*>(driver.control(name))->currentText().toStdString();
    }
    std::string title() const { return list()->Window()->windowTitle().toStdString(); }

    // Every row the list reads with its filters as they stand, in its order.
    std::vector<std::int32_t> listed() const {
        std::vector<std::int32_t> ids;
        for (const runtime::View::Row& row : list()->Browse().View().FirstPage(100000)) {
            data::SCHEDULE t{};
            std::memcpy(&t, row.position.record.data(), sizeof t);
            ids.push_back(byValue(t.ID));
        }
        return ids;
    }
    // The same rows asked of the data file in SQL, in date and time order.
    std::vector<std::int32_t> selected(const std::string& where) const {
        sqlite3* db = nullptr;
        std::vector<std::int32_t> ids;
        if (sqlite3_open_v2((folder.path() / "QV97.TPS").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open the data file";
            return ids;
        }
        const std::string sql = "SELECT ID FROM s WHERE TaskType<>'Hot Key'" + where + " ORDER BY Date, Time, rowid";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return ids;
    }
    // Checks the rows the list reads with its filters as they stand against the same rows asked of the file in
    // SQL, and that the page shown is a run of them (their head unless the list kept its place); answers how many
    // there are.
    std::size_t expectListed(const std::string& where, bool head = true) const {
        const std::vector<std::int32_t> expected = selected(where);
        EXPECT_EQ(listed(), expected);
        const auto& page = list()->Browse().Page();
        std::size_t first = 0;
        if (!head && !page.empty())
            first = std::size_t(std::find(expected.begin(), expected.end(), byValue(recordOf(page[0]).ID)) -
                                expected.begin());
        EXPECT_LE(first + page.size(), expected.size());
        for (std::size_t i = 0; i < page.size() && first + i < expected.size(); ++i)
            EXPECT_EQ(byValue(recordOf(page[i]).ID), expected[first + i]);
        return expected.size();
    }
    // A month of tasks around today and in the same month of other years, of every kind, status and category.
    void addMany() {
        const char* categories[] = {"General", "Work", "Home"};
        const char* types[] = {"Run Program", "Display Message", "Both", "None", "Hot Key"};
        for (int i = 0; i < 240; ++i) {
            std::int32_t date = Today + (i * 7) % 61 - 30;
            if (i % 17 == 0)
                date = runtime::makeDate(3, 1 + i % 28, 1999 + (i % 3) * 2); // March 1999 or 2001
            add(task("Task " + std::to_string(i), types[i % 5], date, (i * 37) % 24 * Hour + 100,
                     [i, &categories](auto& t) {
                         runtime::setText(t.Category, categories[i % 3]);
                         t.Disabled = i % 4 == 1 || i % 12 == 2;
                         t.Completed = i % 6 == 2;
                     }));
        }
        auto& access = files.Access<data::CATEGORIES>();
        access.Open();
        for (const char* category : categories) {
            runtime::setText(files.record<data::CATEGORIES>().Category, category);
            access.TryInsert();
        }
        access.Close();
    }
};

TEST_F(ExploreScheduleTest, OpensOnTodaysTasksWithoutHotKeyTasksOrDateColours) {
    open();
    EXPECT_EQ(shown(), (Strings{"Skipped run", "Backup", "Call Anna"}));
    EXPECT_EQ(title(), "List of Scheduled Tasks");
    EXPECT_EQ(choice("DayList"), "Today");
    EXPECT_EQ(choice("StatusList"), "All");
    EXPECT_EQ(text("DateText"), engine::FormatDate(Today, "@d2"));
    const ui::ListFormat& format = list()->Browse().Format();
    const ui::ListRow& skipNext = list()->Browse().Page()[2].queue;
    EXPECT_EQ(skipNext.icon(format.columns[0]), int(tasks::IconSkip));
    EXPECT_EQ(skipNext.colours(format.columns[2])[0], tasks::DefaultColour);
    ASSERT_TRUE(driver.setEntry("DayList", "All"));
    EXPECT_EQ(rowOf("Hot key"), -1);
    EXPECT_EQ(shown().size(), 6u);
}

TEST_F(ExploreScheduleTest, ThePrintedFilterLineNamesTheChoiceOfTheFilterLists) {
    open();
    ASSERT_TRUE(driver.setEntry("StatusList", "Active"));
    EXPECT_EQ(printedFilterLine(), "Filter: Day Is Equal To 'Today' (" + engine::FormatDate(Today, "@d2") +
                                       ") AND Status Is Equal To 'Active'");
}

TEST_F(ExploreScheduleTest, EveryFilterCombinationListsWhatAPlainSqlQueryOfTheFileFinds) {
    addMany();
    open();
    struct Day {
        const char* choice;
        std::string where;
    };
    const std::string month = inMonth("03");
    const Day days[] = {
        {"All", ""},
        {"Today", " AND Date=" + std::to_string(Today)},
        {"Tomorrow", " AND Date=" + std::to_string(Today + 1)},
        {"Yesterday", " AND Date=" + std::to_string(Today - 1)},
        {"This Week", " AND Date BETWEEN " + std::to_string(Today) + " AND " + std::to_string(Today + 6)},
        {"This Month", month},
    };
    int nonEmpty = 0;
    for (const Day& day : days)
        for (const auto& [status, statusWhere] : Statuses)
            for (const auto& [category, categoryWhere] : Categories) {
                SCOPED_TRACE(std::string(day.choice) + " / " + status + " / " + category);
                ASSERT_TRUE(driver.setEntry("DayList", day.choice)) << driver.problem();
                ASSERT_TRUE(driver.setEntry("StatusList", status)) << driver.problem();
                ASSERT_TRUE(driver.setEntry("CategoryList", category)) << driver.problem();
                nonEmpty += expectListed(day.where + statusWhere + categoryWhere) > 0;
            }
    EXPECT_GT(nonEmpty, 30); // the table tests rows, not empty lists

    // A span of dates chosen in the range dialog, with a query on top.
    ASSERT_TRUE(driver.setEntry("StatusList", "Active"));
    ASSERT_TRUE(driver.setEntry("CategoryList", "All"));
    ASSERT_TRUE(driver.setEntry("DayList", "Custom"));
    ASSERT_NE(driver.window(reports::SelectDateRangeProcedure), nullptr) << driver.problem();
    ASSERT_TRUE(driver.setEntry("StartDate", engine::FormatDate(Today - 10, "@d2")));
    ASSERT_TRUE(driver.setEntry("EndDate", engine::FormatDate(Today + 3, "@d2")));
    ASSERT_TRUE(driver.press("OkButton"));
    const std::string span = " AND Date BETWEEN " + std::to_string(Today - 10) + " AND " + std::to_string(Today + 3);
    EXPECT_EQ(listed(), selected(span + " AND Disabled=0 AND Completed=0"));
    EXPECT_EQ(title(), "List of Scheduled Tasks - " + engine::FormatDate(Today - 10, "@d2") + "-" +
                           engine::FormatDate(Today + 3, "@d2"));
    ASSERT_TRUE(driver.press("QueryButton"));
    ASSERT_TRUE(driver.setEntry("FieldList", "Basic - Task Type (Message/Program/Both/Reminder)")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Is Equal To")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ValueEntry", "Start Program")) << driver.problem();
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    const std::vector<std::int32_t> programs =
        selected(span + " AND Disabled=0 AND Completed=0 AND TaskType='Run Program'");
    EXPECT_FALSE(programs.empty());
    EXPECT_EQ(listed(), programs);

    // A header sort keeps every filter, tested row by row.
    list()->Post(lists::event::LeftButtonUp, driver.control("List"), 6);
    ASSERT_TRUE(driver.waitIdle());
    std::vector<std::int32_t> sorted = listed(), expected = programs;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

TEST_F(ExploreScheduleTest, YesterdayAndTomorrowSayWhichDayNewTasksStartOn) {
    open();
    ASSERT_TRUE(driver.setEntry("DayList", "Yesterday"));
    EXPECT_EQ(shown(), Strings{"History run"});
    EXPECT_EQ(text("DateText"), engine::FormatDate(Today, "@d2"));
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("DayList", "Tomorrow"));
    EXPECT_EQ(shown(), Strings{"Dentist"});
    ASSERT_TRUE(driver.press("NewButton"));
    const auto editor = callsOf(tasks::UpdateScheduleProcedure);
    ASSERT_EQ(editor.size(), 2u);
    EXPECT_EQ(editor[0].dateToUse, std::to_string(Today));
    EXPECT_EQ(editor[1].dateToUse, std::to_string(Today + 1));
}

TEST_F(ExploreScheduleTest, ThisMonthAlsoListsTheSameMonthOfOtherYears) {
    add(task("Last March", "Run Program", runtime::makeDate(3, 5, 1999), Hour));
    add(task("Last April", "Run Program", runtime::makeDate(4, 5, 1999), Hour));
    open();
    ASSERT_TRUE(driver.setEntry("DayList", "This Month"));
    EXPECT_NE(rowOf("Last March"), -1);
    EXPECT_EQ(rowOf("Last April"), -1);
    EXPECT_EQ(text("DateText"), engine::FormatDate(runtime::makeDate(3, 1, 2000), "@d2") + "-" +
                                    engine::FormatDate(runtime::makeDate(3, 31, 2000), "@d2"));
}

TEST_F(ExploreScheduleTest, ThisMonthListsItsFirstToLastDayOfEveryYearButNoTaskWithoutADate) {
    // The first and the last day of every month of years from the first a date can be in to the last, leap years
    // and a century that is none among them, and tasks with no date; of every status, in two categories.
    int n = 0;
    auto addOn = [&](std::int32_t date) {
        const int i = n++;
        add(task("On " + std::to_string(date), i % 7 == 3 ? "Hot Key" : "Run Program", date, (i * 37) % 24 * Hour + 100,
                 [i](auto& t) {
                     runtime::setText(t.Category, i % 2 ? "Work" : "General");
                     t.Disabled = i % 4 == 1 || i % 12 == 2;
                     t.Completed = i % 6 == 2 || i % 5 == 0;
                 }));
    };
    for (int year : {1801, 1999, 2000, 2001, 2004, 2100, 9999})
        for (int month = 1; month <= 12; ++month) {
            addOn(runtime::makeDate(month, 1, year));
            addOn(runtime::endOfMonth(runtime::makeDate(month, 1, year)));
        }
    for (int i = 0; i < 6; ++i)
        addOn(0);
    auto& categories = files.Access<data::CATEGORIES>();
    categories.Open();
    runtime::setText(files.record<data::CATEGORIES>().Category, "Work");
    categories.TryInsert();
    categories.Close();

    open();
    ASSERT_TRUE(driver.setEntry("DayList", "This Month"));
    struct Month {
        std::int32_t today;
        const char* month;
        std::int32_t last;
    };
    // Each reached over midnight: the list follows the date into the new month.
    const Month months[] = {{runtime::makeDate(2, 29, 2000), "02", runtime::makeDate(2, 29, 2000)},
                            {runtime::makeDate(12, 31, 2000), "12", runtime::makeDate(12, 31, 2000)},
                            {runtime::makeDate(1, 1, 2001), "01", runtime::makeDate(1, 31, 2001)},
                            {runtime::makeDate(2, 1, 2001), "02", runtime::makeDate(2, 28, 2001)}};
    int nonEmpty = 0;
    for (const Month& m : months) {
        clock.set(m.today, Hour);
        list()->Post(ui::event::Timer);
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(text("DateText"), engine::FormatDate(m.last - runtime::dayOf(m.last) + 1, "@d2") + "-" +
                                        engine::FormatDate(m.last, "@d2"));
        for (const auto& [status, statusWhere] : Statuses)
            for (const auto& [category, categoryWhere] : Categories) {
                SCOPED_TRACE(engine::FormatDate(m.today, "@d2") + " / " + status + " / " + category);
                ASSERT_TRUE(driver.setEntry("StatusList", status)) << driver.problem();
                ASSERT_TRUE(driver.setEntry("CategoryList", category)) << driver.problem();
                // A new month keeps the list where it was: the page goes on from the highlighted day.
                nonEmpty += expectListed(inMonth(m.month) + statusWhere + categoryWhere, false) > 0;
            }
    }
    EXPECT_GT(nonEmpty, 24); // the table tests rows, not empty lists
}

TEST_F(ExploreScheduleTest, CustomWithoutDatesOffersTheWholeRangeAndADayPickedIsTodayOrCustom) {
    open();
    ASSERT_TRUE(driver.setEntry("DayList", "Custom"));
    ASSERT_NE(driver.window(reports::SelectDateRangeProcedure), nullptr) << driver.problem();
    EXPECT_EQ(driver.value("StartDate"), engine::FormatDate(runtime::makeDate(1, 1, 1999), "@d2"));
    EXPECT_EQ(driver.value("EndDate"), engine::FormatDate(runtime::makeDate(1, 1, 2099), "@d2"));
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(shown().size(), 6u);

    // The calendar opens on the span's first day (from the day list: 1 January 1999).
    calendarAnswer = Today + 2;
    ASSERT_TRUE(driver.press("CalendarButton"));
    EXPECT_EQ(calendarAsked, Strings{std::to_string(runtime::makeDate(1, 1, 1999)) + "|Select Date|None"});
    EXPECT_EQ(choice("DayList"), "Custom");
    EXPECT_EQ(shown(), Strings{"Report"});
    EXPECT_EQ(title(), "List of Scheduled Tasks - " + engine::FormatDate(Today + 2, "@d2")); // one date

    calendarAnswer = Today;
    ASSERT_TRUE(driver.press("CalendarButton"));
    EXPECT_EQ(choice("DayList"), "Today");
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(ExploreScheduleTest, ShowActiveOnlySetsTheStatusListAndBothStayOffered) {
    open();
    ASSERT_TRUE(driver.press("ShowActiveOnlyButton"));
    EXPECT_EQ(choice("StatusList"), "Active");
    EXPECT_EQ(shown(), (Strings{"Backup", "Call Anna"}));
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("ShowActiveOnlyButton"))->isEnabled());
    ASSERT_TRUE(driver.press("ShowAllButton"));
    EXPECT_EQ(choice("StatusList"), "All");
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(ExploreScheduleTest, TheMoreButtonOffersTheSharedCommandsAndTheyActAsOnTheScheduleList) {
    openMain();
    open();
    ASSERT_TRUE(pick("Call Anna"));
    listPopup.answer = "CopyButton";
    ASSERT_TRUE(driver.press("MoreButton"));
    ASSERT_EQ(listPopup.shows, 1);
    EXPECT_EQ(listPopup.shown, "NewButton &New\nEditButton &Edit\nDeleteButton Delete\n-\nSpecialButton S&pecial\n"
                               "ExecuteButton E&xecute\nQuickButton &Quick\n-\nScriptingButton &Scripting\n"
                               "EditScriptAsTextButton Edit Script as Text\n-\nShowActiveOnlyButton Show Active Only\n"
                               "ShowAllButton Show All\n-\nQueryButton Query\n~ResetButton Reset\n-\n"
                               "CopyButton Cop&y\n");
    // The menu opens beside or below the button, on the screen.
    const QWidget* more = qobject_cast<QWidget*>(driver.control("MoreButton"));
    const QPoint at = more->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE((listPopup.x == at.x() + more->width() && listPopup.y == at.y() + more->height() / 2) ||
                (listPopup.x == at.x() && listPopup.y == at.y() + more->height()))
        << listPopup.x << "," << listPopup.y;
    ASSERT_EQ(callsOf(tasks::UpdateScheduleProcedure).size(), 1u);
    const tasktest::Call copied = callsOf(tasks::UpdateScheduleProcedure)[0];
    EXPECT_EQ(copied.schId, call);
    EXPECT_EQ(byValue(copied.task.ID), 0);
    EXPECT_EQ(runtime::text(copied.task.Description), "Call Anna");

    // Quick tells the scheduler, whose next run may now come sooner.
    ASSERT_TRUE(pick("Backup"));
    popup.choices = {1};
    ASSERT_TRUE(driver.press("QuickButton"));
    EXPECT_EQ(tasktest::MainStandIn::events(), std::vector<int>{tasks::ScheduleChangedEvent});
    EXPECT_EQ(rows().size(), 8u);

    // Scripting is refused on a message task, with the list's message.
    ASSERT_TRUE(pick("Call Anna"));
    driver.answerMessage(ui::button::Ok, "This schedule type does not support scripting.");
    ASSERT_TRUE(driver.press("ScriptingButton"));
    EXPECT_TRUE(callsOf(tasks::BrowseScriptingProcedure).empty());
}

TEST_F(ExploreScheduleTest, OverMidnightTodaysListShowsTheNewDay) {
    open();
    clock.set(Today + 1, 100);
    list()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), Strings{"Dentist"});
    EXPECT_EQ(text("DateText"), engine::FormatDate(Today + 1, "@d2"));
    ASSERT_TRUE(driver.press("NewButton"));
    EXPECT_EQ(callsOf(tasks::UpdateScheduleProcedure).back().dateToUse, std::to_string(Today + 1));
}

TEST_F(ExploreScheduleTest, ColumnsShowTheirValuesAsDeclaredAndAfterBestFit) {
    open();
    expectColumnsShowTheirValues("as declared", true);
    testsupport::saveScreenshot(list()->Window(), std::string(listProcedure) + "-columns");
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::BestFitKey));
    expectColumnsShowTheirValues("after best fit", false);
}

TEST_F(ExploreScheduleTest, ItJoinsTheScheduleListsAndASecondStartBringsItForward) {
    open();
    const int thread = list()->Thread();
    EXPECT_EQ(inScheduleLists(thread), 1);
    add(task("Stored by the tick", "Run Program", Today, 12 * Hour));
    ui::LogicalThreads::instance().post(tasks::ScheduleChangedEvent, thread);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown().back(), "Stored by the tick");

    ASSERT_GT(driver.start(tasks::ExploreScheduleProcedure), 0);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1);
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(inScheduleLists(thread), 0);
}

// Under "All", with more tasks than the list has room for, the list is full to its foot (no empty row below the
// last to look like the end of the list) and its scroll bar can be used, at its first size, its smallest and taller;
// with every task shown there is nothing to scroll.
TEST_F(ExploreScheduleTest, WithMoreTasksThanFitTheListIsFullAndItsScrollBarCanBeUsed) {
    open();
    ASSERT_TRUE(driver.setEntry("DayList", "All"));
    auto* view = qobject_cast<ui::ListView*>(driver.control("List"));
    ASSERT_NE(view, nullptr);
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    const int few = int(list()->Browse().Page().size());
    ASSERT_LT(few, view->viewport()->height() / rowHeight) << "the fixture's tasks all fit";
    EXPECT_TRUE(view->Thumb()->isVisible());
    EXPECT_FALSE(view->Thumb()->isEnabled()) << "every task shows: nothing to scroll";
    EXPECT_EQ(view->verticalHeader()->sectionSize(0), rowHeight);

    for (int i = 0; i < 40; ++i)
        add(task("More " + std::to_string(i), "Run Program", Today + 3 + i, 9 * Hour));
    ui::LogicalThreads::instance().post(tasks::ScheduleChangedEvent, list()->Thread());
    const auto expectFull = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(driver.waitIdle());
        const int room = view->viewport()->height() / rowHeight;
        EXPECT_GE(room, 3);
        const int rows = int(list()->Browse().Page().size());
        EXPECT_EQ(rows, room) << "as many tasks as fit whole";
        ASSERT_EQ(view->model()->rowCount(), rows);
        const int foot = view->rowViewportPosition(rows - 1) + view->rowHeight(rows - 1);
        EXPECT_GT(foot, view->viewport()->height() - rows) << "an empty strip below the last row";
        EXPECT_LE(foot, view->viewport()->height()) << "the last row cut";
        EXPECT_TRUE(view->Thumb()->isVisible() && view->Thumb()->isEnabled()) << "no scroll bar to use";
    };
    expectFull("as it opens");
    atMinimumSize();
    expectFull("at its smallest");
    list()->Window()->resize(list()->Window()->size() + QSize(0, 5 * rowHeight + rowHeight / 2));
    expectFull("made taller");
}

TEST_F(ExploreScheduleTest, AtItsMinimumSizeNoControlIsClippedOrOverlapsAnother) {
    open();
    QWidget* window = atMinimumSize();
    const std::size_t checked = testsupport::checkLayout(window, [](QWidget* control) {
        const bool input = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                           qobject_cast<QLineEdit*>(control);
        return input && !qobject_cast<QComboBox*>(control->parentWidget());
    });
    EXPECT_EQ(checked, 20u); // five filter controls, fifteen buttons
}

} // namespace
