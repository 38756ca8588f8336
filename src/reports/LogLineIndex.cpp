#include "reports/LogLineIndex.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace reports {

namespace {

constexpr std::size_t SearchChunk = 1 << 20;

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

} // namespace

LogLineIndex::LogLineIndex(std::filesystem::path file) : path_(std::move(file)) {}

bool LogLineIndex::Open() {
    file_.open(path_, std::ios::binary);
    return file_.is_open();
}

bool LogLineIndex::IndexMore(std::size_t maxBytes) {
    if (!file_.is_open())
        return false;
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path_, error);
    if (error || size <= indexed_) {
        atEnd_ = true;
        return false;
    }
    const std::size_t want = std::size_t(std::min<std::uint64_t>(size - indexed_, maxBytes));
    std::string chunk(want, '\0');
    file_.clear();
    file_.seekg(std::streamoff(indexed_));
    file_.read(chunk.data(), std::streamsize(want));
    const std::size_t got = std::size_t(file_.gcount());
    if (got == 0) {
        atEnd_ = true;
        return false;
    }
    // A line begins at the start of the file and after every line feed that has something behind it.
    if (starts_.empty())
        starts_.push_back(0);
    for (const char* at = chunk.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', got - std::size_t(at - chunk.data())))); ++at)
        starts_.push_back(indexed_ + std::uint64_t(at - chunk.data()) + 1);
    indexed_ += got;
    atEnd_ = indexed_ >= size;
    return true;
}

std::size_t LogLineIndex::LineCount() const {
    if (starts_.empty())
        return 0;
    // The entry after the last line feed is a line only once it holds something.
    return starts_.back() < indexed_ ? starts_.size() : starts_.size() - 1;
}

std::uint64_t LogLineIndex::lineEnd(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] : indexed_;
}

std::string LogLineIndex::Line(std::size_t line) {
    if (line >= LineCount())
        return {};
    const std::uint64_t start = starts_[line];
    // Enough for the shown width and a line end.
    const std::size_t length = std::size_t(std::min<std::uint64_t>(lineEnd(line) - start, LineWidth + 2));
    std::string text(length, '\0');
    file_.clear();
    file_.seekg(std::streamoff(start));
    file_.read(text.data(), std::streamsize(length));
    text.resize(std::size_t(file_.gcount()));
    return std::string(runtime::fitUtf8(withoutLineEnd(text), LineWidth));
}

std::optional<std::size_t> LogLineIndex::Find(std::string_view text, std::size_t from) {
    const std::size_t count = LineCount();
    std::string chunk;
    for (std::size_t line = from; line < count;) {
        // Read whole lines, about a chunk at a time.
        const std::uint64_t start = starts_[line];
        std::size_t last = line;
        while (last + 1 < count && lineEnd(last + 1) - start <= SearchChunk)
            ++last;
        chunk.resize(std::size_t(lineEnd(last) - start));
        file_.clear();
        file_.seekg(std::streamoff(start));
        file_.read(chunk.data(), std::streamsize(chunk.size()));
        chunk.resize(std::size_t(file_.gcount()));
        for (std::size_t i = line; i <= last; ++i) {
            const std::size_t begin = std::size_t(starts_[i] - start);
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
