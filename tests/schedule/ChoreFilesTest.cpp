// The daily chores and the clipboard saver over the real data files in a folder of their own.

#include "ChoreFakes.h"
#include "support/EngineFakes.h"

#include "common/ConfigurationStore.h"
#include "data/QvFileSet.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeWindowSystem.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "schedule/AdvanceWarnings.h"
#include "schedule/ChoreFiles.h"
#include "schedule/ClipboardSaver.h"
#include "schedule/HistoryExpiry.h"
#include "schedule/HolidayRollForward.h"
#include "support/CurrentFolder.h"
#include "support/PackedField.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

using testsupport::byValue;

namespace {

using enginetest::hm;
using enginetest::RecordingLog;
using enginetest::RecordingSink;
using enginetest::ymd;
using runtime::ErrorCode;

// Answers each message with its default button, so an error raised by the file layer cannot stop a
// test run to wait for a user. The texts are kept in shown.
class SilentDisplay final : public runtime::MessageDisplay {
public:
    int show(std::string_view title, std::string_view text, runtime::Icon, int, int defaultButton) override {
        shown.push_back(std::string(title) + ": " + std::string(text));
        return defaultButton;
    }
    std::vector<std::string> shown;
};

// Sets up real data files in a temporary folder and opens two file sets on them. Tests fill and
// read the files through one set while the chores work through the other, so a check sees what the
// chores really wrote and not a record buffer they share.
class ChoreFilesTest : public testing::Test {
protected:
    ChoreFilesTest() {
        // Attached before the sets are initialised, so that any message from opening the files
        // already goes to the silent display.
        errors.SetDisplay(&display);
        files.Init();
        chores.Init();
        EXPECT_EQ(files.Access<data::SCHEDULE>().Open(), runtime::Level::Benign);
        EXPECT_EQ(files.Access<data::SCRIPTING>().Open(), runtime::Level::Benign);
        EXPECT_EQ(files.Access<data::HOLIDAYS>().Open(), runtime::Level::Benign);
        EXPECT_EQ(files.Access<data::CLIPBOARD>().Open(), runtime::Level::Benign);
        EXPECT_EQ(files.Access<data::CONFIGURATION>().Open(), runtime::Level::Benign); // made as the program does
    }
    ~ChoreFilesTest() override {
        // Both sets are closed in the destructor's body, while the members they refer to and the
        // folder that holds their files still exist.
        files.Kill();
        chores.Kill();
    }

    // Adds a task through the tests' own file set, with its message as memo 0 and script steps
    // numbered from 1. A failed ASSERT leaves only this helper, not the test that called it, so
    // the test goes on and records its own failures too.
    void addTask(data::SCHEDULE sch, std::string_view message = {}, int steps = 0) {
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        file.clear();
        files.record<data::SCHEDULE>() = sch;
        file.setMemo(0, std::string(message));
        ASSERT_EQ(file.add(), ErrorCode::NoError) << file.error().description();
        for (int s = 1; s <= steps; ++s) {
            data::SCRIPTING& step = files.record<data::SCRIPTING>();
            data::clearRecord(step);
            step.ID = sch.ID;
            step.Sequence = s;
            ASSERT_EQ(files.File<data::SCRIPTING>().add(), ErrorCode::NoError);
        }
    }
    // Looks the task up by ID and returns a copy, or nothing when the read fails. The lookup goes
    // through the shared SCHEDULE record, so it overwrites whatever a test had left there.
    std::optional<data::SCHEDULE> task(std::int32_t id) {
        files.record<data::SCHEDULE>().ID = id;
        if (files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID) != ErrorCode::NoError)
            return std::nullopt;
        return files.record<data::SCHEDULE>();
    }
    // The task IDs of the script steps, in key order.
    std::vector<std::int32_t> stepOwners() {
        // A task appears once for each of its steps, so an empty result means that no step of any
        // task is left.
        std::vector<std::int32_t> owners;
        runtime::DataFile& file = files.File<data::SCRIPTING>();
        file.set(data::SCRIPTING::KeyID);
        while (file.next() == ErrorCode::NoError)
            owners.push_back(byValue(files.record<data::SCRIPTING>().ID));
        return owners;
    }
    std::int64_t rows(runtime::DataFile& file) { return file.records(); }

    testsupport::TempDir folder;
    // The file sets are given no path, yet the tests expect the data files in this folder, so the
    // current folder has to change before the sets open anything.
    testsupport::CurrentFolder current{folder.path()};
    SilentDisplay display;
    runtime::ErrorClass errors;
    runtime::FixedClock clock{ymd(2026, 3, 9), hm(8, 0)};
    data::QvGlobals globals;
    data::QvFileSet files{errors, clock, globals};  // the program's own, to fill and read back
    data::QvFileSet chores{errors, clock, globals}; // the chores' set
    ui::ScriptedDialogs dialogs;
    engine::ConfigurationStore configuration{folder.path(), dialogs, folder.path(), folder / "win.ini"};
    // The chores reach their rows through the second set, but configuration values such as DEFHOL
    // go through the configuration store.
    engine::ChoreFiles store{chores, configuration};
    RecordingLog log;
    RecordingSink box;
};

