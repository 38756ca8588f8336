/*
 * Runs the form for one hot key over the thread's SYSHOTKEYS record. Init either deletes the row
 * without a window or primes the record, splits its key text into modifiers_ and key_, and opens
 * the pages as a wizard. From then on those two members are the working copy, which composeKey
 * joins back into the record. The record's Action decides whether the Text or the Task page is
 * visible; Next onto the Task page calls the script wizard, whose answer comes back as a posted
 * press of OK or Back.
 */
#include "organiser/UpdateHotKeys.h"

#include "common/FrameEvents.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/AppIcons.h"
#include "organiser/ContactWords.h"
#include "organiser/MemoField.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"

#include <QTabWidget>

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateHotKeysProcedure, &ui::WindowProcedure<UpdateHotKeys>);

constexpr int MinimumWidth = 347;
constexpr int MinimumHeight = 160;
constexpr int ImageSize = 48;
constexpr std::string_view InsertTitle = "New Hot Key";
constexpr std::string_view ChangeTitle = "Edit Hot Key";
constexpr std::string_view DescriptionPrompt = "Description";
constexpr std::string_view DescriptionTip = "Description or Title of Task";
constexpr std::string_view DescriptionField = "HOT:Description";
constexpr std::string_view KeyProblemTitle = "Hot Key";

data::SYSHOTKEYS& hotKey() {
    return data::ThreadFiles().record<data::SYSHOTKEYS>();
}

runtime::DataFile& hotKeyFile() {
    return data::ThreadFiles().File<data::SYSHOTKEYS>();
}

// The index is looked up by name and can be negative; Init ends the form in that case, so
// TakeCompleted may cast the result to an unsigned index.
int textMemo() {
    return hotKeyFile().declaration().memoIndex(data::SYSHOTKEYS::TextMemo.name);
}

bool isTask() {
    return runtime::clip(runtime::text(hotKey().Action)) == data::SYSHOTKEYS::ActionTask;
}

// Links a check box to a bool through text: true is given out as "1", and on the way back an empty
// text and "0" are false, anything else true. The lambdas keep a reference, so the bool must live
// as long as the binding.
ui::Field flag(bool& value) {
    return ui::Field{[&value] { return std::string(value ? "1" : "0"); },
                     [&value](std::string_view text) { value = !text.empty() && text != "0"; }};
}

} // namespace

UpdateHotKeys::UpdateHotKeys() : RecordForm(std::string(UpdateHotKeysProcedure), {InsertTitle, ChangeTitle}) {}
UpdateHotKeys::~UpdateHotKeys() = default;

// Benign means that the window is open. A finished delete also returns Fatal, so the caller has to
// read the response, not the level, to learn whether the row went.
ui::Level UpdateHotKeys::Init() {
    // From the Actions menu the form starts with no request: a new hot key.
    if (ui::Level level = StartForm(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::SYSHOTKEYS>().Open() != runtime::Level::Benign || textMemo() < 0)
        return ui::Level::Fatal;
    files.Access<data::SCHEDULE>().Open();
    FilesOpened();
    if (Request() == ui::DeleteRecord) {
        // No window: the standard question, then the row goes with its task, which only the lock's password lets go.
        if (hotKey().ID != 0 && !engine::PasswordGranted()) {
            SetResponse(ui::RequestCancelled);
            return ui::Level::Fatal;
        }
        SetResponse(files.Relate<data::SYSHOTKEYS>().Delete(true) == runtime::Level::Benign ? ui::RequestCompleted
                                                                                            : ui::RequestCancelled);
        return ui::Level::Fatal;
    }
    if (PrimeForm(files.Relate<data::SYSHOTKEYS>()) != ui::Level::Benign)
        return ui::Level::Fatal;
    // Done once PrimeForm has settled the record and before the form is shown, so that the boxes
    // and the key list start from the stored key.
    const ParsedHotKey stored = ParseHotKey(runtime::text(hotKey().HotKey));
    modifiers_ = stored.modifiers;
    key_ = stored.key;

    OpenForm(form_);
    for (std::string_view name : HotKeyKeyNames())
        form_.KeyList->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    form_.Image->setPixmap(desktop::AppIcon(desktop::icon::HotKeys).pixmap(ImageSize, ImageSize));
    bindFields();
    showActionTab();
    showTask();
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, 1, false, false, true, form_.CancelButton,
                 form_.OkButton);
    InitRequired();
    required_.AddField(form_.DescriptionEntry, std::string(DescriptionPrompt), std::string(DescriptionTip),
                       std::string(DescriptionTip), std::string(DescriptionField), true);
    ShowForm({form_.ActiveCheck, form_.HotKeyEntry, form_.ActionGroup, form_.DescriptionEntry, form_.TextTypeGroup,
              form_.TextBox},
             MinimumWidth, MinimumHeight, form_.ControlCheck);
    return ui::Level::Benign;
}

