/*
 * Edits one script step in a private copy and writes it through a store chosen by owner, so the
 * same pages serve a task's steps and a template's. Init copies the step from the thread's buffer
 * into form_, builds the window and binds controls straight to the copy's fields. TakeAccepted
 * then reacts to each control, mostly by pulling the visible page into the step, changing the
 * step, and displaying it again. TakeCompleted packs and stores the step, and puts it back in the
 * thread's buffer once the store has accepted it. Kill releases what Init opened.
 */
#include "scripts/UpdateScripting.h"

#include "common/ProgramPicker.h"
#include "common/ProgramPickerDialog.h"
#include "data/RecordTypes.h"
#include "data/ThreadFiles.h"
#include "platform/WindowFinder.h"
#include "runtime/FixedText.h"
#include "scripting/ActionHelpText.h"
#include "scripting/ScriptWords.h"
#include "scripting/StartOptions.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/ScriptWindowServices.h"
#include "scripts/UpdateScriptingGetChild.h"
#include "scripts/UpdateScriptingStartProgramAdvanced.h"
#include "scripts/ViewAsciiScriptKeys.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui/QtPopupMenu.h"
#include "ui_UpdateScripting.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <filesystem>

namespace scripts {

namespace {

// Runs during static initialisation, so the form can be called by its procedure name without the
// caller knowing this class.
ui::ProcedureRegistration registration(UpdateScriptingProcedure, &ui::WindowProcedure<UpdateScripting>);

constexpr int MinimumWidth = 330; // dialog units
constexpr int MinimumHeight = 190;
constexpr std::string_view ChooseFileTitle = "Choose a File";
constexpr std::string_view AllFilesFilter = "All Files|*.*";
constexpr std::string_view ScriptFilesFilter = "QV Script Files|*.qvs";
constexpr std::string_view Containing = "Containing: ";
// The timer interval: 20 hundredths of a second, so the text about the mouse is renewed about five
// times a second.
constexpr int MouseOverHundredths = 20;
constexpr std::size_t MouseOverText = 255; // of a window's text and class name
constexpr std::string_view InternalErrorTitle = "Internal Error";
// The owner's number and a full stop are appended. Shown as a warning when the form opens, and
// again when a save is refused.
constexpr std::string_view NoOwner = "Unable to attach script to scheduled item.  Schedule ID is ";
constexpr std::string_view OtherNotRecorded = "\"Other\" script item not recorded correctly.  Re-enter.";
// Called by name: the message and contact lists and the message form live beside this subsystem.
constexpr std::string_view BrowseMessagesProcedure = "BrowseMessages";
constexpr std::string_view UpdateMessagesProcedure = "UpdateMessages";
constexpr std::string_view BrowseContactsProcedure = "BrowseContacts";

// A field shown in an option group: a group with no choice leaves it as it is.
template <std::size_t N> ui::Field optionField(char (&field)[N]) {
    // The original setter is copied out before f.set is replaced, because the new one calls it.
    // Without the empty test, a group with no button chosen would wipe the value already in the
    // step. The field is held by reference, so it must outlive the binding.
    ui::Field f = ui::TextField(field);
    auto set = f.set;
    f.set = [set](std::string_view value) {
        if (!value.empty())
            set(value);
    };
    return f;
}

// Carries a bool as the text "1" or "0"; text other than "1" reads back as false. The flag is
// captured by reference and must live as long as the control's binding.
ui::Field flagField(bool& flag) {
    return ui::Field{[&flag] { return std::string(flag ? "1" : "0"); },
                     [&flag](std::string_view value) { flag = value == "1"; }, true};
}

// A count below N leaves the tail of the array out of the list; a count above N would read past
// its end.
template <std::size_t N>
void fill(QComboBox* combo, const std::array<std::string_view, N>& items, std::size_t count = N) {
    for (std::size_t i = 0; i < count; ++i)
        combo->addItem(QString::fromUtf8(items[i].data(), int(items[i].size())));
}

} // namespace

// Hands out a reference to the pointer itself, so a caller can put another menu in its place for
// the whole program. The pointer does not own its menu: a replacement must stay alive while it is
// set. The Qt menu is built on the first call, not at program start.
ui::PopupMenu*& UpdateScripting::WordMenu() {
    static ui::QtPopupMenu qtMenu;
    static ui::PopupMenu* menu = &qtMenu;
    return menu;
}

UpdateScripting::UpdateScripting(StepOwner owner)
    : WindowManager(std::string(UpdateScriptingProcedure)), owner_(owner) {}

// Defined here because the header only declares Ui::UpdateScripting and ScriptSteps, and the
// unique_ptr members need the full types to delete them.
UpdateScripting::~UpdateScripting() = default;

// Returns a copy in the task layout whichever owner is set; a template's step is converted by
// copyRecord. The rest of the form can therefore work with SCRIPTING alone.
data::SCRIPTING UpdateScripting::sharedStep() const {
    data::QvFileSet& files = data::ThreadFiles();
    if (owner_ == StepOwner::Task)
        return files.record<data::SCRIPTING>();
    data::SCRIPTING step;
    data::copyRecord(step, files.record<data::SCRIPTTEMPLATEDETAILS>());
    return step;
}

// For a template both buffers are filled: its own record, and the SCRIPTING record that
// callWithStep reads back from. Leaving out the second would make that method take its values from
// some earlier step.
void UpdateScripting::putShared(const data::SCRIPTING& step) const {
    data::QvFileSet& files = data::ThreadFiles();
    if (owner_ == StepOwner::Template)
        data::copyRecord(files.record<data::SCRIPTTEMPLATEDETAILS>(), step);
    files.record<data::SCRIPTING>() = step;
}

// The order matters: the store and owner are settled first, then the step is loaded into form_,
// then controls are created and filled, and last they are bound and displayed. A level other than
// Benign from InitRecordForm ends the work before anything here is opened.
ui::Level UpdateScripting::Init() {
    if (ui::Level level = InitRecordForm(view_, delete_); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    files.errors().SetProcedureName(std::string(UpdateScriptingProcedure));
    if (owner_ == StepOwner::Task) {
        store_ = std::make_unique<TaskScriptSteps>(files);
        ownerId_ = ui::readField<data::LONG>(&files.record<data::SCHEDULE>().ID);
    } else {
        store_ = std::make_unique<TemplateScriptSteps>(files);
        ownerId_ = ui::readField<data::LONG>(&files.record<data::SCRIPTTEMPLATES>().Wiz_ID);
    }
    // A failed open does not stop the form. The flag makes showMessage skip its lookup and tells
    // Kill whether there is a file to close.
    opened_ = files.Access<data::MESSAGES>().TryOpen() == 0;

    data::SCRIPTING step = sharedStep();
    // A copy keeps the values found in the buffer, while a plain insert starts from an empty
    // record. Both drop Sequence and OriginalID, so a copy does not keep the place of the step it
    // came from; the real sequence is given at save time.
    if (Request() == ui::InsertRecord) {
        const bool copy = CopyRequest() || files.globals().GLO.CopyMode != 0;
        if (!copy)
            step = {};
        step.Sequence = 0;
        step.OriginalID = 0;
        ScriptStepForm::PrimeNew(step, ownerId_);
    }
    form_.Open(step);

    ui_ = std::make_unique<Ui::UpdateScripting>();
    Open(*ui_);
    SetOkControl(ui_->OkButton);
    SetCancelControl(ui_->CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    // Lists are filled before Display so that a stored value can be matched with an entry.
    fill(ui_->ModifierCombo, reference::KeyModifiers);
    fill(ui_->KeyCombo, reference::KeyNames);
    fill(ui_->KeyWordCombo, StepReservedWords);
    fill(ui_->SetWordCombo, StepReservedWords);
    fill(ui_->ComparisonCombo, StepComparisons);
    fill(ui_->SetTypeCombo, StepSetValueTypes);
    fill(ui_->ScriptTypeCombo, StepStartScriptTypes);
    fill(ui_->FileActionCombo, StepFileActions);
    // Gives the append button a key to work with before the user has picked one; the modifier
    // starts empty.
    key_ = std::string(reference::KeyNames.front());
    bindFields();
    refreshWindowLists();

    std::string title;
    if (Request() == ui::InsertRecord)
        title = NewStepTitle;
    else if (Request() == ui::ChangeRecord)
        title = view_ ? ui::ViewTitle(EditStepTitle) : std::string(EditStepTitle);
    Window()->setWindowTitle(QString::fromStdString(title));
    showPage();
    Display();
    SetTimer(MouseOverHundredths);
    // The step's ID is its owner's number, not one of its own, so zero means there is nothing to
    // attach to. The form still opens after the warning; ownerMissing refuses the save later.
    if (form_.step.ID == 0)
        ui::dialogs().message(std::string(NoOwner) + std::to_string(ownerId_) + ".", InternalErrorTitle,
                              ui::Icon::Exclamation);
    // Besides what SetViewOnly does to the fields, the listed buttons must be named because they
    // change the step or open a window that can. ViewKeysButton is not among them, so the key list
    // stays within reach.
    if (view_ || delete_) {
        SetViewOnly(delete_,
                    {ui_->AppendKeyButton, ui_->AppendWordButton, ui_->WaitAdvancedButton, ui_->FocusAdvancedButton,
                     ui_->IfWindowAdvancedButton, ui_->IfValueWordsButton, ui_->ScriptFileButton,
                     ui_->SelectMessageButton, ui_->NewMessageButton, ui_->Param1Button, ui_->Param2Button,
                     ui_->BrowseProgramButton, ui_->StartAdvancedButton, ui_->ContactButton, ui_->CloseBrowseButton});
        Select(ui_->CancelButton);
    }
    return ui::Level::Benign;
}

// Ties controls to the live step by reference, so form_.step has to be changed in place for as
// long as the window exists. Pages reuse the record's fields under other meanings: Command alone
// stands behind seven controls, and WindowTitleToCheckFor holds a window title on one page and a
// comparison on another. A change to one field's use must be checked against the other pages.
void UpdateScripting::bindFields() {
    data::SCRIPTING& s = form_.step;
    auto bind = [this](QWidget* control, ui::Field field) {
        // Remembered for takePage, which walks this list; a control bound without it would be
        // missed there.
        bound_.push_back(control);
        Bind(control, std::move(field));
    };
    // An action stored as "Other" is shown by the more exact name kept in otherAction. A choice is
    // written to Action as it is, and an empty one is ignored so that the action is not lost.
    bind(ui_->ActionGroup, ui::Field{[this] {
                                         const std::string_view act = runtime::text(form_.step.Action);
                                         return act == "Other" ? form_.otherAction : std::string(act);
                                     },
                                     [this](std::string_view value) {
                                         if (!value.empty())
                                             runtime::setText(form_.step.Action, value);
                                     }});
    bind(ui_->KeystrokesEntry, ui::TextField(s.Keystrokes));
    bind(ui_->ModifierCombo, ui::TextField(modifier_));
    bind(ui_->KeyCombo, ui::TextField(key_));
    bind(ui_->KeyWordCombo, ui::TextField(form_.reservedWord));
    bind(ui_->WaitSecondsSpin, ui::NumberField(s.SecondsToWait));
    bind(ui_->WaitWindowCombo, ui::TextField(s.WaitForWindow));
    bind(ui_->WaitModeGroup, ui::TextField(form_.waitMode));
    bind(ui_->FocusWindowCombo, ui::TextField(s.FocusOnWindow));
    bind(ui_->DdeAppEntry, ui::TextField(s.DDEApplicationName));
    bind(ui_->DdeTopicEntry, ui::TextField(s.DDEApplicationTopic));
    bind(ui_->DdeCommandEntry, ui::TextField(s.DDECommand));
    bind(ui_->ExistenceGroup, optionField(s.WindowExistance));
    bind(ui_->IfWindowCombo, ui::TextField(s.WindowTitleToCheckFor));
    bind(ui_->ElapsedGroup, optionField(s.IfTimeElapsed));
    bind(ui_->ElapsedSpin, ui::NumberField(s.TimeElapsed));
    bind(ui_->IfValueNameEntry, ui::TextField(s.Command));
    bind(ui_->ComparisonCombo, ui::TextField(s.WindowTitleToCheckFor));
    bind(ui_->CompareToEntry, ui::TextField(s.WaitForWindow));
    bind(ui_->SetTypeCombo, ui::TextField(s.DDEType));
    bind(ui_->SetNameEntry, ui::TextField(s.Path));
    bind(ui_->SetWordCombo, ui::TextField(form_.reservedWord));
    bind(ui_->SetValueEntry, ui::TextField(s.Command));
    bind(ui_->IniFileEntry, ui::TextField(s.DDEApplicationName));
    bind(ui_->IniSectionEntry, ui::TextField(s.DDEApplicationTopic));
    bind(ui_->ScriptFileEntry, ui::TextField(s.Command));
    bind(ui_->ScriptTypeCombo, ui::TextField(s.Path));
    bind(ui_->FileActionCombo, ui::TextField(s.DDEType));
    bind(ui_->Param1Entry, ui::TextField(s.Command));
    bind(ui_->Param2Entry, ui::TextField(s.Path));
    bind(ui_->FtpHostEntry, ui::TextField(form_.ftpHost));
    bind(ui_->FtpUserEntry, ui::TextField(form_.ftpUser));
    bind(ui_->FtpPasswordEntry, ui::TextField(form_.ftpPassword));
    bind(ui_->CommandEntry, ui::TextField(s.Command));
    bind(ui_->StartInEntry, ui::TextField(s.Path));
    bind(ui_->WaitForEndCheck, flagField(form_.waitForEnd));
    bind(ui_->MessageTitleEntry, ui::TextField(form_.messageTitle));
    bind(ui_->MessageTextEntry, ui::TextField(form_.messageText));
    bind(ui_->WindowsDialogCheck, flagField(form_.windowsDialog));
    bind(ui_->ButtonsEntry, ui::TextField(s.FocusOnWindow));
    bind(ui_->CloseCommandEntry, ui::TextField(s.Command));
    bind(ui_->CloseContainsEntry, ui::TextField(s.Path));
    bind(ui_->CommentEntry, ui::TextField(s.Command));
}

// Hidden controls are skipped because they may hold old text for a shared field. If CommandEntry
// shows "a.exe" while the hidden CommentEntry still has "old", updating both would leave "old" in
// Command, since CommentEntry is bound later.
void UpdateScripting::takePage() {
    for (QWidget* control : bound_)
        if (ui::ShownInForm(control))
            Update(control);
}

// Makes the window fit the step: page, help text, and which prompts and buttons are visible. It
// reads form_ and not the controls, so typed text must have been taken into the step first.
void UpdateScripting::showPage() {
    // The page's enum value is used directly as the sheet index, so the pages in the layout must
    // stand in the enum's order.
    ui_->Sheet->setCurrentIndex(static_cast<int>(form_.page));
    const std::string_view act = runtime::text(form_.step.Action);
    const std::string_view help = ActionHelpText(act == "Other" ? form_.otherAction : act);
    ui_->HelpText->setPlainText(QString::fromUtf8(help.data(), int(help.size())));

    // ApplyWaitModeRule both applies the rule to the form's data and tells whether the user may
    // choose a mode.
    ui_->WaitModeGroup->setEnabled(form_.ApplyWaitModeRule());

    const FileActionLayout files = form_.FileLayout();
    ui_->Param1Prompt->setText(QString::fromUtf8(files.first.data(), int(files.first.size())));
    ui_->Param2Prompt->setText(QString::fromUtf8(files.second.data(), int(files.second.size())));
    ui_->Param1Button->setVisible(files.firstButton);
    for (QWidget* control : {static_cast<QWidget*>(ui_->Param2Prompt), static_cast<QWidget*>(ui_->Param2Entry)})
        control->setVisible(files.secondShown);
    // The button needs both conditions: a layout that hides the second field hides its button too,
    // whatever secondButton says.
    ui_->Param2Button->setVisible(files.secondShown && files.secondButton);
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->FtpHostPrompt, ui_->FtpHostEntry, ui_->FtpUserPrompt, ui_->FtpUserEntry,
                                         ui_->FtpPasswordPrompt, ui_->FtpPasswordEntry})
        control->setVisible(files.transferShown);

    const SetValueLayout set = form_.SetLayout();
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->IniFilePrompt, ui_->IniFileEntry,
                                                            ui_->IniSectionPrompt, ui_->IniSectionEntry})
        control->setVisible(set.iniShown);
    // The word list and the free name entry take turns: exactly one of them is set visible, and
    // both stand for the step's Path.
    ui_->SetWordCombo->setVisible(set.reservedList);
    ui_->SetNameEntry->setVisible(!set.reservedList);
    showContaining();
    showMessage();
}

