// A whole script task over real processes and real files in a temporary folder, driven tick by tick: the task's
// steps are queued by the task runner, a program is started and waited for, its exit code read into a variable
// and branched on, and a file copied in the branch taken; program steps copied from a template run as typed ones
// do. Between ticks the test waits for the program itself (a blocking wait for the process, not a sleep) and moves
// the clock on one second.

#include "ScriptFixture.h"

#include "../scripts/TokenFakes.h"
#include "platform/PosixProcessLauncher.h"
#include "platform/PosixShellFileOperations.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "support/FakePrograms.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace enginetest;
using runtime::setText;
using testsupport::readFile;

namespace {

constexpr std::chrono::seconds kGuard{60}; // only a guard: the program ends on its own

data::SCRIPTING valueTest(std::string_view name, std::string_view op, std::string_view value) {
    data::SCRIPTING s = step(action::IfValue);
    setText(s.Command, name);
    setText(s.WindowTitleToCheckFor, op);
    setText(s.WaitForWindow, value);
    return s;
}

data::SCRIPTING copy(std::string_view from, std::string_view to) {
    data::SCRIPTING s = step(action::FileActions);
    setText(s.DDEType, "Copy");
    setText(s.Command, from);
    setText(s.Path, to);
    return s;
}

class ScriptEndToEndTest : public ::testing::Test {
protected:
    ScriptEndToEndTest() {
        runtime::PictureSettings::setCurrent(runtime::PictureSettings());
        fs::create_directories(work);
        host.interpreter = &interpreter;
        interpreter.settings().GlobalDelay = 25;
    }

    void storeTask(data::LONG taskId, std::vector<data::SCRIPTING> script) {
        storeSteps(steps, taskId, std::move(script));
    }
    std::string variable(std::string_view name) { return valueOf(variables, name); }
    // Ticks once a second until the queue is empty; a program waited for is let finish first.
    int runToTheEnd() {
        int ticks = 0;
        for (; ticks < 100 && !queue.empty(); ++ticks) {
            const auto first = queue.first();
            if (first && runtime::text(first->step.Action) == action::WaitForProgramEnd)
                launcher.waitFor(runner.lastProcess(), kGuard);
            clock.advance(runtime::kSecond);
            interpreter.RunActiveScripts();
        }
        return ticks;
    }

    testsupport::TempDir dir;
    const fs::path work = dir / "work";
    runtime::FixedClock clock{kToday, kNow};
    data::GlobalQueue<data::VarQEntry> varq;
    RecordingVariableEnvironment environment;
    RecordingLog log;
    engine::ScriptVariables variables{varq, environment, log, clock};
    platform::PosixProcessLauncher launcher{{dir / "programs", std::chrono::milliseconds(kGuard)}};
    QueueingHost host;
    engine::TaskRunner runner{launcher, log, host};
    platform::PosixShellFileOperations shell{work, dir / "trash"};
    engine::FileActions files{{shell, variables, &variables, &log, nullptr, work}};
    FakeMail mail;
    FakeScriptWindows windows;
    FakeScriptHost frame;
    ui::ScriptedDialogs dialogs;
    scripts::test::MemorySteps steps;
    scripts::test::MemoryScriptFiles scriptFiles;
    engine::ScriptQueue queue;
    engine::ScriptInterpreter interpreter{{queue, steps, scriptFiles, runner, launcher, variables, files, mail, windows,
                                           frame, dialogs, log, clock,
                                           [this](std::string_view name) { return dir / std::string(name); }}};
};

TEST_F(ScriptEndToEndTest, AProgramsExitCodeChoosesTheFileThatIsCopied) {
    const fs::path program =
        testsupport::writeProgram(dir / "my tools" / "report", "printf '%s' \"$*\" > report.txt\nexit 3");
    variables.SetVariable("DAY", "Friday");

    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, "\"" + program.string() + "\" [DAY] summary");
    setText(start.Path, work.string());
    setText(start.DDEApplicationName, "1211");
    data::SCRIPTING outcome = step(action::SetValue);
    setText(outcome.DDEType, "Set value");
    setText(outcome.Path, "Outcome");
    setText(outcome.Command, "copied after [ExitCode]");
    storeTask(7, {start, valueTest("ExitCode", "=", "3"), copy("report.txt", "archive/report-[DATE].txt"), outcome,
                  step(action::EndIf), valueTest("ExitCode", "<>", "3"), copy("report.txt", "wrong.txt"),
                  step(action::EndIf)});