// Builds a one-time task at 10:00 on the given date. Completed and disabled together make a
// history row; the expiry test also uses the other combinations, which must survive.
data::SCHEDULE taskRow(std::int32_t id, std::int32_t date, bool completed, bool disabled) {
    data::SCHEDULE sch = enginetest::task("Once", date, hm(10, 0));
    sch.ID = id;
    runtime::setText(sch.Description, "Task " + std::to_string(id));
    runtime::setText(sch.TaskType, "Display Message");
    sch.Completed = completed;
    sch.Disabled = disabled;
    return sch;
}

TEST_F(ChoreFilesTest, WarningsAreGivenOnceFromTheFileAndNeverForHistoryRows) {
    enginetest::DateTranslator translator;
    enginetest::RecordingViewer viewer;
    engine::AdvanceWarnings warnings{store, log, translator, box, viewer, clock, globals};

    // Four rows cover the cases at 8:00: a warning already due, one an hour ahead, one on a
    // history row, and a task with no warning at all.
    data::SCHEDULE due = taskRow(1, ymd(2026, 3, 9), false, false);
    due.AdvanceWarnDate = ymd(2026, 3, 9);
    due.AdvanceWarnTime = hm(7, 30);
    addTask(due, "Bring the slides");
    data::SCHEDULE ahead = taskRow(2, ymd(2026, 3, 9), false, false);
    ahead.AdvanceWarnDate = ymd(2026, 3, 9);
    ahead.AdvanceWarnTime = hm(9, 0);
    addTask(ahead);
    data::SCHEDULE history = taskRow(3, ymd(2026, 3, 8), true, true);
    history.AdvanceWarnDate = ymd(2026, 3, 8);
    history.AdvanceWarnTime = hm(7, 30);
    addTask(history);
    addTask(taskRow(4, ymd(2026, 3, 9), false, false)); // no warning at all

    // Each tick's due scan leaves the next check at the next run, then the warning scan may lower it.
    runtime::Moment nextCheck;
    const auto tick = [&] {
        nextCheck = {ymd(2026, 3, 9), hm(10, 0)};
        warnings.CheckAdvancedWarnings(nextCheck);
    };
    // The first tick shows the 7:30 warning. The later ones find nothing due and lower the 10:00
    // check to 9:00 for task 2, which is the value checked below.
    for (int i = 0; i < 3; ++i)
        tick();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].title, "Advanced Warning: Task 1");
    EXPECT_NE(box.shown[0].text.find("Bring the slides"), std::string::npos);
    EXPECT_EQ(nextCheck, (runtime::Moment{ymd(2026, 3, 9), hm(9, 0)}));
    EXPECT_EQ(+task(1)->AdvanceWarned, 1);
    EXPECT_EQ(+task(2)->AdvanceWarned, 0);
    // The history row is marked without being shown, so it drops out of later scans.
    EXPECT_EQ(+task(3)->AdvanceWarned, 1);
    EXPECT_EQ(+task(4)->AdvanceWarned, 0);

    // Exactly the warning's moment, which already counts as due. The second tick then proves that
    // it is given once.
    clock.set(ymd(2026, 3, 9), hm(9, 0));
    tick();
    tick();
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].title, "Advanced Warning: Task 2");
}

