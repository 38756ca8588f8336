/*
 * Shows a single text entry that starts with the given text, and hands the text back through
 * Answer if the window's request was completed.
 */
#include "lists/XploreEntryWindow.h"

#include "lists/XploreDialogs.h"
#include "ui/Field.h"
#include "ui/Requests.h"

namespace lists {

namespace {
constexpr int MinimumWidthUnits = 160;
constexpr int MinimumHeightUnits = 24;
} // namespace

XploreEntryWindow::XploreEntryWindow(std::string_view caption, std::string_view prompt, std::string_view text)
    : WindowManager(std::string(XploreEntryWindowProcedure)), caption_(caption), prompt_(prompt), text_(text) {}

std::optional<std::string> XploreEntryWindow::Answer() const {
    // The response tells a window closed without OK from one accepted with an empty text, which
    // answers an empty string rather than nothing.
    if (Response() != ui::RequestCompleted)
        return std::nullopt;
    return text_;
}

ui::Level XploreEntryWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    if (!caption_.empty())
        Window()->setWindowTitle(QString::fromStdString(caption_));
    form_.PromptLabel->setText(QString::fromStdString(prompt_));
    form_.HeaderEntry->setMaxLength(XploreDialogs::MaxHeaderText);
    // The whole header shows.
    form_.HeaderEntry->setMinimumWidth(Window()->fontMetrics().averageCharWidth() * (XploreDialogs::MaxHeaderText + 2));
    // This binding is the only link between the entry and text_, which Answer returns.
    Bind(form_.HeaderEntry, ui::TextField(text_));
    SetOkControl(form_.OkButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Select(form_.HeaderEntry);
    return ui::Level::Benign;
}

} // namespace lists
