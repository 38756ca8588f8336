#pragma once
// "UpdateClipboardCategories": the form on which one clipboard category is added, renamed, deleted or viewed, on
// its caller's thread with the CLIPBOARDCATEGORIES buffer handed over. A renamed category renames it in its entries;
// one that entries still use cannot be deleted (the relation refuses). An empty name is accepted once.

#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateClipboardCategories.h"

#include <memory>

namespace organiser {

class UpdateClipboardCategories final : public ui::WindowManager {
public:
    UpdateClipboardCategories();
    ~UpdateClipboardCategories() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeWindowEvent() override;

private:
    // Another row with an empty name than the one being changed.
    bool blankNameTaken();

    Ui::UpdateClipboardCategories form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    bool view_ = false;
    bool delete_ = false;
    bool filesOpen_ = false;
};

} // namespace organiser
