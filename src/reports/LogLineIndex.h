#pragma once
// The lines of a text file that grows at its end (the event log), read lazily: the index holds where each line
// starts and is built chunk by chunk, so a file of millions of lines opens at once, and each later look reads only
// what was added since. A file cut short, rewritten or replaced under the same name is indexed afresh (Generation
// tells). A line is read from the file when it is asked for, cut at its shown width.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

class LogLineIndex {
public:
    // The widest line shown, in bytes (a character is never cut).
    static constexpr std::size_t LineWidth = 255;

    explicit LogLineIndex(std::filesystem::path file);
    ~LogLineIndex();
    LogLineIndex(const LogLineIndex&) = delete;
    LogLineIndex& operator=(const LogLineIndex&) = delete;

    // False when the file cannot be opened for reading.
    bool Open();
    const std::filesystem::path& path() const { return path_; }

    // Indexes at most maxBytes more of the file; answers whether lines were added, the last line grew or the index
    // started afresh.
    bool IndexMore(std::size_t maxBytes);
    // Whether the index has reached the end of the file as it was at the last look.
    bool AtEnd() const { return atEnd_; }
    // Counts the times the index started afresh because the file was cut, rewritten or replaced.
    std::uint64_t Generation() const { return generation_; }

    std::size_t LineCount() const;
    // The line's text without its line end, cut at LineWidth; empty past the last line.
    std::string Line(std::size_t line);
    // The first line from `from` on whose text holds `text` (letter case ignored); nothing when none does.
    std::optional<std::size_t> Find(std::string_view text, std::size_t from);

private:
    std::uint64_t lineStart(std::size_t line) const;
    std::uint64_t lineEnd(std::size_t line) const;
    void addStart(std::uint64_t offset);
    // Whether the file at the path is still the one indexed, as far as the index has read it.
    bool sameFile(std::uint64_t size);
    void startOver();
    // Keeps the last bytes looked at, to know the file again at the next look.
    void remember(const char* bytes, std::size_t count);
    void reserveFor(std::uint64_t size);
    std::size_t readAt(std::uint64_t offset, char* into, std::size_t bytes) const;

    std::filesystem::path path_;
    int fd_ = -1;
    // Where each line begins: the low 32 bits per line, and the first line of each further 4 GiB (4 bytes a line).
    // The last line may still be growing.
    std::vector<std::uint32_t> starts_;
    std::vector<std::size_t> higher_;
    std::uint64_t indexed_ = 0; // bytes looked at
    std::string seen_;          // the last bytes looked at, to know the file again at the next look
    std::vector<char> chunk_;   // kept between looks: no allocation per look
    std::uint64_t generation_ = 0;
    bool atEnd_ = false;
};

} // namespace reports
