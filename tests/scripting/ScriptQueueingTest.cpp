// Queueing a task's steps: their due moments, the conversions made on the way, the end marker, and the moment a
// step first runs.

#include "ScriptFixture.h"

#include "scripting/CompanionPrograms.h"
#include "scripts/ScriptStep.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace enginetest;
using engine::ScriptQueueEntry;

namespace {

// Counts from the fixture's fixed kNow and not from the clock, so it fits only tasks queued before
// a test moves the clock.
runtime::Moment after(std::int64_t hundredths) {
    return engine::MomentAfter({kToday, kNow}, hundredths);
}

runtime::Moment dueOf(const ScriptQueueEntry& entry) {
    return entry.due();
}

class ScriptQueueingTest : public ScriptFixture {};

// The start moment is two delays from now. Display Message and the other plain steps add one delay
// each, and the "Both" wait adds its 30 s instead. Tests, "...End If" and the "Either" wait add
// nothing and share the moment before them. The comment and the row without an action are dropped,
// so ten rows give eight steps, and the end marker takes the last step's moment.
TEST_F(ScriptQueueingTest, DueMomentsFollowTheDelayTheWaitsAndTheTestsAndTheScriptEndsWithItsMarker) {
    data::SCRIPTING wait = step(action::Wait);
    wait.SecondsToWait = 30;
    runtime::setText(wait.WaitForWindow, "Target");
    runtime::setText(wait.DDEApplicationName, "Both");
    data::SCRIPTING elapsed = step(action::IfTimeElapsed);
    runtime::setText(elapsed.IfTimeElapsed, "Greater than");
    elapsed.TimeElapsed = 30;
    data::SCRIPTING either = step(action::Wait);
    either.SecondsToWait = 10;
    either.TimeElapsed = 99; // an old armed limit is cleared
    runtime::setText(either.DDEApplicationName, "Either");
    storeTask(5, {step(action::DisplayMessage), wait, step(action::IfValue), step(action::EndIf), step(action::Comment),
                  step(action::StartProgram), elapsed, either, step(""), step(action::SendKeys)});

    interpreter.QueueTaskSteps(5);

    const std::vector<ScriptQueueEntry> entries = queue.entries();
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"Display Message", "Wait", "If Value...", "...End If", "Start Program",
                                        "If Time Elapsed...", "Wait", "Send Keys", "**End**"}));
    const runtime::Moment start = after(2 * kDelay);
    const std::vector<runtime::Moment> due{
        after(3 * kDelay),        after(3 * kDelay + 3000), after(3 * kDelay + 3000),
        after(3 * kDelay + 3000), after(4 * kDelay + 3000), after(4 * kDelay + 3000),
        after(4 * kDelay + 3000), after(5 * kDelay + 3000), after(5 * kDelay + 3000)};
    ASSERT_EQ(entries.size(), due.size());
    for (std::size_t n = 0; n < due.size(); ++n)
        EXPECT_EQ(dueOf(entries[n]), due[n]) << "entry " << n + 1;
    // The elapsed-time test counts from the script's start moment.
    const runtime::Moment reference = engine::MomentAfter(start, 3000);
    // Queueing turns the 30 s into a fixed moment, with the date in SecondsToWait and the time of
    // day in TimeElapsed. The unary + makes a plain value, so that EXPECT_EQ does not bind a
    // reference to the struct's field.
    EXPECT_EQ(+entries[5].step.SecondsToWait, reference.date);
    EXPECT_EQ(+entries[5].step.TimeElapsed, reference.time);
    EXPECT_EQ(+entries[6].step.TimeElapsed, 0);
    EXPECT_EQ(+entries[0].step.ID, 5);
}

TEST_F(ScriptQueueingTest, ASecondScriptIsQueuedBehindTheFirstAndCarriesTheProgramStartedLast) {
    launcher.addProgram("editor");
    runner.RunProgram(0, nullptr, 0, true, true, true, engine::kPriorityNormal, "editor", "", "");
    const std::uint64_t started = runner.ActiveQueue().PrgHandle;
    // A handle of 0 would let the HandleWord checks at the end pass without any program having
    // been started.
    ASSERT_NE(started, 0u);
    storeTask(1, {step(action::SendKeys)});
    storeTask(2, {step(action::SendKeys), step(action::SendKeys)});

    interpreter.QueueTaskSteps(1);
    interpreter.QueueTaskSteps(2);

    const std::vector<ScriptQueueEntry> entries = queue.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(dueOf(entries[1]), after(3 * kDelay)); // the first script's end
    EXPECT_EQ(dueOf(entries[2]), after(5 * kDelay)); // its end + the delay counts as the start, then one step
    EXPECT_EQ(dueOf(entries[4]), after(6 * kDelay));
    for (const ScriptQueueEntry& entry : entries)
        EXPECT_EQ(entry.HandleWord, started);
}

// Comments are dropped on the way, but a task that has rows still gets its end marker, due at the
// bare start moment as no step added a delay. Task 4 has no rows and leaves the queue untouched.
TEST_F(ScriptQueueingTest, OnlyCommentsQueueTheEndMarkerAndNoRowsQueueNothing) {
    storeTask(3, {step(action::Comment), step(action::Comment)});
    interpreter.QueueTaskSteps(4);
    EXPECT_TRUE(queue.empty());
    interpreter.QueueTaskSteps(3);
    EXPECT_EQ(actions(), std::vector<std::string>{"**End**"});
    EXPECT_EQ(dueOf(queue.entries()[0]), after(2 * kDelay));
}

