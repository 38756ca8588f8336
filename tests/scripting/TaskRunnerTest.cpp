/*
 * Checks how RunProgram chooses between spawning, opening and chaining, and what it reports,
 * against a fake launcher that records requests and starts no process. Commands go in through two
 * helpers, one with a result reference like a script step and one without like a task. The outcome
 * is read from the return value, the result, the launcher's lists, the log and the host's messages
 * and queue. A program or document has to be registered with the launcher before the call that
 * should find it. Settings and recorded lists last through a whole test, so later counts include
 * earlier calls unless a test clears them.
 */
#include "scripting/TaskRunner.h"

#include "platform/FakeProcessLauncher.h"
#include "scripting/CompanionPrograms.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace engine;
using platform::FakeProcessLauncher;
using platform::ProcessPriority;

namespace {

using Args = std::vector<std::string>;

class TaskRunnerTest : public ::testing::Test {
protected:
    // A script step's call: a result reference, the show mode, no verb.
    std::int32_t runStep(std::string_view command, int priority = kPriorityNormal, int show = 1) {
        // With a result reference a failed start comes back through the return value and, with
        // UseLog on, the log; the tests below expect no message on the host from it. The folder is
        // fixed at /work so that a test can find it again in the spawn record.
        return runner.RunProgram(0, &result, show, false, true, false, priority, command, "/work", "");
    }
    // A task's call: no result reference.
    std::int32_t runTask(std::int32_t taskId, std::string_view command) {
        // Without a result reference a failed start is shown as a message on the host, and a start
        // that works queues the steps of taskId.
        return runner.RunProgram(taskId, nullptr, 0, true, true, true, kPriorityNormal, command, "", "");
    }
    // Picks log lines by the start of their label, so "Error" finds every error name at once. A
    // label shorter than the prefix compares unequal and is left out. The lines are copied, so the
    // answer stays valid when the log grows afterwards.
    std::vector<enginetest::LogLine> linesLabelled(std::string_view prefix) const {
        std::vector<enginetest::LogLine> found;
        for (const auto& line : log.lines)
            if (line.label.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
        return found;
    }

    // The runner is built from the three members above it, so they must stay declared before it.
    FakeProcessLauncher launcher;
    enginetest::RecordingLog log;
    enginetest::RecordingHost host;
    TaskRunner runner{launcher, log, host};
    // The tests expect 0 or 1 here after a call; -7 is neither, so a call that forgot to set the
    // result would be noticed.
    std::int32_t result = -7;
};

TEST_F(TaskRunnerTest, NoCommandStartsNothingButQueuesTheStepsAndLogs) {
    // Neither letter case nor blanks at the end may turn "no command" into the name of a program.
    for (const char* command : {"N/A", "n/a", "N/a   "}) {
        EXPECT_EQ(runTask(12, command), 0);
    }
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(host.queued, (std::vector<std::int32_t>{12, 12, 12}));
    ASSERT_EQ(log.lines.size(), 3u);
    // A LogLine is written with its text first and its label second, here and in the comparisons
    // below.
    EXPECT_EQ(log.lines[0], (enginetest::LogLine{"N/A", "Run Program"}));
    // Each of the three calls switches the busy cursor on and then off again, which gives three
    // pairs.
    EXPECT_EQ(host.busyCursor, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(TaskRunnerTest, ATaskIsStartedByTheShellWithItsParametersAndItsStepsQueued) {
    // The first name is what a command may say, the second the path it is found at. The spawn
    // record below therefore shows the path and not the name.
    launcher.addProgram("backup.sh", "/srv/bin/backup.sh");
    EXPECT_EQ(runner.RunProgram(5, nullptr, 0, true, true, true, kPriorityNormal, "backup.sh --full \"two words\"",
                                "/srv/data", ""),
              0);
    ASSERT_EQ(launcher.spawned.size(), 1u);
    // The quotes are gone and their content is one argument: "backup.sh --full "two words"" gives
    // three entries, the program included.
    EXPECT_EQ(launcher.spawned[0].arguments, (Args{"/srv/bin/backup.sh", "--full", "two words"}));
    EXPECT_EQ(launcher.spawned[0].folder, std::filesystem::path("/srv/data"));
    EXPECT_EQ(host.queued, std::vector<std::int32_t>{5});
    EXPECT_EQ(runner.lastProcess(), 0u) << "a plain shell start is not watched";
    // The queue keeps the command as it was given, quotes included, and not the path that was
    // found.
    EXPECT_EQ(runner.ActiveQueue().PrgName, "backup.sh --full \"two words\"");
}

TEST_F(TaskRunnerTest, AShellStartThatFailsIsShownAndQueuesNoSteps) {
    EXPECT_EQ(runTask(5, "missing-program arg"), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (enginetest::LogLine{"Could not start missing-program arg.", "Error Code 2"}));
    EXPECT_TRUE(host.queued.empty());
    // The cursor has to be released on the failing way out as well.
    EXPECT_EQ(host.busyCursor.back(), false);
}

TEST_F(TaskRunnerTest, AProgramPathWithBlanksIsFoundBySplittingFromTheRight) {
    // Just the whole path is known to the launcher. Cut at its last blank, the command gives this
    // path and "--now"; cut at the first blank it would give "/opt/my", which is not registered.
    launcher.addProgram("/opt/my tools/prog");
    EXPECT_EQ(runTask(0, "/opt/my tools/prog --now"), 0);
    ASSERT_EQ(launcher.spawned.size(), 1u);
    EXPECT_EQ(launcher.spawned[0].arguments, (Args{"/opt/my tools/prog", "--now"}));
}

TEST_F(TaskRunnerTest, AQuotedProgramIsTheFileAndTheRestItsParameters) {
    // Here the quotes settle where the program ends, so the blank in the path needs no search and
    // the rest is split into -x and y.
    launcher.addProgram("/opt/my tools/prog");
    EXPECT_EQ(runTask(0, "\"/opt/my tools/prog\" -x y"), 0);
    ASSERT_EQ(launcher.spawned.size(), 1u);
    EXPECT_EQ(launcher.spawned[0].arguments, (Args{"/opt/my tools/prog", "-x", "y"}));
}

TEST_F(TaskRunnerTest, DocumentsGoToTheOpener) {
    launcher.addDocument("report.pdf");
    EXPECT_EQ(runTask(0, "report.pdf"), 0);
    EXPECT_TRUE(launcher.spawned.empty());
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].target, "report.pdf");
    // From here the opener itself fails. Its error reaches the caller unchanged as 1155, and the
    // message carries the same number.
    launcher.openResult = platform::kErrorNoAssociation;
    EXPECT_EQ(runTask(0, "report.pdf"), 1155);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (enginetest::LogLine{"Could not start report.pdf.", "Error Code 1155"}));
}

TEST_F(TaskRunnerTest, AScriptStepIsStartedByProcessCreationAndCanBeWaitedFor) {
    launcher.addProgram("/bin/tool");
    EXPECT_EQ(runStep("/bin/tool a \"b c\""), 0);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(launcher.spawned.size(), 1u);
    EXPECT_EQ(launcher.spawned[0].arguments, (Args{"/bin/tool", "a", "b c"}));
    EXPECT_EQ(launcher.spawned[0].folder, std::filesystem::path("/work"));
    // A spawned process of the fake counts as running until finish is called with its handle and
    // exit code.
    EXPECT_EQ(runner.LastProcessExitCode(), platform::kStillActive);
    launcher.finish(runner.lastProcess(), 5);
    EXPECT_EQ(runner.LastProcessExitCode(), 5u);
    EXPECT_TRUE(runner.ExitWatchQueue().empty()) << "exit codes are watched only with both log settings";
}

TEST_F(TaskRunnerTest, PriorityAndShowMode) {
    launcher.addProgram("tool");
    struct Case {
        bool defaultPriority;
        int priority;
        int show;
        bool normalWindow;
        ProcessPriority expectedPriority;
        int expectedShow;
    };
    // Rows differ from a plain call in one point or two. Show modes 0, 1, 2, 3, 7 and 8 pass
    // through, while 5 falls back to 1. A normal window turns 2 into 1. The priority 9 is not a
    // known one and becomes Normal, and the default-priority flag overrules High in the second
    // row.
    const Case cases[] = {
        {false, kPriorityHigh, 1, false, ProcessPriority::High, 1},
        {true, kPriorityHigh, 1, false, ProcessPriority::Normal, 1},
        {false, kPriorityIdle, 2, false, ProcessPriority::Idle, 2},
        {false, kPriorityNormal, 7, false, ProcessPriority::Normal, 7},
        {false, 9, 8, false, ProcessPriority::Normal, 8},
        {false, kPriorityNormal, 3, false, ProcessPriority::Normal, 3},
        {false, kPriorityNormal, 0, false, ProcessPriority::Normal, 0},
        {false, kPriorityNormal, 5, false, ProcessPriority::Normal, 1},
        {false, kPriorityNormal, 2, true, ProcessPriority::Normal, 1},
    };
    for (const Case& c : cases) {
        // Without this the second row would find two spawns, and index 0 would still be the first
        // row's.
        launcher.spawned.clear();
        runner.RunProgram(0, &result, c.show, c.normalWindow, true, c.defaultPriority, c.priority, "tool", "", "");
        ASSERT_EQ(launcher.spawned.size(), 1u);
        EXPECT_EQ(launcher.spawned[0].priority, c.expectedPriority) << c.priority;
        EXPECT_EQ(launcher.spawned[0].showMode, c.expectedShow) << c.show;
    }
}

TEST_F(TaskRunnerTest, ExitWatchEntriesNeedBothLogSettings) {
    launcher.addProgram("tool");
    runner.settings().LogExitCodes = true;
    // Of the two settings just LogExitCodes is on: the program is spawned, but nothing is put on
    // the watch list.
    EXPECT_EQ(runTask(0, "tool"), 0);
    EXPECT_EQ(launcher.spawned.size(), 1u) << "exit-code logging alone starts by process creation";
    EXPECT_TRUE(runner.ExitWatchQueue().empty());

    runner.settings().UseLog = true;
    EXPECT_EQ(runTask(0, "tool 1"), 0);
    ASSERT_EQ(runner.ExitWatchQueue().size(), 1u);
    // The handle is copied out now because CollectEndedPrograms takes entries off the queue.
    const platform::ProcessHandle watched = runner.ExitWatchQueue()[0].process;
    EXPECT_EQ(runner.ExitWatchQueue()[0].PrgName, "tool 1");
    // The program still runs, so collecting answers nothing and must leave the entry in place for
    // the next call.
    EXPECT_TRUE(runner.CollectEndedPrograms().empty());
    launcher.finish(watched, 4);
    // Collecting hands over the ended program with its exit code and removes it from the watch in
    // the same step.
    const std::vector<ExitWatchEntry> ended = runner.CollectEndedPrograms();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].ExitCode, 4u);
    EXPECT_TRUE(runner.ExitWatchQueue().empty());

    runTask(0, std::string(100, 'x'));
    EXPECT_TRUE(runner.ExitWatchQueue().empty()) << "nothing started, nothing watched";
    // The name is registered with all its 100 characters and started with them; the watch entry
    // keeps the first 80.
    launcher.addProgram(std::string(100, 'y'));
    runTask(0, std::string(100, 'y'));
    ASSERT_EQ(runner.ExitWatchQueue().size(), 1u);
    EXPECT_EQ(runner.ExitWatchQueue()[0].PrgName, std::string(80, 'y'));
}

