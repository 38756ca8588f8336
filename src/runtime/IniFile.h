#pragma once
// INI files with the profile semantics the program relies on: a missing file, section or key reads as the
// default; writing creates the file and the section; section and key names match without regard to case;
// everything else in the file (order, comments, blank lines, other sections) is kept, and the file is replaced
// atomically so a reader never sees half a file.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    std::string get(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    long getLong(std::string_view section, std::string_view key, long defaultValue) const;
    // Writes key=value, creating the file and the section when missing. False when the file cannot be written.
    bool put(std::string_view section, std::string_view key, std::string_view value);
    // Writes every key=value of one section in a single replacement of the file: all or none of them land.
    bool put(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);
    // Removes one key, or a whole section when key is empty.
    bool remove(std::string_view section, std::string_view key = {});
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    std::filesystem::path path_;
};

// Removes the temporary files that saves cut short (the program killed while writing) left beside the INI files in
// folder: only names as a save gives them ("<file>.INI.tmp.<process>.<n>"), of processes that have ended.
void RemoveUnfinishedSaves(const std::filesystem::path& folder);

} // namespace runtime
