/*
 * Drives the schedule exceptions window by the names of its controls and checks what it leaves in
 * the schedule record. The tests set fields of sch() before open(), because the window takes its
 * starting state from them, and read the same record again after closing. The basic fixture serves
 * the plain tests, and a parameterised one derived from it repeats the closing tests for each way
 * out. Messages are answered through the driver, which needs the answer queued before the step
 * that raises the message.
 */
#include "tasks/UpdateScheduleExceptionsWindow.h"

#include "TaskWindowFixture.h"
#include "runtime/Time.h"
#include "support/PackedField.h"
#include "ui/ProcedureRegistry.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::byValue;

namespace {

class ExceptionsWindowTest : public taskstest::TaskWindowTest {
protected:
    // The fatal assertion needs a void function and returns from this helper only, not from the
    // test that called it.
    void open() {
        driver.start([] { ui::ProcedureRegistry::global().call(tasks::ExceptionsProcedure); });
        ASSERT_NE(driver.window(tasks::ExceptionsProcedure), nullptr) << driver.problem();
    }
    // The cast result is used unchecked, so the name must be that of a widget in the open window.
    bool enabled(const char* name) { return qobject_cast<QWidget*>(driver.control(name))->isEnabled(); }
    // Builds the string from the field's full size, so expected masks must include the trailing
    // blanks: seven day places and thirteen blanks.
    std::string mask() { return std::string(sch().ExceptOther, sizeof sch().ExceptOther); }
};

TEST_F(ExceptionsWindowTest, OpensOnTheBufferAndStoresTheOverridesOnClose) {
    sch().ExceptTime = 0;
    sch().ExceptTimeBegin = 6000 * 60 * 9 + 1;
    open();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Exceptions");
    EXPECT_EQ(driver.value("ShiftGroup"), "Skip (to next valid"); // an empty shift type, as the field holds it
    EXPECT_FALSE(enabled("BeginEntry"));
    EXPECT_FALSE(enabled("EndPrompt"));
    screenshot(driver.window(), "exceptions-standard");

    // Weekends and weekdays shut each other out: ticking one disables the other, and a second
    // press unticks it and gives the other back. Weekdays is the one left ticked, hence the 1 and
    // 0 expected in the record.
    ASSERT_TRUE(driver.press("ExceptWeekendsCheck")) << driver.problem();
    EXPECT_FALSE(enabled("ExceptWeekdaysCheck"));
    ASSERT_TRUE(driver.press("ExceptWeekendsCheck"));
    EXPECT_TRUE(enabled("ExceptWeekdaysCheck"));
    ASSERT_TRUE(driver.press("ExceptWeekdaysCheck"));
    EXPECT_FALSE(enabled("ExceptWeekendsCheck"));
    ASSERT_TRUE(driver.press("ExceptTimeCheck"));
    EXPECT_TRUE(enabled("BeginEntry"));
    ASSERT_TRUE(driver.press("NextDayRadio"));
    // Tabs count from 0; the day checks are pressed on the second one.
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    screenshot(driver.window(), "exceptions-overrides");
    ASSERT_TRUE(driver.press("MondayCheck"));
    ASSERT_TRUE(driver.press("FridayCheck"));
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window(tasks::ExceptionsProcedure), nullptr);

    // Sunday is place 0, so Monday puts its Y at place 1 and Friday at place 5.
    EXPECT_EQ(mask(), " Y   Y              ");
    EXPECT_EQ(runtime::text(sch().ShiftType), "Next day");
    EXPECT_EQ(sch().ExceptWeekdays, 1);
    EXPECT_EQ(sch().ExceptWeekends, 0);
    EXPECT_EQ(sch().ExceptTime, 1);
    EXPECT_EQ(byValue(sch().ExceptTimeBegin), 6000 * 60 * 9 + 1); // kept while the range was off
}

TEST_F(ExceptionsWindowTest, AFullMaskOpensTicked) {
    runtime::setText(sch().ExceptOther, "YYYYYYY");
    runtime::setText(sch().ShiftType, "Previous day");
    sch().ExceptTime = 1;
    open();
    EXPECT_EQ(driver.value("ShiftGroup"), "Previous day");
    EXPECT_TRUE(enabled("BeginEntry"));
    for (const char* day : {"SundayCheck", "MondayCheck", "TuesdayCheck", "WednesdayCheck", "ThursdayCheck",
                            "FridayCheck", "SaturdayCheck"})
        EXPECT_EQ(driver.value(day), "1") << day;
    // The range opened ticked, so this press turns it off and disables its entries, while the mask
    // must come through unchanged.
    ASSERT_TRUE(driver.press("ExceptTimeCheck"));
    EXPECT_FALSE(enabled("EndEntry"));
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(mask(), "YYYYYYY             ");
    EXPECT_EQ(sch().ExceptTime, 0);
}

enum class Way { Escape, CloseBox, CloseButton };
// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ExceptionsClosingTest : public ExceptionsWindowTest, public ::testing::WithParamInterface<Way> {};

