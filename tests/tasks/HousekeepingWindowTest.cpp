/*
 * Drives the housekeeping window the way a user would, on task files filled beforehand, then reads
 * those files back to see what each button did. The fixture swaps the stop-scripts service for a
 * counter, so stopping scripts shows up only as a number. Answers to message boxes are queued
 * before the press that raises them. The second test goes on into the date window that
 * rescheduling opens and checks the run date it leaves behind.
 */
#include "tasks/Housekeeping.h"
#include "tasks/RescheduleAllTasksGetDate.h"

#include "TaskEditorFixture.h"
#include "runtime/IniFile.h"
#include "support/PackedField.h"
#include "tasks/ScheduleListServices.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::byValue;

namespace {

class HousekeepingWindowTest : public taskstest::TaskEditorTest {
protected:
    HousekeepingWindowTest() {
        tasks::scheduleListServices().stopScripts = [this] { ++stops; };
    }
    // Assigning a fresh struct drops the lambda holding this fixture's pointer; left in place, it
    // could count into a destroyed object.
    ~HousekeepingWindowTest() override { tasks::scheduleListServices() = tasks::ScheduleListServices{}; }
    void open() {
        driver.start(tasks::HousekeepingProcedure);
        ASSERT_NE(driver.window(tasks::HousekeepingProcedure), nullptr) << driver.problem();
    }
    bool shown(const char* name) { return !qobject_cast<QWidget*>(driver.control(name))->isHidden(); }
    int stops = 0;
};

TEST_F(HousekeepingWindowTest, EachButtonDoesWhatItSaysAfterAskingFirst) {
    const std::int32_t done = addTask("Finished");
    const std::int32_t kept = addTask("Running");
    {
        // The task is read by its ID before the flag is set, so put writes the whole record back
        // with only Completed changed.
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        sch().ID = done;
        files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID);
        sch().Completed = 1;
        files.File<data::SCHEDULE>().put();
        access.Close();
    }
    addStep(done, 1);
    addStep(kept, 1);
    addStep(kept + 50, 1); // a step whose task is gone
    // Writing one value makes the file exist, so that its removal can be checked further down.
    runtime::IniFile(folder.path() / "POSITION.INI").put("BrowseSchedule", "X", "10");

    open();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Housekeeping");
    EXPECT_FALSE(shown("GroupsGroup")); // one user: no per-user rows
    screenshot(driver.window(), "housekeeping");

    // Answering No must keep both tasks. Yes then takes the finished task together with its step,
    // while the ownerless step of kept + 50 stays until the link check below.
    driver.answerMessage(ui::button::No, "Remove completed tasks?");
    ASSERT_TRUE(driver.press("ClearCompletedButton"));
    EXPECT_EQ(tasks().size(), 2u);
    driver.answerMessage(ui::button::Yes, "Remove completed tasks?");
    driver.answerMessage(ui::button::Ok, "Completed tasks removed.");
    ASSERT_TRUE(driver.press("ClearCompletedButton"));
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(byValue(tasks()[0].ID), kept);
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{kept, kept + 50}));

    ASSERT_TRUE(driver.press("VerifyLinksRegion"));
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{kept}));

    driver.answerMessage(ui::button::Yes, "Reset saved window settings?");
    driver.answerMessage(ui::button::Ok, "All saved window positions have been removed");
    ASSERT_TRUE(driver.press("ResetWindowsButton"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "POSITION.INI"));

    driver.answerMessage(ui::button::Yes, "Remove active scripts?");
    driver.answerMessage(ui::button::Ok, "All active scripts have been removed");
    ASSERT_TRUE(driver.press("ClearScriptsButton"));
    EXPECT_EQ(stops, 1);

    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window(tasks::HousekeepingProcedure), nullptr);
}

TEST_F(HousekeepingWindowTest, RescheduleAsksForAMomentAMinuteAheadAndRemembersIt) {
    const std::int32_t id = addTask("Daily"); // Monday 27 March, weekly on Mondays
    open();
    ASSERT_TRUE(driver.press("RescheduleButton"));
    ASSERT_NE(driver.window(tasks::RescheduleAllTasksGetDateProcedure), nullptr) << driver.problem();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Re-Date Tasks");
    EXPECT_EQ(driver.shows("DateEntry"), "22/03/2000");
    EXPECT_EQ(driver.shows("TimeEntry"), "10:00:59"); // a minute after the clock's 09:59:59.99
    screenshot(driver.window(), "reschedule-all-tasks-date");

    // 10:00:30 is later than the clock but less than a minute ahead, so it is refused and the
    // window stays open.
    ASSERT_TRUE(driver.setEntry("TimeEntry", "10:00:30"));
    driver.answerMessage(ui::button::Ok, "The date and time entered must be in the future.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window(tasks::RescheduleAllTasksGetDateProcedure), nullptr);

    // The task runs on Mondays at about 10:00, which is already past at 12:00 on 3 April. The run
    // therefore moves on a week: 22 March plus 19 days is 10 April.
    ASSERT_TRUE(driver.setEntry("DateEntry", "03/04/2000")); // Monday 3 April
    ASSERT_TRUE(driver.setEntry("TimeEntry", "12:00:00"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window(tasks::RescheduleAllTasksGetDateProcedure), nullptr);
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(byValue(tasks()[0].ID), id);
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 19); // Monday 10 April, the first Monday run after the moment
    EXPECT_EQ(byValue(tasks()[0].Time), Now);

    // The moment is offered again while it is still ahead.
    ASSERT_TRUE(driver.press("RescheduleButton"));
    EXPECT_EQ(driver.shows("DateEntry"), "3/04/2000");
    EXPECT_EQ(driver.shows("TimeEntry"), "12:00:00");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 19);
    ASSERT_TRUE(driver.press("CloseButton"));
}

} // namespace
