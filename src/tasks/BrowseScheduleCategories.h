#pragma once
// "Task Categories": the categories beside the enabled tasks of the highlighted one, with their forms. Opened on
// a thread of its own, one at a time; a second start brings the open window forward. The task list has the list
// enhancement: header sorts kept to the category, its pop-up menu with "Cop&y", its layout kept.

#include "desktop/KTBrowseClass.h"
#include "scripts/ScriptListEnhancement.h"
#include "ui/WindowManager.h"
#include "ui_BrowseScheduleCategories.h"

#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view BrowseScheduleCategoriesProcedure = "BrowseScheduleCategories";
inline constexpr int BrowseOpenedEvent = 1086;
inline constexpr std::string_view EnabledTasksFilter = "(SCH:Disabled=0)";

class BrowseScheduleCategories final : public ui::WindowManager {
public:
    // Update procedures the lists call.
    static constexpr int UpdateCategoriesNumber = 1;
    static constexpr int UpdateScheduleNumber = 2;

    BrowseScheduleCategories();

    using WindowManager::Run;
    int Run(int number, int request) override;

    lists::XploreClass& TaskListEnhancement() { return xplore_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;
    ui::Level TakeEvent() override;
    void Reset(bool force = false) override;

private:
    Ui::BrowseScheduleCategories form_;
    desktop::KTBrowseClass categories_;
    desktop::KTBrowseClass tasks_;
    scripts::ScriptListEnhancement xplore_;
    std::string shownCategory_; // the highlighted category the task list is limited to
    bool opened_ = false;
};

} // namespace tasks
