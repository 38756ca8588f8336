// "Start Script": a script file's steps inserted before the rest of the running script, jumped to in its place, or
// appended after it; their due moments; rows the file may hold; and the step that lands first in the rebuilt queue.

#include "ScriptFixture.h"

#include "scripting/ScriptFileRow.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/ScriptFileTransfer.h"

#include <gtest/gtest.h>

using namespace enginetest;
using runtime::setText;
using Names = std::vector<std::string>;

namespace {

data::EXPORT row(std::string_view type, std::initializer_list<std::string_view> values) {
    data::EXPORT r;
    data::clearRecord(r);
    setText(r.Type, type);
    scripts::PackExportRecord(r, values);
    return r;
}

// A file row that sets the variable named by the letter (so the listing shows which step is which).
data::EXPORT letterRow(std::string_view letter) {
    return row(action::SetValue, {letter, letter, "Set value"});
}

data::SCRIPTING startScript(std::string_view file, std::string_view mode) {
    data::SCRIPTING s = step(action::StartScript);
    setText(s.Command, file);
    setText(s.Path, mode);
    s.ID = 12;
    return s;
}

class StartScriptTest : public ScriptFixture {
protected:
    StartScriptTest() { scriptFiles.files["more.qvs"] = {letterRow("F1"), letterRow("F2")}; }

    // The running script: S1 "Start Script", S2, S3 and its end marker.
    void runningScript(std::string_view file, std::string_view mode) {
        enqueue(startScript(file, mode));
        enqueue(letterStep("S2"));
        enqueue(letterStep("S3"));
        enqueue(step(engine::kEndOfScript));
    }
};

TEST_F(StartScriptTest, TheModeDecidesWhereTheFilesStepsGo) {
    struct Case {
        std::string mode;
        Names queue;
    };
    const std::vector<Case> cases{
        {"Insert (Execute and continue)", {"F1", "F2", "S2", "S3", "**End**"}},
        {"Jump to (Execute and skip)", {"F1", "F2"}},
        {"Append", {"S2", "S3", "**End**", "F1", "F2", "**End**"}},
        {"Xylophone", {"F1", "F2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        interpreter.StopScripts();
        runningScript("more.qvs", c.mode);
        interpreter.RunActiveScripts();
        EXPECT_EQ(letters(), c.queue);
        EXPECT_EQ(variable("F1"), "<none>") << "the new first step waits for its own moment";
    }
}

TEST_F(StartScriptTest, TheFilesStepsAreDueAfterTheLastEntrySpacedByTheDelay) {
    runningScript("more.qvs", "I");
    const runtime::Moment lastDue = engine::MomentAfter(clock.now(), 6000);
    queue.with([&](std::vector<engine::ScriptQueueEntry>& entries) {
        entries.back().DueDate = lastDue.date;
        entries.back().DueTime = lastDue.time;
    });
    interpreter.RunActiveScripts();
    const std::vector<engine::ScriptQueueEntry> entries = queue.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].due(), engine::MomentAfter(lastDue, 2 * kDelay));
    EXPECT_EQ(entries[1].due(), engine::MomentAfter(lastDue, 3 * kDelay));
    EXPECT_EQ(+entries[0].step.ID, 12) << "the file's steps belong to the running task";

    // With nothing later queued they start a little after now.
    interpreter.StopScripts();
    enqueue(startScript("more.qvs", "J"));
    interpreter.RunActiveScripts();
    EXPECT_EQ(queue.entries()[0].due(), engine::MomentAfter(clock.now(), 3 * kDelay));
}

TEST_F(StartScriptTest, AStartScriptThatLandsFirstIsRunNotDropped) {
    scriptFiles.files["outer.qvs"] = {row(action::StartScript, {"more.qvs", "Append"}), letterRow("O1")};
    enqueue(startScript("outer.qvs", "J"));
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"Start Script", "O1"}));
    const data::SCRIPTING inner = queue.entries()[0].step;
    EXPECT_EQ(runtime::text(inner.Path), "Append") << "the row's mode is kept";

    clock.advance(runtime::kSecond);
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"O1", "F1", "F2", "**End**"}));
    for (int n = 0; n < 4; ++n)
        tick();
    EXPECT_EQ(variable("O1") + variable("F1") + variable("F2"), "O1F1F2");
    EXPECT_TRUE(queue.empty());
}

TEST_F(StartScriptTest, AnInsertedFileEndingInStartScriptKeepsItToo) {
    scriptFiles.files["empty.qvs"] = {};
    enqueue(startScript("empty.qvs", "I"));
    enqueue(startScript("more.qvs", "I"));
    enqueue(letterStep("S3"));
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"Start Script", "S3"}));
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"F1", "F2", "S3"}));
}

TEST_F(StartScriptTest, AnEmptyFileStillRebuildsTheQueue) {
    scriptFiles.files["empty.qvs"] = {};
    const std::vector<std::pair<std::string, Names>> cases{
        {"Jump", {}},
        {"Insert", {"S2", "S3", "**End**"}},
        {"Append", {"S2", "S3", "**End**", "**End**"}},
    };
    for (const auto& [mode, left] : cases) {
        SCOPED_TRACE(mode);
        interpreter.StopScripts();
        runningScript("empty.qvs", mode);
        interpreter.RunActiveScripts();
        EXPECT_EQ(letters(), left);
    }
}

