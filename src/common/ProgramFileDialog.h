#pragma once
// The file dialog the program pickers open; the window layer answers it with a real dialog, tests with a fixed
// choice.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ProgramFileDialog {
public:
    virtual ~ProgramFileDialog() = default;
    // The chosen file, or nothing when the dialog was cancelled. filters is the "caption|pattern|..." list; an
    // empty start folder opens the dialog where it opens by default.
    virtual std::optional<std::string> askForFile(std::string_view title, std::string_view filters,
                                                  const std::filesystem::path& startFolder) = 0;
};

} // namespace engine
