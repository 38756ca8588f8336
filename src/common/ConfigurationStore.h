#pragma once
// Named settings kept as rows of CONFIGURATION. A setting with no row yet is read from section "Settings" of an
// INI file (the program's, or the system one when none is named) and, when that gives a value, stored as a new row,
// so that from then on the row answers. Reads and writes that fail are reported in a message box. The main thread,
// window threads and workers use the store alike: one caller at a time, each OS thread through an open file of its
// own (an open file belongs to the thread that opened it).

#include "data/QvRecords.h"
#include "runtime/DataFile.h"
#include "runtime/FileManager.h"
#include "ui/Dialogs.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view ConfigurationErrorTitle = "Error!";
inline constexpr std::string_view ConfigurationReadError = "Error retrieving configuration information code ";
inline constexpr std::string_view ConfigurationWriteError = "Error writing configuration information.  Code ";

// Where the system-wide INI file lives: win.ini in the user's configuration folder for the program
// ($XDG_CONFIG_HOME/velmora, or ~/.config/velmora).
std::filesystem::path SystemIniPath();

class ConfigurationStore {
public:
    using FileMaker = std::function<std::unique_ptr<runtime::DataFile>(const runtime::FileDeclaration&, void*)>;

    // CONFIGURATION lives in dataFolder; it is opened on first use. iniFolder: where INI files named without a
    // folder are found; systemIni: the file read when none is named. opener: how the file is opened (the upgrade
    // layer in the program; plainly when null). makeFile: the driver (the declared one when not given).
    ConfigurationStore(const std::filesystem::path& dataFolder, ui::Dialogs& dialogs, std::filesystem::path iniFolder,
                       std::filesystem::path systemIni, runtime::FileOpener* opener = nullptr, FileMaker makeFile = {});
    ~ConfigurationStore();

    // The value of the setting, without trailing blanks.
    std::string GetConfiguration(std::string_view name, std::string_view defaultValue = {},
                                 std::string_view iniName = {});
    // Stores the value; the INI file name is accepted and not used.
    void PutConfiguration(std::string_view name, std::string_view value, std::string_view iniName = {});

    // The INI file a name stands for (letter case of the name ignored).
    std::filesystem::path iniPath(std::string_view iniName) const;

private:
    struct Instance {
        data::CONFIGURATION record{};
        std::unique_ptr<runtime::DataFile> file;
    };

    // The calling OS thread's file and buffer.
    Instance& instance();
    runtime::ErrorCode getByName(Instance& at, std::string_view name);
    void report(Instance& at, std::string_view message);

    std::string physicalName_;
    runtime::FileOpener* opener_;
    FileMaker makeFile_;
    std::map<std::thread::id, std::unique_ptr<Instance>> instances_;
    ui::Dialogs& dialogs_;
    std::filesystem::path iniFolder_;
    std::filesystem::path systemIni_;
    std::mutex mutex_;
};

} // namespace engine
