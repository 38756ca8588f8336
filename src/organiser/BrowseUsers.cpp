#include "organiser/BrowseUsers.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/UpdateUsers.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseUsersProcedure, &ui::WindowProcedure<BrowseUsers>);

constexpr int MinimumWidth = 218;
constexpr int MinimumHeight = 171;
constexpr int UpdateUsersNumber = 1;
} // namespace

BrowseUsers::BrowseUsers()
    : WindowManager(std::string(BrowseUsersProcedure)), browse_(std::make_unique<ui::BrowseClass>()) {}

BrowseUsers::~BrowseUsers() = default;

ui::Level BrowseUsers::Init() {
    // Users and their passwords are the lock's business.
    if (auto& validate = engine::programServices().passwordValidation; validate && !validate())
        return ui::Level::Fatal;
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::USERS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;

    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    browse_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::USERS>()), *form_.List, form_.List);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;
    browse_->AddField("U_:User");
    browse_->AddSortOrder(data::USERS::KeyUser, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Incremental, form_.Locator);
    browse_->SetAskProcedure(UpdateUsersNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    if (Request() == ui::SelectRecord) {
        browse_->SetSelectControl(form_.SelectButton);
        browse_->SetSelecting(true);
    } else {
        form_.SelectButton->hide();
    }
    SetCancelControl(form_.CloseButton);
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level BrowseUsers::Kill() {
    if (filesOpen_)
        data::ThreadFiles().Relate<data::USERS>().Close();
    filesOpen_ = false;
    return WindowManager::Kill();
}

int BrowseUsers::Run(int number, int request) {
    if (number != UpdateUsersNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateUsers>(request);
}

ui::Level BrowseUsers::TakeNewSelection() {
    if (Field() == form_.Sheet)
        Select(form_.List);
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseUsers::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser
