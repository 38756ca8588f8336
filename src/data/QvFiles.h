#pragma once
// The shared library's own state, start-up and shut-down. Loading the library clears the global data and the
// record buffers, sets up its error and INI objects and every file manager, settles the data folder (DATA= and
// PATH= on the command line, PATHS.INI, the user's choice) and registers the data files with the upgrade layer,
// through which every file is then opened. The program then hands over its own error and INI objects with
// QvFilesInit, which settles the data folder once more.

#include "data/DataFolderSearch.h"
#include "data/DebugIniTrace.h"
#include "data/QvFileSet.h"
#include "data/QvGlobals.h"
#include "runtime/ErrorClass.h"
#include "runtime/IniFile.h"
#include "runtime/SystemClock.h"
#include "runtime/UpgradeLayer.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace data {

inline constexpr std::string_view LibraryIniName = "QV_FILES.INI";
// The upgrade layer's own file marks the data folder.
inline constexpr std::string_view DataFolderMarker = runtime::UpgradeLayer::RegistryName;
// Older script-template files hold the file name under this name.
inline constexpr std::string_view OlderTemplateFileName = "QVT:Filename";
inline constexpr std::string_view TemplateFileName = "QVT:DOSFilename";

// The value of NAME=value among the program's arguments, the name matched without regard to case; empty when
// there is none.
std::string commandValue(std::span<const std::string> arguments, std::string_view name);

inline constexpr std::string_view DataSwitch = "DATA";
inline constexpr std::string_view PathSwitch = "PATH";

class QvFiles {
public:
    explicit QvFiles(const runtime::Clock& clock = runtime::SystemClock::instance(),
                     QvGlobals& globals = data::globals(),
                     std::filesystem::path installFolder = defaultInstallFolder());
    ~QvFiles();
    QvFiles(const QvFiles&) = delete;
    QvFiles& operator=(const QvFiles&) = delete;

    // The load of the library; the folder search and the upgrade registration run once.
    void Load(std::span<const std::string> arguments, DataFolderAsker& asker);
    // QV_FILES:INIT: settles the data folder again and takes the program's error and INI objects (a null one
    // keeps the library's own).
    void Init(runtime::ErrorClass* errors, runtime::IniFile* ini);
    // QV_FILES:KILL: the tear-down belongs to the unload.
    void Kill() {}
    // The unload: every manager killed (every file closed), the queues freed.
    void Unload();

    runtime::ErrorClass& Errors() const { return *errors_; }
    runtime::IniFile& Ini() const { return *ini_; }
    runtime::UpgradeLayer& Upgrade() { return upgrade_; }
    // The main thread's files.
    QvFileSet& Files() { return files_; }
    // The files of another logical thread, on the library's objects.
    std::unique_ptr<QvFileSet> NewFileSet();
    // The one data-folder search of the process, which the program's own search uses too.
    DataFolderSearch& FolderSearch() { return search_; }
    // PATH= made absolute once, so that each search enters the same folder.
    const std::filesystem::path& PathFolder() const { return pathFolder_; }
    const std::filesystem::path& StartFolder() const { return startFolder_; }

    // The process's library.
    static QvFiles& library();

private:
    void settleDataFolder();
    void registerFiles();

    const runtime::Clock& clock_;
    QvGlobals& globals_;
    runtime::ErrorClass ownErrors_;
    runtime::IniFile ownIni_{std::string(LibraryIniName)};
    runtime::ErrorClass* errors_ = &ownErrors_;
    runtime::IniFile* ini_ = &ownIni_;
    runtime::UpgradeLayer upgrade_;
    DebugIniTrace trace_;
    QvFileSet files_;
    DataFolderSearch search_;
    DataFolderAsker* asker_ = nullptr;
    std::filesystem::path startFolder_;
    std::filesystem::path pathFolder_;
    bool loaded_ = false;
};

// The library's exported operations, on the process's library.
void QvFilesLoad(std::span<const std::string> arguments, DataFolderAsker& asker);
void QvFilesInit(runtime::ErrorClass* errors, runtime::IniFile* ini);
void QvFilesKill();
void QvFilesUnload();

} // namespace data