// The extra text lies in whichever field the page does not use for its window title: FocusOnWindow
// for the Wait and If Window pages, WaitForWindow for the Focus page. "Save" is shown as
// "Containing: Save"; empty text shows nothing, not a bare prefix.
void UpdateScripting::showContaining() {
    auto containing = [](std::string_view text) {
        return QString::fromStdString(text.empty() ? std::string() : std::string(Containing) + std::string(text));
    };
    ui_->WaitContainingText->setText(containing(runtime::text(form_.step.FocusOnWindow)));
    ui_->IfWindowContainingText->setText(containing(runtime::text(form_.step.FocusOnWindow)));
    ui_->FocusContainingText->setText(containing(runtime::text(form_.step.WaitForWindow)));
}

void UpdateScripting::showMessage() {
    if (runtime::text(form_.step.Action) != action::SendEmail || !opened_)
        return;
    data::QvFileSet& files = data::ThreadFiles();
    data::MESSAGES& m = files.record<data::MESSAGES>();
    const data::MESSAGES kept = m; // the thread's message buffer is not this form's to change
    // The key is set in the shared buffer because the lookup reads it from there and loads the
    // record over it. Number 0 means no message and skips the lookup; when nothing is found both
    // texts are blanked, so the last message's details do not linger.
    m.EmailID = form_.step.EmailID;
    const bool found =
        m.EmailID != 0 && files.File<data::MESSAGES>().get(data::MESSAGES::KeyEmailID) == runtime::ErrorCode::NoError;
    ui_->SendToText->setText(found ? QString::fromStdString(std::string(runtime::text(m.EmailTo))) : QString());
    ui_->SubjectText->setText(found ? QString::fromStdString(std::string(runtime::text(m.Subject))) : QString());
    m = kept;
}

