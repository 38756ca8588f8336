#pragma once
// Named settings kept as rows of CONFIGURATION. A setting with no row yet is read from section "Settings" of an
// INI file (the program's, or the system one when none is named) and, when that gives a value, stored as a new row,
// so that from then on the row answers. Reads and writes that fail are reported in a message box and answer what
// the buffer holds. The main thread and window threads use the store alike: one caller at a time.

#include "data/QvRecords.h"
#include "ui/Dialogs.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// The CONFIGURATION file as the store uses it: a record buffer and the file operations on it, each answering the
// runtime's error code (0 when it succeeded).
class ConfigurationFile {
public:
    static constexpr int NoError = 0;
    static constexpr int RecordNotFound = 35;
    static constexpr int FileNotOpen = 37;

    virtual ~ConfigurationFile() = default;
    virtual data::CONFIGURATION& record() = 0;
    // Opens the file shared: read and write access, others may read and write.
    virtual int open() = 0;
    // Reads the row whose CF:KeyDataType equals the buffer's DataType.
    virtual int get() = 0;
    virtual int add() = 0;
    // Writes the buffer over the row last read.
    virtual int put() = 0;
    // The runtime's text for the last error.
    virtual std::string errorText() = 0;
};

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view ConfigurationErrorTitle = "Error!";
inline constexpr std::string_view ConfigurationReadError = "Error retrieving configuration information code ";
inline constexpr std::string_view ConfigurationWriteError = "Error writing configuration information.  Code ";

// Where the system-wide INI file lives: win.ini in the user's configuration folder for the program
// ($XDG_CONFIG_HOME/velmora, or ~/.config/velmora).
std::filesystem::path SystemIniPath();

class ConfigurationStore {
public:
    // iniFolder: where INI files named without a folder are found; systemIni: the file read when none is named.
    ConfigurationStore(ConfigurationFile& file, ui::Dialogs& dialogs, std::filesystem::path iniFolder,
                       std::filesystem::path systemIni);

    // The value of the setting, without trailing blanks.
    std::string GetConfiguration(std::string_view name, std::string_view defaultValue = {},
                                 std::string_view iniName = {});
    // Stores the value; the INI file name is accepted and not used.
    void PutConfiguration(std::string_view name, std::string_view value, std::string_view iniName = {});

    // The INI file a name stands for (letter case of the name ignored).
    std::filesystem::path iniPath(std::string_view iniName) const;

private:
    int getByName(std::string_view name);

    ConfigurationFile& file_;
    ui::Dialogs& dialogs_;
    std::filesystem::path iniFolder_;
    std::filesystem::path systemIni_;
    std::mutex mutex_;
};

} // namespace engine
