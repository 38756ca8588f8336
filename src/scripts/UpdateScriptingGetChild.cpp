/*
 * Lets the user pick or type one text for a step field. Two registered procedures copy a
 * fixed-size field of the thread's SCRIPTING record into a string, run the window on it with a
 * fresh list of child window texts, and copy the string back only when the window reports
 * completion. The window edits that string by reference and changes it only when its close button
 * is accepted.
 */
#include "scripts/UpdateScriptingGetChild.h"

#include "data/ThreadFiles.h"
#include "platform/WindowFinder.h"
#include "runtime/FixedText.h"
#include "scripts/ScriptWindowServices.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui_UpdateScriptingGetChild.h"

namespace scripts {

namespace {

// N is deduced from the field, so both pickers share this code whatever the sizes of their fields.
// The string must stay alive for the whole call, because the window keeps a reference to it.
template <std::size_t N> void pick(std::string_view procedure, char (&field)[N]) {
    std::string value(runtime::text(field));
    if (ui::CallProcedure<UpdateScriptingGetChild>(procedure, value, ChildWindowTexts(scriptWindowServices().finder)) ==
        ui::RequestCompleted)
        runtime::setText(field, value);
}

// Wait and If Window steps: the text FocusOnWindow holds; a Focus step: WaitForWindow.
ui::ProcedureRegistration child(UpdateScriptingGetChildProcedure, [] {
    pick(UpdateScriptingGetChildProcedure, data::ThreadFiles().record<data::SCRIPTING>().FocusOnWindow);
});
ui::ProcedureRegistration childFocus(UpdateScriptingGetChildFocusProcedure, [] {
    pick(UpdateScriptingGetChildFocusProcedure, data::ThreadFiles().record<data::SCRIPTING>().WaitForWindow);
});

} // namespace

std::vector<std::string> ChildWindowTexts(platform::WindowFinder* finder) {
    std::vector<std::string> texts;
    if (finder) {
        // Refills ChildWindowList, so it has to run before the loop reads that list.
        finder->ListChildWindows();
        for (const platform::WindowEntry& child : finder->ChildWindowList)
            texts.push_back(child.text);
    }
    return texts;
}

UpdateScriptingGetChild::UpdateScriptingGetChild(std::string_view procedure, std::string& value,
                                                 std::vector<std::string> children)
    : WindowManager(std::string(procedure)), value_(value), children_(std::move(children)) {}

// Defined here, where the form class is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
UpdateScriptingGetChild::~UpdateScriptingGetChild() = default;

ui::Level UpdateScriptingGetChild::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::UpdateScriptingGetChild>();
    Open(*form_);
    for (const std::string& text : children_)
        form_->ChildCombo->addItem(QString::fromStdString(text));
    // Set after the items are added, since adding the first item to an empty combo box can replace
    // the text shown.
    form_->ChildCombo->setEditText(QString::fromStdString(std::string(runtime::clip(value_))));
    SetCancelControl(form_->CloseButton);
    return ui::Level::Benign;
}

ui::Level UpdateScriptingGetChild::Kill() {
    data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

ui::Level UpdateScriptingGetChild::TakeAccepted() {
    if (Field() == form_->CloseButton) {
        value_ = form_->ChildCombo->currentText().toStdString();
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

} // namespace scripts