// Without a finder the lists stay as they are, and a title can still come from the step.
void UpdateScripting::refreshWindowLists() {
    platform::WindowFinder* finder = scriptWindowServices().finder;
    if (!finder)
        return;
    finder->ListTopWindows();
    for (QComboBox* combo : {ui_->WaitWindowCombo, ui_->FocusWindowCombo, ui_->IfWindowCombo}) {
        // Clearing the list also clears the current text, so it is saved and put back; otherwise a
        // title being edited would vanish at every refresh.
        const QString text = combo->currentText();
        combo->clear();
        for (const platform::WindowEntry& window : finder->WindowList)
            combo->addItem(QString::fromStdString(window.text));
        combo->setCurrentText(text);
    }
}

// Runs at each timer tick, and leaves at once unless the action is one of the two with a mouse
// display. A pointer place that cannot be had leaves the last text standing.
void UpdateScripting::showMouseOver() {
    const std::string_view act = runtime::text(form_.step.Action);
    platform::WindowFinder* finder = scriptWindowServices().finder;
    if ((act != action::SetFocus && act != action::IfWindow) || !finder)
        return;
    const std::optional<platform::PointerPlace> place = finder->windows().pointer();
    if (!place)
        return;
    const bool focus = act == action::SetFocus;
    // Compares before setting, so that a mouse at rest does not cause needless updates several
    // times a second. Handles labels and group box titles alike.
    auto show = [](QWidget* control, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (auto* label = qobject_cast<QLabel*>(control); label && label->text() != shown)
            label->setText(shown);
        else if (auto* group = qobject_cast<QGroupBox*>(control); group && group->title() != shown)
            group->setTitle(shown);
    };
    show(focus ? ui_->MouseGroup : ui_->IfWindowMouseGroup,
         "The mouse (X=" + std::to_string(place->x) + ", Y=" + std::to_string(place->y) + ") is currently over...");
    auto line = [&show](QLabel* text, QLabel* className, const platform::PointedWindow& window) {
        show(text, std::string(runtime::fitUtf8(window.text, MouseOverText)));
        show(className, std::string(runtime::fitUtf8(window.className, MouseOverText)));
    };
    line(focus ? ui_->MouseWindowText : ui_->IfWindowMouseWindowText,
         focus ? ui_->MouseWindowClass : ui_->IfWindowMouseWindowClass, place->window);
    line(focus ? ui_->MouseControlText : ui_->IfWindowMouseControlText,
         focus ? ui_->MouseControlClass : ui_->IfWindowMouseControlClass, place->control);
}

