#pragma once
// One open instance of a data file, whatever its driver: the record buffer it reads into and writes from, the memos
// beside it, its physical name, open state, current row, walk position and the error its last operation left.
// Every operation answers an ErrorCode (NoError on success) and leaves the same error in error().
//
// A walk is started with set (a whole key order, or the file order with FileOrder) or setFromBuffer (at the key
// values in the buffer) and continued with next and previous; the walk follows the rows it has read, not the
// buffer, so a program may change the buffer, put or erase the row between reads. An instance belongs to the thread
// that opened it.

#include "runtime/ErrorCode.h"
#include "runtime/FileDeclaration.h"
#include "runtime/RecordBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Open modes: an access value plus a sharing value (0x42 read/write deny none, 0x40 read-only deny none).
namespace OpenMode {
inline constexpr unsigned ReadOnly = 0x00;
inline constexpr unsigned WriteOnly = 0x01;
inline constexpr unsigned ReadWrite = 0x02;
inline constexpr unsigned DenyAll = 0x10;
inline constexpr unsigned DenyWrite = 0x20;
inline constexpr unsigned DenyRead = 0x30;
inline constexpr unsigned DenyNone = 0x40;
inline constexpr unsigned AccessMask = 0x0F;
inline constexpr unsigned SharingMask = 0xF0;
inline constexpr unsigned Shared = ReadWrite | DenyNone;
} // namespace OpenMode

// The key number that stands for the file's own order (insertion order).
inline constexpr int FileOrder = -1;

// A noted row: where it is and what it held when noted.
struct Position {
    std::int64_t row = 0; // 0: no row
    std::vector<unsigned char> record;
};

// A noted row and the image to write over it.
struct ChangedRow {
    const Position* noted;
    const void* record; // of the file's record size
};

class DataFile {
public:
    DataFile(const FileDeclaration& decl, void* record);
    virtual ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const FileDeclaration& declaration() const { return decl_; }
    void* record() const { return record_; }
    RecordBuffer buffer() const { return RecordBuffer(decl_, record_); }

    // The physical name used by the next open (the declaration's when never set).
    void setName(std::string name);
    std::string name() const;
    // The owner password offered by the next open and create (the declaration's when never set).
    void setOwner(std::string password);
    std::string owner() const;

    std::size_t memoCount() const { return memos_.size(); }
    const std::string& memo(std::size_t index) const { return memos_[index]; }
    void setMemo(std::size_t index, std::string text) { memos_[index] = std::move(text); }
    // Clears the record buffer (numbers zero, text blank) and the memos.
    void clear();
    // A copy of the record buffer and memos, to be put back after reads made on the side.
    struct Snapshot {
        std::vector<unsigned char> record;
        std::vector<std::string> memos;
    };
    Snapshot saveBuffer() const;
    void restoreBuffer(const Snapshot& snapshot);

    bool isOpen() const { return open_; }
    unsigned openMode() const { return mode_; }
    const FileErrorState& error() const { return error_; }
    ErrorCode errorCode() const { return error_.code; }

    virtual ErrorCode open(unsigned mode = OpenMode::Shared) = 0;
    // Creates the file empty (replacing an existing one); the file stays closed.
    virtual ErrorCode create() = 0;
    virtual void close() = 0;
    // Deletes the closed file.
    virtual ErrorCode remove() = 0;
    // Deletes every row of the open file.
    virtual ErrorCode empty() = 0;
    // Rebuilds the keys; works on an open or a closed file.
    virtual ErrorCode build() = 0;
    virtual std::int64_t records() = 0;

    // A walk over a whole key order (or FileOrder): next from the first row, previous from the last.
    virtual ErrorCode set(int key) = 0;
    // A walk from the key values in the buffer: next reads the first row at or after them, previous the last row
    // at or before them.
    virtual ErrorCode setFromBuffer(int key) = 0;
    virtual ErrorCode next() = 0;
    virtual ErrorCode previous() = 0;
    // Reads the first row whose key values equal the buffer's; the walk is not moved.
    virtual ErrorCode get(int key) = 0;

    virtual ErrorCode add() = 0;
    // Writes the buffer over the row last read or added; its key values may change.
    virtual ErrorCode put() = 0;
    // Writes the fields in which the buffer differs from the noted row's image over that row; its other fields and
    // its memos stay as stored, so keys over unchanged fields are not rewritten. The row becomes the current one.
    virtual ErrorCode putChanged(const Position& noted);
    // putChanged for many rows in one go, in any order; the buffer is left as it was. A failure leaves the rows
    // written before it written (under a transaction, the caller decides).
    virtual ErrorCode putChangedRows(std::span<const ChangedRow> rows);
    // Deletes the row last read or added.
    virtual ErrorCode erase() = 0;
    // Adds `by` to the last component of a unique key for the rows that equal the buffer in its leading components
    // and whose last one lies from `from` through `through`; those rows may land on each other's values, but on no
    // other row's. All the rows move or none does.
    virtual ErrorCode shiftKey(int key, std::int64_t from, std::int64_t through, std::int64_t by);
    // Numbers the last component of an auto-numbered key (one above the highest among the rows that share its
    // leading components) and adds the buffer, as one indivisible step.
    virtual ErrorCode addAutoNumbered(int key) = 0;

    Position position() const;
    // Reads the noted row again.
    virtual ErrorCode reget(const Position& position) = 0;
    // A walk by key from the noted row: next reads it again (or the one after it when it has gone).
    virtual ErrorCode reset(int key, const Position& position) = 0;

    // Batched writes until flush (STREAM and FLUSH).
    virtual ErrorCode stream() = 0;
    virtual ErrorCode flush() = 0;
    // Driver commands: "QUICKSCAN=on" / "QUICKSCAN=off" (read ahead), "Recover=n" (a later open of a file another
    // program holds locked waits up to n seconds for the lock to go; the system frees a dead program's locks).
    virtual ErrorCode send(std::string_view command);
    // The wait for another program's lock that "Recover=n" set, in seconds; 0: the driver's usual wait.
    int lockRecoverSeconds() const { return recoverSeconds_; }
    // Leaves an error found on the file's behalf (by the upgrade layer that opens it) as the file's own.
    ErrorCode report(const FileErrorState& state) { return fail(state); }

protected:
    ErrorCode fail(ErrorCode code, int driverCode = 0, std::string driverMessage = {});
    ErrorCode fail(const FileErrorState& state);
    ErrorCode succeed();
    bool writable() const { return (mode_ & OpenMode::AccessMask) != OpenMode::ReadOnly; }
    void markOpen(unsigned mode);
    void markClosed();
    // Notes the row just read or written as the current one.
    void setCurrent(std::int64_t row);
    void forgetCurrent() { current_ = {}; }
    std::int64_t currentRow() const { return current_.row; }
    const std::vector<unsigned char>& currentImage() const { return current_.record; }
    std::vector<std::string>& memos() { return memos_; }

    // The answer of a driver to an operation it does not keep.
    ErrorCode notKept(std::string_view operation);

private:
    const FileDeclaration& decl_;
    void* record_;
    std::string name_;
    bool nameSet_ = false;
    std::string owner_;
    bool ownerSet_ = false;
    std::vector<std::string> memos_;
    bool open_ = false;
    unsigned mode_ = 0;
    Position current_;
    FileErrorState error_;
    int recoverSeconds_ = 0;
};

} // namespace runtime
