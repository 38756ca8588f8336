#pragma once
// "UpdateContactCategories": the form on which one contact category is added, renamed, deleted or viewed, on
// its caller's thread with the CONTACTCATEGORIES buffer handed over. A category that contacts use can be neither
// renamed nor deleted (the relation refuses); an empty name is accepted once.

#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateContactCategories.h"

#include <memory>

namespace organiser {

class UpdateContactCategories final : public ui::WindowManager {
public:
    UpdateContactCategories();
    ~UpdateContactCategories() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeWindowEvent() override;

private:
    // Another row with an empty name than the one being changed.
    bool blankNameTaken();

    Ui::UpdateContactCategories form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    bool view_ = false;
    bool delete_ = false;
    bool filesOpen_ = false;
};

} // namespace organiser