// The four boxes and the key list are bound to the form's own members, not to the record. A change
// there reaches HotKey, and so HotKeyEntry, only through composeKey.
void UpdateHotKeys::bindFields() {
    data::SYSHOTKEYS& hot = hotKey();
    Bind(form_.ControlCheck, flag(modifiers_.ctrl));
    Bind(form_.AltCheck, flag(modifiers_.alt));
    Bind(form_.ShiftCheck, flag(modifiers_.shift));
    Bind(form_.WinCheck, flag(modifiers_.win));
    Bind(form_.KeyList, ui::TextField(key_));
    Bind(form_.HotKeyEntry, ui::TextField(hot.HotKey));
    Bind(form_.ActiveCheck, ui::NumberField(hot.Active));
    Bind(form_.ActionGroup, ui::TextField(hot.Action));
    Bind(form_.DescriptionEntry, ui::TextField(hot.Description));
    Bind(form_.TextTypeGroup, ui::TextField(hot.TextType));
    Bind(form_.TextBox, MemoField(hotKeyFile(), data::SYSHOTKEYS::TextMemo.name, data::SYSHOTKEYS::TextMemo.size));
    Bind(form_.TaskEntry, ui::TextField(taskDescription_));
}

void UpdateHotKeys::PrimeFields() {
    data::SYSHOTKEYS& hot = hotKey();
    hot.Active = 1;
    runtime::setText(hot.Action, data::SYSHOTKEYS::ActionText);
    runtime::setText(hot.TextType, data::SYSHOTKEYS::TextTypeType);
    RecordForm::PrimeFields();
}

// The base form is shut down first and its level kept, so the reload is posted after that work.
// With MainThread 0 there is no frame to tell and nothing is posted.
ui::Level UpdateHotKeys::Kill() {
    wizard_.Kill();
    const ui::Level level = RecordForm::Kill();
    // Saved or not: the frame registers what the file now holds.
    if (const int frame = data::ThreadGlobals().GLO.MainThread; frame != 0)
        ui::LogicalThreads::instance().post(engine::EVENT::ReloadHotKeys, frame);
    return level;
}

void UpdateHotKeys::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Access<data::SCHEDULE>().Close();
    files.Relate<data::SYSHOTKEYS>().Close();
}

// The field takes the text fitted to HotKeyTextSize, so it may hold less than the full key. That
// is why TakeCompleted checks the composed text and not the field.
void UpdateHotKeys::composeKey() {
    runtime::setText(hotKey().HotKey, runtime::fitUtf8(ComposeHotKey(modifiers_, key_), HotKeyTextSize));
}

void UpdateHotKeys::showActionTab() {
    const bool task = isTask();
    form_.Sheet->setTabVisible(form_.Sheet->indexOf(form_.TextTab), !task);
    form_.Sheet->setTabVisible(form_.Sheet->indexOf(form_.TaskTab), task);
}

