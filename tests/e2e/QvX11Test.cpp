#include "QvX11Test.h"

#include <X11/Xlib.h>

namespace e2etest {

bool QvX11Test::ctrlAltGrabbedElsewhere(unsigned long keysym) {
    Display* display = session->display();
    const int keycode = XKeysymToKeycode(display, keysym);
    platform::X11ErrorTrap trap(display);
    XGrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    const bool refused = trap.error() == BadAccess;
    if (!refused)
        XUngrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display));
    XSync(display, False);
    return refused;
}

} // namespace e2etest
