// A due run happens once, whatever fails around it: two programs started together on one data folder, a task
// program that kills the program as it starts, a data folder on a full disk, and the session's end while a task's
// "Confirm Task" question is open. Each time: no run twice, at most one message, the data intact.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "support/FakePrograms.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

using testsupport::byValue;

namespace fs = std::filesystem;
using e2etest::addTask;
using e2etest::linesOf;
using e2etest::markingTask;
using e2etest::QvDataFolder;
using e2etest::taskRows;
using e2etest::tryAddTask;
using runtime::text;

namespace {

// How many history rows (completed copies) each task description has.
std::map<std::string, int> historyCounts(QvDataFolder& folder) {
    std::map<std::string, int> counts;
    for (const data::SCHEDULE& row : taskRows(folder))
        if (row.Completed)
            ++counts[std::string(text(row.Description))];
    return counts;
}

int linesWith(const testsupport::ChildProcess& qv, std::string_view part) {
    const auto& lines = qv.lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// A small file system of its own mounted over a folder (what was in the folder is carried over), that the test can
// fill to the last block and empty again.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder) : folder_(folder) {
        std::map<fs::path, std::string> kept;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                kept[entry.path().filename()] = testsupport::readFile(entry.path());
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") != 0) {
            problem_ = std::string("a file system cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        for (const auto& [name, content] : kept)
            std::ofstream(folder / name, std::ios::binary) << content;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    const std::string& problem() const { return problem_; }

    // Writes a filler file until no block is left.
    void fill() {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::vector<char> block(65536, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) == ssize_t(size)) {
            }
        ::close(fd);
    }
    void empty() { fs::remove(folder_ / "filler"); }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string problem_;
};

std::string whatHappened(const QvDataFolder& folder, testsupport::ChildProcess& qv) {
    qv.waitForLine([](const std::string&) { return false; }, std::chrono::milliseconds(300)); // what is still unread
    std::string out = "event log:\n" + testsupport::readFile(folder / "QV98Evnt.LOG") + "\noutput:\n";
    for (const std::string& line : qv.lines())
        out += line + "\n";
    return out;
}

constexpr std::string_view kAlreadyRuns = "Velmora already runs on the data folder";

} // namespace

TEST(QvDueRunTest, TwoProgramsStartedTogetherRunEveryDueTaskOnce) {
    QvDataFolder folder("LogEvents=1\n");
    const fs::path mark = folder / "ran.txt";
    const fs::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    constexpr int kTasks = 12;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        for (int i = 0; i < kTasks; ++i)
            addTask(files, markingTask("task" + std::to_string(i), program, mark, -100 - i));
        files.Access<data::SCHEDULE>().Close();
    });

    auto first = folder.startQv();
    auto second = folder.startQv();
    ASSERT_TRUE(first->started() && second->started());
    // One of the two says that the other runs on the folder, and runs nothing.
    const auto saysItRuns = [](const std::string& line) { return line.find(kAlreadyRuns) != std::string::npos; };
    testsupport::ChildProcess* loser = nullptr;
    for (int look = 0; look < 100 && !loser; ++look)
        for (testsupport::ChildProcess* qv : {first.get(), second.get()})
            if (!loser && qv->waitForLine(saysItRuns, std::chrono::milliseconds(200)))
                loser = qv;
    ASSERT_NE(loser, nullptr) << whatHappened(folder, *first) << whatHappened(folder, *second);
    testsupport::ChildProcess& winner = loser == first.get() ? *second : *first;
    // Its box is answered by the end signal, which a box at start-up no longer holds up.
    loser->signal(SIGTERM);
    EXPECT_EQ(loser->waitForExit(std::chrono::seconds(10)), 1);

    ASSERT_TRUE(folder.waitFor([&] { return linesOf(mark).size() >= std::size_t(kTasks); }))
        << whatHappened(folder, winner);
    winner.signal(SIGTERM);
    EXPECT_EQ(winner.waitForExit(std::chrono::seconds(30)), 0);

    std::vector<std::string> runs = linesOf(mark);
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(std::adjacent_find(runs.begin(), runs.end()), runs.end()) << "a task ran twice";
    EXPECT_EQ(runs.size(), std::size_t(kTasks));
    for (const auto& [name, count] : historyCounts(folder))
        EXPECT_EQ(count, 1) << name;
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");
}

