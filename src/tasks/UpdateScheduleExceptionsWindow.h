#pragma once
// "Exceptions": the exception rules of the task in the thread's SCHEDULE buffer, edited in place on the caller's
// thread. The fields change as they are edited; the weekday overrides reach the mask only on "Cl&ose". Closed any
// other way (Escape, the close box) the window keeps none of its edits.

#include "tasks/ExceptOtherMask.h"
#include "tasks/TaskProcedures.h"
#include "ui/WindowManager.h"
#include "ui_UpdateScheduleExceptionsWindow.h"

#include <string_view>

namespace tasks {

inline constexpr std::string_view ExceptionsProcedure = "UpdateSchedule:ExceptionsWindow";

class UpdateScheduleExceptionsWindow final : public ui::WindowManager {
public:
    UpdateScheduleExceptionsWindow() : WindowManager(std::string(ExceptionsProcedure)) {}

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;
    ui::Level Kill() override;

private:
    void applyTimeRange();

    Ui::UpdateScheduleExceptionsWindow form_;
    ExceptOverrides days_{};
    data::SCHEDULE before_{}; // the buffer as the window found it
};

} // namespace tasks
