/*
 * Moves the process into its data folder and returns that folder. A search tries the path switch,
 * then the marker, then the redirect in PATHS.INI, and at last the remembered answer or the user.
 * The steps hand over through the process's current folder, so their order matters, and a folder
 * that cannot be entered leaves the previous one in force.
 */
#include "data/DataFolderSearch.h"

#include "runtime/FileNames.h"
#include "runtime/IniFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace data {

namespace fs = std::filesystem;

namespace {

fs::path currentFolder() {
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path() : folder;
}

// Failures are silent: the current folder then stays as it was.
bool enter(const fs::path& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    fs::current_path(folder, error);
    return !error;
}

bool inside(const fs::path& folder, const fs::path& outer) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(folder, error);
    const fs::path b = fs::weakly_canonical(outer, error);
    // Compared by whole path parts, so /a/bc does not count as inside /a/b.
    auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

} // namespace

fs::path defaultInstallFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "velmora";
    return {};
}

bool fileInFolder(const fs::path& folder, std::string_view name) {
    std::error_code error;
    return fs::is_regular_file(runtime::resolveNoCase(folder, name), error);
}

DataFolderSearch::DataFolderSearch(fs::path installFolder) : installFolder_(std::move(installFolder)) {}

fs::path DataFolderSearch::settle(std::string_view marker, const fs::path& pathSwitch, DataFolderAsker& asker) {
    enter(pathSwitch);
    const fs::path start = currentFolder();
    // Fixed before any redirect, so an answer is saved where this search began and not in the
    // folder it moved to.
    pathsIni_ = runtime::resolveNoCase(start, PathsIniName);
    if (!fileInFolder(start, marker) && fileInFolder(start, PathsIniName))
        enter(runtime::IniFile(pathsIni_).get(PathsSection, PathsDataKey));
    if (!fileInFolder(currentFolder(), marker)) {
        // A Cancel is remembered too, as the folder then current, so the dialog appears once per
        // search object.
        if (answered_)
            enter(*answered_);
        else
            answered_ = askUser(asker);
    }
    return currentFolder();
}

fs::path DataFolderSearch::askUser(DataFolderAsker& asker) {
    // Decides where the dialog opens; a current folder already within the install folder is kept.
    if (!installFolder_.empty() && !inside(currentFolder(), installFolder_))
        enter(installFolder_);
    defaultFolder_ = currentFolder();
    if (std::optional<fs::path> chosen = asker.selectFolder(SelectDataFolderTitle, defaultFolder_)) {
        runtime::IniFile paths(pathsIni_);
        paths.put(PathsSection, PathsDataKey, chosen->string());
        paths.put(PathsSection, PathsInfoKey, PathsInfoText);
        enter(*chosen);
    } else {
        asker.showMessage(NewDatabaseText, NewDatabaseCaption);
    }
    return currentFolder();
}

} // namespace data
