// How a script moves on: failed tests skip their blocks, "Exit Script" leaves its script, waits and program ends
// complete on a later tick as the clock moves, and values go to and come from INI files.

#include "ScriptFixture.h"

#include "runtime/IniFile.h"
#include "support/FakePrograms.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace enginetest;
using runtime::setText;
using Names = std::vector<std::string>;

namespace {

// A failing "If Value..." (Never = "1" never holds).
data::SCRIPTING failingTest() {
    data::SCRIPTING s = step(action::IfValue);
    // The step's fields carry the parts of the test: Command the variable's name,
    // WindowTitleToCheckFor the operator, WaitForWindow the value to compare with. No step in
    // these tests sets Never, so the comparison fails.
    setText(s.Command, "Never");
    setText(s.WindowTitleToCheckFor, "=");
    setText(s.WaitForWindow, "1");
    return s;
}

struct SkipCase {
    std::string name;
    std::vector<data::SCRIPTING> queued; // the failing test first
    Names left;
};

class ScriptFlowTest : public ScriptFixture {};

// The failed test, its block and the matching "...End If" go in a single pass. In the nested case
// the first "...End If" belongs to the window test inside, the second to the failed test, so D and
// the end marker are left.
TEST_F(ScriptFlowTest, AFailedTestRemovesItsBlockUpToTheMatchingEndIf) {
    const data::SCRIPTING endIf = step(action::EndIf);
    const data::SCRIPTING end = step(engine::kEndOfScript);
    data::SCRIPTING ifWindow = step(action::IfWindow);
    setText(ifWindow.WindowExistance, "Exists");
    setText(ifWindow.WindowTitleToCheckFor, "Calculator");
    const std::vector<SkipCase> cases{
        {"plain block", {failingTest(), letterStep("A"), endIf, letterStep("B")}, {"B"}},
        {"nested block skipped whole",
         {failingTest(), letterStep("A"), ifWindow, letterStep("B"), endIf, letterStep("C"), endIf, letterStep("D"),
          end},
         {"D", "**End**"}},
        {"the end marker does not stop a skip",
         {failingTest(), letterStep("A"), end, letterStep("X"), endIf, letterStep("Y"), end},
         {"Y", "**End**"}},
        {"no end anywhere empties the queue", {failingTest(), letterStep("A"), end, letterStep("X")}, {}},
        {"a test that ends its script", {failingTest()}, {}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        interpreter.StopScripts();
        for (const data::SCRIPTING& s : c.queued)
            enqueue(s);
        // One pass deals with one step. Steps enqueued without a moment are due already, so what
        // is left here is waiting for a later pass, not for its due moment.
        interpreter.RunActiveScripts();
        EXPECT_EQ(letters(), c.left);
        EXPECT_TRUE(variable("A") == "<none>");
    }
}

TEST_F(ScriptFlowTest, AFailedInnerTestGoesOnInsideTheOuterBlock) {
    data::SCRIPTING holds = step(action::IfValue);
    setText(holds.Command, "Never");
    setText(holds.WindowTitleToCheckFor, "<>");
    setText(holds.WaitForWindow, "1");
    interpreter.settings().DebugMode = true;
    for (const data::SCRIPTING& s : {holds, letterStep("A"), failingTest(), letterStep("B"), step(action::EndIf),
                                     letterStep("C"), step(action::EndIf), letterStep("D")})
        enqueue(s);
    // Six passes do for the eight steps, as the failed test takes B and the inner "...End If" with
    // it. The bound ends the loop should a step stay in the queue.
    for (int n = 0; n < 8 && !queue.empty(); ++n)
        interpreter.RunActiveScripts();
    EXPECT_EQ(variable("A"), "A");
    EXPECT_EQ(variable("B"), "<none>");
    EXPECT_EQ(variable("C"), "C");
    EXPECT_EQ(variable("D"), "D");
    const std::string lines = log.all();
    EXPECT_NE(lines.find("Script|If Value... *TRUE*Never <> 1\n"), std::string::npos) << lines;
    EXPECT_NE(
        lines.find("Script|If Value... *FALSE* Never = 1\nTest failed|Removing task items.\nScript|...End If  \n"),
        std::string::npos)
        << lines;
}

// Leaving a script removes its entries up to and including its end marker: Exit Script, A and the
// first marker go in one pass, while B and the marker behind it stay.
TEST_F(ScriptFlowTest, ExitScriptLeavesItsOwnScriptOnly) {
    const data::SCRIPTING end = step(engine::kEndOfScript);
    for (const data::SCRIPTING& s : {step(action::ExitScript), letterStep("A"), end, letterStep("B"), end})
        enqueue(s);
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"B", "**End**"}));
    EXPECT_NE(log.all().find("Script|**End**  \n"), std::string::npos) << log.all();

    // With no end marker behind it, the exit takes everything that is left in the queue.
    interpreter.StopScripts();
    enqueue(step(action::ExitScript));
    enqueue(letterStep("A"));
    interpreter.RunActiveScripts();
    EXPECT_TRUE(queue.empty());
}

