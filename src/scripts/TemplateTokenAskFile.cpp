/*
 * Asks for a file name in the prompt shared by the token windows and adds a button that opens a
 * file dialog. Init lets the base class start first, then opens the form, and only then hands its
 * controls to ShowPrompt. A file chosen in the dialog replaces the whole answer.
 */
#include "scripts/TemplateTokenAskFile.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace scripts {

namespace {
constexpr int MinimumWidthUnits = 333;
constexpr int MinimumHeightUnits = 53;
} // namespace

TemplateTokenAskFile::TemplateTokenAskFile(std::string_view prompt, std::string answer, runtime::ErrorClass& errors)
    : TemplateTokenAsk(TemplateTokenAskFileProcedure, TokenKind::File, prompt, std::move(answer), errors) {}

ui::Level TemplateTokenAskFile::Init() {
    if (ui::Level level = TemplateTokenAsk::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    ShowPrompt({form_.PromptLabel, form_.AnswerEntry, form_.OkButton, form_.CancelButton}, MinimumWidthUnits,
               MinimumHeightUnits);
    return ui::Level::Benign;
}

ui::Level TemplateTokenAskFile::TakeAccepted() {
    if (Field() == form_.SelectFileButton) {
        ui::FileRequest request;
        request.title = std::string(ChooseAFileTitle);
        // The dialog starts from what the entry shows now, including text typed since the prompt
        // opened.
        request.file = ui::ControlValue(form_.AnswerEntry);
        request.filter = std::string(AllFilesFilter);
        // The copy goes on in the folder it started in; the answer names the file whole.
        request.keepFolder = true;
        // Without a chosen file the answer stays as it was.
        if (std::optional<std::string> chosen = ui::dialogs().chooseFile(request))
            SetAnswer(*chosen);
    }
    return TemplateTokenAsk::TakeAccepted();
}

} // namespace scripts
