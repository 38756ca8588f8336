/*
 * Calls the scheduler tick by hand against a settable clock and fakes for the screen, launcher,
 * sound and log, and checks what one tick does with the stored tasks. A due task is run or
 * skipped, its row is moved to the next run or ended, and a repeating one normally leaves a
 * history row. The tick keeps state between calls, above all the moment of its next scan, so tests
 * that need time to pass move the clock and tick again. Rows, history and steps are read back from
 * the files after the ticks.
 */
#include "TickFixture.h"
#include "common/DamageNotice.h"
#include "runtime/DamagedFiles.h"
#include "runtime/SqliteConnection.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace enginetest;
using engine::kEventScheduleChanged;
using runtime::text;

namespace {

// The helpers here give only the rule and the due moment; make() adds the description and type,
// and add() stores the row and returns its number.
data::SCHEDULE once(std::int32_t date, std::int32_t time) {
    return task("Once", date, time);
}
data::SCHEDULE daily(std::int32_t date, std::int32_t time) {
    return every(1, "day(s)", date, time);
}

// Times count hundredths of a second, so a minute is 60 * 100.
constexpr std::int32_t Minute = 6000;

} // namespace

TEST_F(TickTest, AnEmptyScheduleHasNoTasksPendingAndLooksAgainAMinuteLater) {
    tick.Tick();
    EXPECT_EQ(frame.status, "No tasks pending");
    EXPECT_EQ(frame.tip, "Velmora - No tasks pending"); // the status text follows the scan into the tip
    EXPECT_EQ(tick.nextCheck(), (runtime::Moment{Today, Now + Minute}));
    EXPECT_EQ(frame.animation, "~wrka.ico");
    EXPECT_EQ(frame.title_, "Velmora");
}

TEST_F(TickTest, DisabledAndHotKeyTasksAreNotPending) {
    // A minute overdue, so nothing but the flag keeps it from running.
    data::SCHEDULE disabled = make("Off", "Run Program", once(Today, Now - Minute));
    disabled.Disabled = 1;
    add(disabled);
    // A hot key task has no due moment, written as date 0 and time 0. Compared as a moment it
    // would be long overdue, so the scan has to leave it out.
    add(make("Hot key", "Run Program", once(0, 0)));
    tick.Tick();
    EXPECT_EQ(frame.status, "No tasks pending");
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(TickTest, AFutureTaskIsShownAsNextAndTheScanWaitsForIt) {
    add(make("Later", "Display Message", once(Today, Now + 10 * Minute)));
    add(make("Much later", "Display Message", once(Today + 1, Now)));
    tick.Tick();
    EXPECT_EQ(frame.status, "Next: Later");
    // With a task ahead the next scan is set to its due moment, ten minutes away, and not to the
    // one minute of an empty schedule.
    EXPECT_EQ(tick.nextCheck(), (runtime::Moment{Today, Now + 10 * Minute}));
    EXPECT_NE(frame.tip.find("Velmora - Later "), std::string::npos);
    EXPECT_TRUE(display.shown.empty());
    // The cached moment lies ahead: the next ticks read nothing until the clock reaches it.
    clock.set(Today, Now + 10 * Minute);
    tick.Tick();
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].title, "Later");
}

TEST_F(TickTest, TwoTasksDueTogetherRunOnConsecutiveTicksInKeyOrder) {
    // The later task is stored first and gets the first number, so the order of the runs can only
    // come from the due times.
    const std::int32_t second = add(make("Second", "Display Message", once(Today, Now - 100)), "two");
    const std::int32_t first = add(make("First", "Display Message", once(Today, Now - 200)), "one");
    tick.Tick();
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].text, "one");
    // An empty moment makes the very next tick scan again, which is how the second task gets its
    // turn without the clock moving.
    EXPECT_EQ(tick.nextCheck(), (runtime::Moment{}));
    tick.Tick();
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[1].text, "two");
    // A task of one run ends completed and disabled at its due moment, without a history row of its own.
    const auto rowsNow = rows();
    ASSERT_EQ(rowsNow.size(), 2u);
    EXPECT_TRUE(row(first)->Completed && row(first)->Disabled);
    EXPECT_EQ(byValue(row(first)->Time), Now - 200);
    EXPECT_EQ(byValue(row(second)->LastRunDate), Today);
    tick.Tick();
    EXPECT_EQ(frame.status, "No tasks pending");
    EXPECT_EQ(std::count(poster.posted.begin(), poster.posted.end(), std::pair{ListThread, kEventScheduleChanged}), 4);
}

