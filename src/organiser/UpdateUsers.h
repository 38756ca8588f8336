#pragma once
// "UpdateUsers": the form on which one user is added, changed or deleted, on its caller's thread with the USERS
// buffer handed over. A new name is carried into the user's task details; a deleted user's details go with it.
// A password must be typed the same way twice.

#include "organiser/RecordForm.h"
#include "ui_UpdateUsers.h"

namespace organiser {

inline constexpr std::string_view UpdateUsersProcedure = "UpdateUsers";

class UpdateUsers final : public RecordForm {
public:
    UpdateUsers();
    ~UpdateUsers() override;

protected:
    ui::Level Init() override;
    void CloseFiles() override;
    ui::Level TakeCompleted() override;

private:
    Ui::UpdateUsers form_;
};

} // namespace organiser
