/*
 * Runs the advance-warning scan against in-memory stores, a recording log, message box and viewer,
 * and a clock that moves only when a test moves it. A test adds tasks with a run moment and an
 * earlier warning moment, then calls tick, which hands the scan a next-check moment that it may
 * lower, clear or leave alone. The results are read from three places: what was shown or handed
 * over, what was logged, and the AdvanceWarned mark in the stored row. That mark keeps a warning
 * from being given twice, so many tests tick more than once.
 */
#include "ChoreFakes.h"
#include "support/EngineFakes.h"

#include "data/QvGlobals.h"
#include "runtime/FixedClock.h"
#include "runtime/Picture.h"
#include "schedule/AdvanceWarnings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enginetest::DateTranslator;
using enginetest::FakeWarningStore;
using enginetest::hm;
using enginetest::RecordingLog;
using enginetest::RecordingSink;
using enginetest::RecordingViewer;
using enginetest::ymd;

// Builds a message task that runs at one moment and warns at another. The store keeps its rows by
// ID, so two tasks in one test need different IDs or the second replaces the first.
data::SCHEDULE warnedTask(std::int32_t id, std::string_view description, runtime::Moment run, runtime::Moment warning) {
    data::SCHEDULE sch = enginetest::task("Day of Week", run.date, run.time);
    sch.ID = id;
    runtime::setText(sch.Description, description);
    runtime::setText(sch.TaskType, "Display Message");
    sch.AdvanceWarnDate = warning.date;
    sch.AdvanceWarnTime = warning.time;
    return sch;
}

class AdvanceWarningsTest : public testing::Test {
protected:
    // One scheduler tick that scans: the due scan left nextCheck at the next task's moment, then the warning scan.
    void tick(runtime::Moment dueScanNextCheck) {
        // Overwrites what the previous scan left, so after several ticks nextCheck shows the
        // effect of the last one alone.
        nextCheck = dueScanNextCheck;
        warnings.CheckAdvancedWarnings(nextCheck);
    }

    FakeWarningStore store;
    RecordingLog log;
    DateTranslator translator;
    RecordingSink box;
    RecordingViewer viewer;
    // Starts at 8:00 on the day most tasks here run, so a warning at 7:00 is already due and one
    // at 9:00 is still ahead.
    runtime::FixedClock clock{ymd(2026, 3, 9), hm(8, 0)};
    data::QvGlobals globals;
    // Built from the members above, so it stays below them: members are made in order of
    // declaration and destroyed in reverse.
    engine::AdvanceWarnings warnings{store, log, translator, box, viewer, clock, globals};
    runtime::Moment nextCheck;
};

TEST_F(AdvanceWarningsTest, AWarningAnHourAheadWakesTheTickAndIsShownOnceWhenItsTimeComes) {
    const runtime::Moment run{ymd(2026, 3, 9), hm(10, 0)};
    const runtime::Moment warning{ymd(2026, 3, 9), hm(9, 0)};
    store.add(warnedTask(7, "Backup", run, warning), "Insert the tape");

    // A tick every minute from 8:00 to 11:00; the due scan would sleep until the task's run.
    std::vector<runtime::Moment> wakeUps;
    // Both ends count, which makes 181 ticks; index 60 is the tick at 9:00, when the warning falls
    // due.
    for (int minute = 0; minute <= 180; ++minute) {
        tick(run);
        wakeUps.push_back(nextCheck);
        if (box.shown.empty()) {
            // Until the warning is shown, each scan must lower the 10:00 given by the due scan to
            // 9:00, or the program would sleep through the warning.
            EXPECT_EQ(nextCheck, (clock.now().time < warning.time ? warning : run)) << minute;
        }
        // The clock counts in hundredths of a second, so 6000 is one minute.
        clock.advance(6000);
    }
    // The ticks from 9:01 to 11:00 come after the warning's time too; a single entry shows that
    // the mark held through all of them.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].title, "Advanced Warning: Backup");
    EXPECT_EQ(box.shown[0].text, runtime::formatPicture(run.date, "@d3") + " " +
                                     runtime::formatPicture(run.time, "@t3") + "\r\n\r\nInsert the tape");
    EXPECT_EQ(+store.rows.at(7).AdvanceWarned, 1);
    EXPECT_EQ(log.lines, (std::vector<enginetest::LogLine>{{"Backup", "Advanced Warning"}}));
    EXPECT_EQ(wakeUps[60], runtime::Moment{}); // cleared after the warning: the next tick scans again
}

