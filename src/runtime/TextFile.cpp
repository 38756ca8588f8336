/*
 * Reads and appends the records of a text file by byte offset, leaving to the derived class where
 * a record ends and how it maps to the record buffer. open sets the descriptor and the lock; set
 * or reset then gives anchor_ a place, without which next and previous refuse. Both end in readAt,
 * which runs scan for a single record and notes its start and end in readStart_ and readEnd_ for
 * the following step. add works apart from this position and leaves it as it was.
 */
#include "runtime/TextFile.h"
#include "runtime/NewFile.h"

#include "runtime/PhysicalName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

// Appenders of one file (other threads' and other programs' descriptions) take turns on a byte far past any end:
// a write shows its bytes one page at a time, so without the turn another appender could read a record half
// written as a line cut short. Apart from the flock sharing lock, which every writer holds shared.
class AppendTurn {
public:
    explicit AppendTurn(int fd) : fd_(fd) { set(F_WRLCK); }
    ~AppendTurn() { set(F_UNLCK); }
    AppendTurn(const AppendTurn&) = delete;
    AppendTurn& operator=(const AppendTurn&) = delete;

private:
    // Waits until the byte is free, starting over when a signal interrupts the wait. An F_OFD_
    // lock belongs to the open file description rather than the process, so threads with
    // descriptions of their own exclude each other too; it also requires l_pid to be 0, which the
    // empty initialiser provides.
    void set(short type) {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = std::numeric_limits<off_t>::max() - 1;
        range.l_len = 1;
        while (::fcntl(fd_, F_OFD_SETLKW, &range) != 0 && errno == EINTR) {
        }
    }
    int fd_;
};

} // namespace

TextFile::TextFile(const FileDeclaration& decl, void* record) : DataFile(decl, record) {}

TextFile::~TextFile() {
    close();
}

ErrorCode TextFile::failFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return fail(ErrorCode::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
        return fail(ErrorCode::AccessDenied);
    // What flock answers under LOCK_NB when another description holds a conflicting lock.
    case EWOULDBLOCK:
        return fail(ErrorCode::FileLocked);
    default:
        return fail(ErrorCode::DriverError, error, std::strerror(error));
    }
}

ErrorCode TextFile::open(unsigned mode) {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    if (!suits())
        return fail(ErrorCode::LayoutMismatch, 0, "the driver keeps text fields only");
    path_ = resolvePhysicalName(name(), declaration()).file;
    const unsigned access = mode & OpenMode::AccessMask;
    const int flags = access == OpenMode::ReadOnly ? O_RDONLY : (O_RDWR | O_APPEND);
    fd_ = ::open(path_.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0)
        return failFromErrno(errno);
    const unsigned sharing = mode & OpenMode::SharingMask;
    int lock = 0;
    if (access != OpenMode::ReadOnly)
        lock = sharing == OpenMode::DenyWrite || sharing == OpenMode::DenyAll ? LOCK_EX : LOCK_SH;
    if (lock && flock(fd_, lock | LOCK_NB) != 0) {
        // Saved first, since ::close may overwrite errno.
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        return failFromErrno(error);
    }
    markOpen(mode);
    anchor_ = Anchor::None;
    endsLine_ = false;
    return succeed();
}

ErrorCode TextFile::create() {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    path_ = resolvePhysicalName(name(), declaration()).file;
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NewFileMode);
    if (fd < 0)
        return failFromErrno(errno);
    ::close(fd);
    return succeed();
}

void TextFile::close() {
    if (fd_ >= 0)
        ::close(fd_); // also drops the lock
    fd_ = -1;
    anchor_ = Anchor::None;
    markClosed();
}

ErrorCode TextFile::remove() {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    path_ = resolvePhysicalName(name(), declaration()).file;
    return ::unlink(path_.c_str()) == 0 ? succeed() : failFromErrno(errno);
}

ErrorCode TextFile::ready(bool write) {
    if (!isOpen())
        return fail(ErrorCode::FileNotOpen);
    if (write && !writable())
        return fail(ErrorCode::AccessDenied);
    return succeed();
}

ErrorCode TextFile::empty() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    // Offsets noted before the cut no longer point at records, so next and previous need a new set
    // or reset.
    anchor_ = Anchor::None;
    forgetCurrent();
    return ::ftruncate(fd_, 0) == 0 ? succeed() : failFromErrno(errno);
}

ErrorCode TextFile::build() {
    return succeed();
}

// data holds the bytes from dataStart on, of which used are already visited. When no whole record
// is left, the visited part is dropped and another chunk appended, so a record longer than
// ReadChunk just grows the buffer. With 65500 of the first 65536 bytes visited, 36 stay, dataStart
// becomes 65500 and the next read starts at 65536. The view given to visit lasts only for that
// call.
ErrorCode TextFile::scan(std::int64_t from, const std::function<bool(std::int64_t, std::string_view)>& visit) {
    std::string data;
    std::int64_t dataStart = from;
    std::size_t used = 0;
    bool atEnd = false;
    while (true) {
        std::size_t length = recordLength(std::string_view(data).substr(used), atEnd);
        if (length == 0) {
            if (atEnd)
                return succeed();
            data.erase(0, used);
            dataStart += std::int64_t(used);
            used = 0;
            std::size_t had = data.size();
            data.resize(had + ReadChunk);
            ssize_t got = ::pread(fd_, data.data() + had, ReadChunk, dataStart + std::int64_t(had));
            if (got < 0)
                return failFromErrno(errno);
            data.resize(had + std::size_t(got));
            // Only an empty read counts as the end, as pread may return less than asked;
            // recordLength then runs again with atEnd set, so a last record without its terminator
            // is still visited.
            atEnd = got == 0;
            continue;
        }
        if (!visit(dataStart + std::int64_t(used), std::string_view(data).substr(used, length)))
            return succeed();
        used += length;
    }
}

