// The holiday list and form on a real data folder: the list by date, adding, changing and deleting a holiday,
// the Easter dates proposed when a holiday becomes an Easter holiday, the required date and the unique date, the
// read-only form, and the tasks that skip holidays when a holiday is added on their next run.

#include "TaskWindowFixture.h"

#include "common/FormatDate.h"
#include "schedule/TaskWords.h"
#include "support/LayoutCheck.h"
#include "support/PackedField.h"
#include "tasks/BrowseHolidays.h"
#include "tasks/UpdateHolidays.h"
#include "ui/LogicalThreads.h"

#include <QAbstractButton>
#include <QAbstractItemView>

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

// Day numbers rise by one per day, so the expected dates below are plain offsets from it: minus 7
// is Sunday 16 April, minus 2 Friday 21 April and plus 1 Monday 24 April.
constexpr std::int32_t Easter2000 = 72800; // Sunday 23 April 2000

// The helpers work on two sides: addHoliday and holidays go straight to the table, while openList,
// cell and form go through the windows. Tests can thus check that what the screen shows and what
// is stored agree.
class HolidayWindowsTest : public taskstest::TaskWindowTest {
protected:
    // Inserts past the form, so none of the form's rules touch the row. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void addHoliday(std::int32_t date, std::string_view name, std::string_view type = data::HOLIDAYS::TypeAnnual) {
        auto& access = files.Access<data::HOLIDAYS>();
        access.Open();
        data::HOLIDAYS& h = files.record<data::HOLIDAYS>();
        // The record is a shared buffer, so it is emptied first; otherwise fields left from an
        // earlier row would go into this insert.
        h = {};
        h.HolidayDate = date;
        runtime::setText(h.Holiday, name);
        runtime::setText(h.HolidayType, type);
        ASSERT_EQ(access.TryInsert(), runtime::Level::Benign);
        access.Close();
    }
    // Reads along the date key, so index 0 is the earliest holiday whatever the order of
    // insertion. The tests rely on this when they index the result.
    std::vector<std::pair<std::int32_t, std::string>> holidays() {
        std::vector<std::pair<std::int32_t, std::string>> found;
        for (const data::HOLIDAYS& h : rows<data::HOLIDAYS>(data::HOLIDAYS::KeyHolidayDate))
            found.emplace_back(byValue(h.HolidayDate), std::string(runtime::text(h.Holiday)));
        return found;
    }
    // The same picture serves for dates typed into the form and dates read back from the list and
    // the form, so both sides compare as equal text.
    std::string date(std::int32_t day) const { return engine::FormatDate(day, "d6"); }
    void openList() {
        ASSERT_GT(driver.start(tasks::BrowseHolidaysProcedure), 0);
        ASSERT_TRUE(driver.waitIdle());
        ASSERT_NE(driver.window(tasks::BrowseHolidaysProcedure), nullptr) << driver.problem();
    }
    // Row and column count from 0; column 0 is the date and column 1 the description. It reads the
    // view's model, so the list must be open.
    std::string cell(int row, int column) {
        auto* view = qobject_cast<QAbstractItemView*>(driver.control("List"));
        return view->model()->index(row, column).data().toString().toStdString();
    }
    int listRows() { return qobject_cast<QAbstractItemView*>(driver.control("List"))->model()->rowCount(); }
    bool visible(const char* name) { return qobject_cast<QWidget*>(driver.control(name))->isVisible(); }
    // The form's window, once New or Edit opened it.
    ui::WindowManager* form() { return driver.window(tasks::UpdateHolidaysProcedure); }

    // At its minimum size no control leaves the window or overlaps another.
    void checkLayout(ui::WindowManager* window, std::size_t controls) {
        QWidget* w = window->Window();
        w->resize(w->minimumSize());
        // The resize has to be worked through before the positions are measured.
        ASSERT_TRUE(driver.waitIdle());
        // The filter counts buttons and single-line entries only. The total must match exactly, so
        // adding or removing such a control means changing the number at the call.
        EXPECT_EQ(testsupport::checkLayout(w,
                                           [](QWidget* control) {
                                               return qobject_cast<QAbstractButton*>(control) ||
                                                      qobject_cast<QLineEdit*>(control);
                                           }),
                  controls);
    }
};

