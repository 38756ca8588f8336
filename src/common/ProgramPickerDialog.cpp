/*
 * Packs title, start folder and filters into a request for the program's own dialogs and hands
 * their answer back unchanged.
 */
#include "common/ProgramPickerDialog.h"

#include "ui/Dialogs.h"

namespace engine {

std::optional<std::string> ProgramPickerDialog::askForFile(std::string_view title, std::string_view filters,
                                                           const std::filesystem::path& startFolder) {
    ui::FileRequest request{std::string(title), startFolder.string(), std::string(filters)};
    request.keepFolder = true;
    return ui::dialogs().chooseFile(request);
}

} // namespace engine
