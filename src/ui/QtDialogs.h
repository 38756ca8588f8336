#pragma once
// The dialogs on Qt widgets. A box or dialog is modal to the window of the logical thread that asks, which waits
// for the answer while the other threads' windows go on.

#include "ui/Dialogs.h"

namespace ui {

// Said when a save dialog is answered with a data file the program has open; the dialog then asks again.
inline constexpr std::string_view DataFileInUseText =
    "That is a data file Velmora has open.  Please pick another file.";

class QtDialogs : public Dialogs {
protected:
    int showMessage(const MessageRequest& request) override;
    void showNotice(const MessageRequest& request) override;
    std::optional<std::string> askFile(const FileRequest& request) override;
    std::unique_ptr<Progress> showProgress(std::string_view title, std::string_view text) override;
};

// Answers every question and dialog still open as the user would by closing it, so none holds its thread while
// the program closes down.
void CloseOpenQuestions();

} // namespace ui