// The reference moment is the script's start moment plus TimeElapsed, here 30 s. Reached 40 s
// after the start, the test is 10 s past it, so "Greater than" skips the block and "Less than"
// runs it. Exactly 30 s already counts as too late for "Greater than".
TEST_F(ScriptFlowTest, IfTimeElapsedRunsItsBlockAsTheReferenceMomentStands) {
    struct Case {
        std::int32_t reachedAfter; // seconds after the script's start moment
        std::string_view comparison;
        bool runs;
    };
    // "Greater than 30" runs its block only while fewer than 30 seconds have passed; "Less than" the reverse.
    const std::vector<Case> cases{
        {10, "Greater than", true}, {40, "Greater than", false}, {30, "Greater than", false},
        {10, "Less than", false},   {40, "Less than", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reachedAfter) + " " + std::string(c.comparison));
        interpreter.StopScripts();
        // Queueing works out the due and reference moments from the clock, which the previous case
        // has moved on.
        clock.set(kToday, kNow);
        data::SCRIPTING test = step(action::IfTimeElapsed);
        setText(test.IfTimeElapsed, c.comparison);
        test.TimeElapsed = 30;
        steps.rows.clear();
        storeTask(1, {test, letterStep("Inside"), step(action::EndIf)});
        interpreter.QueueTaskSteps(1);
        clock.advance(2 * kDelay + std::int64_t{c.reachedAfter} * runtime::kSecond); // from the start moment
        interpreter.RunActiveScripts();
        // The pass runs the test alone, so a block that may run still has its first step at the
        // front; a skipped one leaves just the end marker.
        EXPECT_EQ(letters().front(), c.runs ? "Inside" : "**End**");
    }
}

// "Both" adds the 30 s to the step's due moment, so no search is made until the clock is past it.
// From then on the wait stays at the front, holding back the steps behind it, until the window is
// found and activated.
TEST_F(ScriptFlowTest, AWaitForAWindowCompletesOnTheTickAfterTheWindowAppears) {
    data::SCRIPTING wait = step(action::Wait);
    wait.SecondsToWait = 30;
    setText(wait.WaitForWindow, "*Report");
    setText(wait.DDEApplicationName, "Both");
    storeTask(1, {wait, letterStep("After")});
    interpreter.settings().DebugMode = true;
    interpreter.QueueTaskSteps(1);

    clock.advance(2 * kDelay + 3000); // the due moment itself: not yet
    interpreter.RunActiveScripts();
    EXPECT_EQ(windows.searches, 0);
    tick();
    EXPECT_EQ(windows.searches, 1);
    EXPECT_TRUE(interpreter.waitingForWindow());
    tick();
    EXPECT_EQ(letters().front(), "Wait");

    const engine::ScriptWindowId report = windows.add("Report 12");
    tick();
    EXPECT_EQ(windows.activated, std::vector<engine::ScriptWindowId>{report});
    EXPECT_FALSE(interpreter.waitingForWindow());
    EXPECT_EQ(letters().front(), "After");
    EXPECT_NE(log.all().find("Debug|Completed wait at "), std::string::npos);
    // The step behind was due long ago: it runs on the next tick.
    tick();
    EXPECT_EQ(variable("After"), "After");
}

// The leading "~" turns the wait round: it lasts while a matching window is there and ends once
// there is none, with no window to activate.
TEST_F(ScriptFlowTest, AWaitUntilAWindowIsGoneKeepsWaitingWhileItIsThere) {
    const engine::ScriptWindowId dialog = windows.add("Saving");
    data::SCRIPTING wait = step(action::Wait);
    setText(wait.WaitForWindow, "~Saving");
    enqueue(wait);
    tick();
    tick();
    EXPECT_EQ(queue.size(), 1u);
    windows.remove(dialog);
    tick();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(windows.activated.empty());
}

// For "Either" the time is a limit, not a delay: the step is due at the script's start moment, and
// the 5 s are counted only from the first pass that looks for the window.
TEST_F(ScriptFlowTest, AnEitherWaitEndsAtItsTimeLimitCountedFromItsFirstLook) {
    data::SCRIPTING wait = step(action::Wait);
    wait.SecondsToWait = 5;
    setText(wait.WaitForWindow, "Never There");
    setText(wait.DDEApplicationName, "Either");
    storeTask(1, {wait});
    interpreter.QueueTaskSteps(1);
    EXPECT_EQ(queue.entries()[0].due(), engine::MomentAfter({kToday, kNow}, 2 * kDelay)) << "no time added";

    tick(); // the first look arms the limit: 5 s less the delay from now
    const engine::ScriptQueueEntry armed = queue.entries()[0];
    const runtime::Moment limit = engine::MomentAfter(clock.now(), 500 - kDelay);
    // The armed limit is kept in the step itself, its date in NextTaskID and its time of day in
    // TimeElapsed, where later passes find it.
    EXPECT_EQ(byValue(armed.step.NextTaskID), limit.date);
    EXPECT_EQ(byValue(armed.step.TimeElapsed), limit.time);
    // Four moves of 93 hundredths make 3.72 s, still short of the limit. If a later look armed the
    // limit again, it would slide ahead of the clock, and the wait would not end one hundredth
    // past the first limit as checked below.
    for (int n = 0; n < 4; ++n) {
        clock.advance(runtime::kSecond - 7);
        interpreter.RunActiveScripts();
        EXPECT_EQ(runtime::text(queue.entries()[0].step.Action), "Wait") << n;
    }
    clock.set(limit);
    interpreter.RunActiveScripts();
    EXPECT_EQ(queue.size(), 2u) << "not past the limit yet";
    clock.advance(1);
    interpreter.RunActiveScripts();
    EXPECT_EQ(actions(), Names{"**End**"});
}

// "or" works like "Either", so the 30 s do not delay the step. With no window named there is
// nothing to look for, and the pass one hundredth after the due moment ends the wait.
TEST_F(ScriptFlowTest, AnEitherWaitWithoutAWindowEndsOnItsFirstLook) {
    data::SCRIPTING wait = step(action::Wait);
    wait.SecondsToWait = 30;
    setText(wait.DDEApplicationName, "or");
    storeTask(1, {wait});
    interpreter.QueueTaskSteps(1);
    clock.advance(2 * kDelay + 1);
    interpreter.RunActiveScripts();
    EXPECT_EQ(actions(), Names{"**End**"});
}

