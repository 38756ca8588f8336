#include "reports/LogLineIndex.h"

#include "runtime/FixedText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace reports {

namespace {

constexpr std::size_t SearchChunk = 1 << 20;
constexpr std::size_t SeenBytes = 64; // compared again at each look
constexpr std::size_t ScanPiece = 256u << 10;

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool containsNoCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty())
        return true;
    const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != haystack.end();
}

// Maps in the whole pages of [begin, end) with one call: page by page, as the index first writes them, costs more
// than filling them.
void prefault(const void* begin, const void* end) {
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); // a hint: failing is harmless
}

} // namespace

LogLineIndex::LogLineIndex(std::filesystem::path file) : path_(std::move(file)) {}

LogLineIndex::~LogLineIndex() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool LogLineIndex::Open() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

std::size_t LogLineIndex::readAt(std::uint64_t offset, char* into, std::size_t bytes) const {
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(fd_, into + got, bytes - got, off_t(offset + got));
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

void LogLineIndex::addStart(std::uint64_t offset) {
    while (higher_.size() < (offset >> 32))
        higher_.push_back(starts_.size());
    starts_.push_back(std::uint32_t(offset));
}

std::uint64_t LogLineIndex::lineStart(std::size_t line) const {
    const auto block = std::upper_bound(higher_.begin(), higher_.end(), line) - higher_.begin();
    return (std::uint64_t(block) << 32) | starts_[line];
}

void LogLineIndex::remember(const char* bytes, std::size_t count) {
    if (count >= SeenBytes) {
        seen_.assign(bytes + count - SeenBytes, SeenBytes);
        return;
    }
    seen_.append(bytes, count);
    if (seen_.size() > SeenBytes)
        seen_.erase(0, seen_.size() - SeenBytes);
}

void LogLineIndex::reserveFor(std::uint64_t size) {
    // Room for the lines the rest of the file likely holds, judged by the lines so far, so that a long log is not
    // copied again and again as the index grows; a log that grows a little at a time grows the index by half.
    if (indexed_ == 0 || size <= indexed_)
        return;
    const double rest = double(size - indexed_) * double(starts_.size()) / double(indexed_);
    const std::size_t expected = starts_.size() + std::size_t(rest * 1.125) + 1;
    if (expected > starts_.capacity()) {
        starts_.reserve(std::max(expected, starts_.size() + starts_.size() / 2));
        prefault(starts_.data() + starts_.size(), starts_.data() + starts_.capacity());
    }
}

bool LogLineIndex::sameFile(std::uint64_t size) {
    if (size < indexed_)
        return false;
    struct stat named {
    }, open{};
    if (::fstat(fd_, &open) == 0 && ::stat(path_.c_str(), &named) == 0 &&
        (named.st_ino != open.st_ino || named.st_dev != open.st_dev))
        return false;
    std::string now(seen_.size(), '\0');
    return readAt(indexed_ - seen_.size(), now.data(), now.size()) == now.size() && now == seen_;
}

void LogLineIndex::startOver() {
    // A file replaced under the name is read from the new one; a file merely cut keeps its descriptor.
    if (int fresh = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); fresh >= 0) {
        ::close(fd_);
        fd_ = fresh;
    }
    starts_.clear();
    higher_.clear();
    indexed_ = 0;
    seen_.clear();
    ++generation_;
}

bool LogLineIndex::IndexMore(std::size_t maxBytes) {
    if (fd_ < 0)
        return false;
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0) { // gone: what was read stays shown
        atEnd_ = true;
        return false;
    }
    std::uint64_t size = std::uint64_t(named.st_size);
    bool changed = false;
    if (!sameFile(size)) {
        startOver();
        struct stat open {};
        size = ::fstat(fd_, &open) == 0 ? std::uint64_t(open.st_size) : 0;
        changed = true;
    }
    if (size <= indexed_) {
        atEnd_ = true;
        return changed;
    }
    const std::uint64_t want = std::min<std::uint64_t>(size - indexed_, std::max<std::size_t>(maxBytes, 1));
    // Read in pieces that stay in the processor's cache: a buffer as large as a whole look costs more in fresh pages
    // and copying than the scan itself.
    if (chunk_.size() < std::min<std::uint64_t>(want, ScanPiece))
        chunk_.resize(std::size_t(std::min<std::uint64_t>(want, ScanPiece)));
    // A line begins at the start of the file and after every line feed that has something behind it.
    if (starts_.empty())
        addStart(0);
    std::uint64_t looked = 0;
    while (looked < want) {
        const std::size_t asked = std::size_t(std::min<std::uint64_t>(want - looked, chunk_.size()));
        const std::size_t got = readAt(indexed_, chunk_.data(), asked);
        if (got == 0)
            break;
        const char* begin = chunk_.data();
        const char* end = begin + got;
        for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at))));)
            addStart(indexed_ + std::uint64_t(++at - begin));
        indexed_ += got;
        looked += got;
        remember(begin, got);
        if (looked == got && want > ScanPiece) // not for a first page or a new tail
            reserveFor(size);
        if (got < asked)
            break;
    }
    if (looked == 0) {
        atEnd_ = true;
        return changed;
    }
    atEnd_ = indexed_ >= size;
    return true;
}

std::size_t LogLineIndex::LineCount() const {
    if (starts_.empty())
        return 0;
    // The entry after the last line feed is a line only once it holds something.
    return lineStart(starts_.size() - 1) < indexed_ ? starts_.size() : starts_.size() - 1;
}

std::uint64_t LogLineIndex::lineEnd(std::size_t line) const {
    return line + 1 < starts_.size() ? lineStart(line + 1) : indexed_;
}

std::string LogLineIndex::Line(std::size_t line) {
    if (line >= LineCount())
        return {};
    const std::uint64_t start = lineStart(line);
    // Enough for the shown width and a line end.
    const std::size_t length = std::size_t(std::min<std::uint64_t>(lineEnd(line) - start, LineWidth + 2));
    std::string text(length, '\0');
    text.resize(readAt(start, text.data(), length));
    return std::string(runtime::fitUtf8(withoutLineEnd(text), LineWidth));
}

std::optional<std::size_t> LogLineIndex::Find(std::string_view text, std::size_t from) {
    const std::size_t count = LineCount();
    std::string chunk;
    for (std::size_t line = from; line < count;) {
        // Read whole lines, about a chunk at a time.
        const std::uint64_t start = lineStart(line);
        std::size_t last = line;
        while (last + 1 < count && lineEnd(last + 1) - start <= SearchChunk)
            ++last;
        chunk.resize(std::size_t(lineEnd(last) - start));
        chunk.resize(readAt(start, chunk.data(), chunk.size()));
        for (std::size_t i = line; i <= last; ++i) {
            const std::size_t begin = std::size_t(lineStart(i) - start);
            if (begin >= chunk.size())
                return std::nullopt;
            const std::size_t end = std::min(chunk.size(), std::size_t(lineEnd(i) - start));
            const std::string_view shown =
                runtime::fitUtf8(withoutLineEnd(std::string_view(chunk).substr(begin, end - begin)), LineWidth);
            if (containsNoCase(shown, text))
                return i;
        }
        line = last + 1;
    }
    return std::nullopt;
}

} // namespace reports