// Unsaved typing goes into the step and then the buffer before the call, so the called window sees
// the current state. Two fields are taken back, EmailID and WindowTitleToCheckFor; other changes
// made in the buffer are ignored. The closing showPage looks up the message again for the new
// EmailID.
void UpdateScripting::callWithStep(std::string_view procedure, int request) {
    takePage();
    putShared(form_.step);
    ui::GlobalRequest() = request;
    // Preset to cancelled, so a window that ends without setting a response is not mistaken for a
    // completed one.
    ui::GlobalResponse() = ui::RequestCancelled;
    ui::ProcedureRegistry::global().call(procedure);
    const data::SCRIPTING& back = data::ThreadFiles().record<data::SCRIPTING>();
    form_.step.EmailID = back.EmailID;
    runtime::setText(form_.step.WindowTitleToCheckFor, runtime::text(back.WindowTitleToCheckFor));
    Display();
    showPage();
}

// The page is taken first for two reasons: the dialog starts from what is typed now, and the
// Display at the end would otherwise overwrite typing in the page's other fields.
template <std::size_t N> void UpdateScripting::chooseFile(char (&field)[N], std::string_view filter) {
    takePage();
    ui::FileRequest request{std::string(ChooseFileTitle), std::string(runtime::text(field)), std::string(filter)};
    request.keepFolder = true;
    if (const std::optional<std::string> chosen = ui::dialogs().chooseFile(request))
        runtime::setText(field, *chosen);
    Display();
}

