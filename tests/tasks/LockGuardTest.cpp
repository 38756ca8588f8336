// Every way the windows add, change or delete a task asks the user lock first; refused, it leaves every task as it
// was. The windows run for real on a data folder of their own; the lock's answer comes from the test.

#include "TaskWindowFixture.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "organiser/TransferToDoToSchedule.h"
#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"
#include "support/PackedField.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::byValue;

namespace {

// Puts in a lock that counts each question and, as no test here sets granted, refuses it. The
// constructor lays out what the tests need: a task due in five days, and an undated one that a hot
// key points at by ID.
class LockGuardTest : public taskstest::TaskWindowTest {
protected:
    LockGuardTest() {
        engine::programServices().passwordValidation = [this] {
            ++asked;
            return granted;
        };
        task = addTask(Today + 5, 0);
        hotKeyTask = addTask(0, 0);
        auto& access = files.Access<data::SYSHOTKEYS>();
        access.Open();
        files.record<data::SYSHOTKEYS>() = {};
        runtime::setText(files.record<data::SYSHOTKEYS>().HotKey, "CtrlAltK");
        files.record<data::SYSHOTKEYS>().ID = hotKeyTask;
        EXPECT_EQ(access.TryInsert(), runtime::Level::Benign);
        access.Close();
    }
    // Windows run on threads of their own and may still call the lock, whose lambda points at this
    // object. They are closed and waited for before the services are reset.
    ~LockGuardTest() override {
        driver.closeWindow();
        driver.waitIdle();
        engine::programServices() = engine::ProgramServices{};
    }

