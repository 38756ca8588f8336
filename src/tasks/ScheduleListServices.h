#pragma once
// What the resident program lends the schedule lists from the layers above them: the user lock's password check,
// the running scheduler's two task actions (run now, snooze), the date picker, the event log and the pop-up menu
// of the list. The program fills them when its frame opens and empties them when it closes; tests fill them with
// their own. An empty entry means the list runs without the program: the password is not asked, a task action or
// the date picker is reported as a procedure not defined, nothing is logged.

#include "data/QvFileSet.h"
#include "platform/WindowSystem.h"
#include "tasks/TaskProcedures.h"
#include "ui/TreeMenu.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace tasks {

inline constexpr std::string_view PerformTaskProcedure = "PerformTask";
inline constexpr std::string_view SnoozeTaskProcedure = "SnoozeTask";

struct ScheduleListServices {
    // The task in the SCHEDULE buffer of the files given: run now by its type, or copied to run after a delay.
    std::function<void(data::QvFileSet&)> performTask;
    std::function<void(data::QvFileSet&)> snoozeTask;
    // The list's pop-up menu (its own commands, then the list enhancement's); a menu at the mouse when none is given.
    ui::TreeMenu* popup = nullptr;
    // The desktop's windows, which script templates may ask the user to pick from (none listed when not given).
    platform::WindowSystem* windows = nullptr;
    // Empties the running-script queue (housekeeping's "Clear current script queue").
    std::function<void()> stopScripts;
};

// The program's one set.
ScheduleListServices& scheduleListServices();

} // namespace tasks
