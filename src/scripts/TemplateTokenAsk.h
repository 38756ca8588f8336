#pragma once
// What the three prompt windows of template tokens share ("More Information Required"): a prompt that reads the
// token's prompt followed by ":", unless the prompt is empty or only names the kind, when the form's own prompt
// stays; one answer of 255 characters, shown filled in with the answer remembered for the prompt; OK that answers 1
// with the answer, Cancel that answers 0. While the window is open its procedure name stands on the error object,
// and its place is kept under that name.

#include "runtime/ErrorClass.h"
#include "scripts/TemplateTokens.h"
#include "ui/WindowManager.h"

#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace scripts {

// The prompt a window shows: the token's prompt followed by ":", or the fixed prompt when the token's prompt is
// empty or is its kind's word in any case.
std::string TokenPromptLabel(std::string_view prompt, TokenKind kind, std::string_view fixedLabel);

class TemplateTokenAsk : public ui::WindowManager {
public:
    // 1 after OK; 0 after Cancel, or when the window was closed otherwise.
    int Result() const { return Response() == ui::RequestCompleted ? 1 : 0; }
    // The answer as it stood on OK.
    const std::string& Answer() const { return answer_; }

protected:
    TemplateTokenAsk(std::string_view procedure, TokenKind kind, std::string_view prompt, std::string answer,
                     runtime::ErrorClass& errors);

    struct Form {
        QLabel* prompt;
        QWidget* answer; // a line entry, or an editable drop combo
        QAbstractButton* ok;
        QAbstractButton* cancel;
    };
    // Completes the form each window's Init has opened: the prompt, the answer shown and limited, OK and Cancel,
    // the smallest size (dialog units).
    void ShowPrompt(const Form& form, int minWidthUnits, int minHeightUnits);
    // Puts text behind the answer as the entry holds it, and gives the entry the focus.
    void AppendToAnswer(std::string_view text);
    void SetAnswer(std::string_view text);

    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeWindowEvent() override;

private:
    TokenKind kind_;
    std::string prompt_;
    std::string answer_;
    runtime::ErrorClass& errors_;
    std::string callerProcedure_;
    bool named_ = false;
    QWidget* answerControl_ = nullptr;
};

} // namespace scripts