TEST(QvDueRunTest, ATaskProgramThatKillsTheProgramAsItStartsIsNotRunAgainOnTheNextStart) {
    QvDataFolder folder("LogEvents=1\n");
    const fs::path mark = folder / "ran.txt";
    const fs::path killer = testsupport::writeProgram(folder / "killer", "echo \"$1\" >> \"$2\"\nkill -KILL $PPID");
    const fs::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        addTask(files, markingTask("killer", killer, mark, -200));
        // Due after it, so that when this one has run on the next start, the killer was looked at first.
        addTask(files, markingTask("after", program, mark, -100));
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(60)), -SIGKILL) << whatHappened(folder, *qv);
    EXPECT_EQ(linesOf(mark), std::vector<std::string>{"killer"});

    auto again = folder.startQv();
    ASSERT_TRUE(again->started());
    ASSERT_TRUE(folder.waitFor([&] { return linesOf(mark).size() >= 2; })) << whatHappened(folder, *again);
    again->signal(SIGTERM);
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(linesOf(mark), (std::vector<std::string>{"killer", "after"}));
    // The run that was claimed keeps its history row: the history says it ran.
    EXPECT_EQ(historyCounts(folder), (std::map<std::string, int>{{"killer", 1}, {"after", 1}}));
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");
}

TEST(QvDueRunTest, OnAFullDiskNothingRunsTheUserIsToldOnceAndTheTaskRunsOnceWhenSpaceIsBack) {
    QvDataFolder folder("LogEvents=1\n");
    SmallDisk disk(folder.path());
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem();
    // The program and its mark live off the full disk.
    testsupport::TempDir outside;
    const fs::path mark = outside / "ran.txt";
    const fs::path program = testsupport::writeProgram(outside / "mark", "echo \"$1\" >> \"$2\"");

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    // The first tick's chores are done (they store the default holidays; the configuration store would ask about
    // a failed write in a box of its own).
    ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }))
        << whatHappened(folder, *qv);
    // Held still while the task falls due and the disk fills up, so it first meets the task on a full disk.
    // Stopped in the middle of a write of its own, it would keep the test's row out: it goes on a moment and is
    // stopped again.
    bool added = false;
    for (int attempt = 0; attempt < 100 && !added; ++attempt) {
        qv->signal(SIGSTOP);
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            added = tryAddTask(files, markingTask("backup", program, mark)).has_value();
            files.Access<data::SCHEDULE>().Close();
        });
        if (!added) {
            qv->signal(SIGCONT);
            qv->waitForLine([](const std::string&) { return false; }, std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(added) << whatHappened(folder, *qv);
    disk.fill();
    qv->signal(SIGCONT);

    const auto told =
        qv->waitForLine([](const std::string& line) { return line.find("File Write Error") != std::string::npos; },
                        std::chrono::seconds(30));
    ASSERT_TRUE(told) << whatHappened(folder, *qv);
    EXPECT_NE(told->find((folder / "QV97.TPS").string()), std::string::npos) << *told;
    EXPECT_NE(told->find("No space left on device"), std::string::npos) << *told;
    // Ticks go by on the full disk: the program keeps trying, and neither runs the task nor tells again.
    EXPECT_FALSE(folder.waitFor([&] { return fs::exists(mark); }, std::chrono::seconds(4)));

    disk.empty();
    ASSERT_TRUE(folder.waitFor([&] { return fs::exists(mark); })) << whatHappened(folder, *qv);
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(linesOf(mark), std::vector<std::string>{"backup"});
    EXPECT_EQ(linesWith(*qv, "File Write Error"), 1);
    EXPECT_EQ(historyCounts(folder), (std::map<std::string, int>{{"backup", 1}}));
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");
}

using QvConfirmTaskTest = e2etest::QvX11Test;

TEST_F(QvConfirmTaskTest, TheSessionsEndWhileConfirmTaskIsOpenLeavesTheRunDue) {
    QvDataFolder folder("LogEvents=1\n");
    const fs::path mark = folder / "ran.txt";
    const fs::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    data::SCHEDULE task = markingTask("confirm", program, mark);
    task.UserSkip = 1;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        addTask(files, task);
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(watch->until([&] { return shown("Confirm Task", true) != 0; }, std::chrono::seconds(60)))
        << whatHappened(folder, *qv);
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);

    EXPECT_FALSE(fs::exists(mark));
    EXPECT_FALSE(e2etest::logged(folder.path(), "Task skipped"));
    const std::vector<data::SCHEDULE> rows = taskRows(folder);
    ASSERT_EQ(rows.size(), 1u) << "no history row";
    EXPECT_EQ(byValue(rows[0].Date), byValue(task.Date));
    EXPECT_EQ(byValue(rows[0].Time), byValue(task.Time));
    EXPECT_FALSE(rows[0].Completed || rows[0].Disabled);
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");
}
