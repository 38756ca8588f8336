#pragma once
// "SelectContactCategories": the pick list of contact categories, on its caller's thread. Called to select it
// leaves the chosen row in the CONTACTCATEGORIES buffer with RequestCompleted; Cancel answers RequestCancelled and
// leaves the buffer as it was. Started otherwise it is a single-instance list.

#include "data/QvRecords.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_SelectContactCategories.h"

namespace organiser {

class SelectContactCategories final : public ui::WindowManager {
public:
    SelectContactCategories();
    ~SelectContactCategories() override;

    ui::BrowseClass& Browse() { return browse_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::SelectContactCategories form_;
    ui::BrowseClass browse_;
    data::CONTACTCATEGORIES kept_{};
    bool filesOpen_ = false;
};

} // namespace organiser