TEST_F(AdvanceWarningsTest, TheWakeUpIsOnlyEverLowered) {
    store.add(warnedTask(1, "Later", {ymd(2026, 3, 9), hm(12, 0)}, {ymd(2026, 3, 9), hm(11, 0)}));
    struct Case {
        runtime::Moment before;
        runtime::Moment after;
    };
    const Case cases[] = {
        {{ymd(2026, 3, 9), hm(12, 0)}, {ymd(2026, 3, 9), hm(11, 0)}},   // later: lowered to the warning
        {{ymd(2026, 3, 9), hm(11, 0)}, {ymd(2026, 3, 9), hm(11, 0)}},   // the same moment
        {{ymd(2026, 3, 9), hm(10, 30)}, {ymd(2026, 3, 9), hm(10, 30)}}, // earlier: kept
        {{0, 0}, {0, 0}},                                               // the next tick scans anyway
    };
    // The row is never due at 8:00, so one stored warning serves all the cases. A zero moment must
    // stay zero: replacing it with 11:00 would put off a scan that is wanted at once.
    for (const Case& c : cases) {
        tick(c.before);
        EXPECT_EQ(nextCheck, c.after);
    }
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(AdvanceWarningsTest, HistoryRowsAreNeverWarnedAndLeaveTheScan) {
    // The task has run: its history row carries the run's past warning, not yet marked given.
    data::SCHEDULE history = warnedTask(20, "Backup", {ymd(2026, 3, 8), hm(10, 0)}, {ymd(2026, 3, 8), hm(9, 0)});
    // Completed and Disabled together make this a history row, although its warning moment has
    // passed and would otherwise be due.
    history.Completed = 1;
    history.Disabled = 1;
    store.add(history);
    store.add(warnedTask(21, "Backup", {ymd(2026, 3, 10), hm(10, 0)}, {ymd(2026, 3, 10), hm(9, 0)}));
    for (int i = 0; i < 5; ++i)
        tick({});
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(+store.rows.at(20).AdvanceWarned, 1);
    EXPECT_EQ(+store.rows.at(21).AdvanceWarned, 0);
    // Five ticks cause one write. The first scan marks the history row without showing it, which
    // moves it behind the unwarned rows in the key; later scans stop at task 21, whose warning is
    // a day ahead.
    EXPECT_EQ(store.puts, 1);
}

TEST_F(AdvanceWarningsTest, ATaskToSkipIsLoggedNotShown) {
    data::SCHEDULE sch = warnedTask(3, "Report", {ymd(2026, 3, 9), hm(9, 0)}, {ymd(2026, 3, 9), hm(7, 0)});
    sch.SkipNextTime = 1;
    store.add(sch);
    tick({ymd(2026, 3, 9), hm(9, 0)});
    // The second tick shows that skipping also marks the row; without the mark the log would get a
    // second line.
    tick({ymd(2026, 3, 9), hm(9, 0)});
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(log.lines, (std::vector<enginetest::LogLine>{{"Skipped:  Report", "Advanced Warning"}}));
    EXPECT_EQ(+store.rows.at(3).AdvanceWarned, 1);
    // A skipped warning leaves the wake-up at 9:00, whereas a shown one clears it.
    EXPECT_EQ(nextCheck, (runtime::Moment{ymd(2026, 3, 9), hm(9, 0)}));
}

TEST_F(AdvanceWarningsTest, AWarningThatCannotBeMarkedIsNotShownUntilItCanBe) {
    store.add(warnedTask(4, "Call", {ymd(2026, 3, 9), hm(9, 0)}, {ymd(2026, 3, 9), hm(7, 0)}));
    // The row has to be marked before the box appears. If it were shown first and the write then
    // failed, every tick would show it again.
    store.failPuts = true;
    tick({});
    tick({});
    EXPECT_TRUE(box.shown.empty());
    store.failPuts = false;
    tick({});
    // One more tick after the successful one, to prove that the late warning is still given only
    // once.
    tick({});
    EXPECT_EQ(box.shown.size(), 1u);
}

TEST_F(AdvanceWarningsTest, SeveralDueWarningsAreShownInOrderAndARowWithoutARuleEndsTheScan) {
    store.add(warnedTask(1, "First", {ymd(2026, 3, 9), hm(9, 0)}, {ymd(2026, 3, 9), hm(7, 0)}));
    store.add(warnedTask(2, "Second", {ymd(2026, 3, 9), hm(9, 30)}, {ymd(2026, 3, 9), hm(7, 30)}));
    data::SCHEDULE blank = warnedTask(3, "No rule", {ymd(2026, 3, 9), hm(9, 40)}, {ymd(2026, 3, 9), hm(7, 40)});
    // The blank row warns at 7:40, between the second task at 7:30 and the fourth at 7:50, so the
    // walk in warning order meets it third.
    runtime::setText(blank.ScheduleType, "");
    store.add(blank);
    store.add(warnedTask(4, "Fourth", {ymd(2026, 3, 9), hm(9, 50)}, {ymd(2026, 3, 9), hm(7, 50)}));
    tick({});
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].title, "Advanced Warning: First");
    EXPECT_EQ(box.shown[1].title, "Advanced Warning: Second");
    // The fourth warning is due as well, but the scan stopped before reaching it, so it stays
    // unmarked.
    EXPECT_EQ(+store.rows.at(4).AdvanceWarned, 0);
}

