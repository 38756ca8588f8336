/*
 * Turns each request for a message, choice, notice, file or progress window into settled values
 * and hands it to a virtual method that the installed implementation answers. The public methods
 * mend bad button sets and defaults first, so implementations get a usable default. One
 * process-wide slot holds the implementation, filled with QtDialogs on first use unless another
 * was installed before.
 */
#include "ui/Dialogs.h"

#include "ui/QtDialogs.h"

#include <filesystem>
#include <system_error>

namespace ui {

namespace {
std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}
} // namespace

int Dialogs::firstButton(int buttons) {
    // Tries each bit from 1 up to Cancel: for Yes and No (2 + 4 = 6), 1 misses and 2 is answered.
    // A set with none of these bits gives Ok.
    for (int value = 1; value <= button::Cancel; value <<= 1)
        if (buttons & value)
            return value;
    return button::Ok;
}

int Dialogs::message(std::string_view text, std::string_view title, Icon icon, int buttons, int defaultButton) {
    if (buttons == 0)
        buttons = button::Ok;
    if (defaultButton == 0 || !(buttons & defaultButton))
        defaultButton = firstButton(buttons);
    return showMessage(MessageRequest{std::string(text), std::string(title), icon, buttons, defaultButton, {}});
}

int Dialogs::choose(std::string_view text, std::string_view title, Icon icon, std::vector<std::string> labels,
                    int defaultChoice) {
    // Choices count from 1, so the number of labels is itself a valid default; 0 leaves the first.
    if (defaultChoice < 0 || defaultChoice > int(labels.size()))
        defaultChoice = 0;
    MessageRequest request{std::string(text), std::string(title), icon, 0, defaultChoice, std::move(labels)};
    return showMessage(request);
}

void Dialogs::notify(std::string_view text, std::string_view title, Icon icon) {
    showNotice(MessageRequest{std::string(text), std::string(title), icon, button::Ok, button::Ok, {}});
}

std::optional<std::string> Dialogs::chooseFile(const FileRequest& request) {
    std::optional<std::string> chosen = askFile(request);
    if (chosen && !request.keepFolder) {
        std::filesystem::path folder(*chosen);
        if (request.mode != FileMode::Folder)
            folder = folder.parent_path();
        // A folder that can't be entered leaves the current one as it was, and the choice is still
        // answered.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::current_path(folder, ignored);
    }
    return chosen;
}

std::unique_ptr<Progress> Dialogs::openProgress(std::string_view title, std::string_view text) {
    return showProgress(title, text);
}

Dialogs& dialogs() {
    auto& current = installed();
    // Installing null empties the slot, so the next call here builds a QtDialogs again. A
    // reference kept from before a replacement lives only as long as the object installDialogs
    // gave back.
    if (!current)
        current = std::make_unique<QtDialogs>();
    return *current;
}

std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> replacement) {
    std::unique_ptr<Dialogs> previous = std::move(installed());
    installed() = std::move(replacement);
    return previous;
}

} // namespace ui
