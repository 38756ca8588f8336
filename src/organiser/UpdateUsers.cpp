#include "organiser/UpdateUsers.h"

#include "data/ThreadFiles.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/MemoField.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateUsersProcedure, &ui::WindowProcedure<UpdateUsers>);

constexpr int MinimumWidth = 349;
constexpr int MinimumHeight = 153;
constexpr std::string_view InsertTitle = "New User";
constexpr std::string_view ChangeTitle = "Edit User";
constexpr std::string_view UserRequired = "User";
constexpr std::string_view UserField = "U_:User";
constexpr std::string_view PasswordsDifferText =
    "The password and its confirmation differ.  Type the same password in both.";
constexpr std::string_view PasswordsDifferTitle = "Confirm Password";

data::USERS& user() {
    return data::ThreadFiles().record<data::USERS>();
}

runtime::DataFile& usersFile() {
    return data::ThreadFiles().File<data::USERS>();
}

} // namespace

UpdateUsers::UpdateUsers() : WindowManager(std::string(UpdateUsersProcedure)) {}
UpdateUsers::~UpdateUsers() = default;

ui::Level UpdateUsers::Init() {
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::USERS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;
    if (Request() == ui::DeleteRecord) {
        // No window: the standard question, then the user goes with its task details.
        SetResponse(files.Relate<data::USERS>().Delete(true) == runtime::Level::Benign ? ui::RequestCompleted
                                                                                       : ui::RequestCancelled);
        return ui::Level::Fatal;
    }
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::USERS>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;

    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    data::USERS& u = user();
    Bind(form_.UserEntry, ui::TextField(u.User));
    Bind(form_.UsePasswordCheck, ui::NumberField(u.UsePassword));
    Bind(form_.PasswordEntry, ui::TextField(u.Password));
    Bind(form_.ConfirmEntry, ui::TextField(u.ConfirmPassword));
    Bind(form_.SecurityGroup, ui::TextField(u.Security));
    Bind(form_.SourcePathEntry, ui::TextField(u.SourcePath));
    Bind(form_.NotesText, MemoField(usersFile(), data::USERS::NotesMemo.name, data::USERS::NotesMemo.size));
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    required_.AddField(form_.UserEntry, std::string(UserRequired), std::string(UserRequired), std::string(UserRequired),
                       std::string(UserField), true);
    Window()->setWindowTitle(
        QString::fromUtf8(Request() == ui::InsertRecord ? InsertTitle.data() : ChangeTitle.data()));
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    SetHistory(HistoryKey, {form_.UserEntry, form_.UsePasswordCheck, form_.PasswordEntry, form_.ConfirmEntry,
                            form_.SecurityGroup, form_.SourcePathEntry, form_.NotesText});
    SaveHistory();
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    Display();
    Select(form_.UserEntry);
    return ui::Level::Benign;
}

ui::Level UpdateUsers::Kill() {
    colourTabs_.Kill();
    required_.Kill();
    if (filesOpen_)
        data::ThreadFiles().Relate<data::USERS>().Close();
    filesOpen_ = false;
    return WindowManager::Kill();
}

ui::Level UpdateUsers::TakeCompleted() {
    Update();
    const data::USERS& u = user();
    // A mistyped password would lock its user out without a word.
    if (runtime::compareClipped(runtime::text(u.Password), runtime::text(u.ConfirmPassword)) != 0) {
        ui::dialogs().message(PasswordsDifferText, PasswordsDifferTitle, ui::Icon::Exclamation, ui::button::Ok);
        Select(form_.ConfirmEntry);
        return ui::Level::Notify;
    }
    return WindowManager::TakeCompleted();
}

ui::Level UpdateUsers::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser
