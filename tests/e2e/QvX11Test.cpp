/*
 * Puts questions about the keyboard to the X server itself: who holds a key combination, which
 * window gets the keys, and whether the keyboard is grabbed. Grabs are found by trying one and
 * releasing it at once if it succeeds. The focus check serves both the waits in the header and the
 * report written for a failed test.
 */
#include "QvX11Test.h"

#include "support/X11WindowManager.h"

#include <X11/Xlib.h>

namespace e2etest {

template <class Desktop> bool QvX11TestOn<Desktop>::ctrlAltGrabbedElsewhere(unsigned long keysym) {
    Display* display = this->session->display();
    const int keycode = XKeysymToKeycode(display, keysym);
    // A refused grab comes back as an X error, which Xlib's default handler would answer by ending
    // the process; the trap catches it so it can be read.
    platform::X11ErrorTrap trap(display);
    XGrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    const bool refused = trap.error() == BadAccess;
    if (!refused)
        XUngrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display));
    // Xlib buffers requests, so without this the release might reach the server late and our own
    // grab could still block the program under test.
    XSync(display, False);
    return refused;
}

template <class Desktop> bool QvX11TestOn<Desktop>::hasKeyboard(platform::WindowId window) {
    Display* display = this->watch->display();
    platform::X11ErrorTrap trap(display); // the windows may go while they are looked at
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The focus is often on a window inside the top-level one, so the search climbs from parent to
    // parent until it meets the window or the root.
    for (Window at = focus; at != None && at != PointerRoot;) {
        if (at == window)
            return true;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (at == root)
            return false;
        at = parent;
    }
    return false;
}

template <class Desktop> std::string QvX11TestOn<Desktop>::keyboardReport() {
    Display* display = this->watch->display();
    const auto name = [&](unsigned long window) {
        const std::string title = this->windows->windowTitle(window);
        return "[" + (title.empty() ? std::to_string(window) : title) + "]";
    };
    std::string report = "keyboard in none of the shown windows";
    for (const platform::WindowEntry& entry : this->windows->topWindows())
        if (entry.visible && hasKeyboard(entry.id)) {
            report = "keyboard in " + name(entry.id);
            break;
        }
    report += ", active " + name(this->windows->foreground());
    // Success means no other client held the keyboard, and the grab is then given back.
    const int grab =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (grab == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    report += grab == AlreadyGrabbed ? ", keyboard grabbed by a client" : "";
    report += ", shown:";
    for (const platform::WindowEntry& entry : this->windows->topWindows())
        if (entry.visible)
            report += " " + name(entry.id);
    return report;
}

// The definitions above are not in the header, so a further desktop type needs its own line here
// or its tests will not link.
template class QvX11TestOn<testsupport::X11DesktopTest>;
template class QvX11TestOn<testsupport::X11WindowManagerTest>;

} // namespace e2etest
