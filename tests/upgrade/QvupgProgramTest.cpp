// The upgrade program itself, started on a data folder as an installation runs it.

#include "FolderSnapshot.h"
#include "OlderDeclaration.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteFile.h"
#include "runtime/UpgradeLayer.h"
#include "support/ChildProcess.h"
#include "support/CurrentFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <map>
#include <thread>

using namespace runtime;

namespace {

constexpr int OlderTaskVersion = 14;

// Tasks as the version before stored them: without the original task's number (and its key).
const upgradetest::OlderDeclaration& olderTasks() {
    static const upgradetest::OlderDeclaration older(data::SCHEDULE::Declaration, OlderTaskVersion, {"OriginalID"});
    return older;
}

class QvupgProgramTest : public ::testing::Test {
protected:
    // Writes count tasks at the older version into the folder, registered at that version.
    void writeOlderTasks(int count) {
        testsupport::CurrentFolder here(dir.path());
        UpgradeLayer layer(dir.path());
        layer.UsingFile(olderTasks().declaration(), "Schedule", "SCH");
        data::SCHEDULE task{};
        SqliteFile file(olderTasks().declaration(), &task);
        ASSERT_EQ(file.create(), ErrorCode::NoError);
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError);
        file.stream();
        for (int i = 1; i <= count; ++i) {
            task = {};
            task.ID = i;
            setText(task.Description, "task " + std::to_string(i));
            setText(task.Category, i % 2 ? "Work" : "Home");
            task.Date = 80000 + i % 1000;
            task.Time = 360000;
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        ASSERT_EQ(file.flush(), ErrorCode::NoError);
    }
    std::unique_ptr<testsupport::ChildProcess> start() const {
        return std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{VELMORA_BINARY_DIR "/src/qvupg", "PATH=" + dir.path().string()},
            std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "offscreen"}});
    }
    int storedTaskVersion() const {
        testsupport::CurrentFolder here(dir.path());
        UpgradeLayer layer(dir.path());
        layer.UsingFile(data::SCHEDULE::Declaration, "Schedule", "SCH");
        data::SCHEDULE task{};
        SqliteFile file(data::SCHEDULE::Declaration, &task);
        // the current declaration opens only a converted table; the older one only the table before
        if (file.open() == ErrorCode::NoError)
            return data::SCHEDULE::Facts.version;
        SqliteFile older(olderTasks().declaration(), &task);
        return older.open() == ErrorCode::NoError ? OlderTaskVersion : -1;
    }
    // The rows of the task table, read through the declaration of the version it is stored at, and whether every
    // one is as written.
    std::int64_t readTasks(const FileDeclaration& decl) const {
        testsupport::CurrentFolder here(dir.path());
        data::SCHEDULE task{};
        SqliteFile file(decl, &task);
        if (file.open() != ErrorCode::NoError)
            return -1;
        std::int64_t rows = 0;
        file.set(data::SCHEDULE::KeyID);
        while (file.next() == ErrorCode::NoError) {
            ++rows;
            if (task.ID != rows ||
                clip(std::string_view(task.Description, sizeof task.Description)) != "task " + std::to_string(rows))
                return -2;
        }
        return rows;
    }
    std::map<std::string, std::string> snapshot() const { return upgradetest::folderSnapshot(dir.path()); }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(QvupgProgramTest, ConvertsAnOlderTableAndCreatesTheRestThenChangesNothing) {
    writeOlderTasks(1000);
    auto first = start();
    EXPECT_EQ(first->waitForExit(std::chrono::seconds(60)), 0);
    EXPECT_EQ(storedTaskVersion(), data::SCHEDULE::Facts.version);
    EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), 1000);
    EXPECT_TRUE(std::filesystem::exists(dir / "MSGLINK.TPS"));
    const auto before = snapshot();
    auto second = start();
    EXPECT_EQ(second->waitForExit(std::chrono::seconds(60)), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(QvupgProgramTest, KilledDuringAConversionLeavesTheOlderTableWhole) {
    constexpr int Rows = 100000;
    writeOlderTasks(Rows);
    const std::filesystem::path wal = dir / "QV97.TPS-wal";
    // The conversion is under way once the container's log holds more than the files before it ever write there.
    constexpr std::uintmax_t Converting = 8u << 20;
    auto program = start();
    std::error_code ignored;
    while (!program->waitForExit(std::chrono::milliseconds(5)) &&
           std::filesystem::file_size(wal, ignored) < Converting && !ignored) {
    }
    ASSERT_GE(std::filesystem::file_size(wal, ignored), Converting) << "the conversion ended before it was seen";
    program->signal(SIGKILL);
    ASSERT_EQ(program->waitForExit(), -SIGKILL);
    EXPECT_EQ(storedTaskVersion(), OlderTaskVersion);
    EXPECT_EQ(readTasks(olderTasks().declaration()), Rows);
    // and the next run converts it
    auto again = start();
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(280)), 0);
    EXPECT_EQ(storedTaskVersion(), data::SCHEDULE::Facts.version);
    EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), Rows);
}
