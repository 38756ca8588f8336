/*
 * Runs the form for one USERS row. Init opens the file, then either deletes the user or primes,
 * binds and shows the row. The entries work on the thread's USERS buffer. On saving, TakeCompleted
 * moves the screen into that buffer, compares the two passwords, replaces the typed password with
 * its hash and then lets RecordForm store the row. That order matters: the comparison needs the
 * entries as typed, and the hash must be in place before the row is written.
 */
#include "organiser/UpdateUsers.h"

#include "common/EventLog.h"
#include "common/PasswordHash.h"
#include "data/ThreadFiles.h"
#include "organiser/ContactWords.h"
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

UpdateUsers::UpdateUsers() : RecordForm(std::string(UpdateUsersProcedure), {InsertTitle, ChangeTitle}) {}
UpdateUsers::~UpdateUsers() = default;

ui::Level UpdateUsers::Init() {
    if (ui::Level level = StartForm(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::USERS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    // Fatal ends the procedure after a delete whether or not it succeeded, so the caller has to
    // read the outcome from the response.
    if (Request() == ui::DeleteRecord) {
        // No window: the standard question, then the user goes with its task details.
        SetResponse(files.Relate<data::USERS>().Delete(true) == runtime::Level::Benign ? ui::RequestCompleted
                                                                                       : ui::RequestCancelled);
        return ui::Level::Fatal;
    }
    // Priming comes before the bindings below, so the controls open on the row's final starting
    // values.
    if (PrimeForm(files.Relate<data::USERS>()) != ui::Level::Benign)
        return ui::Level::Fatal;

    OpenForm(form_);
    data::USERS& u = user();
    Bind(form_.UserEntry, ui::TextField(u.User));
    Bind(form_.UsePasswordCheck, ui::NumberField(u.UsePassword));
    Bind(form_.PasswordEntry, ui::TextField(u.Password));
    Bind(form_.ConfirmEntry, ui::TextField(u.ConfirmPassword));
    Bind(form_.SecurityGroup, ui::TextField(u.Security));
    Bind(form_.SourcePathEntry, ui::TextField(u.SourcePath));
    // Notes is a memo, so it is bound through the file by name and size and not through a member
    // of the record.
    Bind(form_.NotesText, MemoField(usersFile(), data::USERS::NotesMemo.name, data::USERS::NotesMemo.size));
    InitRequired();
    required_.AddField(form_.UserEntry, std::string(UserRequired), std::string(UserRequired), std::string(UserRequired),
                       std::string(UserField), true);
    ShowForm({form_.UserEntry, form_.UsePasswordCheck, form_.PasswordEntry, form_.ConfirmEntry, form_.SecurityGroup,
              form_.SourcePathEntry, form_.NotesText},
             MinimumWidth, MinimumHeight, form_.UserEntry);
    return ui::Level::Benign;
}

void UpdateUsers::CloseFiles() {
    data::ThreadFiles().Relate<data::USERS>().Close();
}

ui::Level UpdateUsers::TakeCompleted() {
    Update();
    // A reference to the live buffer, so it sees the values Update has just moved in.
    const data::USERS& u = user();
    // A mistyped password would lock its user out without a word.
    if (runtime::compareClipped(runtime::text(u.Password), runtime::text(u.ConfirmPassword)) != 0) {
        // The comparison ignores trailing blanks, the padding of fixed-size fields: "abc" and "abc
        // " count as equal, and so do two blank entries. On a mismatch the user is sent back to
        // the confirmation, and nothing is hashed or saved.
        ui::dialogs().message(PasswordsDifferText, PasswordsDifferTitle, ui::Icon::Exclamation, ui::button::Ok);
        Select(form_.ConfirmEntry);
        return ui::Level::Notify;
    }
    // Kept as its hash (the entries show the hash of one kept before); a command line that holds the password
    // typed shows it masked in the log from now on.
    engine::KeepOutOfEventLog(engine::HashUserPassword(user()));
    // Hashing changed the buffer behind the screen. Redrawing both entries keeps the two in step;
    // otherwise a later Update would carry the typed password back over the hash.
    Display(form_.PasswordEntry);
    Display(form_.ConfirmEntry);
    return RecordForm::TakeCompleted();
}

} // namespace organiser
