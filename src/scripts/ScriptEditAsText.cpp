/*
 * Shows a task's script as one editable text and writes it back as steps when OK is pressed. Init
 * reads the steps into text_ and binds it to the edit box; from then on Update brings the box's
 * content into text_ and Display puts text_ into the box. Each button has to call the right one of
 * these around its work, or it acts on old text. Nothing is stored before OK.
 */
#include "scripts/ScriptEditAsText.h"

#include "common/LineEnds.h"
#include "data/QvRecords.h"
#include "data/ThreadFiles.h"
#include "platform/QtClipboard.h"
#include "runtime/FixedText.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/ScriptTextReference.h"
#include "scripts/ScriptTextSearchAndReplace.h"
#include "scripts/ScriptTextTransfer.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui_ScriptEditAsText.h"

namespace scripts {

namespace {

constexpr std::string_view ErrorProcedureName = "Script:EditAsText";
constexpr int MinimumWidthUnits = 328;
constexpr int MinimumHeightUnits = 188;

// Nothing but blanks and line ends.
bool blank(std::string_view text) {
    // An empty text counts as blank too, since the search then finds nothing.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

ui::ProcedureRegistration registration(ScriptEditAsTextProcedure, [] {
    TaskScriptSteps steps(data::ThreadFiles());
    platform::QtClipboard clipboard;
    ui::CallProcedure<ScriptEditAsText>(steps, clipboard);
});

} // namespace

ScriptEditAsText::ScriptEditAsText(ScriptSteps& store, platform::Clipboard& clipboard)
    : WindowManager(std::string(ScriptEditAsTextProcedure)), store_(store), clipboard_(clipboard) {}

ScriptEditAsText::~ScriptEditAsText() = default;

ui::Level ScriptEditAsText::Init() {
    // Any other level ends the opening here, before form_ exists.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    files.errors().SetProcedureName(std::string(ErrorProcedureName));
    const data::SCHEDULE& task = files.record<data::SCHEDULE>();
    // The number is kept from the opening on, so OK writes to this task whatever the SCHEDULE
    // buffer holds by then.
    taskId_ = ui::readField<std::int32_t>(&task.ID);
    text_ = engine::LfLineEnds(ScriptToText(store_, ui::dialogs(), taskId_));
    // A task without steps reads as one line end: the box shows empty, as OK's "Nothing to save." expects.
    if (blank(text_))
        text_.clear();
    form_ = std::make_unique<Ui::ScriptEditAsText>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Bind(form_->ScriptText, ui::TextField(text_));
    SetCancelControl(form_->CancelButton);
    return ui::Level::Benign;
}

ui::Level ScriptEditAsText::Kill() {
    // Takes back the name Init gave the error object, so later errors do not carry it.
    data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

ui::Level ScriptEditAsText::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->CopyButton) {
        Update();
        clipboard_.setText(runtime::clip(text_));
    } else if (control == form_->ReplaceButton) {
        // No Update comes first, because the clipboard's text replaces the whole content anyway.
        text_ = engine::LfLineEnds(clipboard_.text());
        Display();
        Select(form_->ScriptText);
    } else if (control == form_->ReferenceButton) {
        Update();
        ui::CallProcedure<ScriptTextReference>(clipboard_);
        Display();
    } else if (control == form_->SearchButton) {
        Update();
        ui::GlobalRequest() = ui::SelectRecord;
        // The search works on the edit box itself, not on text_, so text_ is fetched again
        // afterwards.
        ui::CallProcedure<ScriptTextSearchAndReplace>(*form_->ScriptText);
        Update();
    } else if (control == form_->OkButton) {
        Update();
        // Blank text is passed as an empty string, not as converted line ends, so that it counts
        // as no script at all.
        TextToScript(store_, ui::dialogs(), taskId_, blank(text_) ? std::string() : engine::CrLfLineEnds(text_));
        SetResponse(ui::RequestCompleted);
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

} // namespace scripts