TEST_F(TaskRunnerTest, ADocumentThatProcessCreationRefusesIsOpenedWithoutAnError) {
    runner.settings().UseLog = true;
    launcher.addDocument("report.pdf");
    // A document cannot be started as a process, so the step falls back to the opener. As that
    // succeeds, the refusal before it is neither returned nor logged.
    EXPECT_EQ(runStep("report.pdf"), 0);
    EXPECT_EQ(result, 0) << "an opener is nothing to wait for";
    EXPECT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(linesLabelled("Error").empty());
    EXPECT_FALSE(runner.LastProcessExitCode().has_value());
}

TEST_F(TaskRunnerTest, AFailedStartIsReportedOnceWithTheProcessCreationError) {
    runner.settings().UseLog = true;
    EXPECT_EQ(runStep("missing.exe -x"), 2);
    EXPECT_EQ(result, 0);
    const auto errors = linesLabelled("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (enginetest::LogLine{"missing.exe -x, error code 2", "Error \"FILE NOT FOUND\" starting"}));
    EXPECT_TRUE(host.messages.empty());

    launcher.addDocument("notes.txt");
    // Now both ways fail, with different errors. With the log on, the caller gets 193 from process
    // creation and not the opener's 1155.
    launcher.openResult = platform::kErrorNoAssociation;
    EXPECT_EQ(runStep("notes.txt"), 193);
    EXPECT_EQ(linesLabelled("Error").back().label, "Error \"BAD EXE FORMAT\" starting");
}

