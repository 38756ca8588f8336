// Tasks run by the resident program itself: a data folder is given due tasks, qv is started on it, and the test
// waits for what the tasks leave behind (a file the program writes, the event log's lines, the history rows).

#include "QvProgram.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "scripting/ScriptWords.h"
#include "support/FakePrograms.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using testsupport::byValue;

namespace fs = std::filesystem;
using e2etest::addTask;
using e2etest::dailyTask;
using e2etest::logged;
using e2etest::QvDataFolder;
using e2etest::taskRows;
using runtime::setText;
using runtime::text;

namespace {

// The event log and what the program printed, for a failure's message.
std::string whatHappened(const QvDataFolder& folder, const testsupport::ChildProcess& qv) {
    // Called to the right of << after a failed check, so the log is read only when the check fails
    // and shows its state at that moment.
    std::string out = "event log:\n" + testsupport::readFile(folder / "QV98Evnt.LOG") + "\noutput:\n";
    for (const std::string& line : qv.lines())
        out += line + "\n";
    return out;
}

// Ends the program as the session's end does and waits for it.
void endProgram(testsupport::ChildProcess& qv) {
    // Both tests call this before they read the rows or check the copied files, so qv is no longer
    // running and changing them. An exit code of 0 is expected, not asserted: a bad end is
    // reported and the checks that follow still run.
    qv.signal(SIGTERM);
    EXPECT_EQ(qv.waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

TEST(QvTaskRunTest, AProgramTaskAndAMessageTaskRunAndLeaveTheirHistory) {
    QvDataFolder folder("LogEvents=1\n");
    const fs::path mark = folder / "ran.txt";
    // The space in the program's name makes the quotes in the task's command necessary. The script
    // writes its first argument, without a newline, to the file named by its second, so the
    // content can be compared with "hello" exactly.
    const fs::path program = testsupport::writeProgram(folder / "leave mark", "printf '%s' \"$1\" > \"$2\"");
    std::int32_t programTask = 0;
    std::int32_t messageTask = 0;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        data::SCHEDULE run = dailyTask("Leave a mark", "Run Program");
        setText(run.Command, "\"" + program.string() + "\" hello \"" + mark.string() + "\"");
        setText(run.Path, folder.path().string());
        programTask = addTask(files, run);
        messageTask = addTask(files, dailyTask("Water the plants", "Display Message"), "The ferns first.");
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    // The content is awaited rather than the file's existence, because the shell creates the file
    // for the redirection before printf fills it, and a look in between would find it empty.
    EXPECT_TRUE(folder.waitFor([&] { return testsupport::readFile(mark) == "hello"; })) << whatHappened(folder, *qv);
    EXPECT_TRUE(folder.waitFor([&] { return logged(folder.path(), "Message", "Water the plants"); }))
        << whatHappened(folder, *qv);
    endProgram(*qv);

    EXPECT_TRUE(logged(folder.path(), "Run Program", program.string()));
    const runtime::Moment today = runtime::SystemClock::instance().now();
    const std::vector<data::SCHEDULE> rows = taskRows(folder);
    // A task that has run leaves two rows: its own, still open and moved on, and a completed copy
    // under another ID. Both are looked up for each task.
    for (const std::int32_t id : {programTask, messageTask}) {
        const auto task = std::find_if(rows.begin(), rows.end(), [id](const auto& row) { return row.ID == id; });
        ASSERT_NE(task, rows.end());
        // The date must be today or later: were today 1000, 999 would fail and 1000 pass. That
        // also holds when midnight falls between the run and this reading, as a task run on day
        // 999 and moved to 1000 still passes.
        EXPECT_GT(byValue(task->Date), today.date - 1) << "the task was not advanced to its next day";
        EXPECT_FALSE(task->Completed);
        const auto history = std::find_if(rows.begin(), rows.end(), [&](const data::SCHEDULE& row) {
            // The copy has its own ID, so only the description links it to its task; the two tasks
            // need different descriptions for this search to tell them apart.
            return row.ID != id && row.Completed && text(row.Description) == text(task->Description);
        });
        ASSERT_NE(history, rows.end()) << text(task->Description) << " has no history row";
        EXPECT_TRUE(history->Disabled);
        EXPECT_FALSE(history->Skipped);
    }
}

// The program ends with code 3, and two opposite tests of that code each guard a copy of its
// report. The script must take the first branch, skip the second and still reach its end, so one
// file appears and the other does not.
TEST(QvTaskRunTest, AScriptTaskWaitsForItsProgramAndBranchesOnTheExitCode) {
    namespace action = scripts::action;
    QvDataFolder folder("LogEvents=1\n");
    const fs::path work = folder / "work";
    fs::create_directories(work);
    const fs::path program = testsupport::writeProgram(folder / "report", "printf done > \"$1\"\nexit 3");
    const auto step = [](std::string_view name) {
        data::SCRIPTING s{};
        data::clearRecord(s);
        setText(s.Action, name);
        return s;
    };
    // The step's fields take on other meanings here: Command names the value,
    // WindowTitleToCheckFor holds the operator and WaitForWindow the number compared with. With
    // exit code 3, "=" holds and "<>" does not.
    const auto valueTest = [&](std::string_view op) {
        data::SCRIPTING s = step(action::IfValue);
        setText(s.Command, "ExitCode");
        setText(s.WindowTitleToCheckFor, op);
        setText(s.WaitForWindow, "3");
        return s;
    };
    const auto copy = [&](std::string_view to) {
        data::SCRIPTING s = step(action::FileActions);
        setText(s.DDEType, "Copy");
        setText(s.Command, (work / "report.txt").string());
        setText(s.Path, (work / std::string(to)).string());
        return s;
    };
    data::SCRIPTING start = step(action::StartProgram);
    setText(start.Command, "\"" + program.string() + "\" \"" + (work / "report.txt").string() + "\"");
    setText(start.Path, work.string());
    setText(start.DDEApplicationName, "1211"); // wait for the end, normal priority, shown, names as written

    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.Access<data::SCRIPTING>().Open();
        data::SCHEDULE task = dailyTask("Nightly report", "Run Program");
        // The task row names no program of its own; the work is in the script steps, which are
        // tied to the row by its ID.
        setText(task.Command, "N/A");
        const std::int32_t id = addTask(files, task);
        data::LONG sequence = 0;
        // The order matters: the steps are numbered 1 to 7 as listed, with the start at 1, the "="
        // block at 2 to 4 and the "<>" block at 5 to 7. Each copy must stay between its test and
        // its EndIf to depend on that test.
        for (data::SCRIPTING s : {start, valueTest("="), copy("kept.txt"), step(action::EndIf), valueTest("<>"),
                                  copy("wrong.txt"), step(action::EndIf)}) {
            s.ID = id;
            s.Sequence = ++sequence;
            files.record<data::SCRIPTING>() = s;
            EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
        }
        files.Access<data::SCRIPTING>().Close();
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    // The end line is awaited, not kept.txt, since the second block comes after that copy;
    // checking earlier could miss a wrong.txt still to be written.
    EXPECT_TRUE(folder.waitFor([&] { return logged(folder.path(), "Script", "**End**"); }))
        << whatHappened(folder, *qv);
    endProgram(*qv);

    EXPECT_EQ(testsupport::readFile(work / "kept.txt"), "done");
    EXPECT_FALSE(fs::exists(work / "wrong.txt"));
    EXPECT_TRUE(logged(folder.path(), "Script", "Wait for Program End"));
}
