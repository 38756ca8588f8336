#pragma once
// Dialogs for a program that runs where nobody can see a window (no display, or Qt's offscreen platform): each
// message goes to a stream (stderr) with its title, and is answered at once with its default button, as a user
// pressing Return would; a file or folder dialog is cancelled; a progress window shows nothing. So such a program
// never waits on a box.

#include "ui/Dialogs.h"

#include <ostream>
#include <string>
#include <string_view>

namespace ui {

class ConsoleDialogs : public Dialogs {
public:
    // program: the name each line begins with.
    ConsoleDialogs(std::string program, std::ostream& out);

protected:
    int showMessage(const MessageRequest& request) override;
    void showNotice(const MessageRequest& request) override;
    std::optional<std::string> askFile(const FileRequest& request) override;
    std::unique_ptr<Progress> showProgress(std::string_view title, std::string_view text) override;

private:
    std::string program_;
    std::ostream& out_;
};

// False when the program's windows would be seen by nobody: Qt's offscreen or minimal platform, or no X11 or
// Wayland display in the environment for the platform Qt would choose.
bool DisplayReachable();

} // namespace ui
