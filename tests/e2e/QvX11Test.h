#pragma once
// The program's windows on the test's X server, found by their titles and driven by keys from outside.

#include "support/X11Desktop.h"

#include <string>
#include <string_view>
#include <vector>

namespace e2etest {

class QvX11Test : public testsupport::X11DesktopTest {
protected:
    // Whether another client holds the grab of the key with Ctrl+Alt: a grab of our own is then refused.
    bool ctrlAltGrabbedElsewhere(unsigned long keysym);
    // The shown top-level window whose title begins with the text (or is the text, when whole); 0 when none.
    platform::WindowId shown(std::string_view title, bool whole = false) {
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible && (whole ? entry.text == title : entry.text.substr(0, title.size()) == title))
                return entry.id;
        return 0;
    }
    // Brings the window forward and presses the keys there, paced as a person types so each key is taken before
    // the next arrives.
    bool keys(platform::WindowId window, const std::vector<std::string>& presses, int delayMs = 150) {
        if (!windows->activate(window) || !watch->until([&] { return windows->foreground() == window; }))
            return false;
        for (const std::string& press : presses)
            xdotool({"key", "--clearmodifiers", "--delay", std::to_string(delayMs), press});
        return true;
    }
};

} // namespace e2etest
