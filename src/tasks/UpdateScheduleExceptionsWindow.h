#pragma once
// "Exceptions": the exception rules of the task in the thread's SCHEDULE buffer, edited in place on the caller's
// thread. Its one button is "Cl&ose": Escape and the close box close it as that button does, so whatever was entered
// (the weekday overrides and an entry still being typed included) stays in the task; the task editor's Cancel is
// what drops an edit.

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

private:
    void applyTimeRange();

    Ui::UpdateScheduleExceptionsWindow form_;
    ExceptOverrides days_{};
    bool closePressed_ = false;
};

} // namespace tasks
