#pragma once
// "SelectClipboardCategory": the pick list of clipboard categories, on its caller's thread. Called to select it
// leaves the chosen row in the CLIPBOARDCATEGORIES buffer with RequestCompleted; Cancel answers RequestCancelled and
// leaves the buffer as it was. Started otherwise it is a single-instance list.

#include "data/QvRecords.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_SelectClipboardCategory.h"

namespace organiser {

class SelectClipboardCategory final : public ui::WindowManager {
public:
    SelectClipboardCategory();
    ~SelectClipboardCategory() override;

    ui::BrowseClass& Browse() { return browse_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::SelectClipboardCategory form_;
    ui::BrowseClass browse_;
    data::CLIPBOARDCATEGORIES kept_{};
    bool filesOpen_ = false;
};

} // namespace organiser
