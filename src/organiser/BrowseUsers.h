#pragma once
// "BrowseUsers": the users who share the data folder, with the user form behind New, Edit and Delete (renaming or
// deleting a user carries the user's own task details along). Guarded by the user lock. Called to select, it is a
// pick list that hands the chosen user back in the USERS buffer.

#include "organiser/ListWindow.h"
#include "ui_BrowseUsers.h"

namespace organiser {

inline constexpr std::string_view BrowseUsersProcedure = "BrowseUsers";

class BrowseUsers final : public ListWindow {
public:
    BrowseUsers();
    ~BrowseUsers() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    void CloseFiles() override;

private:
    Ui::BrowseUsers form_;
    desktop::KTBrowseClass browse_;
};

} // namespace organiser
