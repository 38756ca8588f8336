#pragma once
// The program's windows on the test's X server, found by their titles and driven by keys from outside: on a bare X
// server (QvX11Test) or on one with a window manager (QvX11TestOn<X11WindowManagerTest>).

#include "QvProgram.h"
#include "support/X11Desktop.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace e2etest {

template <class Desktop> class QvX11TestOn : public Desktop {
protected:
    // Whether another client holds the grab of the key with Ctrl+Alt: a grab of our own is then refused.
    bool ctrlAltGrabbedElsewhere(unsigned long keysym);
    // The shown top-level window whose title begins with the text (or is the text, when whole); 0 when none.
    platform::WindowId shown(std::string_view title, bool whole = false) {
        for (const platform::WindowEntry& entry : this->windows->topWindows())
            if (entry.visible && (whole ? entry.text == title : entry.text.substr(0, title.size()) == title))
                return entry.id;
        return 0;
    }
    // Starts qv on the folder, drawn on the test's display, and waits until its frame takes keys (the splash come
    // and gone); answers the frame, 0 when it never came.
    platform::WindowId startQv(const QvDataFolder& folder) {
        qv = folder.startQv(this->server->display(), "xcb");
        platform::WindowId frame = 0;
        if (!qv->started() || !this->watch->until([&] { return (frame = shown("Velmora 2000")) != 0; }))
            return 0;
        const auto splash = [&] { return shown("Velmora", true) != 0; };
        this->watch->until(splash, std::chrono::seconds(10));
        return this->watch->until([&] { return !splash(); }, std::chrono::seconds(20)) ? frame : 0;
    }
    // Brings the window forward and presses the keys there, paced as a person types so each key is taken before
    // the next arrives.
    bool keys(platform::WindowId window, const std::vector<std::string>& presses, int delayMs = 150) {
        if (!this->windows->activate(window) ||
            !this->watch->until([&] { return this->windows->foreground() == window; }))
            return false;
        for (const std::string& press : presses)
            this->xdotool({"key", "--clearmodifiers", "--delay", std::to_string(delayMs), press});
        return true;
    }

    std::unique_ptr<testsupport::ChildProcess> qv; // started by startQv
};

using QvX11Test = QvX11TestOn<testsupport::X11DesktopTest>;

} // namespace e2etest
