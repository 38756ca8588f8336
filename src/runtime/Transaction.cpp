/*
 * Spans a transaction over the distinct SQLite connections behind a list of files: begin collects
 * them in connections_, and commit or rollback empties that list, so the destructor undoes just
 * what is still listed.
 */
#include "runtime/Transaction.h"

#include "runtime/SqliteFile.h"

#include <algorithm>

namespace runtime {

Transaction::~Transaction() {
    rollback();
}

ErrorCode Transaction::begin(const std::vector<DataFile*>& files, int lockWaitSeconds) {
    rollback();
    error_ = {};
    failed_ = nullptr;
    for (DataFile* file : files) {
        if (!file->isOpen()) {
            error_.code = ErrorCode::FileNotOpen;
            failed_ = file;
            break;
        }
        auto* table = dynamic_cast<SqliteFile*>(file);
        SqliteConnection* connection = table ? table->connection() : nullptr;
        // Files without an SQLite connection take no part, and two files sharing one begin it
        // once.
        if (!connection || std::find(connections_.begin(), connections_.end(), connection) != connections_.end())
            continue;
        if (connection->begin(lockWaitSeconds * 1000, error_) != ErrorCode::NoError) {
            failed_ = file;
            break;
        }
        // Listed only after its begin succeeded, so the rollback below skips the connection that
        // failed.
        connections_.push_back(connection);
    }
    if (error_.code != ErrorCode::NoError)
        rollback();
    return error_.code;
}

ErrorCode Transaction::commit() {
    error_ = {};
    // Emptied first, so a later rollback or the destructor leaves these connections alone. Commits
    // run one by one: if the second of three fails, the first stays committed.
    std::vector<SqliteConnection*> open;
    open.swap(connections_);
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i]->commit(error_) != ErrorCode::NoError) {
            // Containers not yet committed are rolled back with the one that failed.
            for (std::size_t j = i + 1; j < open.size(); ++j)
                open[j]->rollback();
            break;
        }
    }
    return error_.code;
}

void Transaction::rollback() {
    for (SqliteConnection* connection : connections_)
        connection->rollback();
    connections_.clear();
}

} // namespace runtime
