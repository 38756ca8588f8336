#include "common/ConfigurationStore.h"

#include "runtime/DamagedFiles.h"
#include "runtime/DriverFactory.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"

#include <cstdlib>
#include <iostream>

namespace engine {

namespace {

constexpr std::string_view ProgramConfigFolder = "velmora";
constexpr std::string_view SystemIniName = "win.ini";

} // namespace

std::filesystem::path SystemIniPath() {
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    return base / ProgramConfigFolder / SystemIniName;
}

ConfigurationStore::ConfigurationStore(const std::filesystem::path& dataFolder, ui::Dialogs& dialogs,
                                       std::filesystem::path iniFolder, std::filesystem::path systemIni,
                                       runtime::FileOpener* opener, FileMaker makeFile)
    : physicalName_((dataFolder / std::string(data::CONFIGURATION::Declaration.physicalName)).string()),
      opener_(opener), makeFile_(makeFile ? std::move(makeFile) : FileMaker(runtime::makeDataFile)), dialogs_(dialogs),
      iniFolder_(std::move(iniFolder)), systemIni_(std::move(systemIni)) {}

ConfigurationStore::~ConfigurationStore() {
    for (auto& [thread, at] : instances_)
        at->file->close();
}

ConfigurationStore::Instance& ConfigurationStore::instance() {
    std::unique_ptr<Instance>& at = instances_[std::this_thread::get_id()];
    if (!at) {
        at = std::make_unique<Instance>();
        at->file = makeFile_(data::CONFIGURATION::Declaration, &at->record);
        at->file->setName(physicalName_);
    }
    return *at;
}

std::filesystem::path ConfigurationStore::iniPath(std::string_view iniName) const {
    if (runtime::clip(iniName).empty())
        return systemIni_;
    return runtime::resolveNoCase(iniFolder_, std::filesystem::path(std::string(runtime::clip(iniName))));
}

runtime::ErrorCode ConfigurationStore::getByName(Instance& at, std::string_view name) {
    runtime::setText(at.record.DataType, name);
    runtime::ErrorCode error = at.file->get(data::CONFIGURATION::KeyDataType);
    if (error == runtime::ErrorCode::FileNotOpen) {
        if (opener_)
            opener_->open(*at.file, runtime::OpenMode::Shared);
        else
            at.file->open(runtime::OpenMode::Shared);
        error = at.file->get(data::CONFIGURATION::KeyDataType);
    }
    return error;
}

void ConfigurationStore::report(Instance& at, std::string_view message) {
    const runtime::FileErrorState& error = at.file->error();
    // A damaged file is told of once in the whole program, in a box that holds nothing up.
    if (!runtime::TellDamage(error, false))
        return;
    std::string errorText = error.code == runtime::ErrorCode::DriverError ? error.driverMessage
                                                                          : std::string(runtime::errorText(error.code));
    // A refusal of the system names the file and the reason ("Read-only file system").
    if (error.systemError != 0)
        errorText += " (" + (error.file.empty() ? std::string() : error.file + ": ") + error.cause() + ")";
    const std::string text = std::string(message) + std::string(runtime::text(at.record.DataType)) + " - " + errorText;
    std::cerr << "velmora: " << ConfigurationErrorTitle << " " << text << '\n'; // also for a desktop with no windows
    dialogs_.message(text, ConfigurationErrorTitle);
}

std::string ConfigurationStore::GetConfiguration(std::string_view name, std::string_view defaultValue,
                                                 std::string_view iniName) {
    std::lock_guard lock(mutex_);
    Instance& at = instance();
    const runtime::ErrorCode error = getByName(at, name);
    if (error == runtime::ErrorCode::RecordNotFound) {
        data::clearRecord(at.record);
        const std::string value = runtime::IniFile(iniPath(iniName)).get(SettingsSection, name, defaultValue);
        if (!runtime::clip(value).empty()) {
            runtime::setText(at.record.DataType, name);
            runtime::setText(at.record.DataValue, value);
            at.file->add(); // a row that cannot be added is read from the INI file again next time
        }
    } else if (error != runtime::ErrorCode::NoError) {
        // The buffer may still hold the setting read before this one; that value is not this setting's.
        runtime::setText(at.record.DataValue, "");
        report(at, ConfigurationReadError);
    }
    return std::string(runtime::text(at.record.DataValue));
}

void ConfigurationStore::PutConfiguration(std::string_view name, std::string_view value, std::string_view) {
    std::lock_guard lock(mutex_);
    Instance& at = instance();
    runtime::ErrorCode error = getByName(at, name);
    if (error == runtime::ErrorCode::RecordNotFound) {
        data::clearRecord(at.record);
        runtime::setText(at.record.DataType, name);
        runtime::setText(at.record.DataValue, value);
        error = at.file->add();
    } else if (error == runtime::ErrorCode::NoError) {
        // A value stored already is not written again: every start stores the program's name and version.
        if (runtime::compareClipped(runtime::text(at.record.DataValue),
                                    runtime::fitUtf8(value, sizeof at.record.DataValue)) == 0)
            return;
        runtime::setText(at.record.DataValue, value);
        error = at.file->put();
    }
    // When the row could not be read, nothing is written: the row last read belongs to another setting.
    if (error != runtime::ErrorCode::NoError)
        report(at, ConfigurationWriteError);
}

} // namespace engine
