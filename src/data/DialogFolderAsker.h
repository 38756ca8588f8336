#pragma once
// The data-folder search's questions as a folder dialog and a message box (both programs ask so).

#include "data/DataFolderAsker.h"

namespace data {

class DialogFolderAsker final : public DataFolderAsker {
public:
    std::optional<std::filesystem::path> selectFolder(std::string_view title,
                                                      const std::filesystem::path& startFolder) override;
    void showMessage(std::string_view text, std::string_view caption) override;
};

} // namespace data