// However the window is closed (its one button, Escape, the close box), it keeps every edit: a choice, a check, a
// weekday override, the time left by Tab and the one still being typed.
TEST_P(ExceptionsClosingTest, EveryWayOfClosingKeepsEveryEdit) {
    const Way way = GetParam();
    runtime::setText(sch().ShiftType, "Previous day");
    sch().ExceptTime = 1;
    // Both starting times differ from the ones entered below, so an edit lost on closing would
    // show up in the record.
    sch().ExceptTimeBegin = runtime::makeTime(8, 0) + 1;
    sch().ExceptTimeEnd = runtime::makeTime(9, 0) + 1;
    open();
    ASSERT_TRUE(driver.press("NextDayRadio"));
    ASSERT_TRUE(driver.press("ExceptHolidaysCheck"));
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.press("SaturdayCheck"));
    ASSERT_TRUE(driver.pickTab("Sheet", 0));
    ASSERT_TRUE(driver.setEntry("BeginEntry", "10:00:00")) << driver.problem();
    // This has to be the last edit: the text is still in the entry when the window is told to
    // close.
    ASSERT_TRUE(driver.type("EndEntry", "17:00:00")) << driver.problem();
    if (way == Way::Escape)
        ASSERT_TRUE(driver.pressKey(27)) << driver.problem();
    else if (way == Way::CloseBox)
        ASSERT_TRUE(driver.closeWindow()) << driver.problem();
    else
        ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    // The record is read only once the window has gone, because closing is what must have stored
    // the last edit.
    ASSERT_TRUE(driver.waitUntil([this] { return driver.window(tasks::ExceptionsProcedure) == nullptr; }));
    EXPECT_EQ(runtime::text(sch().ShiftType), "Next day");
    EXPECT_EQ(sch().ExceptHolidays, 1);
    EXPECT_EQ(mask(), "      Y             ");
    EXPECT_EQ(byValue(sch().ExceptTimeBegin), runtime::makeTime(10, 0));
    EXPECT_EQ(byValue(sch().ExceptTimeEnd), runtime::makeTime(17, 0));
}

// A time no time can be is told however the window is closed, and the window stays for it to be mended.
TEST_P(ExceptionsClosingTest, ARefusedTimeKeepsTheWindowOpen) {
    const Way way = GetParam();
    sch().ExceptTime = 1;
    open();
    // Typed but not left, so the refusal has to come from the attempt to close.
    ASSERT_TRUE(driver.type("BeginEntry", "25:99")) << driver.problem();
    driver.answerMessage(ui::button::Ok, "Begin: \"25:99\" is not a valid time. Enter it as 5:00PM.");
    if (way == Way::Escape)
        ASSERT_TRUE(driver.pressKey(27)) << driver.problem();
    else if (way == Way::CloseBox)
        ASSERT_TRUE(driver.closeWindow()) << driver.problem();
    else
        ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    // Nothing pending means the queued answer was used, so the message did appear.
    EXPECT_EQ(driver.dialogs().pending(), 0u) << "the time was not refused";
    ASSERT_NE(driver.window(tasks::ExceptionsProcedure), nullptr);
    ASSERT_TRUE(driver.setEntry("BeginEntry", "7:00:00")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(byValue(sch().ExceptTimeBegin), runtime::makeTime(7, 0));
}

// gtest adds this to the test name, so each result must be unique and made of letters, digits or
// underscores.
std::string wayName(const ::testing::TestParamInfo<Way>& info) {
    return info.param == Way::Escape ? "Escape" : info.param == Way::CloseBox ? "CloseBox" : "CloseButton";
}
// Two tests by three ways of closing give six runs.
INSTANTIATE_TEST_SUITE_P(Each, ExceptionsClosingTest, ::testing::Values(Way::Escape, Way::CloseBox, Way::CloseButton),
                         wayName);

// The range's times take what the task editor's times take, seconds too; one refused names the form wanted.
TEST_F(ExceptionsWindowTest, TheTimeRangeTakesWhatTheTaskEditorTakes) {
    sch().ExceptTime = 1;
    open();
    ASSERT_TRUE(driver.setEntry("BeginEntry", "17:00:00")) << driver.problem();
    EXPECT_EQ(driver.shows("BeginEntry"), "5:00PM");
    ASSERT_TRUE(driver.setEntry("EndEntry", "9:30pm")) << driver.problem();
    EXPECT_EQ(driver.shows("EndEntry"), "9:30PM");
    const std::pair<const char*, const char*> refused[] = {
        {"25:99", "Begin: \"25:99\" is not a valid time. Enter it as 5:00PM."},
        {"12:60:00", "Begin: \"12:60:00\" is not a valid time. Enter it as 5:00PM."},
    };
    for (const auto& [typed, message] : refused) {
        // Queued first, since setting the entry is what raises the message here, with no attempt
        // to close.
        driver.answerMessage(ui::button::Ok, message);
        ASSERT_TRUE(driver.setEntry("BeginEntry", typed)) << driver.problem();
        EXPECT_EQ(driver.dialogs().pending(), 0u) << typed;
        // Guards back() below, which must not be called on an empty list.
        ASSERT_FALSE(driver.dialogs().shown().empty());
        EXPECT_EQ(driver.dialogs().shown().back().text, message);
    }
    // The last refused text is replaced first, as a bad time would keep the window open.
    ASSERT_TRUE(driver.setEntry("BeginEntry", "17:00:00"));
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window(tasks::ExceptionsProcedure), nullptr);
    EXPECT_EQ(byValue(sch().ExceptTimeBegin), runtime::makeTime(17, 0));
    EXPECT_EQ(byValue(sch().ExceptTimeEnd), runtime::makeTime(21, 30));
}

} // namespace
