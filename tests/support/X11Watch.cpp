#include "support/X11Watch.h"

#include "support/Deadline.h"

#include <X11/Xlib.h>

#include <poll.h>

namespace testsupport {

X11Watch::X11Watch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_) {
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask | PropertyChangeMask);
        XSync(display_, False);
    }
}

X11Watch::~X11Watch() {
    if (display_)
        XCloseDisplay(display_);
}

void X11Watch::watchProperties(unsigned long window) {
    XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
    XSync(display_, False);
}

bool X11Watch::until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = deadlineIn(timeout);
    for (;;) {
        if (condition())
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        if (XPending(display_) == 0) {
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }
}

} // namespace testsupport
