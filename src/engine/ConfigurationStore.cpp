/*
 * Answers settings from CONFIGURATION rows and, for a setting without one, from an INI file. Both
 * public calls lock the mutex first, because they share the file's single record buffer, and then
 * have getByName look the row up in it. The error code decides what follows: a missing row is
 * added, a found one is returned or written over, and any other error ends in a message box.
 */
#include "engine/ConfigurationStore.h"

#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"

#include <cstdlib>

namespace engine {

namespace {

constexpr std::string_view ProgramConfigFolder = "velmora";
constexpr std::string_view SystemIniName = "win.ini";

} // namespace

// A variable that is set but empty counts as unset. With neither variable usable the base stays
// empty and the result is the relative path velmora/win.ini.
std::filesystem::path SystemIniPath() {
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    return base / ProgramConfigFolder / SystemIniName;
}

ConfigurationStore::ConfigurationStore(ConfigurationFile& file, ui::Dialogs& dialogs, std::filesystem::path iniFolder,
                                       std::filesystem::path systemIni)
    : file_(file), dialogs_(dialogs), iniFolder_(std::move(iniFolder)), systemIni_(std::move(systemIni)) {}

// A name of nothing but blanks counts as no name and stands for the system INI file.
std::filesystem::path ConfigurationStore::iniPath(std::string_view iniName) const {
    if (runtime::clip(iniName).empty())
        return systemIni_;
    return runtime::resolveNoCase(iniFolder_, std::filesystem::path(std::string(runtime::clip(iniName))));
}

// The caller must hold mutex_, since the name goes into the shared buffer as the search key. The
// file is opened on first need and the read is tried once more; a failed open shows up as the
// error of that second read.
int ConfigurationStore::getByName(std::string_view name) {
    runtime::setText(file_.record().DataType, name);
    int error = file_.get();
    if (error == ConfigurationFile::FileNotOpen) {
        file_.open();
        error = file_.get();
    }
    return error;
}

std::string ConfigurationStore::GetConfiguration(std::string_view name, std::string_view defaultValue,
                                                 std::string_view iniName) {
    std::lock_guard lock(mutex_);
    data::CONFIGURATION& record = file_.record();
    const int error = getByName(name);
    if (error == ConfigurationFile::RecordNotFound) {
        // Drops what an earlier read left behind, so that a setting without any value answers an
        // empty text.
        data::clearRecord(record);
        const runtime::IniFile ini(iniPath(iniName));
        const std::string value = ini.get(SettingsSection, name, defaultValue);
        // A default is stored like a value found in the INI file: asking for Colour with default
        // Blue adds a row holding Blue, and later calls answer Blue whatever default they bring.
        if (!runtime::clip(value).empty()) {
            runtime::setText(record.DataType, name);
            runtime::setText(record.DataValue, value);
            file_.add(); // a row that cannot be added is read from the INI file again next time
        }
    } else if (error != ConfigurationFile::NoError) {
        // The buffer may still hold the setting read before this one; that value is not this setting's.
        runtime::setText(record.DataValue, "");
        dialogs_.message(std::string(ConfigurationReadError) + std::string(runtime::text(record.DataType)) + " - " +
                             file_.errorText(),
                         ConfigurationErrorTitle);
    }
    return std::string(runtime::text(record.DataValue));
}

void ConfigurationStore::PutConfiguration(std::string_view name, std::string_view value, std::string_view) {
    std::lock_guard lock(mutex_);
    data::CONFIGURATION& record = file_.record();
    // The row is read even though its value is about to be replaced, because put() writes over the
    // row last read.
    int error = getByName(name);
    if (error == ConfigurationFile::RecordNotFound) {
        data::clearRecord(record);
        runtime::setText(record.DataType, name);
        runtime::setText(record.DataValue, value);
        error = file_.add();
    } else if (error == ConfigurationFile::NoError) {
        runtime::setText(record.DataValue, value);
        error = file_.put();
    }
    // When the row could not be read, nothing is written: the row last read belongs to another setting.
    if (error != ConfigurationFile::NoError)
        dialogs_.message(std::string(ConfigurationWriteError) + std::string(runtime::text(record.DataType)) + " - " +
                             file_.errorText(),
                         ConfigurationErrorTitle);
}

} // namespace engine