TEST_F(StartScriptTest, CommentsAreSkippedSilentlyAndUnknownRowsAreReported) {
    scriptFiles.files["mixed.qvs"] = {row(action::Comment, {"note"}),
                                      row("", {}),
                                      row("Beep", {"3"}),
                                      letterRow("F1"),
                                      row(action::Dde, {"", "Sheets", "System", "", "[Go]"}),
                                      row("Send Keystrokes", {"abc"})};
    enqueue(startScript("mixed.qvs", "J"));
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"F1", "DDE", "Send Keys"})) << "older names brought up to date";
    EXPECT_EQ(runtime::text(queue.entries()[1].step.DDECommand), "[Go]");
    ASSERT_EQ(dialogs.shown().size(), 2u); // the progress window and one message
    EXPECT_EQ(dialogs.shown()[0].kind, ui::ScriptedDialogs::Kind::Progress);
    EXPECT_EQ(dialogs.shown()[0].title, "Processing Records");
    EXPECT_EQ(dialogs.shown()[1].text, "Unrecognized script action: Beep");
    EXPECT_EQ(dialogs.shown()[1].title, "Import Error");
}

TEST_F(StartScriptTest, AFileStepsElapsedTestCountsFromTheStepBeforeIt) {
    scriptFiles.files["timed.qvs"] = {letterRow("F1"), row(action::IfTimeElapsed, {"Greater than", "30"}),
                                      row(action::Wait, {"10", "", "Either", ""})};
    enqueue(startScript("timed.qvs", "J"));
    interpreter.RunActiveScripts();
    const std::vector<engine::ScriptQueueEntry> entries = queue.entries();
    ASSERT_EQ(entries.size(), 3u);
    const runtime::Moment reference = engine::MomentAfter(entries[0].due(), 3000);
    EXPECT_EQ(+entries[1].step.SecondsToWait, reference.date);
    EXPECT_EQ(+entries[1].step.TimeElapsed, reference.time);
    EXPECT_EQ(entries[2].due(), entries[0].due()) << "an either-wait adds no time when queued";
}

TEST_F(StartScriptTest, AFileThatCannotBeOpenedLeavesTheRestOfTheScriptToRun) {
    runningScript("missing.qvs", "J");
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"S2", "S3", "**End**"}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Unable to use the script file missing.qvs: File Not Found");
    EXPECT_NE(log.all().find("Script|Start Script  missing.qvs J"), std::string::npos) << log.all();
}

TEST_F(StartScriptTest, CancellingTheReadingChangesNothing) {
    dialogs.cancelProgressAt(50);
    runningScript("more.qvs", "J");
    interpreter.RunActiveScripts();
    EXPECT_EQ(letters(), (Names{"S2", "S3", "**End**"}));
}

// Script files as the export writes them, in a folder of their own, played through the data files' script file: the
// steps run in the order their "Start Script" modes give, each mode as the file holds it.
class ExportedScriptFileTest : public ScriptFixture {
protected:
    ExportedScriptFileTest() { player.settings().GlobalDelay = kDelay; }

    // A step that adds its letter to TRAIL, so the variable shows the order the steps ran in.
    static data::SCRIPTING trail(std::string_view letter) {
        data::SCRIPTING s = step(action::SetValue);
        setText(s.Path, "TRAIL");
        setText(s.Command, "[TRAIL]" + std::string(letter));
        return s;
    }
    // Stores the steps as a task's script and exports them to a new file; answers its path.
    std::string exportScript(data::LONG taskId, std::string_view name, std::vector<data::SCRIPTING> script) {
        storeTask(taskId, std::move(script));
        std::string exportName;
        dialogs.answerFile((dir / name).string());
        EXPECT_TRUE(scripts::ExportScript(steps, written, dialogs, taskId, exportName));
        EXPECT_TRUE(std::filesystem::is_regular_file(exportName)) << exportName;
        return exportName;
    }
    std::string path(std::string_view name) const { return (dir / name).string(); }

    runtime::ErrorClass errors;
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();
    // The window that exports and the engine that plays each read and write through their own files.
    data::QvFileSet exportFiles{errors, clock, *globals};
    data::QvFileSet engineFiles{errors, clock, *globals};
    scripts::StoredScriptFile written{exportFiles};
    scripts::StoredScriptFile played{engineFiles};
    engine::ScriptInterpreter player{
        {queue, steps, played, runner, launcher, variables, files, mail, windows, host, dialogs, log, clock,
         [this](std::string_view name) { return name.empty() ? dir / "win.ini" : dir / std::string(name); }}};
};

TEST_F(ExportedScriptFileTest, AnExportedFileRunsWithTheModesItWasWrittenWith) {
    data::SCRIPTING quoted = step(action::SetValue);
    setText(quoted.Path, "QUOTED");
    setText(quoted.Command, "He said \"hi\", twice");
    exportScript(31, "inner", {trail("I"), quoted});
    exportScript(33, "jump", {trail("J")});
    exportScript(32, "tail", {trail("T"), startScript(path("jump.qvs"), "Jump to (Execute and skip)"), trail("X")});
    const std::string outer = exportScript(30, "outer",
                                           {trail("A"), startScript(path("inner.qvs"), "Insert (Execute and continue)"),
                                            trail("B"), startScript(path("tail.qvs"), "Append"), trail("C")});
    EXPECT_EQ(outer, path("outer.qvs"));

    enqueue(startScript(outer, "Jump to (Execute and skip)"));
    enqueue(trail("S"));
    enqueue(step(engine::kEndOfScript));
    for (int n = 0; n < 40 && !queue.empty(); ++n) {
        clock.advance(runtime::kSecond);
        player.RunActiveScripts();
    }
    EXPECT_TRUE(queue.empty());
    // Jumped to outer (S skipped); inner inserted before B; tail appended after C; jump replaced X and the end.
    EXPECT_EQ(variable("TRAIL"), "AIBCTJ");
    EXPECT_EQ(variable("QUOTED"), "He said \"hi\", twice");
    EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>{});
}

} // namespace