// With focusField the text goes to WaitForWindow, otherwise to FocusOnWindow, the same pairing as
// in showContaining. The finder is pointed at the titled window first, so that the child texts
// offered belong to it. The picker edits a local copy, and a cancelled pick leaves the step alone.
void UpdateScripting::pickWindowText(std::string_view procedure, std::string_view title, bool focusField) {
    takePage();
    platform::WindowFinder* finder = scriptWindowServices().finder;
    if (finder)
        finder->MatchWindowTitle(title, {});
    std::string value(runtime::text(focusField ? form_.step.WaitForWindow : form_.step.FocusOnWindow));
    if (ui::CallProcedure<UpdateScriptingGetChild>(procedure, value, ChildWindowTexts(finder)) ==
        ui::RequestCompleted) {
        if (focusField)
            runtime::setText(form_.step.WaitForWindow, value);
        else
            runtime::setText(form_.step.FocusOnWindow, value);
    }
    Display();
    showContaining();
}

// The last reserved word is kept out of the menu, and the range test matches that. Choices count
// from 1: with ten words the menu has nine, choice 1 gives index 0 and choice 9 gives index 8. A
// result outside the range leaves Command unchanged.
void UpdateScripting::chooseReservedWord() {
    takePage();
    std::string items;
    for (std::size_t i = 0; i + 1 < StepReservedWords.size(); ++i)
        items += (i ? "|" : "") + std::string(StepReservedWords[i]);
    const int chosen = WordMenu()->Popup(items);
    if (chosen > 0 && chosen < int(StepReservedWords.size()))
        runtime::setText(form_.step.Command, StepReservedWords[std::size_t(chosen - 1)]);
    Display(ui_->IfValueNameEntry);
}

