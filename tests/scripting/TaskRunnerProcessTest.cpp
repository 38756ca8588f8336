// RunProgram with real processes: programs and fake companions written by the tests as small shell scripts.

#include "scripting/TaskRunner.h"

#include "platform/PosixProcessLauncher.h"
#include "scripting/CompanionPrograms.h"
#include "support/EngineFakes.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace engine;
using testsupport::readFile;
using testsupport::writeProgram;

namespace {

constexpr std::chrono::seconds kGuard{60}; // only a guard: every program here ends on its own

class TaskRunnerProcessTest : public ::testing::Test {
protected:
    // The first and fourth tests hand this folder to RunProgram as the start folder, so it has to
    // stand before a test body runs.
    void SetUp() override { fs::create_directories(dir / "work"); }

    // Waits for the program RunProgram started last and answers its exit code as the step would read it.
    std::optional<std::uint32_t> endOfLastProgram() {
        // What waitFor answers is not looked at. If the program were still running after the guard
        // time, the code read next would be kStillActive and would fail the comparison in the
        // test.
        launcher.waitFor(runner.lastProcess(), kGuard);
        return runner.LastProcessExitCode();
    }

    // The members are built in this order and destroyed in reverse. The launcher takes its program
    // folder from dir, and the runner is built from launcher, log and host, so none of them may
    // move below the member that uses it.
    testsupport::TempDir dir;
    platform::PosixProcessLauncher launcher{{dir / "programs", std::chrono::milliseconds(kGuard)}};
    enginetest::RecordingLog log;
    enginetest::RecordingHost host;
    TaskRunner runner{launcher, log, host};
    std::int32_t result = 0;
};

TEST_F(TaskRunnerProcessTest, AProgramLeavesAFileInItsStartFolderAndItsExitCodeIsReadBack) {
    // The shell's printf repeats its format for every argument, so the bars show where one
    // argument ends: --day and "9 Dec" become "--day|9 Dec|", and a split at the blank would give
    // three parts. The relative name result.txt puts the file in the start folder.
    const fs::path program = writeProgram(dir / "my tools" / "report", "printf '%s|' \"$@\" > result.txt\nexit 3");
    const std::string command = "\"" + program.string() + "\" --day \"9 Dec\"";
    EXPECT_EQ(
        runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal, command, (dir / "work").string(), ""), 0);
    // The 1 says that a process was started which can be waited for. The program's own exit code
    // is the 3 read below.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(endOfLastProgram(), 3u);
    EXPECT_EQ(readFile(dir / "work" / "result.txt"), "--day|9 Dec|");
}

TEST_F(TaskRunnerProcessTest, AProgramStillRunningReportsStillActive) {
    ::mkfifo((dir / "gate").c_str(), 0600);
    // Opening a named pipe for reading blocks until a writer opens it, so the program is sure to
    // be running when its exit code is asked for, without any sleep.
    const fs::path program = writeProgram(dir / "waiter", "read line < '" + (dir / "gate").string() + "'");
    ASSERT_EQ(runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal, program.string(), "", ""), 0);
    EXPECT_EQ(runner.LastProcessExitCode(), platform::kStillActive);
    // This opens the other end of the pipe; the shell's read gets its line and succeeds, so the
    // script ends with 0.
    testsupport::writeFile(dir / "gate", "go\n");
    EXPECT_EQ(endOfLastProgram(), 0u);
}

TEST_F(TaskRunnerProcessTest, AMissingProgramIsLoggedWithItsErrorName) {
    runner.settings().UseLog = true;
    // The return value 2 is the start error itself. It comes back in the name and in the number of
    // the second log line, while result goes to 0 because there is nothing to wait for.
    EXPECT_EQ(runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal,
                                (dir / "no-such-program").string() + " x", "", ""),
              2);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].label, "Error \"FILE NOT FOUND\" starting");
    EXPECT_EQ(log.lines[1].text, (dir / "no-such-program").string() + " x, error code 2");

    // This program exists and its start folder does not, which must give a different error, 267,
    // and not the 2 of a missing program.
    const fs::path program = writeProgram(dir / "ok", "exit 0");
    EXPECT_EQ(runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal, program.string(),
                                (dir / "missing").string(), ""),
              267);
    EXPECT_EQ(log.lines.back().label, "Error \"DIRECTORY\" starting");
}

TEST_F(TaskRunnerProcessTest, ADocumentIsOpenedThroughTheOpenerFirstOnPath) {
    testsupport::writeFile(dir / "work" / "notes.txt", "notes");
    // The fake opener writes its arguments one to a line, so the expected file of a single line
    // also shows that it got just one argument.
    writeProgram(dir / "bin" / "xdg-open", "printf '%s\\n' \"$@\" > '" + (dir / "opened.txt").string() + "'");
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(dir / "bin"));
    EXPECT_EQ(
        runner.RunProgram(7, nullptr, 0, true, true, true, kPriorityNormal, "notes.txt", (dir / "work").string(), ""),
        0);
    // The command named notes.txt without a folder, and the opener is given the full path inside
    // the start folder. The file is read without a wait, so the opener must have written it by the
    // time RunProgram returns.
    EXPECT_EQ(readFile(dir / "opened.txt"), (dir / "work" / "notes.txt").string() + "\n");
    EXPECT_EQ(host.queued, std::vector<std::int32_t>{7});
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TaskRunnerProcessTest, ATransferCompanionNextToTheProgramGetsItsArgumentsAndThePasswordStaysOutOfTheLog) {
    runner.settings().UseLog = true;
    const fs::path record = dir / "transfer-args.txt";
    // The folder "programs" is the one the fixture gave to the launcher as the place next to the
    // program. The brackets in the record keep the bounds of each argument visible.
    writeProgram(dir / "programs" / "QVFTP", "printf '[%s]' \"$@\" > '" + record.string() + "'");
    const std::string command =
        FtpTransferCommand(true, "/home/me/my report.pdf", "reports/", "ftp.example.org", "me", "pa ss");
    EXPECT_EQ(runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal, command, "", ""), 0);
    EXPECT_EQ(endOfLastProgram(), 0u);
    // The blanks in the report's name and in the password must not split them: six arguments
    // arrive. The first argument of FtpTransferCommand, true, becomes the U.
    EXPECT_EQ(readFile(record), "[U][/home/me/my report.pdf][reports/][ftp.example.org][me][pa ss]");
    EXPECT_EQ(log.all().find("pa ss"), std::string::npos) << log.all();
}

TEST_F(TaskRunnerProcessTest, ACompanionOnPathButNotNextToTheProgramIsNotStarted) {
    const fs::path record = dir / "transfer-args.txt";
    // The script would run if PATH were searched, as its folder comes first there. The return
    // value 2 and the missing record together show that it was not picked up.
    writeProgram(dir / "bin" / "HTTPGET", "printf '[%s]' \"$@\" > '" + record.string() + "'");
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(dir / "bin"));
    EXPECT_EQ(runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal,
                                HttpDownloadCommand("https://example.org/a", "a"), "", ""),
              2);
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
