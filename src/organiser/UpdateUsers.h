#pragma once
// "UpdateUsers": the form on which one user is added, changed or deleted, on its caller's thread with the USERS
// buffer handed over. A new name is carried into the user's task details; a deleted user's details go with it.
// A password must be typed the same way twice.

#include "desktop/ColourTabClass.h"
#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateUsers.h"

#include <memory>

namespace organiser {

inline constexpr std::string_view UpdateUsersProcedure = "UpdateUsers";

class UpdateUsers final : public ui::WindowManager {
public:
    UpdateUsers();
    ~UpdateUsers() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::UpdateUsers form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    desktop::ColourTabClass colourTabs_;
    bool filesOpen_ = false;
};

} // namespace organiser