// Dispatches on the control that was accepted. Branches that open a window or append text call
// takePage first, directly or through a helper, and display afterwards, so typing is neither
// ignored nor overwritten. Controls without a branch go to the base class.
ui::Level UpdateScripting::TakeAccepted() {
    QObject* control = Field();
    data::SCRIPTING& s = form_.step;
    if (control == ui_->ActionGroup) {
        // Read before showPage moves the sheet; the same index afterwards means the click did not
        // change the page.
        const int before = ui_->Sheet->currentIndex();
        form_.SelectPage();
        Display();
        showPage();
        // An action clicked on the page already shown: the keyboard goes into the page as it does for a page shown
        // anew (the arrow keys never stay on a page with a field: each such page has one action).
        QWidget* focus = QApplication::focusWidget();
        if (!AcceptAllPass() && ui_->Sheet->currentIndex() == before && focus && ui_->ActionGroup->isAncestorOf(focus))
            ui::FocusFirstField(ui_->Sheet->currentWidget());
    } else if (control == ui_->WaitSecondsSpin || control == ui_->WaitWindowCombo) {
        // Seconds and window title both feed the wait mode rule, so a change to either can enable,
        // disable or alter the mode.
        ui_->WaitModeGroup->setEnabled(form_.ApplyWaitModeRule());
        Display(ui_->WaitModeGroup);
    } else if (control == ui_->FileActionCombo || control == ui_->SetTypeCombo) {
        showPage();
    } else if (control == ui_->SetNameEntry) {
        // The name entry and the word list mirror one field; each branch copies its value to the
        // other control so that both agree when the layout switches between them.
        form_.reservedWord = runtime::text(s.Path);
        Display(ui_->SetWordCombo);
    } else if (control == ui_->SetWordCombo) {
        runtime::setText(s.Path, form_.reservedWord);
        Display(ui_->SetNameEntry);
    } else if (control == ui_->AppendKeyButton) {
        takePage();
        form_.AppendKey(modifier_, key_);
        Display(ui_->KeystrokesEntry);
        Select(ui_->KeystrokesEntry);
    } else if (control == ui_->AppendWordButton) {
        takePage();
        form_.AppendWord(form_.reservedWord);
        Display(ui_->KeystrokesEntry);
        Select(ui_->KeystrokesEntry);
    } else if (control == ui_->ViewKeysButton) {
        takePage();
        ui::ProcedureRegistry::global().call(ViewAsciiScriptKeysProcedure);
    } else if (control == ui_->WaitAdvancedButton) {
        pickWindowText(UpdateScriptingGetChildProcedure, runtime::text(s.WaitForWindow), false);
    } else if (control == ui_->IfWindowAdvancedButton) {
        pickWindowText(UpdateScriptingGetChildProcedure, runtime::text(s.WindowTitleToCheckFor), false);
    } else if (control == ui_->FocusAdvancedButton) {
        pickWindowText(UpdateScriptingGetChildFocusProcedure, runtime::text(s.FocusOnWindow), true);
    } else if (control == ui_->IfValueWordsButton) {
        chooseReservedWord();
    } else if (control == ui_->ScriptFileButton) {
        chooseFile(s.Command, ScriptFilesFilter);
    } else if (control == ui_->Param1Button) {
        chooseFile(s.Command, AllFilesFilter);
    } else if (control == ui_->Param2Button) {
        chooseFile(s.Path, AllFilesFilter);
    } else if (control == ui_->SelectMessageButton) {
        callWithStep(BrowseMessagesProcedure, ui::SelectRecord);
    } else if (control == ui_->NewMessageButton) {
        callWithStep(UpdateMessagesProcedure, ui::InsertRecord);
    } else if (control == ui_->BrowseProgramButton || control == ui_->CloseBrowseButton) {
        takePage();
        // The picker writes into the step itself, which is why there is no result to copy here,
        // just a fresh Display.
        engine::ProgramPickerDialog dialog;
        engine::ProgramPicker(dialog).SelectProgram(s);
        Display();
    } else if (control == ui_->StartAdvancedButton) {
        takePage();
        if (ui::CallProcedure<UpdateScriptingStartProgramAdvanced>(s) == ui::RequestCompleted)
            form_.waitForEnd = engine::StartOptionAt(s, engine::StartOptionWait) == '1';
        Display();
    } else if (control == ui_->ContactButton) {
        takePage();
        putShared(s);
        ui::GlobalRequest() = ui::SelectRecord;
        ui::GlobalResponse() = ui::RequestCancelled;
        ui::ProcedureRegistry::global().call(BrowseContactsProcedure);
        const data::LONG contact = ui::readField<data::LONG>(&data::ThreadFiles().record<data::CONTACT>().ClientID);
        // Both tests are needed: the contact buffer may still hold a record from before the call,
        // and a completed call with no contact number has nothing to append.
        if (ui::GlobalResponse() == ui::RequestCompleted && contact > 0)
            form_.AppendContact(contact);
        Display();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

// Window titles go out of date while the form is open, so the lists are renewed just as the user
// enters a field, before the base class handles the event.
ui::Level UpdateScripting::TakeSelected() {
    QObject* control = Field();
    if (control == ui_->KeystrokesEntry || control == ui_->WaitWindowCombo || control == ui_->FocusWindowCombo ||
        control == ui_->IfWindowCombo)
        refreshWindowLists();
    return WindowManager::TakeSelected();
}

// Coming back from another program is when windows are likely to have opened or closed, hence the
// refresh on focus. The timer drives the mouse display.
ui::Level UpdateScripting::TakeWindowEvent() {
    if (Event() == ui::event::GainFocus)
        refreshWindowLists();
    else if (Event() == ui::event::Timer)
        showMouseOver();
    return WindowManager::TakeWindowEvent();
}

// Tells the user as well as the caller: true means the message has been shown and the save must
// stop.
bool UpdateScripting::ownerMissing() {
    if (form_.step.ID != 0)
        return false;
    ui::dialogs().message(std::string(NoOwner) + std::to_string(ownerId_) + ".", InternalErrorTitle,
                          ui::Icon::Exclamation);
    return true;
}

// A delete goes straight to the store, with no owner check or packing. Inserts and changes are
// packed first, because the store takes the record and not the form's helper values. Notify leaves
// the window open with the step still in it; the response becomes completed after the store has
// succeeded.
ui::Level UpdateScripting::TakeCompleted() {
    data::QvFileSet& files = data::ThreadFiles();
    data::SCRIPTING& s = form_.step;
    StoreError failed;
    if (Request() == ui::DeleteRecord) {
        failed = store_->remove(s.ID, s.Sequence);
    } else {
        if (ownerMissing())
            return ui::Level::Notify;
        // Date and time come from one reading of the clock, so a save at midnight cannot pair one
        // day's date with the next day's time.
        const runtime::Moment now = files.clock().now();
        if (!form_.Pack(runtime::text(files.globals().UserID), now.date, now.time))
            ui::dialogs().message(OtherNotRecorded, message::ErrorTitle, ui::Icon::Exclamation);
        if (Request() == ui::InsertRecord) {
            // Puts the new step at the end: if the owner's last sequence is 4, this one gets 5. It
            // is worked out at each attempt, so a retry after a failed add does not rely on an old
            // number.
            s.Sequence = store_->lastSequence(s.ID) + 1;
            failed = store_->add(s);
        } else {
            failed = store_->change(s);
        }
    }
    if (failed) {
        form_.saving = false;
        ui::dialogs().message(std::string(message::ErrorAddingScriptItem) + *failed, message::ErrorBangTitle,
                              ui::Icon::Exclamation);
        return ui::Level::Notify;
    }
    // Done after the store accepts the step, so the caller does not find unsaved values in the
    // buffer as if they were stored.
    putShared(s);
    SetResponse(ui::RequestCompleted);
    Close();
    return ui::Level::Benign;
}

// Closes the message file if Init managed to open it, and clears the flag so that a second call
// does not close it twice. The procedure name set for error reports is cleared as well, or later
// errors would be reported under this form.
ui::Level UpdateScripting::Kill() {
    data::QvFileSet& files = data::ThreadFiles();
    if (opened_)
        files.Access<data::MESSAGES>().Close();
    opened_ = false;
    files.errors().SetProcedureName({});
    return WindowManager::Kill();
}

} // namespace scripts