TEST_F(ChoreFilesTest, HistoryExpiresInBatchesThatResumeWhereTheyStopped) {
    globals.HistoryExpires = 30;
    const std::int32_t today = ymd(2026, 3, 9);
    constexpr int kRows = 1300;
    std::set<std::int32_t> expected;
    // Of the 1300 rows, 185 are not completed and 260 are only ten days old, with 37 being both.
    // That keeps 408 and leaves 892 to be deleted over the batches.
    for (int id = 1; id <= kRows; ++id) {
        const bool completed = id % 7 != 0;
        // Several rows share each date and time, so resuming cannot rely on the key values alone.
        const std::int32_t date = id % 5 == 0 ? today - 10 : today - 30 - id / 100;
        addTask(taskRow(id, date, completed, true), {}, id % 100 == 0 ? 2 : 0);
        // A row exactly 30 days old expires: rows 1 to 99 that are not multiples of 5 carry that
        // date, and only a later date is kept.
        if (!completed || date > today - 30)
            expected.insert(id);
    }
    // Disabled like a history row, but with date zero and not completed, so it must outlive every
    // pass.
    addTask(taskRow(5000, 0, false, true)); // a reserved row
    expected.insert(5000);
    // Old and completed, yet still enabled. Expiry takes disabled rows only, so age alone must not
    // remove it.
    addTask(taskRow(5001, today - 90, true, false)); // enabled
    expected.insert(5001);

    enginetest::FakeHolidayStore unusedHolidays;
    // The expiry object needs a holiday roll-forward to work with. An empty fake store whose
    // defaults count as written keeps the real holiday rows out of this test.
    unusedHolidays.defaultsWritten = true;
    engine::HolidayRollForward holidays{unusedHolidays, clock};
    engine::HistoryExpiry history{store, holidays, log, box, clock, globals};
    enginetest::DateTranslator translator;
    enginetest::RecordingViewer viewer;
    engine::AdvanceWarnings warnings{store, log, translator, box, viewer, clock, globals};

    int calls = 0;
    // Each call does at most one batch and the pass stays active until the rows run out. The limit
    // of 100 turns a pass that never ends into a failed check instead of a hanging test.
    do {
        history.RemoveHistory();
        runtime::Moment nextCheck;
        warnings.CheckAdvancedWarnings(nextCheck); // other walks on the same file between the batches
        ++calls;
    } while (history.HistoryPassActive() && calls < 100);
    // Divides rounding up, since a last part-filled batch needs a call of its own. With batches of
    // 500, for example, (1300 + 499) / 500 gives 3.
    EXPECT_GE(calls, static_cast<int>((kRows + engine::kHistoryBatchRows - 1) / engine::kHistoryBatchRows));

    std::set<std::int32_t> left;
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    file.set(data::SCHEDULE::KeyID);
    while (file.next() == ErrorCode::NoError)
        left.insert(byValue(files.record<data::SCHEDULE>().ID));
    EXPECT_EQ(left, expected);
    for (const std::int32_t owner : stepOwners())
        EXPECT_TRUE(expected.count(owner)) << owner;
    EXPECT_TRUE(box.shown.empty());
    // The whole pass writes one log line, however many batches it took.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ChoreFilesTest, ABatchIsPutOffWhileAnotherProgramWritesAndDoneAfter) {
    globals.HistoryExpires = 30;
    // The task is 67 days old on the test's date, well past the limit of 30, and has three steps
    // that must go with it.
    addTask(taskRow(1, ymd(2026, 1, 1), true, true), {}, 3);
    enginetest::FakeHolidayStore holidayFake;
    holidayFake.defaultsWritten = true;
    engine::HolidayRollForward holidays{holidayFake, clock};
    engine::HistoryExpiry history{store, holidays, log, box, clock, globals};

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "QV97.TPS").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the chores'
    // set cannot begin a batch until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(history.RemoveHistory());
    // The pass has to stay active. If it ended here, the expired row would wait for the next pass
    // instead of the next call.
    EXPECT_TRUE(history.HistoryPassActive());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(history.RemoveHistory());
    EXPECT_FALSE(task(1).has_value());
    EXPECT_TRUE(stepOwners().empty());
    // Being locked out for a while is an expected state, so the user is told nothing.
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(ChoreFilesTest, HolidaysRollForwardInTheFileAndTheDefaultsAreWrittenOnce) {
    // Easter 2026 falls on 5 April, so by the 10th it and the days counted from it must move on to
    // 2027, while Memorial Day and the later holidays still get their 2026 dates.
    clock.set(ymd(2026, 4, 10), hm(8, 0)); // after Easter
    engine::HolidayRollForward holidays{store, clock};
    holidays.CheckHolidays();
    EXPECT_EQ(configuration.GetConfiguration("DEFHOL"), "Y");
    EXPECT_TRUE(dialogs.shown().empty());
    std::map<std::string, std::int32_t> byName;
    runtime::DataFile& file = files.File<data::HOLIDAYS>();
    file.set(data::HOLIDAYS::KeyHolidayDate);
    while (file.next() == ErrorCode::NoError)
        byName[std::string(runtime::text(files.record<data::HOLIDAYS>().Holiday))] =
            files.record<data::HOLIDAYS>().HolidayDate;
    EXPECT_EQ(byName.size(), 16u);
    EXPECT_EQ(byName["Memorial Day (U.S.)"], ymd(2026, 5, 25));
    // Victoria Day is the Monday before 25 May. In 2026 the 25th is itself a Monday, so the right
    // answer is a week earlier, on the 18th.
    EXPECT_EQ(byName["Victoria Day (Canada)"], ymd(2026, 5, 18));
    EXPECT_EQ(byName["Thanksgiving (U.S.)"], ymd(2026, 11, 26));
    EXPECT_EQ(byName["Veteran's Day (U.S.)"], ymd(2026, 11, 11));
    EXPECT_EQ(byName["Independence Day (U.S.)"], ymd(2026, 7, 4));
    EXPECT_EQ(byName["Easter"], ymd(2027, 3, 28));
    // The movable days follow the new Easter of 28 March: seven days before, two days before and
    // one day after.
    EXPECT_EQ(byName["Palm Sunday"], ymd(2027, 3, 21));
    EXPECT_EQ(byName["Good Friday"], ymd(2027, 3, 26));
    EXPECT_EQ(byName["Easter Monday"], ymd(2027, 3, 29));

    // A holiday whose next date is taken keeps its date; a one-time holiday goes; the defaults are not written again.
    data::HOLIDAYS& row = files.record<data::HOLIDAYS>();
    data::clearRecord(row);
    row.HolidayDate = ymd(2025, 12, 25);
    runtime::setText(row.Holiday, "Old Christmas");
    runtime::setText(row.HolidayType, "Annual");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    row.HolidayDate = ymd(2026, 4, 1);
    runtime::setText(row.Holiday, "Party");
    runtime::setText(row.HolidayType, "Once");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    // Easter is read by its date and then erased, because erase works on the row read last. Its
    // absence afterwards shows whether the defaults were written again.
    files.record<data::HOLIDAYS>().HolidayDate = byName["Easter"];
    ASSERT_EQ(file.get(data::HOLIDAYS::KeyHolidayDate), ErrorCode::NoError);
    ASSERT_EQ(file.erase(), ErrorCode::NoError);

    clock.set(ymd(2026, 4, 11), hm(8, 0));
    holidays.CheckHolidays();
    // The 16 defaults plus the two new rows make 18; Easter was erased above and the past one-time
    // party is removed by the chore, which leaves 16.
    EXPECT_EQ(rows(file), 16);
    files.record<data::HOLIDAYS>().HolidayDate = ymd(2025, 12, 25);
    ASSERT_EQ(file.get(data::HOLIDAYS::KeyHolidayDate), ErrorCode::NoError);
    // The row still answers to its 2025 date, so the clash on the unique date neither moved nor
    // deleted it.
    EXPECT_EQ(runtime::text(files.record<data::HOLIDAYS>().Holiday), "Old Christmas");
    files.record<data::HOLIDAYS>().HolidayDate = ymd(2026, 4, 1);
    EXPECT_EQ(file.get(data::HOLIDAYS::KeyHolidayDate), ErrorCode::RecordNotFound);
}

