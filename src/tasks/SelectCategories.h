#pragma once
// "Select a Category": the pick list of task categories, on the caller's thread. "&Select" leaves the chosen row
// in the thread's CATEGORIES buffer and answers RequestCompleted.

#include "desktop/KTBrowseClass.h"
#include "tasks/TaskProcedures.h"
#include "ui/WindowManager.h"
#include "ui_SelectCategories.h"

#include <string_view>

namespace tasks {

class SelectCategories final : public ui::WindowManager {
public:
    SelectCategories() : WindowManager(std::string(SelectCategoriesProcedure)) {}

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeNewSelection() override;

private:
    Ui::SelectCategories form_;
    desktop::KTBrowseClass browse_;
    bool opened_ = false;
};

} // namespace tasks
