#pragma once
// "Holidays": the holidays the tasks that skip holidays skip, by date, with their form for New, Edit and Delete.
// One window at a time: opened from the setup menu it runs on a thread of its own; called from the exceptions
// window it runs on that window's thread, or brings the open list forward and returns at once.

#include "desktop/ColourTabClass.h"
#include "desktop/KTBrowseClass.h"
#include "lists/XploreClass.h"
#include "tasks/TaskProcedures.h"
#include "ui/WindowManager.h"
#include "ui_BrowseHolidays.h"

#include <string_view>

namespace tasks {

inline constexpr std::string_view BrowseHolidaysTitle = "Holidays";

class BrowseHolidays final : public ui::WindowManager {
public:
    // The holiday form, as the browse's update procedure.
    static constexpr int UpdateHolidaysNumber = 1;

    BrowseHolidays();
    ~BrowseHolidays() override;

    using WindowManager::Run;
    int Run(int number, int request) override;
    ui::BrowseClass& Browse() { return browse_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::BrowseHolidays form_;
    desktop::KTBrowseClass browse_;
    lists::XploreClass xplore_;
    desktop::ColourTabClass colourTabs_;
    bool opened_ = false;
};

} // namespace tasks