ErrorCode TextFile::readAt(std::int64_t offset) {
    bool found = false;
    ErrorCode code = scan(offset, [&](std::int64_t start, std::string_view text) {
        parse(text);
        readStart_ = start;
        readEnd_ = start + std::int64_t(text.size());
        found = true;
        return false;
    });
    if (code != ErrorCode::NoError)
        return code;
    if (!found)
        return fail(ErrorCode::RecordNotAvailable);
    // The row number is the byte offset plus 1, so that 0 can stand for no record; reget and reset
    // take the 1 off again.
    setCurrent(readStart_ + 1);
    anchor_ = Anchor::At;
    return succeed();
}

std::int64_t TextFile::records() {
    if (ready(false) != ErrorCode::NoError)
        return 0;
    std::int64_t count = 0;
    scan(0, [&](std::int64_t, std::string_view) {
        ++count;
        return true;
    });
    return count;
}

ErrorCode TextFile::set(int key) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (key != FileOrder)
        return notKept("keys");
    anchor_ = Anchor::Whole;
    return succeed();
}

ErrorCode TextFile::setFromBuffer(int key) {
    return set(key);
}

// Running off the end leaves anchor_ and readEnd_ as they were, so a later call tries the same
// offset again and finds a record appended meanwhile.
ErrorCode TextFile::next() {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (anchor_ == Anchor::None)
        return fail(ErrorCode::RecordNotAvailable);
    return readAt(anchor_ == Anchor::Whole ? 0 : readEnd_);
}

// Reads the last record that starts before the current one. With records at 0, 20 and 45 and the
// one at 45 current, last ends up at 20; right after set there is no limit, so the file's last
// record is read.
ErrorCode TextFile::previous() {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (anchor_ == Anchor::None)
        return fail(ErrorCode::RecordNotAvailable);
    // Records are found from the start of the file: a text line cannot be told apart from its end backwards when
    // quoted values hold line breaks.
    const std::int64_t before = anchor_ == Anchor::Whole ? INT64_MAX : readStart_;
    std::int64_t last = -1;
    ErrorCode code = scan(0, [&](std::int64_t start, std::string_view) {
        if (start >= before)
            return false;
        last = start;
        return true;
    });
    if (code != ErrorCode::NoError)
        return code;
    if (last < 0)
        return fail(ErrorCode::RecordNotAvailable);
    return readAt(last);
}

ErrorCode TextFile::get(int) {
    return notKept("keys");
}
ErrorCode TextFile::put() {
    return notKept("rewriting a record");
}
ErrorCode TextFile::erase() {
    return notKept("deleting a record");
}
ErrorCode TextFile::addAutoNumbered(int) {
    return notKept("keys");
}

ErrorCode TextFile::add() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    std::string text = format();
    // Held until the function returns, so the look at the last byte and the write belong to one
    // turn.
    const AppendTurn turn(fd_);
    // A last line cut short (a crash mid-write, a file from elsewhere) is ended first: a new record always starts
    // on a line of its own.
    if (!endsLine_) {
        struct stat status {};
        // Preset so that an empty file gets no leading line break.
        char last = '\n';
        if (::fstat(fd_, &status) == 0 && status.st_size > 0 && ::pread(fd_, &last, 1, status.st_size - 1) == 1 &&
            last != '\n')
            text.insert(0, 1, '\n');
    }
    // One write on an O_APPEND descriptor: the record lands whole at the end whoever else is appending.
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0)
        return failFromErrno(errno);
    if (std::size_t(written) != text.size())
        return fail(ErrorCode::DriverError, 0, "the record was written in part");
    endsLine_ = text.back() == '\n';
    return succeed();
}

ErrorCode TextFile::reget(const Position& position) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (position.row == 0)
        return fail(ErrorCode::RecordNotAvailable);
    return readAt(position.row - 1);
}

ErrorCode TextFile::reset(int key, const Position& position) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (key != FileOrder)
        return notKept("keys");
    if (position.row == 0)
        return fail(ErrorCode::RecordNotAvailable);
    // No record is read here. Start and end both get the noted offset, so next reads the record at
    // it and previous the one before: with records at 0, 20 and 45, row 21 leads next to 20 and
    // previous to 0.
    anchor_ = Anchor::At;
    readStart_ = readEnd_ = position.row - 1;
    return succeed();
}

ErrorCode TextFile::stream() {
    return ready(false);
}
// add hands its bytes to ::write directly, so no text waits in this class to be written out.
ErrorCode TextFile::flush() {
    return ready(false);
}

} // namespace runtime
