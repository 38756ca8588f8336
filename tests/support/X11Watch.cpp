#include "support/X11Watch.h"

#include "support/Deadline.h"

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>

namespace testsupport {

namespace {
// Set by the error handler while a ping is sent: the window went before it could be reached.
bool windowGone = false;
int noteWindowGone(Display*, XErrorEvent* error) {
    windowGone = windowGone || error->error_code == BadWindow;
    return 0;
}
} // namespace

X11Watch::X11Watch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_) {
        // Structure notes on the root bring the answers to pings (a toolkit sends them to the root with that mask).
        XSelectInput(display_, DefaultRootWindow(display_),
                     SubstructureNotifyMask | StructureNotifyMask | PropertyChangeMask);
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
            // Not every change brings an event here (the keyboard's focus moving without a window manager brings
            // none): the condition is tested again at least this often.
            constexpr long LongestQuiet = 50;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min(left, LongestQuiet)));
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // An answer to a ping of ours comes back to the root window.
            const XClientMessageEvent& message = event.xclient;
            if (event.type == ClientMessage && message.format == 32 &&
                message.message_type == XInternAtom(display_, "WM_PROTOCOLS", False) &&
                Atom(message.data.l[0]) == XInternAtom(display_, "_NET_WM_PING", False) && message.data.l[1] == pinged_)
                answered_ = pinged_;
        }
    }
}

bool X11Watch::caughtUp(unsigned long window, std::chrono::milliseconds timeout) {
    // Each ping carries a number of its own where the window manager's carries a time.
    const long ping = ++pinged_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "_NET_WM_PING", False));
    event.xclient.data.l[1] = ping;
    event.xclient.data.l[2] = long(window);
    // A window that goes in this instant is an answer (false), not the end of the test by X's error.
    windowGone = false;
    XSync(display_, False);
    const XErrorHandler before = XSetErrorHandler(noteWindowGone);
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    XSetErrorHandler(before);
    if (!sent || windowGone)
        return false;
    return until([&] { return answered_ == ping; }, timeout);
}

} // namespace testsupport
