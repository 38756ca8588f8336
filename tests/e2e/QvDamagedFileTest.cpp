// The program on a data folder whose container went bad under it, as a failing disk leaves it: the user is told once
// which file is damaged and what to do, no task runs, and nothing more is written into the file.

#include "QvProgram.h"

#include "runtime/FixedText.h"
#include "support/DamagedPage.h"
#include "support/FakePrograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace fs = std::filesystem;
using e2etest::QvDataFolder;

namespace {

int linesWith(const testsupport::ChildProcess& qv, std::string_view part) {
    const auto& lines = qv.lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

std::string output(testsupport::ChildProcess& qv) {
    qv.waitForLine([](const std::string&) { return false; }, std::chrono::milliseconds(300)); // what is still unread
    std::string out;
    for (const std::string& line : qv.lines())
        out += line + "\n";
    return out;
}

// The folder after a first run of the program, so every data file is there.
void startedOnce(QvDataFolder& folder) {
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }));
    qv->signal(SIGTERM);
    ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

// Runs stop for good on a damaged container (README): a run that cannot be stored would run again at every start,
// and nothing may be written into the file.
TEST(QvDamagedFileTest, WithALeafPageOfTheScheduleOverwrittenNoTaskRunsAndTheFileIsNamedOnceAndLeftAsItWas) {
    QvDataFolder folder("LogEvents=1\n");
    startedOnce(folder);
    const fs::path mark = folder / "ran.txt";
    const fs::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    constexpr int kTasks = 300;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        for (int i = 0; i < kTasks; ++i) {
            // Due over a few seconds around now.
            data::SCHEDULE task = e2etest::dailyTask("task" + std::to_string(i), "Run Program", -300 + i);
            runtime::setText(task.Command,
                             "\"" + program.string() + "\" task" + std::to_string(i) + " \"" + mark.string() + "\"");
            e2etest::addTask(files, task);
        }
        files.Access<data::SCHEDULE>().Close();
    });
    const fs::path container = folder / "QV97.TPS";
    ASSERT_FALSE(fs::exists(container.string() + "-wal")) << "the rows are not all in the container yet";
    ASSERT_GT(testsupport::overwriteLeafPage(container, "s"), 0);
    const std::string damaged = testsupport::readFile(container);

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    const auto told = qv->waitForLine(
        [](const std::string& line) { return line.find("is damaged") != std::string::npos; }, std::chrono::seconds(60));
    ASSERT_TRUE(told) << output(*qv);
    for (const char* said : {"QV97.TPS is damaged", "Nothing was changed", "qvupg", "backup"})
        EXPECT_NE(told->find(said), std::string::npos) << said << " not in: " << *told;
    // Ticks go by with every task due: none runs.
    EXPECT_FALSE(folder.waitFor([&] { return fs::exists(mark); }, std::chrono::seconds(5))) << output(*qv);
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value());

    const std::string said = output(*qv);
    EXPECT_EQ(linesWith(*qv, "is damaged"), 1) << said;
    EXPECT_TRUE(e2etest::logged(folder.path(), "File Damaged", "QV97.TPS is damaged"))
        << testsupport::readFile(folder / "QV98Evnt.LOG") << said;
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_TRUE(testsupport::readFile(container) == damaged) << "the damaged file was written";
}

// A container cut to nothing while the upgrade registry says the data files are kept in it is named as damaged, as
// a file of random bytes is, and is not filled with new empty files.
TEST(QvDamagedFileTest, AContainerCutToNothingIsNamedAsDamagedAndLeftEmpty) {
    QvDataFolder folder("LogEvents=1\n");
    startedOnce(folder);
    const fs::path container = folder / "QV97.TPS";
    std::ofstream(container, std::ios::binary | std::ios::trunc);

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    const auto told = qv->waitForLine(
        [](const std::string& line) { return line.find("is damaged") != std::string::npos; }, std::chrono::seconds(60));
    ASSERT_TRUE(told) << output(*qv);
    EXPECT_NE(told->find("QV97.TPS is damaged"), std::string::npos) << *told;
    EXPECT_NE(told->find("backup"), std::string::npos) << *told;
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value()) << "the end signal did not end it";
    EXPECT_EQ(linesWith(*qv, "is damaged"), 1) << output(*qv);
    EXPECT_EQ(fs::file_size(container), 0u);
}