TEST_F(HolidayWindowsTest, TheListShowsHolidaysByDateAndNewEditAndDeleteGoThroughTheForm) {
    // Stored with the later date first, so the list can show them by date only if it really sorts
    // them.
    addHoliday(Today + 100, "Boxing Day");
    addHoliday(Today - 20, "Spring Break", data::HOLIDAYS::TypeOnce);
    openList();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Holidays");
    ASSERT_EQ(listRows(), 2);
    EXPECT_EQ(cell(0, 0), date(Today - 20));
    EXPECT_EQ(cell(0, 1), "Spring Break");
    screenshot(driver.window(), "browse-holidays");
    checkLayout(driver.window(), 4 /* New, Edit, Delete, Close */);

    // New: primed with today and "Annual".
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_NE(form(), nullptr) << driver.problem();
    EXPECT_EQ(form()->Window()->windowTitle(), "New Holiday");
    EXPECT_EQ(driver.shows("DateEntry"), date(Today));
    EXPECT_EQ(driver.value("TypeGroup"), "Annual");
    screenshot(form(), "update-holidays");
    checkLayout(form(), 9 /* date, ..., description, four types, OK, Cancel */);
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Founders Day"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(form(), nullptr);
    // Today falls between Today - 20 and Today + 100, so the new holiday is the second of three.
    EXPECT_EQ(holidays()[1], (std::pair<std::int32_t, std::string>{Today, "Founders Day"}));
    EXPECT_EQ(listRows(), 3);

    // Edit the highlighted (new) row; then delete the first.
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.press("EditButton"));
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->Window()->windowTitle(), "Edit Holiday");
    ASSERT_TRUE(driver.setEntry("DateEntry", date(Today + 1)));
    ASSERT_TRUE(driver.press("OkButton"));
    // Moving it by one day keeps it between its neighbours, so it is still at index 1.
    EXPECT_EQ(holidays()[1].first, Today + 1);

    // Row 0 is Spring Break at Today - 20. Once it is gone, Founders Day moves up to index 0.
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("DeleteButton"));
    if (form()) { // the form confirms a delete read-only
        ASSERT_TRUE(driver.press("OkButton"));
    }
    EXPECT_EQ(holidays().size(), 2u);
    EXPECT_EQ(holidays()[0].second, "Founders Day");
}

TEST_F(HolidayWindowsTest, BecomingAnEasterHolidayProposesItsDateByTheComingEaster) {
    struct Case {
        const char* description;
        std::int32_t date;
        std::int32_t expected;
    };
    // A known name fixes the offset from Easter whatever date was typed, and its case does not
    // matter. "Easter" moves even from five days before. Other names go to Easter Sunday unless
    // the typed date is near it, and exactly 30 days before still counts as near.
    const Case cases[] = {
        {"Good Friday", Today + 200, Easter2000 - 2},
        {"EASTER MONDAY", Today, Easter2000 + 1},
        {"Palm Sunday", Today - 40, Easter2000 - 7},
        {"Easter", Easter2000 - 5, Easter2000},
        {"Spring fair", Today, Easter2000},                // more than 30 days before Easter
        {"Spring fair", Easter2000 - 30, Easter2000 - 30}, // near enough: the user's date stays
    };
    openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description + std::string(" ") + date(c.date));
        ASSERT_TRUE(driver.press("NewButton"));
        ASSERT_NE(form(), nullptr);
        // The description and the date must both be in place before the radio button is pressed,
        // because the press makes the proposal from them.
        ASSERT_TRUE(driver.setEntry("DescriptionEntry", c.description));
        ASSERT_TRUE(driver.setEntry("DateEntry", date(c.date)));
        ASSERT_TRUE(driver.press("EasterRadio"));
        EXPECT_EQ(driver.shows("DateEntry"), date(c.expected));
        ASSERT_TRUE(driver.press("CancelButton"));
    }
    // Each case ended with Cancel, so no proposal may have reached the table.
    EXPECT_TRUE(holidays().empty());

    // A holiday that was an Easter holiday when the form opened keeps the date the user gives it.
    addHoliday(Easter2000 + 50, "Whit Monday", data::HOLIDAYS::TypeEaster);
    // The list is closed first because a second start only brings the open one forward; the fresh
    // list then reads the row inserted behind its back.
    ASSERT_TRUE(driver.press("CloseButton"));
    openList();
    ASSERT_TRUE(driver.press("EditButton"));
    ASSERT_NE(form(), nullptr);
    // Leaving Easter and coming back is the same change of type that proposes a date above. Here
    // the date must stay 50 days after Easter, because the stored type was already Easter.
    ASSERT_TRUE(driver.press("AnnualRadio"));
    ASSERT_TRUE(driver.press("EasterRadio"));
    EXPECT_EQ(driver.shows("DateEntry"), date(Easter2000 + 50));
    ASSERT_TRUE(driver.press("CancelButton"));
}

TEST_F(HolidayWindowsTest, ADateIsRequiredAndOneDateHoldsOneHoliday) {
    addHoliday(Today, "Taken");
    openList();
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "No date"));
    ASSERT_TRUE(driver.setEntry("DateEntry", ""));
    // The answer is set up before the press, since the press itself brings up the message.
    driver.answerMessage(ui::button::Ok, "Holiday Date");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(form(), nullptr); // still open
    // The retry uses the same open form, now with the date that "Taken" already holds, so this
    // time the unique key refuses it.
    ASSERT_TRUE(driver.setEntry("DateEntry", date(Today)));
    driver.answerMessage(ui::button::Ok);
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_FALSE(driver.dialogs().shown().empty());
    ASSERT_NE(form(), nullptr);
    ASSERT_TRUE(driver.press("CancelButton"));
    // The whole table is compared, so neither refused attempt may have left a row or changed the
    // first one.
    EXPECT_EQ(holidays(), (std::vector<std::pair<std::int32_t, std::string>>{{Today, "Taken"}}));
}

