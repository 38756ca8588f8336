/*
 * Reads and writes CSV text through one file descriptor, with a single buffer that serves
 * whichever direction is in use. Writing runs create, then append for the lines, then closeWrite,
 * which sends out the rest. Reading runs openRead, which goes through the whole file once to
 * settle the encoding and then rewinds, so that readLine can convert lines by that verdict. fail
 * and refuseLine leave the reason in failure_ and return false, so a caller can return their
 * result directly.
 */
#include "reports/CsvTextFile.h"
#include "runtime/NewFile.h"

#include "runtime/ErrorCode.h"
#include "runtime/SqliteLocks.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reports {

namespace {

// Both the fill level at which append writes the buffer out and the amount fill asks for in one
// read.
constexpr std::size_t BlockSize = 1 << 16;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 0x80..0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> HighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most, enough for code points up to U+FFFF, and the callers pass nothing higher.
// 0xE9 becomes C3 A9, and the euro sign 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Whatever is not listed becomes DriverError, which fail takes as the sign to show the system's
// own text.
runtime::ErrorCode codeOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return runtime::ErrorCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return runtime::ErrorCode::AccessDenied;
    // What flock reports under LOCK_NB when another holder has a conflicting lock.
    case EWOULDBLOCK:
        return runtime::ErrorCode::FileLocked;
    default:
        return runtime::ErrorCode::DriverError;
    }
}

} // namespace

// close does not flush, so written lines still in the buffer are dropped here unless closeWrite
// ran first.
CsvTextFile::~CsvTextFile() {
    close();
}

bool CsvTextFile::fail(int error) {
    const runtime::ErrorCode code = codeOf(error);
    failure_.code = static_cast<int>(code);
    failure_.text = code == runtime::ErrorCode::DriverError ? std::string(std::strerror(error))
                                                            : std::string(runtime::errorText(code));
    return false;
}

// A data file the program has open is neither read nor written as CSV text: a descriptor of its own, once closed,
// would take the database's locks with it, and writing would destroy it.
bool CsvTextFile::refuseDataFile(const std::string& name) {
    if (!runtime::HeldDatabaseFile(name))
        return false;
    failure_.code = static_cast<int>(runtime::ErrorCode::FileLocked);
    failure_.text = std::string(runtime::errorText(runtime::ErrorCode::FileLocked)) + ": a data file in use";
    return true;
}

bool CsvTextFile::create(const std::string& name, bool& lockFailed) {
    close();
    lockFailed = false;
    if (refuseDataFile(name)) {
        lockFailed = true;
        return false;
    }
    // Looked up before opening: with O_CREAT nothing tells afterwards whether the file was already
    // there, and the failed lock below may only remove a file made here.
    struct stat before {};
    const bool existed = ::stat(name.c_str(), &before) == 0;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, runtime::NewFileMode);
    if (fd_ < 0)
        return fail(errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        const int error = errno;
        lockFailed = true;
        ::close(fd_);
        fd_ = -1;
        if (!existed)
            ::unlink(name.c_str());
        return fail(error);
    }
    if (::ftruncate(fd_, 0) != 0) {
        const int error = errno;
        close();
        return fail(error);
    }
    buffer_.clear();
    return true;
}

// The line enters the buffer before any write is tried, so after false the retry is flush;
// appending the same line again would put it in the file twice.
bool CsvTextFile::append(std::string_view line) {
    buffer_ += line;
    buffer_ += "\r\n";
    return buffer_.size() < BlockSize || flush();
}

bool CsvTextFile::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            // Only the unwritten rest stays, so another try continues where this one stopped: of
            // 70000 bytes with 40000 written, 30000 remain.
            buffer_.erase(0, done);
            return fail(error);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

// Closes the file whatever happens; lines a failed flush could not write are given up here.
bool CsvTextFile::closeWrite() {
    if (fd_ < 0)
        return true;
    bool ok = flush();
    if (!ok)
        buffer_.clear();
    const int fd = fd_;
    fd_ = -1;
    // A close error counts only when the flush succeeded, so the text of the first failure is not
    // replaced.
    if (::close(fd) != 0 && ok)
        ok = fail(errno);
    return ok;
}

bool CsvTextFile::openRead(const std::string& name) {
    return open(name) && check();
}

bool CsvTextFile::open(const std::string& name) {
    close();
    badLine_ = 0;
    if (refuseDataFile(name))
        return false;
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return fail(errno);
    struct stat facts {};
    // A shared lock lets several readers in at once but conflicts with the exclusive one create
    // takes.
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0 || ::fstat(fd_, &facts) != 0) {
        const int error = errno;
        close();
        return fail(error);
    }
    size_ = facts.st_size;
    encoding_ = Encoding::Utf8;
    return rewind(false);
}

bool CsvTextFile::refuseLine(int line, std::string_view what) {
    badLine_ = line;
    failure_.code = static_cast<int>(runtime::ErrorCode::DriverError);
    failure_.text = "Line " + std::to_string(line) + " " + std::string(what);
    close();
    return false;
}