TEST(AdvanceWarningText, FollowsTheTaskType) {
    struct Case {
        const char* type;
        const char* message;
        const char* command;
        std::string body;
    };
    // Display Message keeps the message as it is, trailing blanks included, and ignores the
    // command; Run Program does the reverse. Both and None trim the message. Both keeps the blank
    // line before the command even when the message is empty, while None adds that part only when
    // there is a command.
    const Case cases[] = {
        {"Display Message", "Take the pills  ", "ignored.exe", "Take the pills  "},
        {"Run Program", "ignored", "backup.sh --all", "Command:  backup.sh --all"},
        {"Both", "  Disk check  ", "fsck", "Disk check\r\n\r\nCommand: fsck"},
        {"Both", "", "fsck", "\r\n\r\nCommand: fsck"},
        {"None", "  Stand up  ", "", "Stand up"},
        {"None", "Stand up", "stretch", "Stand up\r\n\r\nCommand: stretch"},
    };
    for (const Case& c : cases) {
        data::SCHEDULE sch = enginetest::task("Once", ymd(2026, 12, 9), hm(14, 5));
        runtime::setText(sch.TaskType, c.type);
        runtime::setText(sch.Command, c.command);
        // Every text begins with the task's run date and time, not the moment of the warning.
        const std::string when =
            runtime::formatPicture(sch.Date, "@d3") + " " + runtime::formatPicture(sch.Time, "@t3") + "\r\n\r\n";
        EXPECT_EQ(engine::AdvanceWarnings::WarningText(sch, c.message), when + c.body) << c.type << "|" << c.message;
    }
}

TEST_F(AdvanceWarningsTest, TheOutsideViewerTakesTheWarningWhenChosenAndItStarts) {
    globals.UseExternalMessage = 1;
    data::SCHEDULE sch = warnedTask(5, "Pay [DATE] rent", {ymd(2026, 3, 9), hm(9, 0)}, {ymd(2026, 3, 9), hm(7, 0)});
    sch.Alarm = 1;
    runtime::setCText(sch.AlarmFile, "bell.wav");
    store.add(sch, "Rent due [DATE]");
    // The raw description is only 36 characters long; it becomes too long when each [DATE] is
    // replaced by eight digits, so this row shows that the cut comes after the expansion.
    data::SCHEDULE other =
        warnedTask(6, "[DATE][DATE][DATE][DATE][DATE][DATE]", {ymd(2026, 3, 9), hm(9, 5)}, {ymd(2026, 3, 9), hm(7, 5)});
    store.add(other);
    viewer.starts = true;
    tick({});
    ASSERT_EQ(viewer.handed.size(), 2u);
    EXPECT_EQ(viewer.handed[0].title, "Advanced Warning: Pay 20261209 rent");
    EXPECT_NE(viewer.handed[0].message.find("Rent due 20261209"), std::string::npos);
    EXPECT_EQ(viewer.handed[0].alarmFile, "bell.wav");
    std::string expanded;
    for (int i = 0; i < 6; ++i)
        expanded += translator.date;
    // The prefix takes 18 of the 60 bytes, leaving 42 of the 48 expanded ones: five whole dates
    // and two digits of the sixth.
    EXPECT_EQ(viewer.handed[1].title, "Advanced Warning: " + expanded.substr(0, 42)); // cut to 60 bytes
    EXPECT_EQ(viewer.handed[1].alarmFile, "");
    EXPECT_TRUE(box.shown.empty());

    // When the viewer does not start, the warning must still reach the user, so it falls back to
    // the message box.
    viewer.starts = false;
    store.add(warnedTask(8, "Fallback", {ymd(2026, 3, 9), hm(9, 10)}, {ymd(2026, 3, 9), hm(7, 10)}));
    tick({});
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].title, "Advanced Warning: Fallback");
}

} // namespace