TEST_F(TaskRunnerTest, WithoutTheLogAFailedStepGivesTheShellError) {
    launcher.addDocument("notes.txt");
    launcher.openResult = platform::kErrorNoAssociation;
    // The same document and the same failing opener as in the test before, but with UseLog not
    // switched on: now the opener's 1155 is the answer and no error line is written.
    EXPECT_EQ(runStep("notes.txt"), 1155);
    EXPECT_TRUE(linesLabelled("Error").empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TaskRunnerTest, AFailedStartForgetsTheProgramStartedBefore) {
    launcher.addProgram("tool");
    EXPECT_EQ(runStep("tool"), 0);
    const platform::ProcessHandle first = runner.lastProcess();
    ASSERT_NE(first, 0u);
    // The failed start must reset the handle to 0. Were the first handle kept, a script that waits
    // after this step would wait for the wrong program.
    EXPECT_EQ(runStep("missing"), 2);
    EXPECT_EQ(runner.lastProcess(), 0u);
    EXPECT_FALSE(runner.LastProcessExitCode().has_value()) << "a later wait never watches the earlier program";
}

TEST_F(TaskRunnerTest, ChainingStartsTheChainProgramAndClosesThisOne) {
    launcher.addProgram("QVCHAIN.EXE", "/programs/QVCHAIN.EXE");
    // The blanks at the end are dropped and the rest is split as for other commands, so "next" and
    // "task" arrive as two arguments.
    EXPECT_EQ(runTask(9, "QVCHAIN.EXE next task  "), 0);
    ASSERT_EQ(launcher.spawned.size(), 1u);
    EXPECT_EQ(launcher.spawned[0].arguments, (Args{"/programs/QVCHAIN.EXE", "next", "task"}));
    // The first search already has to be limited to the program's own folder, so that a chain
    // program elsewhere on PATH is not taken.
    EXPECT_EQ(launcher.searches.front(), platform::ProgramSearch::ProgramFolderOnly);
    EXPECT_EQ(host.closeDowns, 1);
    // Task 9 has steps to queue in the ordinary case; as this program is closing, they are not
    // queued and the start is not logged.
    EXPECT_TRUE(host.queued.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TaskRunnerTest, ChainingUnderTheServiceCompanionIsAnOrdinaryCommand) {
    launcher.addProgram("QVCHAIN.EXE", "/programs/QVCHAIN.EXE");
    // The one setting that differs from the test before. With it the same command closes nothing,
    // queues task 9 and is logged like any other program.
    runner.settings().NTService = true;
    EXPECT_EQ(runTask(9, "QVCHAIN.EXE next"), 0);
    EXPECT_EQ(host.closeDowns, 0);
    EXPECT_EQ(host.queued, std::vector<std::int32_t>{9});
    EXPECT_EQ(log.lines.at(0).label, "Run Program");
}

TEST_F(TaskRunnerTest, AMissingChainProgramClosesNothing) {
    // The lower-case name without its extension is recognised as chaining too. The program is not
    // registered, so the start fails and the close-down must not happen, or the user would be left
    // with neither program.
    EXPECT_EQ(runTask(9, "qvchain x"), 2);
    EXPECT_EQ(host.closeDowns, 0);
    EXPECT_TRUE(launcher.spawned.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].label, "Error \"FILE NOT FOUND\" starting");
}

TEST_F(TaskRunnerTest, CompanionsAreLookedForOnlyNextToTheProgram) {
    launcher.addProgram("QVFTP", "/programs/QVFTP");
    runStep(FtpTransferCommand(true, "a.txt", "b.txt", "host", "me", "pw"));
    EXPECT_EQ(result, 1);
    // Each search is looked at and not just the first, so a fallback to PATH after a miss would be
    // caught as well.
    for (const platform::ProgramSearch search : launcher.searches)
        EXPECT_EQ(search, platform::ProgramSearch::ProgramFolderOnly);
}

TEST_F(TaskRunnerTest, TransferPasswordsNeverReachTheLogOrTheMessages) {
    runner.settings().UseLog = true;
    const std::string command = FtpTransferCommand(false, "a.txt", "b.txt", "host", "me", "s3cret");
    // The companion is not registered, so both calls fail on purpose: the error texts contain the
    // command, which is where a password could slip out. The step goes to the log, and the task
    // below goes to a message.
    EXPECT_EQ(runStep(command), 2);
    runner.settings().UseLog = false;
    EXPECT_EQ(runTask(0, command), 2);
    EXPECT_EQ(log.all().find("s3cret"), std::string::npos) << log.all();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.find("s3cret"), std::string::npos);
    // The command stays readable except for the password. The mask has eight stars for a password
    // of six characters, so it does not give away the length.
    EXPECT_NE(log.all().find("QVFTP D a.txt b.txt host me ********"), std::string::npos);
}

