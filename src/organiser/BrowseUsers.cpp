/*
 * Lists the users by name and lets one be edited or picked. Init passes the lock, opens USERS,
 * then sets up the window and its single sort order; New, Edit and Delete come back through Run,
 * which calls the user form.
 */
#include "organiser/BrowseUsers.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "organiser/UpdateUsers.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseUsersProcedure, &ui::WindowProcedure<BrowseUsers>);

constexpr int MinimumWidth = 218;
constexpr int MinimumHeight = 171;
constexpr int UpdateUsersNumber = 1;
} // namespace

BrowseUsers::BrowseUsers() : ListWindow(std::string(BrowseUsersProcedure)) {}

BrowseUsers::~BrowseUsers() = default;

// The lock is asked before anything is started or opened, so a refusal ends with no file to close.
ui::Level BrowseUsers::Init() {
    // Users and their passwords are the lock's business.
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::USERS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();

    if (!OpenList(form_, browse_, files.File<data::USERS>(), MinimumWidth, MinimumHeight))
        return ui::Level::Fatal;
    FollowTabs(form_.Sheet, form_.List);
    browse_.AddField("U_:User");
    browse_.AddSortOrder(data::USERS::KeyUser, ui::StepKind::String);
    // The locator works with the form's entry field, and it belongs to the order added just before
    // it.
    browse_.AddLocator(ui::LocatorKind::Incremental, form_.Locator);
    browse_.SetAskProcedure(UpdateUsersNumber);
    browse_.SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    OfferSelect(browse_, form_.SelectButton);
    SetCancelControl(form_.CloseButton);
    Select(form_.List);
    return ui::Level::Benign;
}

void BrowseUsers::CloseFiles() {
    data::ThreadFiles().Relate<data::USERS>().Close();
}

// Only the number handed to SetAskProcedure leads to the form; others answer RequestCancelled.
int BrowseUsers::Run(int number, int request) {
    if (number != UpdateUsersNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateUsers>(request);
}

} // namespace organiser
