// The locks of an open database stay with it whatever else the process does with the file: a stray descriptor
// opened and closed on it drops nothing, so another program that opens and closes the database cannot take it for
// unused and delete the log that committed rows live in.

#include "runtime/SqliteLocks.h"
#include "runtime/SqliteConnection.h"
#include "support/ChildProcess.h"
#include "support/ReaderElsewhere.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using runtime::FileErrorState;
using runtime::SqliteConnection;

namespace {

std::string countFromAnotherProgram(const fs::path& db) {
    return testsupport::QueryElsewhere(db, "SELECT count(*) FROM t");
}

// Opens the file and reads its first bytes through a descriptor of its own, as a file dialog finding a file's type
// does, and closes it.
void sniff(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char head[16];
    EXPECT_GT(::read(fd, head, sizeof head), 0);
    ::close(fd);
}

class SqliteLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = SqliteConnection::forThread(db, true, error);
        ASSERT_TRUE(connection) << error.cause();
        ASSERT_TRUE(connection->exec("CREATE TABLE t(x INTEGER)", error)) << error.cause();
    }
    void insert(int from, int to) {
        for (int n = from; n <= to; ++n)
            ASSERT_TRUE(connection->exec("INSERT INTO t VALUES(" + std::to_string(n) + ")", error)) << error.cause();
    }

    testsupport::TempDir dir;
    fs::path db = dir / "QV97.TPS";
    FileErrorState error;
    std::shared_ptr<SqliteConnection> connection;
};

} // namespace

TEST_F(SqliteLocksTest, RowsCommittedAfterAStrayCloseAndAnotherProgramsVisitAreKept) {
    insert(1, 10);
    sniff(db);
    sniff(fs::path(db.string() + "-shm"));
    ASSERT_EQ(countFromAnotherProgram(db), "10\n");
    // The other program found the database in use: its close left the log alone.
    EXPECT_TRUE(fs::exists(db.string() + "-wal"));
    insert(11, 20);
    EXPECT_EQ(countFromAnotherProgram(db), "20\n");
    connection.reset();
    EXPECT_EQ(countFromAnotherProgram(db), "20\n");
}

TEST_F(SqliteLocksTest, ProgramsStartedMeanwhileHoldNoDescriptionOfTheDatabase) {
    insert(1, 1);
    const std::string open = testsupport::RunAndRead({"/bin/ls", "-l", "/proc/self/fd/"});
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.find(db.string()), std::string::npos) << open;
}

TEST_F(SqliteLocksTest, TheFilesOfAnOpenDatabaseAreKnownByThemselves) {
    insert(1, 1);
    fs::create_hard_link(db, dir / "other name");
    std::ofstream(dir / "QV97.CSV") << "a\n";
    const struct {
        fs::path file;
        bool held;
    } cases[] = {
        {db, true},
        {fs::path(db.string() + "-wal"), true},
        {fs::path(db.string() + "-shm"), true},
        {dir / "other name", true},
        {dir / "QV97.CSV", false},
        {dir / "missing-wal", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runtime::HeldDatabaseFile(c.file), c.held) << c.file;
    connection.reset();
    EXPECT_FALSE(runtime::HeldDatabaseFile(db));
}
