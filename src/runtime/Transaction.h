#pragma once
// A transaction over a set of files (the runtime's LOGOUT, COMMIT and ROLLBACK): the files of one container share
// its thread's connection, so one BEGIN IMMEDIATE there covers them all; the lock wait is how long to wait for
// another writer. Files of several containers get one transaction each, committed in turn (every cascade and
// housekeeping step of the system stays within one container). Text files take no part.

#include "runtime/DataFile.h"

#include <initializer_list>
#include <vector>

namespace runtime {

class SqliteConnection;

class Transaction {
public:
    Transaction() = default;
    ~Transaction(); // rolls back what was neither committed nor rolled back
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Every file must be open. On failure nothing stays started, and failedFile names the file whose container
    // could not be locked.
    ErrorCode begin(const std::vector<DataFile*>& files, int lockWaitSeconds);
    ErrorCode begin(std::initializer_list<DataFile*> files, int lockWaitSeconds) {
        return begin(std::vector<DataFile*>(files), lockWaitSeconds);
    }
    ErrorCode commit();
    void rollback();

    bool active() const { return !connections_.empty(); }
    const FileErrorState& error() const { return error_; }
    DataFile* failedFile() const { return failed_; }

private:
    std::vector<SqliteConnection*> connections_;
    FileErrorState error_;
    DataFile* failed_ = nullptr;
};

} // namespace runtime
