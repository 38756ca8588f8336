#include "scripts/TemplateTokenAskWindow.h"

#include "platform/WindowFinder.h"

namespace scripts {

namespace {
constexpr int MinimumWidthUnits = 219;
constexpr int MinimumHeightUnits = 107;
} // namespace

TemplateTokenAskWindow::TemplateTokenAskWindow(std::string_view prompt, std::string answer, runtime::ErrorClass& errors,
                                               platform::WindowSystem& windows, bool excludeHidden)
    : TemplateTokenAsk(TemplateTokenAskWindowProcedure, TokenKind::Window, prompt, std::move(answer), errors),
      windows_(windows), excludeHidden_(excludeHidden) {}

ui::Level TemplateTokenAskWindow::Init() {
    if (ui::Level level = TemplateTokenAsk::Init(); level != ui::Level::Benign)
        return level;
    // Listed before the prompt shows, so that it does not offer itself.
    platform::WindowFinder finder(windows_);
    finder.setExcludeHiddenWindows(excludeHidden_);
    finder.ListTopWindows();
    Open(form_);
    for (const platform::WindowEntry& entry : finder.WindowList)
        form_.AnswerEntry->addItem(QString::fromStdString(entry.text));
    // No window is picked until the user picks one; the entry shows the answer.
    form_.AnswerEntry->setCurrentIndex(-1);
    ShowPrompt({form_.PromptLabel, form_.AnswerEntry, form_.OkButton, form_.CancelButton}, MinimumWidthUnits,
               MinimumHeightUnits);
    return ui::Level::Benign;
}

} // namespace scripts
