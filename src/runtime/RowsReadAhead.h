#pragma once
// A file's rows in key order, read on a thread of its own through a connection of its own while the caller works
// on (and writes) the rows handed over before. The reads see only what was committed, so the caller's own
// uncommitted writes never restart the walk; rows the caller has not reached yet are read as they stand.

#include "runtime/DataFile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runtime {

class RowsReadAhead {
public:
    // Starts reading the rows of the open file (same name and owner) by key, rowsPerBatch at a time, with at most
    // batchesAhead batches read and not yet taken.
    RowsReadAhead(const DataFile& file, int key, std::size_t rowsPerBatch, std::size_t batchesAhead = 2);
    // Stops the reading where it is.
    ~RowsReadAhead();
    RowsReadAhead(const RowsReadAhead&) = delete;
    RowsReadAhead& operator=(const RowsReadAhead&) = delete;

    // The next rows in key order; false once every row was handed over, or when the reading failed (error()).
    bool next(std::vector<Position>& batch);
    // Why the reading stopped short; NoError after a whole walk (or while it goes on).
    FileErrorState error() const;

private:
    void read(const FileDeclaration& decl, const std::string& name, const std::string& owner, int key);
    bool hand(std::vector<Position>& batch);

    const std::size_t rowsPerBatch_;
    const std::size_t batchesAhead_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<Position>> ready_;
    bool finished_ = false; // guarded by mutex_
    bool stop_ = false;     // guarded by mutex_
    FileErrorState error_;  // guarded by mutex_
    std::thread reader_;
};

} // namespace runtime