TEST_F(TickTest, ATimePastTheEndOfItsDayIsStoredAsTheNextDayAndTheScanWaitsTenSeconds) {
    // The time is one second more than a day. The day is taken off it and added to the date, which
    // gives Today at 100.
    const std::int32_t id = add(make("Late", "Display Message", once(Today - 1, runtime::kDay + 100)));
    tick.Tick();
    EXPECT_EQ(byValue(row(id)->Date), Today);
    EXPECT_EQ(byValue(row(id)->Time), 100);
    EXPECT_EQ(tick.nextCheck(), (runtime::Moment{Today, Now + 1000}));
    // The corrected moment is already past, yet this tick only stores it; the task is left to the
    // scan ten seconds later.
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(TickTest, ARepeatingProgramRunsIsAdvancedAndLeavesItsHistoryRow) {
    launcher.addProgram("backup.sh", "/srv/bin/backup.sh");
    data::SCHEDULE t = make("Backup", "Run Program", daily(Today, Now - 100));
    runtime::setText(t.Command, "backup.sh --full");
    const std::int32_t id = add(t, "memo");
    tick.Tick();
    ASSERT_EQ(launcher.spawned.size(), 1u);
    // The task keeps its number and moves on from its due time, not from the second it really ran,
    // so a late start does not shift later runs. The real time goes into LastRunDate and
    // LastRunTime, and the history row, with a number of its own, keeps the old due moment.
    const data::SCHEDULE next = *row(id);
    EXPECT_EQ(byValue(next.Date), Today + 1);
    EXPECT_EQ(byValue(next.Time), Now - 100);
    EXPECT_FALSE(next.Completed || next.Disabled);
    EXPECT_EQ(byValue(next.LastRunDate), Today);
    EXPECT_EQ(byValue(next.LastRunTime), Now);
    const auto done = history();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(byValue(done[0].ID), id);
    EXPECT_EQ(text(done[0].Description), "Backup");
    EXPECT_EQ(byValue(done[0].Date), Today);
    EXPECT_EQ(byValue(done[0].Time), Now - 100);
    EXPECT_TRUE(done[0].Disabled);
    EXPECT_FALSE(done[0].Skipped);
    EXPECT_EQ(byValue(done[0].LastRunDate), Today);
    EXPECT_EQ(frame.status, "Next: Backup");
}

TEST_F(TickTest, AProgramThatFailsToStartMarksTheHistoryRowWithItsError) {
    data::SCHEDULE t = make("Nightly report", "Run Program", daily(Today, Now));
    // This name is not registered with the launcher, so the start fails. The task still moves on
    // to tomorrow, which keeps a broken command from being tried again on each tick.
    runtime::setText(t.Command, "no-such-program");
    const std::int32_t id = add(t);
    tick.Tick();
    const auto done = history();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(text(done[0].Description), "(Error 2!) Nightly report");
    EXPECT_TRUE(done[0].Skipped);
    EXPECT_EQ(byValue(row(id)->Date), Today + 1);
}

struct SkipCase {
    // Becomes part of the test's name, so it must be unique and hold letters and digits only.
    const char* name;
    std::int32_t late;   // hundredths past the due moment
    std::int32_t dayAgo; // days the due date lies back
    // The first four are copied into the task; scriptRunning and answer set up its surroundings.
    // The cases fill them by position, so their order must stay as it is.
    bool skipIfMissed, skipIfScript, userSkip, warn, scriptRunning, answer;
    const char* label; // log label of the skip; empty: the task is performed
    const char* question;
};

class TickSkipTest : public TickTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TickSkipTest, SkipsAreLoggedAdvancedAndKeptAsSkippedHistory) {
    const SkipCase& c = GetParam();
    data::SCHEDULE t = make("Report", "Display Message", daily(Today - c.dayAgo, Now - c.late));
    // The comma keeps both calls under the one condition. These cases start a program instead of
    // showing a message, which is why the runs are counted below as the sum of both.
    if (c.warn)
        runtime::setText(t.TaskType, "Run Program"), runtime::setText(t.Command, "report.sh");
    launcher.addProgram("report.sh", "/srv/bin/report.sh");
    t.SkipIfMissed = c.skipIfMissed;
    t.SkipIfScriptActive = c.skipIfScript;
    t.UserSkip = c.userSkip;
    t.Warn = c.warn;
    const std::int32_t id = add(t);
    if (c.scriptRunning) {
        engine::ScriptQueueEntry entry;
        entry.step = engine::BlankStep("Beep");
        // Due tomorrow, so the step stays in the queue through the tick and counts as a running
        // script.
        entry.DueDate = Today + 1;
        scripts.append(entry);
    }
    frame.answer = c.answer;
    tick.Tick();

