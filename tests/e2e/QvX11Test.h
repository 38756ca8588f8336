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
    static constexpr std::string_view FrameTitle = "Velmora 2000";
    static constexpr std::string_view SplashTitle = "Velmora";

    // Starts qv on the folder, its windows on the test's display, and waits for its frame (set in frame) and for
    // the splash to come and go: the splash comes up over the frame and would take the keys meant for it.
    std::unique_ptr<testsupport::ChildProcess> startQv(const QvDataFolder& folder) {
        auto qv = folder.startQv(this->server->display(), "xcb");
        EXPECT_TRUE(qv->started());
        EXPECT_TRUE(this->watch->until([&] { return (frame = shown(FrameTitle)) != 0; })) << "no frame";
        EXPECT_TRUE(splashCameAndWent());
        return qv;
    }
    // Waits a while for the splash (it may have gone already: splashSeen tells), then until it has gone; it stays
    // for three seconds, or less when another window takes the front.
    bool splashCameAndWent() {
        const auto splash = [&] { return shown(SplashTitle, true) != 0; };
        splashSeen = this->watch->until(splash, std::chrono::seconds(10));
        return this->watch->until([&] { return !splash(); });
    }
    // Whether another client holds the grab of the key with Ctrl+Alt: a grab of our own is then refused.
    bool ctrlAltGrabbedElsewhere(unsigned long keysym);
    // The shown top-level window whose title begins with the text (or is the text, when whole); 0 when none.
    platform::WindowId shown(std::string_view title, bool whole = false) {
        for (const platform::WindowEntry& entry : this->windows->topWindows())
            if (entry.visible && (whole ? entry.text == title : entry.text.substr(0, title.size()) == title))
                return entry.id;
        return 0;
    }
    // Whether the X server sends the keys typed now to the window (or one inside it).
    bool hasKeyboard(platform::WindowId window);
    // Where the keys typed now would go, for a failure's message: the window with the input focus, the window
    // manager's active window, whether a client holds the keyboard grabbed, and the windows shown.
    std::string keyboardReport();
    // Waits until the window has the keyboard. The window manager's word for the active window can lag behind
    // where the server sends the keys (a window just opened or closed): both must name the window.
    bool keyboardIn(platform::WindowId window, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return this->watch->until([&] { return this->windows->foreground() == window && hasKeyboard(window); },
                                  timeout);
    }
    // Waits until a window that has come up has the keyboard for good, as a person sees it come before working
    // elsewhere: the window manager gives it the keyboard as it maps it, and the program asks for it again once it
    // has seen it mapped, which a busy program does a while later; keys meant for another window meanwhile end up
    // in this one.
    bool settledWithKeyboard(platform::WindowId window) {
        return keyboardIn(window) && this->watch->caughtUp(window) && keyboardIn(window);
    }
    // Waits for the window to come up with the keyboard (settledWithKeyboard); 0 when it did not.
    platform::WindowId opened(std::string_view title, bool whole = false,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        platform::WindowId window = 0;
        if (!this->watch->until([&] { return (window = shown(title, whole)) != 0; }, timeout) ||
            !settledWithKeyboard(window))
            return 0;
        return window;
    }
    // Brings the window forward and presses the keys there, paced as a person types so each key is taken before
    // the next arrives. Waits first for the program to catch up with its X events: for a window it has just shown
    // it may still ask the keyboard, which would take it back from the window brought forward.
    bool keys(platform::WindowId window, const std::vector<std::string>& presses, int delayMs = 150) {
        if (!this->watch->caughtUp(window) || !this->windows->activate(window) || !keyboardIn(window))
            return false;
        for (const std::string& press : presses)
            this->xdotool({"key", "--clearmodifiers", "--delay", std::to_string(delayMs), press});
        return true;
    }

    // Gives a window the program raised by itself the keyboard and answers it with Return: the Return pressed the
    // moment it has the keyboard must leave it up (ignored: firstReturnIgnored false), a later one closes it. False
    // when it did not close.
    bool returnOnceSettled(platform::WindowId window, std::string_view title, bool& firstReturnIgnored) {
        return keyOnceSettled(window, title, "Return", firstReturnIgnored);
    }
    // The same with another key that closes it (Escape).
    bool keyOnceSettled(platform::WindowId window, std::string_view title, const std::string& key,
                        bool& firstKeyIgnored) {
        firstKeyIgnored = false;
        if (!this->watch->caughtUp(window) || !this->windows->activate(window) || !keyboardIn(window))
            return false;
        this->xdotool({"key", key});
        firstKeyIgnored = this->watch->caughtUp(window) && shown(title, true) != 0;
        return this->watch->until([&] {
            if (shown(title, true) == 0)
                return true;
            this->xdotool({"key", key});
            return this->watch->caughtUp(window, std::chrono::seconds(2)) && shown(title, true) == 0;
        });
    }

    platform::WindowId frame = 0;
    bool splashSeen = false;
};

using QvX11Test = QvX11TestOn<testsupport::X11DesktopTest>;

} // namespace e2etest
