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

constexpr std::string_view kOpenError = "File Access Error";

// The bytes of the data containers.
std::map<std::string, std::string> dataFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".TPS" && entry.path().filename() != "UPG.TPS")
            files[entry.path().filename().string()] = testsupport::readFile(entry.path());
    return files;
}

class QvFileBlameTest : public ::testing::Test {
protected:
    // A folder the program has started on once, so every data file is there and intact.
    void SetUp() override {
        auto qv = folder.startQv();
        ASSERT_TRUE(qv->started());
        ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }));
        qv->signal(SIGTERM);
        ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
        before = dataFiles(folder.path());
    }

    // Starts the program, waits for its message holding wanted, answers it by the end signal, which must end the
    // program, and answers the message (empty when none came).
    std::string messageAndEnd(std::string_view wanted) {
        auto qv = folder.startQv();
        EXPECT_TRUE(qv->started());
        const auto told = qv->waitForLine(
            [&](const std::string& line) { return line.find(wanted) != std::string::npos; }, std::chrono::seconds(30));
        qv->signal(SIGTERM);
        EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value()) << "the end signal did not end it";
        lines = qv->lines();
        return told.value_or("");
    }
    int linesWith(std::string_view part) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    QvDataFolder folder;
    std::map<std::string, std::string> before;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(QvFileBlameTest, DataFilesThatCannotBeWrittenAreNamedWithTheSystemsReason) {
    testsupport::ReadOnlyPath readOnly(folder.path());
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    const std::string told = messageAndEnd(kOpenError);
    ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
    EXPECT_NE(told.find((folder / "QV97.TPS").string()), std::string::npos) << told;
    EXPECT_NE(told.find("Access Denied (5): " + readOnly.cause()), std::string::npos) << told;
    EXPECT_EQ(told.find("Not Found"), std::string::npos) << told;
    // One message: the files after the first are not tried one by one.
    EXPECT_EQ(linesWith(kOpenError), 1) << testing::PrintToString(lines);
    EXPECT_EQ(dataFiles(folder.path()), before);
}

// The data file itself read-only in a folder that is not: it opens, and the first write is refused. The message
// names the file and the reason, and the end signal ends the program there, with no further box in its way.
TEST_F(QvFileBlameTest, ADataFileThatCannotBeWrittenIsNamedAndTheEndSignalEndsTheProgram) {
    // Last used by an older version: the start stores its own version, its first write (a value already stored is
    // not written again).
    e2etest::putSetting(folder, "Version", "1.0");
    before = dataFiles(folder.path());
    testsupport::ReadOnlyPath readOnly(folder / "QV97.TPS");
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    const std::string told = messageAndEnd("Error writing configuration information.");
    ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
    EXPECT_NE(told.find("Access Denied (" + (folder / "QV97.TPS").string() + ": " + readOnly.cause() + ")"),
              std::string::npos)
        << told;
    EXPECT_EQ(dataFiles(folder.path()), before);
}

TEST_F(QvFileBlameTest, ADamagedUpgradeRegistryIsNamedAndTheDataFilesAreLeftAlone) {
    std::ofstream(folder / "UPG.TPS", std::ios::binary) << std::string(8192, 'G');
    const std::string told = messageAndEnd(kOpenError);
    ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
    EXPECT_NE(told.find((folder / "UPG.TPS").string()), std::string::npos) << told;
    EXPECT_EQ(told.find("QV97.TPS"), std::string::npos) << told;
    EXPECT_EQ(linesWith(kOpenError), 1) << testing::PrintToString(lines);
    EXPECT_EQ(dataFiles(folder.path()), before);
}

// The container damaged inside while its header still reads (the rest overwritten, or the file cut short): the one
// message says which file is damaged, that nothing was changed, and what to do, in the words of a file that is no
// data file at all; not the database's own words, and not the name of whichever table was opened first.
TEST_F(QvFileBlameTest, ADamagedContainerIsNamedWithWhatToDoAndLeftAsItWas) {
    const fs::path container = folder / "QV97.TPS";
    const std::string intact = before.at("QV97.TPS");
    ASSERT_GT(intact.size(), 8192u);
    const struct {
        const char* label;
        std::string bytes;
    } damages[] = {
        {"garbage after the header", intact.substr(0, 100) + std::string(intact.size() - 100, 'G')},
        {"cut in half", intact.substr(0, intact.size() / 2)},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.label);
        std::ofstream(container, std::ios::binary | std::ios::trunc) << damage.bytes;
        const std::string told = messageAndEnd("is damaged");
        ASSERT_FALSE(told.empty()) << testing::PrintToString(lines);
        for (const char* said : {"QV97.TPS is damaged", "Nothing was changed", "qvupg", "backup"})
            EXPECT_NE(told.find(said), std::string::npos) << said << " not in: " << told;
        for (const char* raw : {"malformed", "unrecognized token", "[Categories]", "[Schedule]"})
            EXPECT_EQ(told.find(raw), std::string::npos) << raw << " in: " << told;
        EXPECT_EQ(linesWith("is damaged"), 1) << testing::PrintToString(lines);
        EXPECT_EQ(testsupport::readFile(container), damage.bytes) << "the damaged file was changed";
    }
}
