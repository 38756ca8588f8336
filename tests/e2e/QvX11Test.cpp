#include "QvX11Test.h"

#include <X11/Xlib.h>

namespace e2etest {

template <class Desktop> bool QvX11TestOn<Desktop>::ctrlAltGrabbedElsewhere(unsigned long keysym) {
    Display* display = this->session->display();
    const int keycode = XKeysymToKeycode(display, keysym);
    platform::X11ErrorTrap trap(display);
    XGrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    const bool refused = trap.error() == BadAccess;
    if (!refused)
        XUngrabKey(display, keycode, ControlMask | Mod1Mask, DefaultRootWindow(display));
    XSync(display, False);
    return refused;
}

template class QvX11TestOn<testsupport::X11DesktopTest>;

} // namespace e2etest