    const bool performed = std::string_view(c.label).empty();
    EXPECT_EQ(display.shown.size() + launcher.spawned.size(), performed ? 1u : 0u);
    if (!performed) {
        // The skip has to be the last thing logged, since only the last line is compared.
        EXPECT_EQ(log.lines.back(), (LogLine{"Report", c.label}));
    }
    if (*c.question) {
        ASSERT_EQ(frame.questions.size(), 1u);
        EXPECT_EQ(frame.questions[0].title, c.question);
    } else {
        EXPECT_TRUE(frame.questions.empty());
    }
    const auto done = history();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(text(done[0].Description), performed ? "Report" : "(Skipped) Report");
    EXPECT_EQ(done[0].Skipped, performed ? 0 : 1);
    // Run or skipped, the task must land after the present moment, however many runs it missed.
    // Due two days ago at this time, a daily task has to go on to tomorrow, because today's run
    // would only equal Now.
    EXPECT_GT(runtime::CompareDateTime(row(id)->Date, row(id)->Time, Today, Now), 0);
}

// The cases stand on both sides of each limit. Ten minutes late still runs and eleven is skipped,
// but only with skipIfMissed set. With a warning asked for, one day late runs without a question,
// while two days late asks first.
INSTANTIATE_TEST_SUITE_P(
    Rules, TickSkipTest,
    ::testing::Values(
        SkipCase{"ElevenMinutesLate", 11 * Minute, 0, true, false, false, false, false, true, "Overdue task skipped",
                 ""},
        SkipCase{"TenMinutesLate", 10 * Minute, 0, true, false, false, false, false, true, "", ""},
        SkipCase{"LateWithoutSkipIfMissed", 60 * Minute, 0, false, false, false, false, false, true, "", ""},
        SkipCase{"ScriptRunning", 0, 0, false, true, false, false, true, true, "Task skipped during script", ""},
        SkipCase{"NoScriptRunning", 0, 0, false, true, false, false, false, true, "", ""},
        SkipCase{"ConfirmedNo", 0, 0, false, false, true, false, false, false, "Task skipped", "Confirm Task"},
        SkipCase{"ConfirmedYes", 0, 0, false, false, true, false, false, true, "", "Confirm Task"},
        SkipCase{"MissedNo", 0, 2, false, false, false, true, false, false, "Missed task skipped", "Missed Task"},
        SkipCase{"MissedYes", 0, 2, false, false, false, true, false, true, "", "Missed Task"},
        SkipCase{"WarnButNotMissed", 0, 1, false, false, false, true, false, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickTest, ATaskMarkedToSkipItsNextTimeIsOnlyAdvanced) {
    data::SCHEDULE t = make("Quiet", "Display Message", daily(Today, Now));
    // Unlike the skips above, this one leaves no history row and plays no sound. The mark is used
    // up by the one run it suppresses.
    t.SkipNextTime = 1;
    t.Alarm = 1;
    runtime::setText(t.AlarmFile, "BEEP");
    const std::int32_t id = add(t);
    tick.Tick();
    EXPECT_TRUE(display.shown.empty());
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(row(id)->SkipNextTime, 0);
    EXPECT_EQ(byValue(row(id)->Date), Today + 1);
}

TEST_F(TickTest, TheSoundOfATaskPlaysWhenItRuns) {
    data::SCHEDULE t = make("Ring", "Display Message", once(Today, Now));
    t.Alarm = 1;
    runtime::setText(t.AlarmFile, "bell.oga");
    add(t);
    tick.Tick();
    EXPECT_EQ(sound.played, (std::vector<std::string>{"bell.oga"}));
    EXPECT_EQ(frame.restores, 1);
}

TEST_F(TickTest, AtTheEndOfItsRuleATaskKeepsItsStepsOnlyWhenScriptsAreSaved) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        globals->SaveScripts = save;
        // Each pass adds a task of its own. The one from the first pass is completed and disabled
        // by then, so the second tick finds only the new one due.
        const std::int32_t id = add(make("Script", "Run Program", once(Today, Now)));
        addStep(id, 1);
        addStep(id, 2);
        tick.Tick();
        EXPECT_TRUE(row(id)->Completed);
        EXPECT_EQ(steps(id).size(), save ? 2u : 0u);
    }
}

