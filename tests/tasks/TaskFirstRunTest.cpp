// A task made in the task editor late on a Sunday evening never runs on a day or at an hour its own rule excludes:
// the editor stores the rule's first allowed moment, and the scheduler's tick, on the same clock, leaves the task
// alone until then.

#include "common/ConfigurationStore.h"
#include "platform/FakeSoundPlayer.h"
#include "runtime/Date.h"
#include "runtime/Time.h"
#include "schedule/DescribeSchedule.h"
#include "schedule/TickFixture.h"
#include "support/PackedField.h"
#include "tasks/TaskWindowServices.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

constexpr std::int32_t Sunday13December2026 = runtime::makeDate(12, 13, 2026);
constexpr std::int32_t Monday14December2026 = Sunday13December2026 + 1;
constexpr std::int32_t Thursday31December2026 = runtime::makeDate(12, 31, 2026);
constexpr std::int32_t Minute = 6000;

enum Tab { SpecialTab, BasicsTab, ProgramTab, MessageTab, SchedulingTab };

class TaskFirstRunTest : public enginetest::TickTest {
protected:
    TaskFirstRunTest() {
        runtime::setText(globals->GLO.DateFormat, "d6"); // dd/mm/yyyy
        clock.set(Sunday13December2026, runtime::makeTime(22, 2));
        files.Relate<data::CONFIGURATION>().Open();
        files.Relate<data::CONFIGURATION>().Close();
        auto& categories = files.Access<data::CATEGORIES>();
        categories.Open();
        runtime::setText(files.record<data::CATEGORIES>().Category, "General");
        files.File<data::CATEGORIES>().add();
        categories.Close();
    }
    ~TaskFirstRunTest() override {
        for (const std::string& text : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected dialog: " << text;
    }

    // A new message task typed into the tabbed editor on a thread of its own; rule() sets its rule on the
    // Scheduling tab, then OK.
    void makeMessageTask(std::string_view description, const std::function<void()>& rule) {
        driver.start([] {
            ui::GlobalRequest() = ui::InsertRecord;
            ui::ProcedureRegistry::global().call("UpdateSchedule");
        });
        ASSERT_NE(driver.window("UpdateSchedule"), nullptr) << driver.problem();
        ASSERT_TRUE(driver.press("DisplayMessageRadio"));
        ASSERT_TRUE(driver.setEntry("DescriptionEntry", description));
        ASSERT_TRUE(driver.pickTab("Sheet", MessageTab));
        ASSERT_TRUE(driver.setEntry("MessageText", description));
        ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab));
        rule();
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        ASSERT_EQ(driver.window("UpdateSchedule"), nullptr);
    }
    // The tick at that moment, with what the editor stored read afresh; true when the task ran.
    bool ranAt(std::int32_t date, std::int32_t time) {
        clock.set(date, time);
        tick.clearNextCheck();
        const std::size_t before = display.shown.size();
        tick.Tick();
        return display.shown.size() > before;
    }

    std::unique_ptr<engine::ConfigurationStore> configuration = std::make_unique<engine::ConfigurationStore>(
        folder.path(), ui::dialogs(), folder.path(), folder.path() / "win.ini");
    platform::FakeSoundPlayer sound;
    tasks::TaskWindowServices services{*configuration, sound, folder.path()};
    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(TaskFirstRunTest, AMonthEndTaskStartedMidMonthFirstRunsOnTheMonthsLastDay) {
    // The Scheduling tab shows with the keyboard in the start date; left for the time once the rule is Month End,
    // it is warned of, naming the first run at the time it holds. The start given is then today at 10:00, long past,
    // and today is no month end: OK warns once more, naming the first run at that time.
    driver.answerMessage(ui::button::Ok, "Date given does not match schedule type.\n\nThe task first runs on "
                                         "31/12/2026 at 22:07.");
    driver.answerMessage(ui::button::Ok, "Date given does not match schedule type.\n\nThe task first runs on "
                                         "31/12/2026 at 10:00.");
    makeMessageTask("Pay rent", [&] {
        ASSERT_TRUE(driver.press("DayOfMonthRadio"));
        ASSERT_TRUE(driver.press("MonthEndCheck"));
        ASSERT_TRUE(driver.setEntry("StartTimeEntry", "10:00:00"));
    });
    const std::vector<data::SCHEDULE> saved = rows();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(byValue(saved[0].Date), Thursday31December2026);
    EXPECT_EQ(byValue(saved[0].Time), runtime::makeTime(10, 0));
    // Month End alone: none of the new task's default weekdays or its "Last" week.
    const data::SCHEDULE& rent = saved[0];
    EXPECT_EQ(rent.LastDayofMonth, 1);
    for (const data::BYTE flag :
         {rent.Every1st, rent.Every2nd, rent.Every3rd, rent.Every4th, rent.EveryLast, rent.Sunday, rent.Monday,
          rent.Tuesday, rent.Wednesday, rent.Thursday, rent.Friday, rent.Saturday})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(tasks::DescribeSchedule(rent), "Days: Month End");

    EXPECT_FALSE(ranAt(Sunday13December2026, runtime::makeTime(22, 3)));
    EXPECT_FALSE(ranAt(Thursday31December2026 - 1, runtime::makeTime(10, 0)));
    EXPECT_TRUE(history().empty()) << "a history row before the first run";
    EXPECT_TRUE(ranAt(Thursday31December2026, runtime::makeTime(10, 0)));
}

TEST_F(TaskFirstRunTest, AnIntervalTaskStartedInsideItsExcludedHoursFirstRunsWhenTheyEnd) {
    makeMessageTask("Stretch break", [&] {
        ASSERT_TRUE(driver.press("EveryRadio"));
        ASSERT_TRUE(driver.setEntry("EveryEntry", "15"));
        ASSERT_TRUE(driver.setEntry("EveryTypeCombo", "minute(s)"));
        ASSERT_TRUE(driver.press("ExceptButton"));
        ASSERT_NE(driver.window("UpdateSchedule:ExceptionsWindow"), nullptr) << driver.problem();
        ASSERT_TRUE(driver.press("ExceptTimeCheck"));
        ASSERT_TRUE(driver.setEntry("BeginEntry", "17:00"));
        ASSERT_TRUE(driver.setEntry("EndEntry", "09:00"));
        ASSERT_TRUE(driver.press("CloseButton"));
    });
    const std::vector<data::SCHEDULE> saved = rows();
    ASSERT_EQ(saved.size(), 1u);
    // Every fifteen minutes from the start five minutes from now (22:07): the first run outside 17:00-09:00.
    EXPECT_EQ(byValue(saved[0].Date), Monday14December2026);
    EXPECT_EQ(byValue(saved[0].Time), runtime::makeTime(9, 7));

    for (const std::int32_t time : {runtime::makeTime(22, 3), runtime::makeTime(22, 7), runtime::makeTime(23, 59)})
        EXPECT_FALSE(ranAt(Sunday13December2026, time)) << time;
    EXPECT_FALSE(ranAt(Monday14December2026, runtime::makeTime(9, 6)));
    EXPECT_TRUE(history().empty()) << "a history row before the first run";
    EXPECT_TRUE(ranAt(Monday14December2026, runtime::makeTime(9, 7)));
}

} // namespace
