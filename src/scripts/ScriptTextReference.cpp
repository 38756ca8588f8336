/*
 * Shows a window that builds one line of script text and hands it over through the clipboard. Init
 * copies the clipboard into both original_ and text_, fills the four lists and binds the entry to
 * text_. TakeAccepted then acts on the control that was accepted: keys and values are added to the
 * end of text_, a command template replaces it, and the close button compares text_ with original_
 * to decide whether to write back.
 */
#include "scripts/ScriptTextReference.h"

#include "data/ThreadFiles.h"
#include "platform/QtClipboard.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"
#include "ui_ScriptTextReference.h"

namespace scripts {

namespace {

constexpr std::string_view ErrorProcedureName = "Script:Text:Reference";
constexpr int MinimumWidthUnits = 356;
constexpr int MinimumHeightUnits = 115;

ui::ProcedureRegistration registration(ScriptTextReferenceProcedure, [] {
    platform::QtClipboard clipboard;
    ui::CallProcedure<ScriptTextReference>(clipboard);
});

// N is deduced, so lists of different lengths share this. The size is passed along because a
// string_view need not end in a null.
template <std::size_t N> void fill(QComboBox* list, const std::array<std::string_view, N>& items) {
    for (std::string_view item : items)
        list->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
}

} // namespace

// Keeps a reference, so the clipboard must outlive the window.
ScriptTextReference::ScriptTextReference(platform::Clipboard& clipboard)
    : WindowManager(std::string(ScriptTextReferenceProcedure)), clipboard_(clipboard) {}

// Defined here, where Ui::ScriptTextReference is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
ScriptTextReference::~ScriptTextReference() = default;

ui::Level ScriptTextReference::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(std::string(ErrorProcedureName));
    original_ = clipboard_.text();
    text_ = original_;
    form_ = std::make_unique<Ui::ScriptTextReference>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    fill(form_->ModifierList, reference::KeyModifiers);
    fill(form_->KeyList, reference::KeyNames);
    fill(form_->ValueList, reference::ValueNames);
    fill(form_->CommandList, CommandTemplates);
    Bind(form_->ClipboardEntry, ui::TextField(text_));
    SetCancelControl(form_->CloseButton);
    return ui::Level::Benign;
}

ui::Level ScriptTextReference::Kill() {
    data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

void ScriptTextReference::append(const std::string& reference) {
    // Takes typed edits into text_ first; otherwise Display would overwrite them with the old text
    // plus the reference.
    Update();
    text_ += reference;
    Display();
    Select(form_->ClipboardEntry);
}

ui::Level ScriptTextReference::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->AppendKeyButton) {
        append(KeyCodeReference(ui::ControlValue(form_->ModifierList), ui::ControlValue(form_->KeyList)));
    } else if (control == form_->AppendValueButton) {
        append(ValueReference(ui::ControlValue(form_->ValueList)));
    } else if (control == form_->ReplaceButton) {
        // No Update here: the template replaces whatever was typed.
        text_ = runtime::fitUtf8(ui::ControlValue(form_->CommandList), CommandTemplateSize);
        Display();
        Select(form_->ClipboardEntry);
    } else if (control == form_->CloseButton) {
        Update();
        if (text_ != original_)
            clipboard_.setText(text_);
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

} // namespace scripts
