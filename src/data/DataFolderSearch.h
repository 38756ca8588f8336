#pragma once
// Settles the data folder: the process's current folder is the data folder, since every data file is opened by a
// name relative to it. A folder is taken as the data folder when a marker file lies in it; otherwise PATHS.INI in
// the folder the search starts from may redirect, and failing that the user is asked.
//
// The shared library and the program both search (each for its own marker), and on a first start in an empty
// folder no marker exists yet. The user's answer is therefore remembered for the rest of the process: a later
// search that would ask again goes to the folder already answered instead.

#include "data/DataFolderAsker.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace data {

inline constexpr std::string_view PathsIniName = "PATHS.INI";
inline constexpr std::string_view PathsSection = "PATH";
inline constexpr std::string_view PathsDataKey = "DATA";
inline constexpr std::string_view PathsInfoKey = "INFO1";
inline constexpr std::string_view PathsInfoText =
    "This INI file will redirect the program to the location of the data.";
inline constexpr std::string_view SelectDataFolderTitle = "Select data directory";
inline constexpr std::string_view NewDatabaseText = "New Database";
inline constexpr std::string_view NewDatabaseCaption = "Application data will be created";

// Where the program's data lives unless the user says otherwise: $XDG_DATA_HOME/velmora, or
// ~/.local/share/velmora.
std::filesystem::path defaultInstallFolder();

// True when name lies in folder, its case ignored.
bool fileInFolder(const std::filesystem::path& folder, std::string_view name);

class DataFolderSearch {
public:
    explicit DataFolderSearch(std::filesystem::path installFolder = defaultInstallFolder());

    // Enters pathSwitch when it is not empty, then settles the current folder as the data folder by marker,
    // PATHS.INI or the user's answer. A folder that cannot be entered leaves the current folder as it was.
    // Returns the data folder.
    std::filesystem::path settle(std::string_view marker, const std::filesystem::path& pathSwitch,
                                 DataFolderAsker& asker);

    // PATHS.INI of the folder the last search started from.
    const std::filesystem::path& pathsIni() const { return pathsIni_; }
    // The folder the last dialog was opened on.
    const std::filesystem::path& defaultFolder() const { return defaultFolder_; }

private:
    std::filesystem::path askUser(DataFolderAsker& asker);

    std::filesystem::path installFolder_;
    std::filesystem::path pathsIni_;
    std::filesystem::path defaultFolder_;
    std::optional<std::filesystem::path> answered_;
};

} // namespace data
