#pragma once
// "UpdateClipboard": the form on which one saved clipboard entry is added, changed, viewed or deleted, on its
// caller's thread with the CLIPBOARD buffer handed over. A new entry starts with the text on the clipboard now; OK
// files the entry under the identity its text gives (its letters), so a text that another entry already has is
// refused by the key and the form stays open.

#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateClipboard.h"

#include <memory>

namespace organiser {

class UpdateClipboard final : public ui::WindowManager {
public:
    UpdateClipboard();
    ~UpdateClipboard() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void PrimeFields() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeWindowEvent() override;

private:
    // The typed category stands ("General", empty, or a stored category) or is replaced by one picked; false when
    // the user cancelled the pick.
    bool checkCategory();
    bool pickCategory();

    Ui::UpdateClipboard form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    bool view_ = false;
    bool delete_ = false;
    bool filesOpen_ = false;
};

} // namespace organiser
