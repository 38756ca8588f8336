#include "scripts/TemplateTokenAsk.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "ui/Events.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace scripts {

std::string TokenPromptLabel(std::string_view prompt, TokenKind kind, std::string_view fixedLabel) {
    std::string_view clipped = TrimRight(prompt);
    if (clipped.empty() || runtime::upper(clipped) == TokenKindWord(kind))
        return std::string(fixedLabel);
    return std::string(clipped) + ":";
}

TemplateTokenAsk::TemplateTokenAsk(std::string_view procedure, TokenKind kind, std::string_view prompt,
                                   std::string answer, runtime::ErrorClass& errors)
    : WindowManager(std::string(procedure)), kind_(kind), prompt_(prompt), answer_(std::move(answer)), errors_(errors) {
}

ui::Level TemplateTokenAsk::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // The copy that asks has its own name there; it gets it back when the prompt closes.
    callerProcedure_ = errors_.Context().procedure;
    errors_.SetProcedureName(ProcedureName());
    named_ = true;
    return ui::Level::Benign;
}

ui::Level TemplateTokenAsk::TakeWindowEvent() {
    // Opened while its caller takes the desktop's focus back (a pick list just closed), it asks for the focus again
    // once it shows, so what the user types goes into the answer.
    if (Event() == ui::event::OpenWindow && Window() && answerControl_) {
        Window()->activateWindow();
        Select(answerControl_);
    }
    return WindowManager::TakeWindowEvent();
}

ui::Level TemplateTokenAsk::Kill() {
    if (named_) {
        errors_.SetProcedureName(callerProcedure_);
        named_ = false;
    }
    return WindowManager::Kill();
}

void TemplateTokenAsk::ShowPrompt(const Form& form, int minWidthUnits, int minHeightUnits) {
    const std::string label = TokenPromptLabel(prompt_, kind_, form.prompt->text().toStdString());
    form.prompt->setText(QString::fromStdString(label));
    auto* combo = qobject_cast<QComboBox*>(form.answer);
    if (QLineEdit* entry = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(form.answer))
        entry->setMaxLength(int(TokenValueBytes));
    answerControl_ = form.answer;
    Bind(form.answer, ui::TextField(answer_));
    SetOkControl(form.ok);
    SetCancelControl(form.cancel);
    SetMinimumSize(minWidthUnits, minHeightUnits);
    Select(form.answer);
}

void TemplateTokenAsk::AppendToAnswer(std::string_view text) {
    Update(answerControl_);
    SetAnswer(answer_ + std::string(text));
}

void TemplateTokenAsk::SetAnswer(std::string_view text) {
    answer_ = std::string(text);
    Display(answerControl_);
    Select(answerControl_);
}

} // namespace scripts