    // Adds a one-time task and returns the number the insert gave it, so the ID is read only after
    // addAutoNumbered. The time works out as 9 * 360000 + 1 = 3240001, with 360000 to the hour.
    // ExceptHolidays is set so that a holiday on the task's date concerns it.
    std::int32_t addTask(std::int32_t date, std::int32_t skipped) {
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        files.File<data::SCHEDULE>().clear();
        data::SCHEDULE& t = sch();
        runtime::setText(t.Description, "Backup");
        runtime::setText(t.TaskType, tasks::TaskRunProgram);
        runtime::setText(t.ScheduleType, tasks::RuleOnce);
        runtime::setText(t.Category, tasks::DefaultCategory);
        t.Date = date;
        t.Time = 9 * 360000 + 1;
        t.ExceptHolidays = 1;
        t.SkipNextTime = static_cast<data::BYTE>(skipped);
        EXPECT_EQ(files.File<data::SCHEDULE>().addAutoNumbered(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        const std::int32_t id = byValue(t.ID);
        access.Close();
        return id;
    }

    // Every task, byte for byte, with its script steps.
    std::string tasksNow() {
        std::string bytes;
        for (const data::SCHEDULE& row : rows<data::SCHEDULE>(data::SCHEDULE::KeyID))
            bytes.append(reinterpret_cast<const char*>(&row), sizeof row);
        for (const data::SCRIPTING& row : rows<data::SCRIPTING>(data::SCRIPTING::KeyID))
            bytes.append(reinterpret_cast<const char*>(&row), sizeof row);
        return bytes;
    }

    // Calls the procedure on a thread of its own with the request, the thread's files prepared first.
    void call(std::string_view procedure, int request, std::function<void(data::QvFileSet&)> prepare = {}) {
        const std::string name(procedure);
        // ThreadFiles is asked for on the new thread, so records have to be filled in here and not
        // by the test's thread. The name is copied into a string because an open window can keep
        // this thread running after call has returned.
        driver.start([name, request, prepare] {
            data::QvFileSet& own = data::ThreadFiles();
            if (prepare)
                prepare(own);
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call(name);
        });
        driver.waitIdle();
    }
    // Leaves the file open and the task in the record buffer, ready for the edit or delete request
    // that follows.
    void fetchTask(data::QvFileSet& own, std::int32_t id) {
        own.Access<data::SCHEDULE>().Open();
        own.record<data::SCHEDULE>().ID = id;
        own.Access<data::SCHEDULE>().Fetch(data::SCHEDULE::KeyID);
    }

    int asked = 0;
    bool granted = false;
    std::int32_t task = 0;
    std::int32_t hotKeyTask = 0;
};

TEST_F(LockGuardTest, EveryWayThatChangesATaskAsksTheLockFirstAndRefusedChangesNothing) {
    // Each entry must end with no window open. An ASSERT inside an entry leaves only that lambda,
    // so the loop still makes its own checks and goes on to the next way.
    const struct {
        const char* way;
        std::function<void()> run;
    } ways[] = {
        {"File > Import > Schedule", [&] { call("ImportScheduleCSV", 0); }},
        {"a new task (menus, tool bar, the tray's program and message wizards)",
         [&] { call("UpdateSchedule", ui::InsertRecord); }},
        {"editing a task", [&] { call("UpdateSchedule", ui::ChangeRecord, [&](auto& own) { fetchTask(own, task); }); }},
        {"deleting a task",
         [&] { call("UpdateSchedule", ui::DeleteRecord, [&](auto& own) { fetchTask(own, task); }); }},
        {"the script wizard (menus, tool bar, the tray)", [&] { call("WizardScript", ui::InsertRecord); }},
        {"the hot-key form's task wizard",
         [&] { call("WizardScriptForHotKey", 0, [](data::QvFileSet& own) { own.record<data::SYSHOTKEYS>() = {}; }); }},
        {"the birthdays wizard", [&] { call("WizardNewBirthdays", ui::InsertRecord); }},
        {"housekeeping (rescheduling every task)", [&] { call("Housekeeping", 0); }},
        {"a to-do item transferred to a task",
         [&] {
             // The transfer is called directly and not by a registered name, so call() does not
             // fit. The item is only filled into this thread's record buffer, not saved.
             driver.start([] {
                 data::QvFileSet& own = data::ThreadFiles();
                 own.Access<data::TODO>().Open();
                 own.record<data::TODO>() = {};
                 runtime::setText(own.record<data::TODO>().ToDo, "Call the bank");
                 organiser::TransferToDoToSchedule();
             });
             driver.waitIdle();
         }},
        {"a contact saved with its reminder",
         [&] {
             // Opening, Ok and Cancel together may ask the lock only once. The refused Ok leaves
             // the form open, so Cancel has to close it before the loop looks for leftover
             // windows.
             call("UpdateContacts", 0);
             ASSERT_NE(driver.window("UpdateContacts"), nullptr) << driver.problem();
             ASSERT_TRUE(driver.setEntry("LastNameEntry", "Smith")) << driver.problem();
             ASSERT_TRUE(driver.press("OkButton"));
             ASSERT_NE(driver.window("UpdateContacts"), nullptr) << "the form stays open";
             ASSERT_TRUE(driver.press("CancelButton"));
             EXPECT_TRUE(rows<data::CONTACT>(data::CONTACT::KeyClientID).empty()) << "nothing saved";
         }},
        {"a holiday on a task's next run",
         [&] {
             call("UpdateHolidays", ui::InsertRecord);
             ASSERT_NE(driver.window("UpdateHolidays"), nullptr) << driver.problem();
             // Today + 5 is the date of the task added in the constructor, so this holiday falls
             // on its next run.
             ASSERT_TRUE(driver.setEntry("DateEntry", engine::FormatDate(Today + 5, "d6")));
             ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Founders Day"));
             ASSERT_TRUE(driver.press("OkButton"));
             ASSERT_NE(driver.window("UpdateHolidays"), nullptr) << "the form stays open";
             ASSERT_TRUE(driver.press("CancelButton"));
             EXPECT_TRUE(rows<data::HOLIDAYS>(data::HOLIDAYS::KeyHolidayDate).empty()) << "nothing saved";
         }},
        {"deleting a hot key that holds a task",
         [&] {
             // The key text is set before Fetch, which looks the record up by it. That record
             // holds hotKeyTask, so deleting it concerns a task.
             call("UpdateHotKeys", ui::DeleteRecord, [](data::QvFileSet& own) {
                 own.Access<data::SYSHOTKEYS>().Open();
                 runtime::setText(own.record<data::SYSHOTKEYS>().HotKey, "CtrlAltK");
                 own.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey);
             });
             EXPECT_EQ(rows<data::SYSHOTKEYS>(data::SYSHOTKEYS::K_HotKey).size(), 1u);
         }},
    };
    // Taken once before the loop, so a change made by one way would also fail the ways after it.
    const std::string before = tasksNow();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        asked = 0;
        w.run();
        EXPECT_EQ(asked, 1);
        // Comparing inside EXPECT_TRUE makes a mismatch print the short message instead of raw
        // record bytes.
        EXPECT_TRUE(tasksNow() == before) << "tasks changed";
        EXPECT_EQ(driver.window(), nullptr) << "a window was left open";
        driver.closeWindow();
        driver.waitIdle();
    }
    // The refusals must not raise a message box either. front() is evaluated only when the
    // expectation fails, and then the list has an entry.
    EXPECT_TRUE(driver.dialogs().shown().empty()) << driver.dialogs().shown().front().text;
}

// What moves no task and adds none is not the lock's business: a holiday on a day no task waits for is saved
// without asking.
TEST_F(LockGuardTest, AHolidayThatMovesNoTaskIsSavedWithoutAsking) {
    call("UpdateHolidays", ui::InsertRecord);
    ASSERT_NE(driver.window("UpdateHolidays"), nullptr) << driver.problem();
    // One task is due on Today + 5 and the other has date 0, so neither matches this day. The lock
    // would still refuse if asked, so the saved row and the zero count both show that it was not.
    ASSERT_TRUE(driver.setEntry("DateEntry", engine::FormatDate(Today + 6, "d6")));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Quiet Day"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("UpdateHolidays"), nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rows<data::HOLIDAYS>(data::HOLIDAYS::KeyHolidayDate).size(), 1u);
}

} // namespace
