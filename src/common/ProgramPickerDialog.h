#pragma once
// The program pickers' file dialog in the windows: the program's own dialogs, leaving the current folder alone (a
// picked program's folder goes into the record, it is not made current).

#include "common/ProgramFileDialog.h"

namespace engine {

class ProgramPickerDialog final : public ProgramFileDialog {
public:
    std::optional<std::string> askForFile(std::string_view title, std::string_view filters,
                                          const std::filesystem::path& startFolder) override;
};

} // namespace engine