// A hot key and its task share one ID: the key's ID is used to fetch the SCHEDULE row, and 0 means
// there is no task yet. The description is cleared first, so a failed fetch shows an empty entry
// and not the previous text.
void UpdateHotKeys::showTask() {
    taskDescription_.clear();
    const std::int32_t id = hotKey().ID;
    if (id == 0)
        return;
    data::QvFileSet& files = data::ThreadFiles();
    files.record<data::SCHEDULE>().ID = id;
    if (files.Access<data::SCHEDULE>().TryFetch(data::SCHEDULE::KeyID) == runtime::Level::Benign)
        taskDescription_ = runtime::clip(runtime::text(files.record<data::SCHEDULE>().Description));
}

// The response is set to cancelled before the call, so that an older "completed" on this thread is
// not taken for the wizard's answer. A call that returns false counts as not saved too.
void UpdateHotKeys::runTaskWizard() {
    ui::GlobalResponse() = ui::RequestCancelled;
    const bool saved =
        ui::ProcedureRegistry::global().call(HotKeyTaskWizardProcedure) && ui::GlobalResponse() == ui::RequestCompleted;
    showTask();
    Display(form_.TaskEntry);
    // A task made or changed: the hot key is saved with it; a cancelled wizard goes back a page.
    Post(ui::event::Accepted, saved ? form_.OkButton : form_.BackButton);
}

ui::Level UpdateHotKeys::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.ControlCheck || control == form_.AltCheck || control == form_.ShiftCheck ||
        control == form_.WinCheck || control == form_.KeyList) {
        // The changed control has to be stored first, because composeKey reads the members and not
        // the controls.
        Update(qobject_cast<QWidget*>(control));
        composeKey();
        Display(form_.HotKeyEntry);
    } else if (control == form_.ActionGroup) {
        Update(form_.ActionGroup);
        showActionTab();
    } else if (control == form_.NextButton || control == form_.BackButton) {
        // Everything is stored before the page changes, and the current page is tested only after
        // the wizard has moved: Next from Basic with Task chosen lands on the Task page and starts
        // the script wizard at once.
        Update();
        composeKey();
        wizard_.TakeAccepted(control);
        if (control == form_.NextButton && isTask() && form_.Sheet->currentWidget() == form_.TaskTab)
            runTaskWizard();
        else if (form_.Sheet->currentWidget() == form_.TextTab)
            Select(form_.TextBox);
        return ui::Level::Notify;
    } else if (control == form_.OkButton) {
        // A blank description takes the key text before the base class handles OK, since
        // Description is registered as a required field.
        Update();
        if (runtime::clip(runtime::text(hotKey().Description)).empty()) {
            runtime::setText(hotKey().Description, runtime::text(hotKey().HotKey));
            Display(form_.DescriptionEntry);
        }
    }
    return RecordForm::TakeAccepted();
}

// Last check before the base class completes the form. A problem returns Notify without reaching
// the base, and the user is put back on the key list.
ui::Level UpdateHotKeys::TakeCompleted() {
    Update();
    const std::string composed = ComposeHotKey(modifiers_, key_);
    if (const HotKeyProblem problem = CheckHotKey(composed); problem != HotKeyProblem::None) {
        ui::dialogs().message(HotKeyProblemText(problem, composed), KeyProblemTitle, ui::Icon::Exclamation,
                              ui::button::Ok);
        Select(form_.KeyList);
        return ui::Level::Notify;
    }
    composeKey();
    data::SYSHOTKEYS& hot = hotKey();
    // Derived from the description, action and text, so it is built after Update has stored their
    // final values and before the base class completes the record.
    runtime::setText(hot.QuickText, HotKeyQuickText(runtime::text(hot.Description), runtime::text(hot.Action),
                                                    hotKeyFile().memo(std::size_t(textMemo()))));
    return RecordForm::TakeCompleted();
}

} // namespace organiser
