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

namespace {

// The texts of the "File Damaged" lines of the event log.
std::vector<std::string> damageLines(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const e2etest::LogLine& line : e2etest::logLines(folder))
        if (line.label == "File Damaged")
            lines.push_back(line.text);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

} // namespace

// The first page (the header and the list of tables) overwritten by a failing disk: the start names the damage,
// sends the user to the upgrade program before a backup, and writes it in the event log although the settings,
// kept in that file, cannot be read.
TEST(QvDamagedFileTest, TheFirstPageOverwrittenIsNamedWithTheUpgradeProgramFirstAndLogged) {
    QvDataFolder folder("LogEvents=1\n");
    startedOnce(folder);
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        for (int i = 0; i < 300; ++i)
            e2etest::addTask(files, e2etest::dailyTask("task" + std::to_string(i), "Run Program", 360000));
        files.Access<data::SCHEDULE>().Close();
    });
    const fs::path container = folder / "QV97.TPS";
    ASSERT_FALSE(fs::exists(container.string() + "-wal")) << "the rows are not all in the container yet";
    testsupport::overwriteStart(container, 4096, 74);
    const std::string damaged = testsupport::readFile(container);

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    const auto told = qv->waitForLine(
        [](const std::string& line) { return line.find("is damaged") != std::string::npos; }, std::chrono::seconds(60));
    ASSERT_TRUE(told) << output(*qv);
    const std::size_t upgrade = told->find("qvupg DATA=" + folder.path().string());
    const std::size_t backup = told->find("backup");
    EXPECT_NE(told->find("QV97.TPS is damaged"), std::string::npos) << *told;
    ASSERT_NE(upgrade, std::string::npos) << *told;
    ASSERT_NE(backup, std::string::npos) << *told;
    EXPECT_LT(upgrade, backup) << *told;
    qv->signal(SIGTERM); // the box waits for nobody
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value()) << "the end signal did not end it";

    const std::string logged = joined(damageLines(folder.path()));
    EXPECT_NE(logged.find("QV97.TPS is damaged"), std::string::npos) << logged;
    EXPECT_NE(logged.find("qvupg DATA=" + folder.path().string()), std::string::npos) << logged;
    EXPECT_TRUE(testsupport::readFile(container) == damaged) << "the damaged file was written";
}

// Damage met by the tick in a folder with a long path: the advice of the event log names the whole folder, however
// narrow the log's lines are.
TEST(QvDamagedFileTest, TheAdviceInTheLogNamesALongFolderWhole) {
    QvDataFolder folder("LogEvents=1\n", "the data folder of a user who keeps " + std::string(40, 'x'));
    const std::string advice = "qvupg \"DATA=" + folder.path().string() + "\"";
    ASSERT_GT(folder.path().string().size(), 100u);
    ASSERT_LE(advice.size(), 128u) << "a folder longer than a line of the log is named over two";
    startedOnce(folder);
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        for (int i = 0; i < 300; ++i)
            e2etest::addTask(files, e2etest::dailyTask("task" + std::to_string(i), "Display Message", 360000));
        files.Access<data::SCHEDULE>().Close();
    });
    const fs::path container = folder / "QV97.TPS";
    ASSERT_GT(testsupport::overwriteLeafPage(container, "s"), 0);

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(qv->waitForLine([](const std::string& line) { return line.find("is damaged") != std::string::npos; },
                                std::chrono::seconds(60)))
        << output(*qv);
    ASSERT_TRUE(folder.waitFor([&] { return !damageLines(folder.path()).empty(); })) << output(*qv);
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value());

    const std::vector<std::string> lines = damageLines(folder.path());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(advice) != std::string::npos;
    })) << joined(lines);
    EXPECT_NE(joined(lines).find("backup"), std::string::npos) << joined(lines);
}

// A container too large to be read through at start, damaged where the first runs do not reach: the runs stored
// before the damage was found are told, not that nothing was changed.
TEST(QvDamagedFileTest, TheBoxTellsTheRunsStoredBeforeTheDamageWasFound) {
    QvDataFolder folder("LogEvents=1\n");
    startedOnce(folder);
    const fs::path mark = folder / "ran.txt";
    const fs::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    constexpr int Later = 100; // first, so the container's first leaf holds only them
    constexpr int Due = 20;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        for (int i = 0; i < Later; ++i)
            e2etest::addTask(files, e2etest::dailyTask("later" + std::to_string(i), "Display Message", 360000 + i));
        for (int i = 0; i < Due; ++i) {
            data::SCHEDULE task = e2etest::dailyTask("task" + std::to_string(i), "Run Program", -300 + i);
            runtime::setText(task.Command,
                             "\"" + program.string() + "\" task" + std::to_string(i) + " \"" + mark.string() + "\"");
            e2etest::addTask(files, task);
        }
        files.Access<data::SCHEDULE>().Close();
        // Messages enough to take the container over the size read through at start.
        runtime::DataFile& messages = files.File<data::MESSAGES>();
        files.Access<data::MESSAGES>().Open();
        messages.stream();
        for (int i = 1; i <= 3500; ++i) {
            messages.clear();
            files.record<data::MESSAGES>().EmailID = i;
            messages.setMemo(0, std::string(10000, 'm'));
            ASSERT_EQ(messages.add(), runtime::ErrorCode::NoError);
        }
        messages.flush();
        files.Access<data::MESSAGES>().Close();
    });
    const fs::path container = folder / "QV97.TPS";
    ASSERT_FALSE(fs::exists(container.string() + "-wal")) << "the rows are not all in the container yet";
    ASSERT_GT(fs::file_size(container), 32u << 20);
    ASSERT_GT(testsupport::overwriteLeafPage(container, "s", testsupport::LeafPage::First), 0);

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    const auto told =
        qv->waitForLine([](const std::string& line) { return line.find("is damaged") != std::string::npos; },
                        std::chrono::seconds(120));
    ASSERT_TRUE(told) << output(*qv);
    EXPECT_NE(told->find(std::to_string(Due) + " runs of tasks were stored in it"), std::string::npos) << *told;
    EXPECT_NE(told->find("task" + std::to_string(Due - 1)), std::string::npos) << *told;
    EXPECT_EQ(told->find("Nothing was changed"), std::string::npos) << *told;
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value());
    EXPECT_NE(joined(damageLines(folder.path())).find(std::to_string(Due) + " runs of tasks were stored"),
              std::string::npos)
        << joined(damageLines(folder.path()));
}