    ASSERT_EQ(runner.RunProgram(7, nullptr, 0, true, true, true, engine::kPriorityNormal, "N/A", "", ""), 0);
    EXPECT_EQ(queue.size(), 9u);
    const int ticks = runToTheEnd();

    EXPECT_TRUE(queue.empty()) << log.all();
    EXPECT_LT(ticks, 20);
    EXPECT_EQ(readFile(work / "report.txt"), "Friday summary");
    EXPECT_EQ(readFile(work / "archive" / "report-20250305.txt"), "Friday summary");
    EXPECT_FALSE(fs::exists(work / "wrong.txt"));
    EXPECT_EQ(variable("ExitCode"), "3");
    EXPECT_EQ(variable("FileCopy"), "0");
    EXPECT_EQ(variable("Outcome"), "copied after 3");
    const std::string lines = log.all();
    EXPECT_NE(lines.find("Script|Wait for Program End  \"" + program.string() + "\" Friday summary"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Script|If Value... *FALSE* ExitCode <> 3"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Script|**End**  "), std::string::npos) << lines;
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ScriptEndToEndTest, AProgramThatFailsTakesTheOtherBranch) {
    const fs::path program = testsupport::writeProgram(dir / "check", "exit 0");
    testsupport::writeFile(work / "data.txt", "data");
    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, program.string());
    setText(start.DDEApplicationName, "1");
    storeTask(3, {start, valueTest("ExitCode", "=", "0"), copy("data.txt", "good.txt"), step(action::EndIf),
                  valueTest("ExitCode", "<>", "0"), copy("data.txt", "bad.txt"), step(action::EndIf)});
    runner.RunProgram(3, nullptr, 0, true, true, true, engine::kPriorityNormal, "N/A", "", "");
    runToTheEnd();
    EXPECT_EQ(readFile(work / "good.txt"), "data");
    EXPECT_FALSE(fs::exists(work / "bad.txt"));

    // The same script again, its program now failing: the other copy is made.
    testsupport::writeProgram(dir / "check", "exit 1");
    fs::remove(work / "good.txt");
    runner.RunProgram(3, nullptr, 0, true, true, true, engine::kPriorityNormal, "N/A", "", "");
    runToTheEnd();
    EXPECT_FALSE(fs::exists(work / "good.txt"));
    EXPECT_EQ(readFile(work / "bad.txt"), "data");
    EXPECT_EQ(variable("ExitCode"), "1");
}

TEST_F(ScriptEndToEndTest, ProgramStepsAppliedFromATemplateStartInTheirProgramsFolderAndRun) {
    // Two template steps without a start folder: a program named without a folder, whose argument is a path, and
    // a program of a folder of its own that tells where it was started.
    const fs::path notes = dir / "notes";
    fs::create_directories(notes);
    const fs::path tools = dir / "my tools";
    const fs::path where = testsupport::writeProgram(tools / "where", "pwd > \"$1\"");
    constexpr data::LONG templateId = 4;
    constexpr data::LONG taskId = 8;
    data::SCRIPTING touch = step(action::StartProgram);
    setText(touch.Command, "touch " + (notes / "done").string());
    setText(touch.DDEApplicationName, "1211"); // waited for, so the next step sees what it did
    data::SCRIPTING tell = step(action::StartProgram);
    setText(tell.Command, "\"" + where.string() + "\" [?FILE Where to write]");
    setText(tell.DDEApplicationName, "1211");
    scripts::test::MemorySteps templates;
    storeSteps(templates, templateId, {touch, tell});

    scripts::test::ScriptedPrompt prompt;
    prompt.answer((work / "started-in.txt").string());
    scripts::test::MemoryAnswers answers;
    scripts::CopyScriptTemplateToScript(steps, templates, prompt, answers, dialogs, taskId, templateId);
    std::vector<data::SCRIPTING> copied;
    ASSERT_FALSE(steps.read(taskId, copied));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(runtime::text(copied[0].Path), "");
    EXPECT_EQ(runtime::text(copied[1].Path), tools.string());

    ASSERT_EQ(runner.RunProgram(taskId, nullptr, 0, true, true, true, engine::kPriorityNormal, "N/A", "", ""), 0);
    runToTheEnd();
    EXPECT_TRUE(queue.empty()) << log.all();
    EXPECT_TRUE(fs::exists(notes / "done")) << log.all();
    EXPECT_EQ(readFile(work / "started-in.txt"), tools.string() + "\n");
    EXPECT_EQ(host.messages, std::vector<std::string>{});
}

} // namespace
