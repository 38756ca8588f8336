/*
 * Runs the window of maintenance commands over the thread's data files. Init opens the
 * configuration, schedule and to-do files and stops the window when the password is not granted.
 * TakeAccepted matches the pressed control to its command, puts a question before some of them,
 * and leaves the work on the data to free functions that are handed the dialogs for their errors.
 * Kill announces the change to the schedule lists and closes the files; filesOpen_ tells it
 * whether Init got them all open.
 */
#include "tasks/Housekeeping.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "schedule/ScheduleChanged.h"
#include "tasks/HousekeepingActions.h"
#include "tasks/RescheduleAllTasksGetDate.h"
#include "tasks/ScheduleListServices.h"
#include "tasks/TaskFormHelpers.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowPositionIni.h"

#include <QApplication>
#include <QCursor>

#include <filesystem>

namespace tasks {

namespace {
// Constructed as the program starts, these tie each procedure name to the function that runs its
// window.
ui::ProcedureRegistration registration(HousekeepingProcedure, &ui::WindowProcedure<Housekeeping>);
ui::ProcedureRegistration dateRegistration(RescheduleAllTasksGetDateProcedure,
                                           &ui::WindowProcedure<RescheduleAllTasksGetDate>);

constexpr std::string_view PositionFile = "POSITION.INI";

// The hourglass while a bulk change runs.
class BusyCursor {
public:
    // Qt stacks override cursors, so each one set has to be restored once; tying the pair to a
    // scope keeps that true on every way out.
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

Housekeeping::Housekeeping() : WindowManager(std::string(HousekeepingProcedure)) {}

ui::Level Housekeeping::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Access<data::CONFIGURATION>().Open() != runtime::Level::Benign ||
        files.Access<data::SCHEDULE>().Open() != runtime::Level::Benign ||
        files.Access<data::TODO>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Set before the password test, so that a Kill after a refusal still closes the files.
    filesOpen_ = true;
    Open(form_);
    SetCancelControl(form_.CloseButton);
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    // Per-user rows only mean something when several users share the data.
    form_.GroupsGroup->setVisible(files.globals().MultiUser != 0);
    return ui::Level::Benign;
}

// Only Yes counts as consent; any other answer leaves the data alone.
bool Housekeeping::confirm(std::string_view question) {
    return ui::dialogs().message(question, HousekeepingTitle, ui::Icon::Exclamation, ui::button::Yes | ui::button::No,
                                 ui::button::No) == ui::button::Yes;
}

void Housekeeping::tell(std::string_view text) {
    ui::dialogs().message(text, HousekeepingTitle, ui::Icon::Exclamation);
}

ui::Level Housekeeping::TakeAccepted() {
    QObject* control = Field();
    data::QvFileSet& files = data::ThreadFiles();
    if (control == form_.ClearDisabledButton || control == form_.ClearCompletedButton) {
        const bool disabled = control == form_.ClearDisabledButton;
        if (confirm(disabled ? "Remove disabled tasks?" : "Remove completed tasks?")) {
            // Declared outside the inner block, which ends the hourglass before the result is
            // told.
            std::int64_t removed;
            {
                BusyCursor busy;
                removed = ClearTasks(files, disabled ? TaskFlag::Disabled : TaskFlag::Completed, ui::dialogs());
            }
            // Zero is a success with nothing to remove; -1 means the clearing did not go through,
            // so no success is told.
            if (removed >= 0)
                tell(disabled ? "Disabled tasks removed." : "Completed tasks removed.");
        }
    } else if (control == form_.ClearToDoButton) {
        if (confirm("Clear To Do list?") && ClearToDoList(files, ui::dialogs()))
            tell("To Do list removed.");
    } else if (control == form_.RescheduleButton) {
        ui::CallProcedure<RescheduleAllTasksGetDate>();
    } else if (control == form_.VerifyLinksRegion) {
        // Runs without a question and drops the count; a failed delete is told through the dialogs
        // passed in.
        VerifyLinks(files, ui::dialogs());
    } else if (control == form_.ResetWindowsButton) {
        if (confirm("Reset saved window settings?")) {
            std::error_code error;
            // The error_code form does not throw, and a file that is not there is no error to it.
            std::filesystem::remove(runtime::resolveNoCase(TaskDataFolder(), std::string(PositionFile)), error);
            tell("All saved window positions have been removed");
        }
    } else if (control == form_.ClearScriptsButton) {
        if (confirm("Remove active scripts?")) {
            // The service is a callable that may be unset, so it is tested before the call.
            if (const auto& stop = scheduleListServices().stopScripts)
                stop();
            tell("All active scripts have been removed");
        }
    } else if (control == form_.AssignUserButton) {
        AssignCurrentUserToAllTasks(files, runtime::text(files.globals().GLO.User), ui::dialogs());
    }
    return WindowManager::TakeAccepted();
}

ui::Level Housekeeping::Kill() {
    data::QvFileSet& files = data::ThreadFiles();
    // The base class closes down first; its level is kept and answered once the files are closed.
    const ui::Level level = WindowManager::Kill();
    if (filesOpen_) {
        // The open schedule lists show the changes; the frame's thread is this one.
        engine::PostScheduleChanged(files.globals(), engine::ScheduleChangedTo::Lists);
        files.Access<data::TODO>().Close();
        files.Access<data::SCHEDULE>().Close();
        files.Access<data::CONFIGURATION>().Close();
    }
    // Cleared so that a second Kill neither posts nor closes again.
    filesOpen_ = false;
    return level;
}

} // namespace tasks
