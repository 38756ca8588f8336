#pragma once
// "Housekeeping": the maintenance window of the setup menu, called on the frame's thread. Database housekeeping
// (clear disabled or completed tasks, clear the to-do list, reschedule every task, and a caption-less region that
// deletes steps whose task is gone), interface housekeeping (forget saved window positions, empty the running
// scripts) and, for several users, giving the current user a row of every task.

#include "ui/WindowManager.h"
#include "ui_Housekeeping.h"

namespace tasks {

inline constexpr std::string_view HousekeepingProcedure = "Housekeeping";
inline constexpr std::string_view HousekeepingTitle = "Housekeeping";

class Housekeeping final : public ui::WindowManager {
public:
    Housekeeping();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    bool confirm(std::string_view question);
    void tell(std::string_view text);

    Ui::Housekeeping form_;
    bool filesOpen_ = false;
};

} // namespace tasks
