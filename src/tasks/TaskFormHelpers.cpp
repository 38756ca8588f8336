/*
 * Backs the task forms with file lookups, INI settings and record chores that need no window of
 * their own. Paths come from the installed TaskWindowServices, with a fallback when none is
 * installed. The alarm functions pass names between the caller's 255-character field, the file
 * dialog and the program's INI file. The two functions on data files either borrow the thread's
 * category buffer and put it back, or take back a reserved row and then tell the lists.
 */
#include "tasks/TaskFormHelpers.h"

#include "common/ProgramServices.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "schedule/ScheduleChanged.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskWindowServices.h"
#include "tasks/UpdateSchedule.h"
#include "ui/Dialogs.h"
#include "ui/RelationPrimaryFile.h"

namespace tasks {

namespace {
constexpr std::string_view ServiceSection = "Main";
constexpr std::string_view ServiceKey = "Last Update";
} // namespace

std::filesystem::path TaskDataFolder() {
    if (TaskWindowServices* services = TaskWindowServices::current())
        return services->dataFolder();
    // With the error_code form a failure gives an empty path where the plain call would throw.
    std::error_code error;
    return std::filesystem::current_path(error);
}

std::filesystem::path TaskProgramIni() {
    if (TaskWindowServices* services = TaskWindowServices::current())
        return services->programIni();
    return TaskDataFolder() / "qv98.INI";
}

bool ChooseAlarmFile(char (&alarmFile)[255]) {
    runtime::IniFile ini(TaskProgramIni());
    std::string folder = ini.get(DefaultsSection, WavPathKey);
    if (runtime::clip(folder).empty())
        folder = TaskDataFolder().string();
    ui::FileRequest request{std::string(SelectWavTitle), folder, std::string(WavFilter)};
    request.keepFolder = true; // the folder is remembered in the INI file, not made current
    const std::optional<std::string> chosen = ui::dialogs().chooseFile(request);
    if (!chosen)
        return false;
    // Reached only after a choice, so a cancelled dialog changes neither the field nor the
    // remembered folder.
    runtime::setCText(alarmFile, *chosen);
    ini.put(DefaultsSection, WavPathKey, std::filesystem::path(*chosen).parent_path().string());
    return true;
}

bool PlayAlarmFile(std::string_view name) {
    const std::string trimmed(runtime::clip(name));
    TaskWindowServices* services = TaskWindowServices::current();
    if (trimmed.empty() || !services)
        return false;
    std::filesystem::path file(trimmed);
    // A bare name such as ding.wav is looked for in the data folder, while an absolute path is
    // played as given.
    if (file.is_relative())
        file = TaskDataFolder() / file;
    return services->sound().play(file.string());
}

void SettleAlarmFile(bool alarm, char (&alarmFile)[255]) {
    // With the alarm off neither the field nor the INI file is touched, so such a task's file name
    // does not become the one used last.
    if (!alarm)
        return;
    runtime::IniFile ini(TaskProgramIni());
    if (runtime::clip(runtime::text(alarmFile)).empty())
        runtime::setCText(alarmFile, ini.get(SettingsSection, LastWavFileKey));
    else
        ini.put(SettingsSection, LastWavFileKey, runtime::clip(runtime::text(alarmFile)));
}

void SignalServiceProgram(const runtime::Clock& clock) {
    const std::filesystem::path folder = TaskDataFolder();
    std::error_code error;
    if (!std::filesystem::exists(runtime::resolveNoCase(folder, std::string(ServiceProgramFile)), error))
        return;
    const runtime::Moment now = clock.now();
    runtime::IniFile(runtime::resolveNoCase(folder, std::string(ServiceIniFile)))
        .put(ServiceSection, ServiceKey,
             runtime::Picture::parse("@d17").format(double(now.date)) + " " +
                 runtime::Picture::parse("@t4").format(double(now.time)));
}

void EnsureCategory(data::QvFileSet& files, std::string_view category) {
    runtime::DataFile& file = files.File<data::CATEGORIES>();
    data::CATEGORIES& row = files.record<data::CATEGORIES>();
    // The lookup takes its key from the shared row buffer, so whatever the caller had there is
    // kept and put back at the end.
    const data::CATEGORIES kept = row;
    row = {};
    runtime::setText(row.Category, category);
    if (file.get(data::CATEGORIES::KeyCategory) == runtime::ErrorCode::RecordNotFound) {
        // Only RecordNotFound adds a row; other errors add nothing. The buffer is built afresh, so
        // the new row holds the name and otherwise empty fields.
        row = {};
        runtime::setText(row.Category, category);
        file.add();
    }
    row = kept;
}

void FreeReservedTask(ui::RelationPrimaryFile& primary, data::QvGlobals& globals) {
    // The row goes first, so that lists reacting to the event no longer find it.
    primary.CancelPrime();
    engine::PostScheduleChanged(globals, engine::ScheduleChangedTo::Lists);
}

} // namespace tasks
