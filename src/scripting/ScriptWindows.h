#pragma once
// What the script steps do to the desktop's windows and its input: find a window by its title pattern (and a text
// one of its child windows holds), bring it forward, ask it to close, tell the window in front, and play a
// keystroke string into whatever window has the focus. The window service and the keystroke engine of the
// platform stand behind it in the program; tests use a fake.

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

using ScriptWindowId = std::uint64_t; // 0 is no window

class ScriptWindows {
public:
    virtual ~ScriptWindows() = default;

    // The first window whose title matches the pattern (a leading "~" is ignored here), and, when childText is not
    // blank, one of whose child windows contains that text; 0 when none.
    virtual ScriptWindowId MatchWindowTitle(std::string_view pattern, std::string_view childText) = 0;
    // After a MatchWindowTitle with a child text that found no window: a window whose title matched but that shows
    // no texts and will show none, so no text can ever be found in it; 0 when there is none.
    virtual ScriptWindowId TextlessMatch() = 0;
    // Brings the window forward and gives it the keyboard focus; false when it would not take it.
    virtual bool SetForegroundWindow(ScriptWindowId window) = 0;
    // The window in front; 0 when none.
    virtual ScriptWindowId ForegroundWindow() = 0;
    // Asks the window's program to close it, as its own close button would.
    virtual bool CloseWindow(ScriptWindowId window) = 0;
    // The top-level window of a process (by its system process id); 0 when none is known.
    virtual ScriptWindowId WindowOfProcess(int processId) = 0;
    // Plays a keystroke string: literal text in bursts of burstSize characters and bracketed commands, each pass
    // after a pause of globalDelay hundredths; eachPass runs after each pause.
    virtual void SendKeys(std::string_view keystrokes, int burstSize, int globalDelay,
                          const std::function<void()>& eachPass) = 0;
};

} // namespace engine
