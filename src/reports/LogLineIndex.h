#pragma once
// The lines of a text file that only grows (the event log), read lazily: the index holds where each line starts and
// is built chunk by chunk, so a file of millions of lines opens at once and lines written meanwhile are picked up by
// the next chunk. A line is read from the file when it is asked for, cut at its shown width.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

    // False when the file cannot be opened for reading.
    bool Open();
    const std::filesystem::path& path() const { return path_; }

    // Indexes at most maxBytes more of the file; answers whether lines were added or the last line grew.
    bool IndexMore(std::size_t maxBytes);
    // Whether the index has reached the end of the file as it was at the last look.
    bool AtEnd() const { return atEnd_; }

    std::size_t LineCount() const;
    // The line's text without its line end, cut at LineWidth; empty past the last line.
    std::string Line(std::size_t line);
    // The first line from `from` on whose text holds `text` (letter case ignored); nothing when none does.
    std::optional<std::size_t> Find(std::string_view text, std::size_t from);

private:
    std::uint64_t lineEnd(std::size_t line) const;

    std::filesystem::path path_;
    std::ifstream file_;
    std::vector<std::uint64_t> starts_; // where each line begins; the last may still be growing
    std::uint64_t indexed_ = 0;         // bytes looked at
    bool atEnd_ = false;
};

} // namespace reports
