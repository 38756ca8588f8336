/*
 * Edits the script steps of one task, the one in the thread's SCHEDULE record when Init runs. The
 * steps belong to steps_: TakeAccepted either asks it to add, delete or move a step, or passes its
 * store to the import, export, clear, text, template and clipboard functions. Those work past the
 * list, so refresh reads the steps again afterwards. The lists on all threads share openLists,
 * through which Init finds a window already open for the task; Kill takes this window out again
 * and closes the files.
 */
#include "scripts/BrowseScripting.h"

#include "common/FormatDate.h"
#include "common/LineEnds.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "platform/AbsentDesktop.h"
#include "platform/QtClipboard.h"
#include "platform/WindowFinder.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/BrowseScriptTemplates.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/ScriptEditAsText.h"
#include "scripts/ScriptFileTransfer.h"
#include "scripts/ScriptListEnhancement.h"
#include "scripts/ScriptTextTransfer.h"
#include "scripts/ScriptWindowServices.h"
#include "scripts/TemplateTokenWindows.h"
#include "scripts/TokenQueueAnswers.h"
#include "ui/ButtonMenuItems.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ListView.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui_BrowseScripting.h"

#include <algorithm>
#include <vector>

namespace scripts {

namespace {

// The constructor needs a clipboard, so the procedure is registered through a lambda that creates
// one for the length of the call.
ui::ProcedureRegistration registration(BrowseScriptingProcedure, [] {
    platform::QtClipboard clipboard;
    ui::CallProcedure<BrowseScripting>(clipboard);
});

constexpr int MinimumWidth = 330; // dialog units
constexpr int MinimumHeight = 180;
constexpr int StepFormNumber = 1;
constexpr std::size_t DetailsWidth = 80;
constexpr std::string_view InvalidTask = "Invalid Schedule ID #0";
constexpr std::string_view InternalErrorTitle = "Internal Error";
constexpr std::string_view NoCommand = "N/A";
constexpr std::string_view UntitledScript = "Script ";
constexpr std::string_view ReplaceQuestion =
    "Replace all script items for the current task with the script on the clipboard?";
constexpr std::string_view ClipboardTitle = "Clipboard to Script";
// The printed script is a report, started by name.
constexpr std::string_view PrintCurrentScriptProcedure = "PrintCurrentScript";

// The lists open now, on any thread: one a task.
std::vector<BrowseScripting*>& openLists() {
    // A static inside the function is created on first use, whatever the order in which other
    // files set up their globals. The pointers are not owned, so a window has to leave the vector
    // before it is destroyed.
    static std::vector<BrowseScripting*> lists;
    return lists;
}

} // namespace

BrowseScripting::BrowseScripting(platform::Clipboard& clipboard)
    : WindowManager(std::string(BrowseScriptingProcedure)), steps_(StepOwner::Task, DetailsWidth),
      xplore_(std::make_unique<ScriptListEnhancement>([this] {
          return ui::ButtonMenuItems({form_->NewButton, form_->EditButton, form_->DeleteButton, nullptr,
                                      form_->TemplateButton, nullptr, form_->EditTextButton, nullptr,
                                      form_->PrintButton, nullptr, form_->ImportButton, form_->ExportButton,
                                      form_->CopyButton});
      })),
      clipboard_(clipboard) {}

BrowseScripting::~BrowseScripting() = default;

lists::XploreClass& BrowseScripting::ListEnhancement() {
    return *xplore_;
}

ui::Level BrowseScripting::Init() {
    data::QvFileSet& files = data::ThreadFiles();
    const data::SCHEDULE& task = files.record<data::SCHEDULE>();
    // Copied into a member, so the list stays with its task when the shared SCHEDULE record later
    // holds another one.
    taskId_ = ui::readField<data::LONG>(&task.ID);
    // Done before the base Init, so a repeated call ends before the window is built. With a list
    // open for task 12, a second call for task 12 sends GainFocus to the first list's thread and
    // returns Fatal; a call for task 13 adds itself to the lists. A call with SelectRecord is
    // neither checked nor listed.
    if (ui::GlobalRequest() != ui::SelectRecord) {
        for (BrowseScripting* open : openLists())
            if (open->TaskId() == taskId_) {
                ui::LogicalThreads::instance().post(ui::event::GainFocus, open->Thread());
                return ui::Level::Fatal;
            }
        openLists().push_back(this);
        listed_ = true;
    }
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    files.errors().SetProcedureName(std::string(BrowseScriptingProcedure));
    if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign ||
        files.Access<data::SCRIPTING>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    opened_ = true;

    form_ = std::make_unique<Ui::BrowseScripting>();
    Open(*form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    // steps_ gets the address of taskId_, not its value, so the ID has to be set before this and
    // must live as long as steps_. StepFormNumber is the number Run compares with.
    if (!steps_.Setup(*this, *form_->List, &taskId_, StepFormNumber, xplore_.get()))
        return ui::Level::Fatal;
    steps_.SetUpdateControls(nullptr, form_->EditButton, nullptr); // New and Delete place and renumber
    steps_.AddRowControl(form_->DeleteButton);
    steps_.SetCopyControl(form_->CopyButton);
    steps_.SetMoveControls(form_->MoveTopButton, form_->MoveUpButton, form_->MoveDownButton, form_->MoveBottomButton);

    // An ID of 0 is reported but does not end Init; the window still opens.
    if (taskId_ == 0)
        ui::dialogs().message(InvalidTask, InternalErrorTitle, ui::Icon::Exclamation);
    // What the title shows of a task without a command or description; the task itself is left as it is.
    std::string command(runtime::text(task.Command));
    if (command.empty())
        command = NoCommand;
    std::string description(runtime::text(task.Description));
    if (description.empty())
        description = std::string(UntitledScript) +
                      engine::FormatDate(files.clock().today(), runtime::text(files.globals().GLO.DateFormat));
    // Category "Backup", description "Nightly" and no command give the title text followed by
    // "Backup: Nightly N/A". With an empty category the colon follows the title text directly.
    Window()->setWindowTitle(QString::fromStdString(std::string(BrowseScriptingTitle) +
                                                    std::string(runtime::text(task.Category)) + ": " + description +
                                                    " " + command));
    refresh();
    return ui::Level::Benign;
}

int BrowseScripting::Run(int number, int request) {
    // Any other form number is answered as cancelled, without opening an editor.
    if (number != StepFormNumber)
        return ui::RequestCancelled;
    return steps_.RunEditor(request);
}

void BrowseScripting::refresh() {
    steps_.ResetFromFile();
}

ui::Level BrowseScripting::TakeAccepted() {
    // The branches are tried in order. TakeMove does its work inside the condition and returns
    // true when it has handled the button, which is why its branch is empty; it has to stay ahead
    // of the final else, which passes unknown controls to the base class.
    QObject* control = Field();
    data::QvFileSet& files = data::ThreadFiles();
    if (control == form_->NewButton) {
        steps_.AddStep(false);
        refresh();
        Select(form_->List);
    } else if (control == form_->CopyButton) {
        Select(form_->List); // the list adds the copy
    } else if (control == form_->DeleteButton) {
        steps_.DeleteStep();
        refresh();
        Select(form_->List);
    } else if (steps_.TakeMove(control)) {
    } else if (control == form_->ImportButton || control == form_->ExportButton) {
        // Import and export share this branch because both start from the file name kept in the
        // globals.
        StoredScriptFile file(files);
        std::string name(runtime::text(files.globals().GLO.ExportName));
        if (control == form_->ImportButton)
            ImportScript(steps_.Store(), file, ui::dialogs(), taskId_, name);
        else
            ExportScript(steps_.Store(), file, ui::dialogs(), taskId_, name);
        // Written back after the transfer, so a name changed during it is what the next import or
        // export starts with.
        runtime::setText(files.globals().GLO.ExportName, name);
        refresh();
    } else if (control == form_->ClearButton) {
        ClearScript(steps_.Store(), ui::dialogs(), ScriptOwner::Task, taskId_);
        refresh();
    } else if (control == form_->PrintButton) {
        ui::ProcedureRegistry::global().call(PrintCurrentScriptProcedure);
    } else if (control == form_->TemplateButton) {
        insertTemplate();
        refresh();
    } else if (control == form_->EditTextButton) {
        // The text editor works on the same store as the list, so the list is read again once it
        // returns.
        ui::CallProcedure<ScriptEditAsText>(steps_.Store(), clipboard_);
        refresh();
        Select(form_->List);
    } else if (control == form_->ScriptToClipboardButton) {
        scriptToClipboard();
    } else if (control == form_->ClipboardToScriptButton) {
        clipboardToScript();
        refresh();
    } else if (control == form_->CloseButton) {
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

void BrowseScripting::insertTemplate() {
    data::QvFileSet& files = data::ThreadFiles();
    // SelectRecord opens the template list in its choosing mode. Any answer but RequestCompleted
    // leaves the script untouched.
    if (ui::CallForm<BrowseScriptTemplates>(ui::SelectRecord) != ui::RequestCompleted)
        return;
    TemplateScriptSteps templateSteps(files);
    platform::AbsentDesktopNotice unnoticed({});
    platform::AbsentWindowSystem noWindows(unnoticed);
    platform::WindowFinder* finder = scriptWindowServices().finder;
    TemplateTokenWindows prompt(finder ? finder->windows() : noWindows, files.errors(), files.globals());
    TokenQueueAnswers answers(files.globals().TokenQueue);
    // The template number comes from the SCRIPTTEMPLATES record of this thread, where the choosing
    // list left the selected row. It therefore has to be read before anything else loads that
    // record.
    CopyScriptTemplateToScript(steps_.Store(), templateSteps, prompt, answers, ui::dialogs(), taskId_,
                               ui::readField<data::LONG>(&files.record<data::SCRIPTTEMPLATES>().Wiz_ID));
}

void BrowseScripting::scriptToClipboard() {
    // Line ends are changed on the way out and changed back in clipboardToScript: the clipboard
    // gets LF, while TextToScript is given CR LF.
    clipboard_.setText(engine::LfLineEnds(ScriptToText(steps_.Store(), ui::dialogs(), taskId_)));
}

void BrowseScripting::clipboardToScript() {
    // Fetched once, so the text that was checked is the text that gets stored, even if the
    // clipboard changes while the question is open.
    const std::string text = clipboard_.text();
    // Text made up of spaces counts as empty too. This comes before the question, so nobody is
    // asked to replace a script with nothing.
    if (runtime::clip(text).empty()) {
        ui::dialogs().message(message::NothingToSave, message::ErrorTitle, ui::Icon::Exclamation);
        return;
    }
    // No is the preset button, and any answer but Yes keeps the present steps.
    if (ui::dialogs().message(ReplaceQuestion, ClipboardTitle, ui::Icon::Question, ui::button::Yes | ui::button::No,
                              ui::button::No) != ui::button::Yes)
        return;
    TextToScript(steps_.Store(), ui::dialogs(), taskId_, engine::CrLfLineEnds(text));
}

ui::Level BrowseScripting::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    default:
        break;
    }
    // The base class gets the event in every case, also after the window state has been saved.
    return WindowManager::TakeWindowEvent();
}

ui::Level BrowseScripting::Kill() {
    const ui::Level level = WindowManager::Kill();
    // The pointer must go before the window does, because the next Init calls TaskId on the
    // entries it finds. A window that was refused as a duplicate or opened with SelectRecord was
    // not listed and has nothing to remove.
    if (listed_)
        std::erase(openLists(), this);
    listed_ = false;
    data::QvFileSet& files = data::ThreadFiles();
    if (opened_) {
        // Closed in the reverse of the order in which Init opened them.
        files.Access<data::SCRIPTING>().Close();
        files.Relate<data::SCHEDULE>().Close();
    }
    opened_ = false;
    files.errors().SetProcedureName({});
    return level;
}

} // namespace scripts
