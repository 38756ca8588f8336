// The program on a data folder whose files it cannot use: its one message names the file at fault and the cause,
// and the end signal ends it. Files that are intact are neither blamed nor changed.

#include "QvProgram.h"

#include "support/FakePrograms.h"
#include "support/ReadOnlyPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using e2etest::QvDataFolder;

namespace {

constexpr std::string_view kOpenError = "File Open Error";

// A folder the program has started on once, so every data file is there and intact.
void startOnce(QvDataFolder& folder) {
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }));
    qv->signal(SIGTERM);
    ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

// The bytes of the data containers.
std::map<std::string, std::string> dataFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".TPS" && entry.path().filename() != "UPG.TPS")
            files[entry.path().filename().string()] = testsupport::readFile(entry.path());
    return files;
}

// Waits for the program's message, answers it by the end signal and answers the message with every line it wrote.
std::string messageAndEnd(testsupport::ChildProcess& qv, std::vector<std::string>& lines) {
    const auto told = qv.waitForLine([](const std::string& line) { return line.find(kOpenError) != std::string::npos; },
                                     std::chrono::seconds(30));
    qv.signal(SIGTERM);
    EXPECT_TRUE(qv.waitForExit(std::chrono::seconds(30)).has_value()) << "the end signal did not end it";
    lines = qv.lines();
    return told.value_or("");
}

int linesWith(const std::vector<std::string>& lines, std::string_view part) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

} // namespace

TEST(QvFileBlameTest, DataFilesThatCannotBeWrittenAreNamedWithTheSystemsReason) {
    QvDataFolder folder;
    startOnce(folder);
    if (HasFatalFailure())
        return;
    const auto before = dataFiles(folder.path());
    testsupport::ReadOnlyPath readOnly(folder.path());
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    std::vector<std::string> lines;
    const std::string told = messageAndEnd(*qv, lines);
    ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
    EXPECT_NE(told.find((folder / "QV97.TPS").string()), std::string::npos) << told;
    EXPECT_NE(told.find("Access Denied (5): " + readOnly.cause()), std::string::npos) << told;
    EXPECT_EQ(told.find("Not Found"), std::string::npos) << told;
    // One message: the files after the first are not tried one by one.
    EXPECT_EQ(linesWith(lines, kOpenError), 1) << testing::PrintToString(lines);
    EXPECT_EQ(dataFiles(folder.path()), before);
}

// The data file itself read-only in a folder that is not: it opens, and the first write is refused. The message
// names the file and the reason, and the end signal ends the program there, with no further box in its way.
TEST(QvFileBlameTest, ADataFileThatCannotBeWrittenIsNamedAndTheEndSignalEndsTheProgram) {
    QvDataFolder folder;
    startOnce(folder);
    if (HasFatalFailure())
        return;
    const auto before = dataFiles(folder.path());
    testsupport::ReadOnlyPath readOnly(folder / "QV97.TPS");
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    constexpr std::string_view kWriteError = "Error writing configuration information.";
    const auto told = qv->waitForLine(
        [&](const std::string& line) { return line.find(kWriteError) != std::string::npos; }, std::chrono::seconds(30));
    ASSERT_TRUE(told) << testing::PrintToString(qv->lines());
    EXPECT_NE(told->find("Access Denied (" + (folder / "QV97.TPS").string() + ": " + readOnly.cause() + ")"),
              std::string::npos)
        << *told;
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value()) << "the end signal did not end it";
    EXPECT_EQ(dataFiles(folder.path()), before);
}

TEST(QvFileBlameTest, ADamagedUpgradeRegistryIsNamedAndTheDataFilesAreLeftAlone) {
    QvDataFolder folder;
    startOnce(folder);
    if (HasFatalFailure())
        return;
    const auto before = dataFiles(folder.path());
    std::ofstream(folder / "UPG.TPS", std::ios::binary) << std::string(8192, 'G');

    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    std::vector<std::string> lines;
    const std::string told = messageAndEnd(*qv, lines);
    ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
    EXPECT_NE(told.find((folder / "UPG.TPS").string()), std::string::npos) << told;
    EXPECT_EQ(told.find("QV97.TPS"), std::string::npos) << told;
    EXPECT_EQ(linesWith(lines, kOpenError), 1) << testing::PrintToString(lines);
    EXPECT_EQ(dataFiles(folder.path()), before);
}
