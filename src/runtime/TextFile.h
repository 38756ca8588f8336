#pragma once
// The common part of the two text drivers: a file of records one after another, read in file order from byte
// offsets and appended with a single write on a descriptor opened with O_APPEND, so several writers (threads or
// programs) may add records at once without mixing them. Sharing follows the open mode: a writer that denies
// writing to others holds an exclusive lock, other writers a shared one, readers none. Text files have no keys.

#include "runtime/DataFile.h"

#include <filesystem>
#include <functional>

namespace runtime {

class TextFile : public DataFile {
public:
    TextFile(const FileDeclaration& decl, void* record);
    ~TextFile() override;

    ErrorCode open(unsigned mode = OpenMode::Shared) override;
    ErrorCode create() override;
    void close() override;
    ErrorCode remove() override;
    ErrorCode empty() override;
    ErrorCode build() override;
    std::int64_t records() override;

    ErrorCode set(int key) override;
    ErrorCode setFromBuffer(int key) override;
    ErrorCode next() override;
    ErrorCode previous() override;
    ErrorCode get(int key) override;

    ErrorCode add() override;
    ErrorCode put() override;
    ErrorCode erase() override;
    ErrorCode addAutoNumbered(int key) override;

    ErrorCode reget(const Position& position) override;
    ErrorCode reset(int key, const Position& position) override;

    ErrorCode stream() override;
    ErrorCode flush() override;

    const std::filesystem::path& path() const { return path_; }

protected:
    // The length of the record at the start of data, terminator included; 0 when data does not yet hold all of it
    // (atEnd: data runs to the end of the file, so whatever is left is the last record).
    virtual std::size_t recordLength(std::string_view data, bool atEnd) const = 0;
    // Fills the record buffer from one record's text (terminator included).
    virtual void parse(std::string_view text) = 0;
    // The record buffer as one record's text, terminator included.
    virtual std::string format() const = 0;
    // Whether the declaration suits the driver (checked on open).
    virtual bool suits() const = 0;

private:
    enum class Anchor { None, Whole, At };
    ErrorCode ready(bool write);
    ErrorCode failFromErrno(int error);
    // Visits the records from an offset on, until visit answers false.
    ErrorCode scan(std::int64_t from, const std::function<bool(std::int64_t, std::string_view)>& visit);
    ErrorCode readAt(std::int64_t offset);

    std::filesystem::path path_;
    int fd_ = -1;
    // Whether the file is known to end on a line end (checked at the first add after an open).
    bool endsLine_ = false;
    Anchor anchor_ = Anchor::None;
    std::int64_t readStart_ = 0; // the record last read (or the noted one)
    std::int64_t readEnd_ = 0;   // where the next one begins
};

} // namespace runtime