TEST_F(TickTest, ATaskWithoutHistoryIsDeletedWithItsStepsAtTheEndOfItsRule) {
    data::SCHEDULE t = make("Throwaway", "Display Message", once(Today, Now));
    // The message is still shown once; only then do the row and its steps go, where a task with
    // history would stay as completed.
    t.NoHistory = 1;
    const std::int32_t id = add(t);
    addStep(id, 1);
    tick.Tick();
    EXPECT_FALSE(row(id).has_value());
    EXPECT_TRUE(steps(id).empty());
    EXPECT_EQ(display.shown.size(), 1u);
}

TEST_F(TickTest, SavedScriptsAreCopiedToTheHistoryRow) {
    globals->SaveScripts = 1;
    const std::int32_t id = add(make("Steps", "Run Program", daily(Today, Now)));
    addStep(id, 1);
    addStep(id, 2);
    tick.Tick();
    const auto done = history();
    ASSERT_EQ(done.size(), 1u);
    // The history row gets copies under its own number, while the task keeps its steps for the
    // runs to come.
    EXPECT_EQ(steps(done[0].ID), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(steps(id), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TickTest, AnAdvanceWarningKeepsItsDistanceToTheNextRunAndTheHistoryRowIsNotWarnedAgain) {
    data::SCHEDULE t = make("Rent", "Display Message", daily(Today, Now));
    // The warning lies one day before the run. When the run moves to Today + 1 the warning moves
    // to Today and is open again, while the history row keeps the old date and its mark.
    t.AdvanceWarnDate = Today - 1;
    t.AdvanceWarnTime = Now;
    t.AdvanceWarned = 1;
    const std::int32_t id = add(t);
    tick.Tick();
    EXPECT_EQ(byValue(row(id)->AdvanceWarnDate), Today);
    EXPECT_EQ(byValue(row(id)->AdvanceWarnTime), Now);
    EXPECT_EQ(row(id)->AdvanceWarned, 0);
    const auto done = history();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(byValue(done[0].AdvanceWarnDate), Today - 1);
    EXPECT_EQ(done[0].AdvanceWarned, 1);
}

TEST_F(TickTest, WhileAScriptRunsTheStatusBarShowsItsStep) {
    add(make("Later", "Display Message", once(Today + 1, Now)));
    engine::ScriptQueueEntry entry;
    entry.step = engine::BlankStep("Beep");
    entry.DueDate = Today;
    // Five seconds ahead, so the step is still waiting when the status bar is written.
    entry.DueTime = Now + 500;
    scripts.append(entry);
    int steps = 0;
    // A tick of its own, because this test needs the callback at the end of the list. It is called
    // once for the tick although the step is not due yet.
    engine::SchedulerTick running{{clock, files, store, runner, log, scripts, frame, messages, display, sound, poster,
                                   popup, nullptr, nullptr, [&] { ++steps; }}};
    running.Tick();
    // The text of the scan is kept apart from what the frame shows, so the next task is not lost
    // while a step covers it.
    EXPECT_EQ(running.statusText(), "Next: Later");
    // A result of 0 from rfind with position 0 means that the text begins with "Beep".
    EXPECT_EQ(frame.status.rfind("Beep", 0), 0u);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(frame.marker, "*");
    EXPECT_TRUE(frame.busy);
    EXPECT_EQ(frame.animation, "~wrkas.ico");
}

TEST_F(TickTest, AnInactiveSchedulerRunsNothingAndSaysSo) {
    globals->StartUpActive = 0;
    // Due at this moment, so only the setting above holds it back.
    add(make("Due", "Display Message", once(Today, Now)));
    tick.Tick();
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(frame.title_, "Velmora (Inactive)");
    EXPECT_EQ(frame.status, "Inactive");
    EXPECT_EQ(frame.animation, "~blank.ico");
}

TEST_F(TickTest, ADateSetForwardMoreThanThreeDaysWarnsOnce) {
    // Three days pass without a warning and four give one. The tick then stores Today as the last
    // check, so the second tick sees no gap and the count stays the same.
    for (std::int32_t days : {3, 4}) {
        SCOPED_TRACE(days);
        globals->GLO.LastCheckDate = Today - days;
        frame.warnings.clear();
        tick.Tick();
        EXPECT_EQ(frame.warnings.size(), days > 3 ? 1u : 0u);
        EXPECT_EQ(globals->GLO.LastCheckDate, Today);
        tick.Tick();
        EXPECT_EQ(frame.warnings.size(), days > 3 ? 1u : 0u);
    }
    ASSERT_EQ(frame.warnings.size(), 1u);
    EXPECT_EQ(frame.warnings[0].title, "Warning");
    EXPECT_EQ(frame.warnings[0].text.rfind("Warning!\n\nYou have set the system date forward more than 3 days.", 0),
              0u);
}

TEST_F(TickTest, EndedProgramsAreLoggedWithTheirExitCodes) {
    globals->GLO.UseLog = 1;
    globals->GLO.LogExitCodes = 1;
    // The runner has settings of its own beside those in globals, so both are switched on.
    runner.settings().UseLog = true;
    runner.settings().LogExitCodes = true;
    launcher.addProgram("job.sh", "/srv/bin/job.sh");
    data::SCHEDULE t = make("Job", "Run Program", once(Today, Now));
    runtime::setText(t.Command, "job.sh");
    add(t);
    tick.Tick();
    // The first tick starts the program and puts it on the watch list. Once the launcher reports
    // its end with code 3, the next tick writes the log line and takes it off.
    ASSERT_EQ(runner.ExitWatchQueue().size(), 1u);
    launcher.finish(runner.ExitWatchQueue()[0].process, 3);
    tick.Tick();
    EXPECT_EQ(log.lines.back(), (LogLine{"Code 3 for job.sh", "Program Exit"}));
    EXPECT_TRUE(runner.ExitWatchQueue().empty());
}

// A tick with nothing in hand may wait: until its scan falls due or counter B comes round to 1 again, the busy
// animation and then the counters moving on by the seconds that passed as if it had come every second. A queued script,
// a scan due at once or a missing folder watch has it come every second, and a step queued from anywhere says so.
TEST_F(TickTest, ATickThatShowsNothingWaitsOnlyUntilItIsNeeded) {
    // Never reports a change, so no scan comes early and the waiting times below depend on the
    // clock and the counters alone.
    struct QuietFolder final : engine::ChangeNotification {
        bool signalled() override { return false; }
    } folder;
    engine::SchedulerServices services{clock, files,    store,   runner, log,    scripts,
                                       frame, messages, display, sound,  poster, popup};
    EXPECT_EQ(engine::SchedulerTick(services).SecondsUntilNeeded(), 1) << "no folder watch: every tick scans";
    services.notification = &folder;
    engine::SchedulerTick waiting(services);
    EXPECT_EQ(waiting.SecondsUntilNeeded(), 1) << "the first tick scans";

    add(make("Later", "Display Message", once(Today, Now + 10 * Minute)));
    waiting.Tick();
    EXPECT_EQ(waiting.counterB(), 1);
    // Counter B runs from 1 to 30. Standing at 1 it needs 30 seconds to come round, which is
    // sooner than the scan ten minutes away.
    EXPECT_EQ(waiting.SecondsUntilNeeded(), 30) << "counter B comes round to 1 again";
    // Meanwhile the busy animation alone moves on, each second as a tick would have moved it.
    EXPECT_EQ(waiting.AnimationAhead(), (std::vector<std::string>{"~wrkb.ico", "~wrkc.ico", "~wrkd.ico", "~wrke.ico",
                                                                  "~wrkf.ico", "~wrkg.ico", "~wrka.ico"}));
    EXPECT_EQ(waiting.counterA(), 1) << "the counters wait for the tick";

    clock.set(Today, Now + 25 * runtime::kSecond);
    waiting.Tick();
    // Counter A runs from 1 to 7, one for each picture from a to g. In 25 seconds it goes round
    // three times and moves on by 4, from 1 to 5, which is the picture e. Counter B moves from 1
    // to 26 and has 5 seconds left.
    EXPECT_EQ(waiting.counterA(), 5);
    EXPECT_EQ(waiting.counterB(), 26);
    EXPECT_EQ(frame.animation, "~wrke.ico");
    EXPECT_EQ(waiting.SecondsUntilNeeded(), 5);
    clock.set(Today, Now + 30 * runtime::kSecond);
    waiting.Tick();
    EXPECT_EQ(waiting.counterB(), 1) << "round to 1: the history chore is offered";

    // Ten minutes are a whole number of rounds of counter B, so its return and the scan fall on
    // the same second here.
    clock.set(Today, Now + 10 * Minute - 3 * runtime::kSecond);
    waiting.Tick();
    EXPECT_EQ(waiting.SecondsUntilNeeded(), 3) << "up to the scan";
    EXPECT_TRUE(display.shown.empty());

    int told = 0;
    scripts.SetOnSteps([&told] { ++told; });
    EXPECT_FALSE(scripts.first());
    EXPECT_EQ(told, 0) << "a look at the queue adds nothing";
    scripts.append(engine::ScriptQueueEntry{engine::BlankStep("Beep"), Today, Now, 0, 0});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(waiting.SecondsUntilNeeded(), 1) << "a script runs a step a second";
}

// The data file of the schedule found damaged (by any read or write of the program): nothing runs any more, nothing
// is written, the status bar says why, and the user is told once, in a box and in the log.
TEST_F(TickTest, AScheduleFoundDamagedRunsNothingSaysSoInTheStatusBarAndIsToldOnce) {
    launcher.addProgram("backup.sh", "/srv/bin/backup.sh");
    data::SCHEDULE t = make("Backup", "Run Program", daily(Today, Now - 100));
    runtime::setText(t.Command, "backup.sh");
    const std::int32_t id = add(t);
    const auto before = rows();
    // The listener is registered by address, so it has to be taken off again before this local
    // goes away.
    engine::DamageNotice notice(log, messages);
    runtime::SetDamageListener(&notice);
    const std::filesystem::path container = std::filesystem::absolute("QV97.TPS");
    runtime::FileErrorState damage{runtime::ErrorCode::DriverError, 11, runtime::DamagedDataFileText(container)};
    damage.file = container.string();
    // The damage is only reported, not made: the file itself stays readable, and rows() can show
    // below that nothing in it changed.
    runtime::NoteDamage(damage);
    // Three ticks, a second apart, so that a notice repeated by each tick would show in the
    // counts.
    for (int second = 0; second < 3; ++second) {
        clock.set(Today, Now + second * 100);
        tick.Tick();
    }
    runtime::SetDamageListener(nullptr);
    EXPECT_TRUE(tick.scheduleDamaged());
    EXPECT_EQ(frame.status, "The schedule cannot be read");
    EXPECT_EQ(frame.tip, "Velmora - The schedule cannot be read");
    EXPECT_TRUE(launcher.spawned.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Damaged Data File");
    EXPECT_EQ(messages.shown[0].text, runtime::DamagedDataFileText(container) + ".");
    // Told once, over as many lines of the log as the text needs.
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const LogLine& line) { return line.text.find("QV97.TPS is damaged") != std::string::npos; }),
        1)
        << log.all();
    // No other label may appear, so a line logged for a run or a skip would fail here.
    for (const LogLine& line : log.lines)
        EXPECT_EQ(line.label, "File Damaged") << log.all();
    EXPECT_TRUE(frame.notices.empty());
    EXPECT_EQ(rows().size(), before.size());
    // Still the old due date: the overdue task was neither run nor moved on to tomorrow.
    EXPECT_EQ(byValue(row(id)->Date), Today);
}
