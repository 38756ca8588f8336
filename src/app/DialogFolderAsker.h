#pragma once
// The data-folder search's questions as the program's folder dialog and message box.

#include "data/DataFolderAsker.h"

namespace engine {

class DialogFolderAsker final : public data::DataFolderAsker {
public:
    std::optional<std::filesystem::path> selectFolder(std::string_view title,
                                                      const std::filesystem::path& startFolder) override;
    void showMessage(std::string_view text, std::string_view caption) override;
};

} // namespace engine