// FocusOnWindow names a text to find in the window. A window that shows no texts proves neither
// that the text is there nor that it is gone, so a wait without a time limit stops its script, and
// an "Either" wait runs to its limit.
TEST_F(ScriptFlowTest, AWaitForATextInAWindowThatShowsNoneNeverGoesOnAsThoughItSawIt) {
    enum class Then { Stops, Waits, WaitsOutItsTime };
    struct Case {
        const char* name;
        const char* pattern;
        const char* condition;
        bool textless;
        Then then;
    };
    const std::vector<Case> cases{
        {"both, textless: its script stops", "Plain Editor", "Both", true, Then::Stops},
        {"time first by default, textless: its script stops", "Plain Editor", "", true, Then::Stops},
        {"until the text is gone, textless: not taken for gone", "~Plain Editor", "Both", true, Then::Stops},
        {"both, texts without it: waits on", "Plain Editor", "Both", false, Then::Waits},
        {"either, textless: its time limit ends it", "Plain Editor", "Either", true, Then::WaitsOutItsTime},
        {"either, until gone, textless: its time limit ends it", "~Plain Editor", "Either", true,
         Then::WaitsOutItsTime},
    };
    // The title stands here without the "~" of the pattern, so the same line serves all three
    // cases that stop.
    const std::string line =
        "Script|Wait ended: the window \"Plain Editor\" shows no texts, so \"OK\" cannot be found in it; the "
        "script stops here\n";
    const data::SCRIPTING end = step(engine::kEndOfScript);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interpreter.StopScripts();
        windows.windows.clear();
        windows.activated.clear();
        log.lines.clear();
        windows.add("Plain Editor", c.textless ? Names{} : Names{"Save"});
        windows.windows.back().textless = c.textless;
        data::SCRIPTING wait = step(action::Wait);
        wait.SecondsToWait = 30;
        setText(wait.WaitForWindow, c.pattern);
        setText(wait.FocusOnWindow, "OK");
        setText(wait.DDEApplicationName, c.condition);
        // Its own script goes on with "After"; another script, due in an hour, is queued behind it.
        for (const data::SCRIPTING& s : {wait, letterStep("After"), end})
            enqueue(s);
        // An hour is beyond the ticks and the 30 s used below, so these two entries must outlast
        // each case and show that a stop removes only the wait's own script.
        const runtime::Moment later = engine::MomentAfter(clock.now(), 3600 * runtime::kSecond);
        enqueue(letterStep("Other"), later);
        enqueue(end, later);
        tick();
        tick();
        if (c.then == Then::Stops) {
            EXPECT_EQ(letters(), (Names{"Other", "**End**"}));
            EXPECT_NE(log.all().find(line + "Script|**End**  \n"), std::string::npos) << log.all();
        } else {
            EXPECT_EQ(letters(), (Names{"Wait", "After", "**End**", "Other", "**End**"}));
            EXPECT_EQ(log.all().find("Wait ended"), std::string::npos) << log.all();
        }
        if (c.then == Then::WaitsOutItsTime) {
            // The limit was armed at the first look, so 30 s more go past it. One pass ends the
            // wait, the next runs After.
            clock.advance(30 * runtime::kSecond);
            interpreter.RunActiveScripts();
            interpreter.RunActiveScripts();
            EXPECT_EQ(variable("After"), "After");
        }
        EXPECT_TRUE(windows.activated.empty());
    }
    EXPECT_EQ(variable("Other"), "<none>");
}

// The start step gives way to a "Wait for Program End" step at the front, which holds back what
// follows. While the program runs, ExitCode reads 259, so a value in it does not prove that the
// program has ended.
TEST_F(ScriptFlowTest, AProgramWaitedForSetsItsExitCodeOnTheTickAfterItEnds) {
    launcher.addProgram("backup");
    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, "backup --all");
    setText(start.DDEApplicationName, "1211");
    enqueue(start);
    enqueue(letterStep("After"));
    tick();
    EXPECT_EQ(actions(), (Names{"Wait for Program End", "Set Value"}));
    const platform::ProcessHandle process = runner.lastProcess();
    ASSERT_NE(process, 0u);
    tick();
    tick();
    EXPECT_EQ(variable("ExitCode"), "259");
    EXPECT_EQ(queue.size(), 2u);
    // The highest unsigned 32-bit value must come out in full and not as -1, which is the code for
    // a program that did not start.
    launcher.finish(process, 4294967295u);
    tick();
    EXPECT_EQ(variable("ExitCode"), "4294967295");
    EXPECT_EQ(actions(), Names{"Set Value"});
}