TEST_F(ScriptQueueingTest, DueMomentsCarryPastMidnight) {
    clock.set(kToday, runtime::makeTime(23, 59, 59, 90));
    data::SCRIPTING wait = step(action::Wait);
    wait.SecondsToWait = 60;
    storeTask(1, {wait});
    interpreter.QueueTaskSteps(1);
    const ScriptQueueEntry first = queue.entries()[0];
    // From 23:59:59.90, the 60 s lead to 0:00:59.90 on the next day, and the two delays before the
    // start moment add 0.50 s, which gives 0:01:00.40.
    EXPECT_EQ(first.DueDate, kToday + 1);
    EXPECT_EQ(first.DueTime, runtime::makeTime(0, 1, 0, 40));
}

// The conversion happens while the task is queued, so the queue holds a "Start Program" step whose
// command line contains the password in the clear. Whatever describes or logs that step has to
// leave the password out.
TEST_F(ScriptQueueingTest, ATransferBecomesTheTransferProgramsStartAndItsPasswordStaysHidden) {
    data::SCRIPTING upload = step(action::FileActions);
    runtime::setText(upload.DDEType, "FTP Upload");
    runtime::setText(upload.Command, "/home/me/report.pdf");
    runtime::setText(upload.Path, "reports/");
    runtime::setText(upload.DDEApplicationName, "ftp.example.org");
    scripts::SetTransferParameters(upload, "me", "s3cret word");
    storeTask(8, {upload});

    interpreter.QueueTaskSteps(8);

    const data::SCRIPTING queued = queue.entries()[0].step;
    EXPECT_EQ(runtime::text(queued.Action), "Start Program");
    // The password contains a blank, and the quotes keep it together as one argument.
    EXPECT_EQ(runtime::text(queued.Command),
              "QVFTP U \"/home/me/report.pdf\" \"reports/\" ftp.example.org me \"s3cret word\"");
    EXPECT_EQ(runtime::text(queued.DDEApplicationName), "12111");
    EXPECT_EQ(byValue(queued.TimeElapsed), 360000);
    EXPECT_EQ(engine::DescribeScriptStep(queued).find("s3cret"), std::string::npos);

    // Run it with every log line on: the password reaches no line.
    interpreter.settings().DebugMode = true;
    runner.settings().UseLog = true;
    launcher.addProgram("QVFTP");
    clock.advance(3 * kDelay + 1);
    interpreter.RunActiveScripts();
    EXPECT_EQ(actions().front(), "Wait for Program End");
    launcher.finish(runner.lastProcess(), 0);
    tick();
    EXPECT_EQ(variable("ExitCode"), "0");
    EXPECT_EQ(log.all().find("s3cret"), std::string::npos) << log.all();
    // These two lines show that the command was logged, both at the start and by the wait step, so
    // the missing password is not just a missing line.
    EXPECT_NE(log.all().find("Debug - No Operation Sent|QVFTP U"), std::string::npos) << log.all();
    EXPECT_NE(log.all().find("Script|Wait for Program End  QVFTP U"), std::string::npos) << log.all();
}

// The due moment equals the clock at first, so that pass leaves the step alone; one hundredth of a
// second more is enough to run it.
TEST_F(ScriptQueueingTest, AStepRunsOnlyOnceTheMomentIsStrictlyPastItsDueMoment) {
    data::SCRIPTING set = step(action::SetValue);
    runtime::setText(set.Path, "Seen");
    runtime::setText(set.Command, "yes");
    enqueue(set, clock.now());
    interpreter.RunActiveScripts();
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(variable("Seen"), "<none>");
    clock.advance(1);
    interpreter.RunActiveScripts();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(variable("Seen"), "yes");
}

TEST_F(ScriptQueueingTest, StopScriptsEmptiesTheQueue) {
    storeTask(1, {step(action::SendKeys), step(action::Wait)});
    interpreter.QueueTaskSteps(1);
    // Three entries are queued by now, the two steps and their end marker, and the marker has to
    // go as well.
    interpreter.StopScripts();
    EXPECT_TRUE(queue.empty());
    interpreter.RunActiveScripts();
    EXPECT_TRUE(windows.keys.empty());
}

TEST_F(ScriptQueueingTest, AStepWhoseQueueWasStoppedWhileItsBoxWasOpenRemovesNothingElse) {
    data::SCRIPTING box = step(action::DisplayMessage);
    box.SecondsToWait = 1;
    runtime::setText(box.FocusOnWindow, "Go|Stop");
    enqueue(box);
    // While the box is open the frame stops the scripts and another task's steps are queued.
    host.whileAsking = [this] {
        interpreter.StopScripts();
        enqueue(step(action::SendKeys));
    };
    interpreter.RunActiveScripts();
    EXPECT_EQ(actions(), std::vector<std::string>{"Send Keys"});
    // The step given up this way is not logged as one that ran.
    EXPECT_EQ(log.all().find("Script|"), std::string::npos) << log.all();
}

} // namespace
