/*
 * Answers dialogs without a display: showMessage and showNotice share write for the line's
 * beginning, and each ends its line with a flush so that it appears at once. DisplayReachable
 * reads the environment to tell whether a window could be seen.
 */
#include "ui/ConsoleDialogs.h"

#include <cstdlib>

namespace ui {

namespace {

// Reports no cancelling, so the work it accompanies runs to its end.
class SilentProgress final : public Progress {
public:
    void setText(std::string_view) override {}
    void setPercent(int) override {}
    bool cancelled() const override { return false; }
};

// An unset variable and an empty one read the same.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string_view buttonName(int button) {
    switch (button) {
    case button::Ok:
        return "OK";
    case button::Yes:
        return "Yes";
    case button::No:
        return "No";
    case button::Retry:
        return "Retry";
    case button::Cancel:
        return "Cancel";
    default:
        return {};
    }
}

} // namespace

ConsoleDialogs::ConsoleDialogs(std::string program, std::ostream& out) : program_(std::move(program)), out_(out) {}

void ConsoleDialogs::write(const MessageRequest& request) {
    out_ << program_ << ": ";
    if (!request.title.empty())
        out_ << request.title << ": ";
    out_ << request.text;
}

void ConsoleDialogs::showNotice(const MessageRequest& request) {
    write(request);
    out_ << std::endl;
}

// Own labels are counted from 1, and a default of 0 or less becomes 1: default 2 of "Save" and
// "Discard" prints [Discard] and returns 2. The default must not exceed the number of labels. A
// box with OK alone prints no answer.
int ConsoleDialogs::showMessage(const MessageRequest& request) {
    write(request);
    int answer = request.defaultButton;
    if (!request.labels.empty()) {
        answer = request.defaultButton > 0 ? request.defaultButton : 1;
        out_ << " [" << request.labels[std::size_t(answer - 1)] << "]";
    } else if (request.buttons != button::Ok) {
        out_ << " [" << buttonName(answer) << "]";
    }
    out_ << std::endl;
    return answer;
}

std::optional<std::string> ConsoleDialogs::askFile(const FileRequest& request) {
    out_ << program_ << ": " << request.title << ": no display to choose on" << std::endl;
    return std::nullopt;
}

std::unique_ptr<Progress> ConsoleDialogs::showProgress(std::string_view, std::string_view) {
    return std::make_unique<SilentProgress>();
}

bool DisplayReachable() {
    std::string_view platform = environment("QT_QPA_PLATFORM");
    // Options may follow the platform's name after a colon; without a colon find gives npos and
    // the whole text stays.
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform == "minimal")
        return false;
    const bool x11 = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty();
    if (platform.empty())
        return x11 || wayland;
    if (platform == "xcb")
        return x11;
    // A prefix test, so that variants such as wayland-egl count too.
    if (platform.starts_with("wayland"))
        return wayland;
    return true; // a screen of its own (a frame buffer, a remote viewer)
}

} // namespace ui
