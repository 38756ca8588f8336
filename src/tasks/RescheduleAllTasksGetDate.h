#pragma once
// "Re-Date Tasks": asks for the moment after which every task is rescheduled (GLO:Date and GLO:Time, kept for the
// run), at least a minute ahead, and on OK reschedules them all.

#include "ui/WindowManager.h"
#include "ui_RescheduleAllTasksGetDate.h"

namespace tasks {

inline constexpr std::string_view RescheduleAllTasksGetDateProcedure = "RescheduleAllTasks:GetDate";
inline constexpr std::string_view NotInFutureText = "The date and time entered must be in the future.";

class RescheduleAllTasksGetDate final : public ui::WindowManager {
public:
    RescheduleAllTasksGetDate();

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::RescheduleAllTasksGetDate form_;
};

} // namespace tasks
