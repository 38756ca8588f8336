#pragma once
// "UpdateClipboard": the form on which one saved clipboard entry is added, changed, viewed or deleted, on its
// caller's thread with the CLIPBOARD buffer handed over. A new entry starts with the text on the clipboard now; OK
// files the entry under the identity its text gives (its letters), so a text that another entry already has is
// refused by the key and the form stays open.

#include "desktop/ReqFldClass.h"
#include "organiser/ViewableForm.h"
#include "ui/RelationPrimaryFile.h"
#include "ui_UpdateClipboard.h"

#include <memory>

namespace organiser {

class UpdateClipboard final : public ViewableForm {
public:
    UpdateClipboard();
    ~UpdateClipboard() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    void PrimeFields() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    // The typed category stands ("General", empty, or a stored category) or is replaced by one picked; false when
    // the user cancelled the pick.
    bool checkCategory();
    bool pickCategory();

    Ui::UpdateClipboard form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    bool clipboardCut_ = false; // the clipboard held more than a new entry can
};

} // namespace organiser