// TimeElapsed of the start step is a limit in seconds: 60 become 6000 hundredths, counted from the
// pass that starts the program and kept in the wait step's NextTaskID and TimeElapsed.
TEST_F(ScriptFlowTest, AProgramWaitedForGivesUpAtItsLimit) {
    launcher.addProgram("backup");
    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, "backup");
    setText(start.DDEApplicationName, "1");
    start.TimeElapsed = 60;
    enqueue(start);
    tick();
    const engine::ScriptQueueEntry waiting = queue.entries()[0];
    const runtime::Moment limit = engine::MomentAfter(clock.now(), 6000);
    EXPECT_EQ(byValue(waiting.step.NextTaskID), limit.date);
    EXPECT_EQ(byValue(waiting.step.TimeElapsed), limit.time);
    clock.set(limit);
    interpreter.RunActiveScripts();
    EXPECT_EQ(queue.size(), 1u);
    clock.advance(1);
    interpreter.RunActiveScripts();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(variable("ExitCode"), "259");
}

TEST_F(ScriptFlowTest, AProgramThatDidNotStartGivesExitCodeMinusOne) {
    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, "no-such-program");
    setText(start.DDEApplicationName, "1");
    enqueue(start);
    tick();
    tick();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(variable("ExitCode"), "-1");
}

// The frame is this program's own window. With it in front, a close step without a title must
// leave it open and turn to the window whose process id is that of the started program.
TEST_F(ScriptFlowTest, CloseProgramWithoutATitleWhileThisProgramIsInFrontClosesTheProgramStartedLast) {
    launcher.addProgram("editor");
    std::int32_t result = 0;
    runner.RunProgram(0, &result, 1, false, true, false, engine::kPriorityNormal, "editor", "", "");
    const std::uint64_t started = runner.ActiveQueue().PrgHandle;
    host.frame = windows.add("Velmora");
    windows.foreground = host.frame;
    const engine::ScriptWindowId editor = windows.add("Editor", {}, launcher.processId(started));
    storeTask(1, {step(action::CloseProgram)});
    interpreter.QueueTaskSteps(1);
    clock.advance(3 * kDelay + 1);
    interpreter.RunActiveScripts();
    EXPECT_EQ(windows.closed, std::vector<engine::ScriptWindowId>{editor});

    // Without a program started there is nothing to close.
    windows.closed.clear();
    enqueue(step(action::CloseProgram));
    // The first script's end marker is still queued, so the close step is reached only in the
    // second pass.
    interpreter.RunActiveScripts();
    interpreter.RunActiveScripts();
    EXPECT_TRUE(windows.closed.empty());
}

// DDEType chooses the direction. Path names both the variable and the key, DDEApplicationName the
// file and DDEApplicationTopic the section.
TEST_F(ScriptFlowTest, SetValueReadsAndWritesIniFiles) {
    testsupport::writeFile(dir / "tools.ini", "[Paths]\nbackup=/srv/backup\n");
    data::SCRIPTING fromIni = step(action::SetValue);
    setText(fromIni.DDEType, "Set value from INI");
    setText(fromIni.Path, "backup");
    setText(fromIni.DDEApplicationName, "tools.ini");
    setText(fromIni.DDEApplicationTopic, "Paths");
    data::SCRIPTING toIni = step(action::SetValue);
    setText(toIni.DDEType, "Set INI from value");
    setText(toIni.Path, "last");
    // The references are expanded before the value is written, so the step that fills the variable
    // backup has to run first.
    setText(toIni.Command, "[backup]/[DATE]");
    setText(toIni.DDEApplicationName, "tools.ini");
    setText(toIni.DDEApplicationTopic, "Runs");
    enqueue(fromIni);
    enqueue(toIni);
    tick();
    EXPECT_EQ(variable("backup"), "/srv/backup");
    tick();
    EXPECT_EQ(variable("last"), "/srv/backup/20250305");
    EXPECT_EQ(runtime::IniFile(dir / "tools.ini").get("Runs", "last"), "/srv/backup/20250305");
    EXPECT_EQ(runtime::IniFile(dir / "tools.ini").get("Paths", "backup"), "/srv/backup");
}

} // namespace