bool CsvTextFile::check() {
    // Valid UTF-8 throughout is UTF-8; a file with high bytes that never form a UTF-8 character is a code page
    // file; a mix of both is damaged and refused where the first bad line is.
    encoding_ = Encoding::Utf8;
    // The pass needs the encoding at UTF-8, as readLine then hands out the raw bytes; converted
    // lines would all pass as UTF-8 and hide the code page.
    badLine_ = 0;
    int firstBad = 0;
    bool sawUtf8 = false;
    std::string line;
    std::int64_t bytes = 0;
    while (readLine(line, bytes)) {
        if (tooLong_)
            return refuseLine(lineNumber_, "is longer than " + std::to_string(MaxLineBytes) + " bytes");
        if (line.find('\0') != std::string::npos)
            return refuseLine(lineNumber_, "holds a NUL character");
        if (IsUtf8(line)) {
            // Plain ASCII lines count for neither encoding.
            sawUtf8 = sawUtf8 || HasUtf8Sequence(line);
            continue;
        }
        std::string converted;
        if (!Windows1252ToUtf8(line, converted)) {
            badLine_ = lineNumber_;
            break;
        }
        // Only a suspect so far: whether this line is wrong depends on the rest of the file.
        if (firstBad == 0)
            firstBad = lineNumber_;
    }
    if (badLine_ == 0 && firstBad != 0) {
        if (sawUtf8)
            badLine_ = firstBad;
        else
            encoding_ = Encoding::Windows1252;
    }
    if (badLine_ != 0)
        return refuseLine(badLine_, "is neither UTF-8 nor Windows-1252 text");
    return rewind(false);
}

bool CsvTextFile::fill() {
    if (atEnd_)
        return false;
    // Moves the untaken bytes to the front, so views into the buffer and absolute positions do not
    // survive a call; readLine therefore counts scanned from taken_.
    buffer_.erase(0, taken_);
    taken_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + BlockSize);
    ssize_t n;
    do
        n = ::read(fd_, buffer_.data() + had, BlockSize);
    while (n < 0 && errno == EINTR);
    buffer_.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n <= 0) {
        atEnd_ = true;
        if (n < 0)
            fail(errno);
        return false;
    }
    return true;
}

bool CsvTextFile::readLine(std::string& line, std::int64_t& bytes) {
    if (fd_ < 0)
        return false;
    tooLong_ = false;
    bytes = 0;
    std::size_t end;
    std::size_t scanned = 0; // bytes from taken_ already searched for the line's end
    while ((end = buffer_.find('\n', taken_ + scanned)) == std::string::npos) {
        // The extra byte leaves room for a CR whose LF has not been read yet.
        if (buffer_.size() - taken_ > MaxLineBytes + 1) {
            // Passed over up to its end, never held whole: only its length counts.
            tooLong_ = true;
            bytes += static_cast<std::int64_t>(buffer_.size() - taken_);
            buffer_.clear();
            taken_ = 0;
        }
        scanned = buffer_.size() - taken_;
        if (!fill())
            break;
    }
    // An overlong line whose last piece was just dropped leaves the buffer empty but still has to
    // be reported as a line.
    if (taken_ >= buffer_.size() && !tooLong_)
        return false;
    const std::size_t stop = end == std::string::npos ? buffer_.size() : end + 1;
    std::string_view raw(buffer_.data() + taken_, stop - taken_);
    bytes += static_cast<std::int64_t>(raw.size());
    taken_ = stop;
    lineEnd_ = "";
    if (!raw.empty() && raw.back() == '\n') {
        raw.remove_suffix(1);
        lineEnd_ = "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            lineEnd_ = "\r\n";
        }
    }
    // The mark is cut from the text but stays counted in bytes, which describes the file.
    if (atStart_ && raw.starts_with(ByteOrderMark))
        raw.remove_prefix(ByteOrderMark.size());
    atStart_ = false;
    ++lineNumber_;
    // The second test catches a line that was found whole in the buffer and so never met the limit
    // in the loop.
    if (tooLong_ || raw.size() > MaxLineBytes) {
        tooLong_ = true;
        line.clear();
        return true;
    }
    // ASCII lines need no conversion. The result is not looked at, because check settles on this
    // encoding only after converting each non-UTF-8 line once.
    if (encoding_ == Encoding::Windows1252 && !IsUtf8(raw)) {
        line.clear();
        Windows1252ToUtf8(raw, line);
    } else {
        line.assign(raw);
    }
    return true;
}

// Keeps encoding_ and badLine_, so the verdict of check holds for the reading that follows.
bool CsvTextFile::rewind(bool readAhead) {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        return false;
    if (readAhead)
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    buffer_.clear();
    taken_ = 0;
    atEnd_ = false;
    atStart_ = true;
    tooLong_ = false;
    lineNumber_ = 0;
    return true;
}

void CsvTextFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    taken_ = 0;
}

bool CsvTextFile::IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more;
        char32_t ch;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            ch = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            ch = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            ch = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its followers must all lie before the end, or the loop below would
        // read past the text.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            ch = (ch << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values above U+10FFFF: E0 80 80 decodes to 0 and
        // ED A0 80 to D800.
        if ((more == 2 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF))) ||
            (more == 3 && (ch < 0x10000 || ch > 0x10FFFF)))
            return false;
        p += more + 1;
    }
    return true;
}

// Looks for high bytes only, so the answer means something just for text that IsUtf8 accepted; a
// lone E9 gives true as well.
bool CsvTextFile::HasUtf8Sequence(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Appends to out; after false, out keeps the characters converted before the undefined byte.
bool CsvTextFile::Windows1252ToUtf8(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            const char16_t ch = HighControls[byte - 0x80];
            if (ch == 0)
                return false;
            appendUtf8(out, ch);
        } else {
            // From A0 up the code page matches Unicode, so the byte is the code point.
            appendUtf8(out, byte);
        }
    }
    return true;
}

} // namespace reports
