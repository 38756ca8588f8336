#pragma once
// "BrowseUsers": the users who share the data folder, with the user form behind New, Edit and Delete (renaming or
// deleting a user carries the user's own task details along). Guarded by the user lock. Called to select, it is a
// pick list that hands the chosen user back in the USERS buffer.

#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseUsers.h"

#include <memory>

namespace organiser {

inline constexpr std::string_view BrowseUsersProcedure = "BrowseUsers";

class BrowseUsers final : public ui::WindowManager {
public:
    BrowseUsers();
    ~BrowseUsers() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::BrowseUsers form_;
    std::unique_ptr<ui::BrowseClass> browse_;
    bool filesOpen_ = false;
};

} // namespace organiser
