// After a large piece of work the data files' connections hold the pages they read in their caches: releasing
// hands them back, and the connection reads on as before.

#include "runtime/ReleaseMemory.h"
#include "runtime/SqliteConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using runtime::FileErrorState;
using runtime::SqliteConnection;

namespace {

int cacheUsed(sqlite3* db) {
    int used = 0, highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

} // namespace

TEST(ReleaseMemoryTest, TheCachedPagesOfAReadGoBackAndTheDataStays) {
    testsupport::TempDir dir;
    FileErrorState error;
    const auto connection = SqliteConnection::forThread(dir / "QV97.TPS", true, error);
    ASSERT_TRUE(connection) << error.cause();
    ASSERT_TRUE(connection->exec("CREATE TABLE t(x TEXT)", error)) << error.cause();
    ASSERT_TRUE(connection->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                 "INSERT INTO t SELECT printf('%0200d', i) FROM n",
                                 error))
        << error.cause();
    auto count = [&] {
        runtime::SqliteStatement statement = connection->prepare("SELECT count(*), sum(length(x)) FROM t", error);
        return statement && statement.step() == SQLITE_ROW ? statement.integer(1) : -1;
    };
    ASSERT_EQ(count(), 20000 * 200);
    const int filled = cacheUsed(connection->handle());
    ASSERT_GT(filled, 2 * 1024 * 1024); // the table's pages, a few megabytes of them

    runtime::ReleaseFreeMemory();
    EXPECT_LT(cacheUsed(connection->handle()), filled / 10);
    EXPECT_EQ(count(), 20000 * 200);
}
