#pragma once
// The desktop's windows as the script steps see them: the top-level windows of every program with their titles,
// the texts of their child windows, and what can be done to one (bring it forward, find where it is, ask it to
// close). X11Session-backed in the program (X11WindowSystem), FakeWindowSystem in tests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using WindowId = unsigned long; // 0 is no window

struct WindowEntry {
    WindowId id = 0;
    std::string className;
    std::string text;
    bool visible = true;
};

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A window under the mouse with its text and class name (id 0: none).
struct PointedWindow {
    WindowId id = 0;
    std::string text;
    std::string className;
};

// Where the mouse is on the screen, the top-level window under it, and the innermost window inside that one under
// it (none while the mouse is on the top-level window itself).
struct PointerPlace {
    int x = 0;
    int y = 0;
    PointedWindow window;
    PointedWindow control;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Every top-level window that has a title, the topmost first; hidden ones too, marked.
    virtual std::vector<WindowEntry> topWindows() = 0;
    // Every descendant window of one window that has a text, depth first.
    virtual std::vector<WindowEntry> childWindows(WindowId window) = 0;
    // The executable of the program that owns the window (a path, or the process name); empty when unknown.
    virtual std::string programOf(WindowId window) = 0;
    // The process id of the program that owns the window, on this machine; 0 when unknown.
    virtual int processId(WindowId) { return 0; }
    // Raise the window and give it the keyboard focus. False when the window cannot take it.
    virtual bool activate(WindowId window) = 0;
    // The top-level window that has the focus; 0 for none.
    virtual WindowId foreground() = 0;
    // A top-level window's title; empty when it has none or is gone. Looked up in the list unless a service reads it
    // directly.
    virtual std::string windowTitle(WindowId window) {
        for (WindowEntry& entry : topWindows())
            if (entry.id == window)
                return std::move(entry.text);
        return {};
    }
    // The window's client area in screen coordinates.
    virtual std::optional<ScreenRect> screenRect(WindowId window) = 0;
    // Ask the window's program to close it, as its own close button would. False when it cannot be asked.
    virtual bool close(WindowId window) = 0;
    // Where the mouse is and what is under it; nothing when the desktop does not tell.
    virtual std::optional<PointerPlace> pointer() { return std::nullopt; }
};

} // namespace platform
