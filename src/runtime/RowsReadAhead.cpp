/*
 * A worker thread walks the file and passes batches of positions to the caller through a bounded
 * queue. read() fills them and hand() queues them, waiting while the queue is full; next() takes
 * the oldest, waiting while there is none. One condition variable serves both sides, so each wait
 * tests its own condition.
 */
#include "runtime/RowsReadAhead.h"

#include "runtime/DriverFactory.h"

#include <algorithm>
#include <memory>

namespace runtime {

RowsReadAhead::RowsReadAhead(const DataFile& file, int key, std::size_t rowsPerBatch, std::size_t batchesAhead)
    : rowsPerBatch_(std::max<std::size_t>(rowsPerBatch, 1)), batchesAhead_(std::max<std::size_t>(batchesAhead, 1)) {
    // std::cref passes the declaration uncopied, so it must outlive the thread.
    reader_ = std::thread(&RowsReadAhead::read, this, std::cref(file.declaration()), file.name(), file.owner(), key);
}

RowsReadAhead::~RowsReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // stop_ is looked at only in hand(), so the join can last until the current batch is full or
    // the walk ends.
    reader_.join();
}

bool RowsReadAhead::next(std::vector<Position>& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    // Batches still queued are delivered even after finished_ is set.
    if (ready_.empty())
        return false;
    batch = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return true;
}

FileErrorState RowsReadAhead::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

bool RowsReadAhead::hand(std::vector<Position>& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ready_.size() < batchesAhead_ || stop_; });
    if (stop_)
        return false;
    ready_.push_back(std::move(batch));
    batch.clear();
    lock.unlock();
    changed_.notify_all();
    return true;
}

void RowsReadAhead::read(const FileDeclaration& decl, const std::string& name, const std::string& owner, int key) {
    // The connection belongs to this thread: it is opened, used and closed here.
    std::vector<unsigned char> record(decl.recordSize);
    const std::unique_ptr<DataFile> file = makeDataFile(decl, record.data());
    file->setName(name);
    file->setOwner(owner);
    FileErrorState failed;
    if (file->open(OpenMode::ReadOnly | OpenMode::DenyNone) != ErrorCode::NoError ||
        file->send("QUICKSCAN=on") != ErrorCode::NoError || file->set(key) != ErrorCode::NoError) {
        failed = file->error();
    } else {
        std::vector<Position> batch;
        bool going = true;
        while (going) {
            const ErrorCode code = file->next();
            if (code == ErrorCode::NoError)
                batch.push_back(file->position());
            else if (code != ErrorCode::RecordNotAvailable)
                failed = file->error();
            const bool last = code != ErrorCode::NoError;
            // With 100 rows per batch, 250 rows go over as 100, 100 and 50; 200 rows leave no
            // empty third batch.
            if ((last || batch.size() >= rowsPerBatch_) && !batch.empty())
                going = hand(batch);
            going = going && !last;
        }
    }
    if (file->isOpen())
        file->close();
    {
        // Set under one lock, so a caller whose next() returned false finds the error already
        // there.
        const std::lock_guard lock(mutex_);
        error_ = failed;
        finished_ = true;
    }
    changed_.notify_all();
}

} // namespace runtime
