#pragma once
// What the data-folder search asks of the user. The program answers with a folder dialog and a message box; tests
// answer from a script.

#include <filesystem>
#include <optional>
#include <string_view>

namespace data {

class DataFolderAsker {
public:
    virtual ~DataFolderAsker() = default;
    // A folder-selection dialog with this title, opened on startFolder: the chosen folder, or nothing on Cancel.
    virtual std::optional<std::filesystem::path> selectFolder(std::string_view title,
                                                              const std::filesystem::path& startFolder) = 0;
    // A message box with an OK button.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
};

} // namespace data