TEST_F(TaskRunnerTest, TheVerbIsKeptLowerCasedUnlessNoVerbIsAsked) {
    launcher.addProgram("tool");
    // The fifth argument is the no-verb flag. With false the verb "Print  " is kept, without its
    // blanks at the end and in lower case.
    runner.RunProgram(0, &result, 1, false, false, false, kPriorityNormal, "tool", "", "Print  ");
    EXPECT_EQ(runner.lpOperation(), "print");
    // With the flag set, the verb passed in is ignored and "open" takes its place, also replacing
    // the "print" kept from the call before.
    runner.RunProgram(0, &result, 1, false, true, false, kPriorityNormal, "tool", "", "Print");
    EXPECT_EQ(runner.lpOperation(), "open");
}

TEST_F(TaskRunnerTest, AHeldScriptingLockIsLoggedAndTheCallGoesOn) {
    // Two signals fix the order of the threads: "locked" tells the test that the lock is held, and
    // "done" tells the holder to let go. Without the first, the call could come before the holder
    // and find the lock free.
    std::promise<void> locked;
    std::promise<void> done;
    std::thread holder([&] {
        std::lock_guard hold(runner.AddingScripting());
        locked.set_value();
        done.get_future().wait();
    });
    locked.get_future().wait();
    // With no time to wait the runner gives up on the lock at once, so the test does not have to
    // sit through a real timeout.
    runner.setLockWait(std::chrono::milliseconds(0));
    EXPECT_EQ(runTask(3, "N/A"), 0);
    // The holder is released and joined before the checks, so the lock is free again for the
    // try_lock below, and the thread no longer uses the promises when they go out of scope.
    done.set_value();
    holder.join();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], (enginetest::LogLine{"Lock Error", "Scripting"}));
    EXPECT_EQ(host.queued, std::vector<std::int32_t>{3});
    EXPECT_TRUE(runner.AddingScripting().try_lock()) << "the lock is not left held";
    runner.AddingScripting().unlock();
}

} // namespace
