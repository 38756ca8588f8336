#include "runtime/LargerPageCache.h"

#include "runtime/ReleaseMemory.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace runtime {

namespace {

constexpr std::int64_t DefaultCache = -2000; // SQLite's own default, in KiB

void setCache(SqliteConnection& connection, std::int64_t size) {
    FileErrorState ignored; // a smaller cache only costs speed
    connection.exec("PRAGMA cache_size=" + std::to_string(size), ignored);
}

} // namespace

LargerPageCache::LargerPageCache(const std::vector<DataFile*>& files) {
    for (DataFile* file : files)
        if (auto* table = dynamic_cast<SqliteFile*>(file))
            if (SqliteConnection* connection = table->connection();
                connection && std::find(connections_.begin(), connections_.end(), connection) == connections_.end())
                connections_.push_back(connection);
    for (SqliteConnection* connection : connections_) {
        FileErrorState ignored;
        SqliteStatement statement = connection->prepare("PRAGMA cache_size", ignored);
        before_.push_back(statement && statement.step() == SQLITE_ROW ? statement.integer(0) : DefaultCache);
    }
    for (SqliteConnection* connection : connections_)
        setCache(*connection, -CacheKibibytes);
}

LargerPageCache::~LargerPageCache() {
    for (std::size_t n = 0; n < connections_.size(); ++n)
        setCache(*connections_[n], before_[n]);
    // The job is over: the pages it cached and the heap it freed (its reading threads' too) go back to the system,
    // or the resident program would keep its peak for the rest of the run.
    ReleaseFreeMemory();
}

} // namespace runtime