TEST_F(ChoreFilesTest, ClipboardEntriesAreSavedOnceAndTrimmedInTheFile) {
    platform::FakeClipboard clipboard;
    platform::FakeWindowSystem windows;
    // The title of the active window becomes the category of each saved entry, which is checked at
    // the end.
    windows.activate(windows.addWindow("Terminal"));
    globals.MonitorClipboard = 1;
    globals.MaxClipboardEntries = 3;
    engine::ClipboardSaver saver{store, clipboard, windows, clock, globals};
    const auto copy = [&](std::string_view text) {
        clipboard.set(text);
        if (saver.MonitoringClipboard())
            saver.CaptureClipboard();
        // One second passes between copies, so the rows get different times and the trimming has a
        // clear oldest entry.
        clock.advance(100);
    };

    copy("ls -la");
    copy("ls -la");
    copy("LS  LA");  // the same letters: its key is taken
    copy("1234");    // no letters: an empty key, which the key leaves out
    copy("5678");    // the same
    copy("cd /tmp"); // one row over the limit
    // The limit is tested before the new row goes in. With three rows, cd /tmp is simply added as
    // the fourth; with four, the oldest is removed first and pwd makes it four again.
    copy("pwd");     // trims ls -la first
    runtime::DataFile& file = files.File<data::CLIPBOARD>();
    std::vector<std::string> saved;
    file.set(data::CLIPBOARD::KeyClipKeep);
    while (file.next() == ErrorCode::NoError) {
        saved.push_back(file.memo(0));
        EXPECT_EQ(runtime::text(files.record<data::CLIPBOARD>().Category), "Terminal");
    }
    // Both number entries are here although neither has a hash key, since empty keys do not count
    // as duplicates of each other.
    EXPECT_EQ(saved, (std::vector<std::string>{"1234", "5678", "cd /tmp", "pwd"}));
    files.record<data::CLIPBOARD>() = {};
    // The hash key holds only the letters, in upper case, so cd /tmp is found as CDTMP; for the
    // same reason LS  LA clashed with ls -la.
    runtime::setText(files.record<data::CLIPBOARD>().ClipHashKey, "CDTMP");
    EXPECT_EQ(file.get(data::CLIPBOARD::KeyClipHash), ErrorCode::NoError);
}

} // namespace