TEST_F(HolidayWindowsTest, ViewedTheFormIsReadOnlyAndCloses) {
    addHoliday(Today, "Founders Day");
    // The list is bypassed here: the procedure fetches the record itself and calls the form with
    // the view request. The key field must be set before the get, which looks the holiday up by
    // it.
    driver.start([this] {
        data::ThreadFiles().record<data::HOLIDAYS>().HolidayDate = Today;
        files.Access<data::HOLIDAYS>().Open();
        files.File<data::HOLIDAYS>().get(data::HOLIDAYS::KeyHolidayDate);
        ui::CallForm<tasks::UpdateHolidays>(ui::SelectRecord);
        files.Access<data::HOLIDAYS>().Close();
    });
    ASSERT_NE(form(), nullptr) << driver.problem();
    EXPECT_EQ(form()->Window()->windowTitle(), "View Holiday");
    EXPECT_FALSE(visible("OkButton"));
    // The ampersand marks the shortcut letter. The button keeps its name CancelButton and only its
    // text changes, so it is still pressed by that name below.
    EXPECT_EQ(driver.shows("CancelButton"), "Cl&ose");
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("DateEntry"))->isEnabled());
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("OnceRadio"))->isEnabled());
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(form(), nullptr);
}

TEST_F(HolidayWindowsTest, AHolidayAddedOnATasksNextRunMakesTheTasksThatSkipHolidaysSkipIt) {
    // Stores a task that repeats every seven days and returns its number, read from the record
    // after the insert has assigned it. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto add = [this](const char* description, std::int32_t day, bool exceptHolidays, std::string_view shift) {
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        data::SCHEDULE& t = sch();
        t = {};
        runtime::setText(t.Description, description);
        runtime::setText(t.TaskType, "Run Program");
        runtime::setText(t.ScheduleType, "Custom");
        runtime::setText(t.EveryType, tasks::UnitDays);
        t.Every = 7;
        t.Date = day;
        t.Time = 360000;
        t.ExceptHolidays = exceptHolidays;
        runtime::setText(t.ShiftType, shift);
        EXPECT_EQ(access.TryInsert(), runtime::Level::Benign);
        const std::int32_t id = t.ID;
        access.Close();
        return id;
    };
    // Each of the other three tasks differs from the first in one respect: how it shifts, whether
    // it minds holidays, or its day. A wrong mark therefore points at the condition that failed.
    const std::int32_t skips = add("Skips holidays", Today + 5, true, tasks::ShiftSkip);
    const std::int32_t shifts = add("Moves to the next day", Today + 5, true, tasks::ShiftNextDay);
    const std::int32_t runs = add("Runs on holidays", Today + 5, false, tasks::ShiftSkip);
    const std::int32_t later = add("Skips holidays, runs later", Today + 6, true, tasks::ShiftSkip);

    openList();
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("DateEntry", date(Today + 5)));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "New holiday"));
    // This one press stores the holiday and must also mark the tasks already waiting on that day.
    ASSERT_TRUE(driver.press("OkButton"));

    // Returns a copy of the row, or an empty record when no task has that number.
    auto task = [this](std::int32_t id) {
        for (const data::SCHEDULE& t : rows<data::SCHEDULE>(data::SCHEDULE::KeyID))
            if (t.ID == id)
                return t;
        return data::SCHEDULE{};
    };
    EXPECT_EQ(task(skips).SkipNextTime, 1);
    EXPECT_EQ(task(shifts).SkipNextTime, 1);
    EXPECT_EQ(task(runs).SkipNextTime, 0);
    EXPECT_EQ(task(later).SkipNextTime, 0);
    // The shifted task's one-time copy waits on the day after the holiday.
    const std::int32_t copy = task(shifts).ExceptionLink;
    // Zero means no copy was made, so this is checked before the number is used to look one up.
    ASSERT_NE(copy, 0);
    EXPECT_EQ(byValue(task(copy).Date), Today + 6);
    EXPECT_EQ(runtime::text(task(copy).ScheduleType), "Once");
    // Four tasks plus the one copy: a task that merely skips the holiday gets no copy.
    EXPECT_EQ(rows<data::SCHEDULE>(data::SCHEDULE::KeyID).size(), 5u);
}

TEST_F(HolidayWindowsTest, ASecondStartBringsTheOpenListForward) {
    openList();
    ui::WindowManager* first = driver.window(tasks::BrowseHolidaysProcedure);
    ASSERT_GT(driver.start(tasks::BrowseHolidaysProcedure), 0);
    ASSERT_TRUE(driver.waitIdle());
    // The same window object must come back, and the second start must not leave a thread of its
    // own running.
    EXPECT_EQ(driver.window(tasks::BrowseHolidaysProcedure), first);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1);
}

} // namespace
