/*
 * Asks for a text value and lets the user build it from pick lists. Init opens the form, fills the
 * lists and then completes the shared prompt. The two append buttons turn the picked names into a
 * reference, which the base class puts behind the text in the entry.
 */
#include "scripts/TemplateTokenAskText.h"

#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "ui/Controls.h"

namespace scripts {

namespace {

constexpr int MinimumWidthUnits = 356;
constexpr int MinimumHeightUnits = 86;

template <std::size_t N> void fill(QComboBox* list, const std::array<std::string_view, N>& items) {
    // The length goes along with the data because a string_view need not end in a null character.
    for (std::string_view item : items)
        list->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
}

} // namespace

TemplateTokenAskText::TemplateTokenAskText(std::string_view prompt, std::string answer, runtime::ErrorClass& errors)
    : TemplateTokenAsk(TemplateTokenAskTextProcedure, TokenKind::Text, prompt, std::move(answer), errors) {}

ui::Level TemplateTokenAskText::Init() {
    if (ui::Level level = TemplateTokenAsk::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    fill(form_.ModifierList, reference::KeyModifiers);
    fill(form_.KeyList, reference::KeyNames);
    fill(form_.ValueList, reference::ValueNames);
    ShowPrompt({form_.PromptLabel, form_.AnswerEntry, form_.OkButton, form_.CancelButton}, MinimumWidthUnits,
               MinimumHeightUnits);
    return ui::Level::Benign;
}

ui::Level TemplateTokenAskText::TakeAccepted() {
    if (Field() == form_.AppendKeyButton)
        AppendToAnswer(KeyCodeReference(ui::ControlValue(form_.ModifierList), ui::ControlValue(form_.KeyList)));
    else if (Field() == form_.AppendValueButton)
        AppendToAnswer(ValueReference(ui::ControlValue(form_.ValueList)));
    // The base class sees the press in each case, so OK and Cancel, which match neither button,
    // still work.
    return TemplateTokenAsk::TakeAccepted();
}

} // namespace scripts
