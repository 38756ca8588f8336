/*
 * Turns the search's two questions into calls on the ui dialogs, and the text of the chosen folder
 * back into a path.
 */
#include "data/DialogFolderAsker.h"

#include "ui/Dialogs.h"

namespace data {

std::optional<std::filesystem::path> DialogFolderAsker::selectFolder(std::string_view title,
                                                                     const std::filesystem::path& startFolder) {
    ui::FileRequest request;
    request.title = title;
    request.file = startFolder.string();
    request.mode = ui::FileMode::Folder;
    request.keepFolder = true; // the search enters the folder itself
    // No choice is passed on as an empty optional, which the search answers with its new-database
    // message.
    if (std::optional<std::string> chosen = ui::dialogs().chooseFile(request))
        return std::filesystem::path(*chosen);
    return std::nullopt;
}

void DialogFolderAsker::showMessage(std::string_view text, std::string_view caption) {
    ui::dialogs().message(text, caption, ui::Icon::Information, ui::button::Ok);
}

} // namespace data
