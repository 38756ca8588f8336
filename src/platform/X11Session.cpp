#include "platform/X11Session.h"

#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace platform {

namespace {

std::string envText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::set<Display*>& ourDisplays() {
    static std::set<Display*> displays;
    return displays;
}

} // namespace

// Xlib has one error handler per process. Ours gives an error to the innermost trap of its display, swallows the
// errors of our own connections outside traps (a window that vanished between two requests is no reason to end
// the program), and passes everything else to the handler that was there before.
class X11ErrorHandler {
public:
    static void install() {
        static const bool installed = [] {
            previous_ = XSetErrorHandler(&X11ErrorHandler::handle);
            return true;
        }();
        (void)installed;
    }

    static thread_local X11ErrorTrap* current;

private:
    static int handle(Display* display, XErrorEvent* event) {
        for (X11ErrorTrap* trap = current; trap; trap = trap->outer_)
            if (trap->display_ == display) {
                if (trap->error_ == 0)
                    trap->error_ = event->error_code;
                return 0;
            }
        if (ourDisplays().contains(display))
            return 0;
        return previous_ ? previous_(display, event) : 0;
    }

    static inline XErrorHandler previous_ = nullptr;
};

thread_local X11ErrorTrap* X11ErrorHandler::current = nullptr;

X11ErrorTrap::X11ErrorTrap(_XDisplay* display) : display_(display), outer_(X11ErrorHandler::current) {
    X11ErrorHandler::install();
    X11ErrorHandler::current = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    X11ErrorHandler::current = outer_;
}

int X11ErrorTrap::error() {
    XSync(display_, False);
    return error_;
}

std::shared_ptr<X11Session> X11Session::Open(std::string* error, const std::string& displayName) {
    const std::string name = displayName.empty() ? envText("DISPLAY") : displayName;
    if (name.empty()) {
        const bool wayland = !envText("WAYLAND_DISPLAY").empty() || envText("XDG_SESSION_TYPE") == "wayland";
        if (error)
            *error = std::string(X11NeededText) +
                     (wayland ? ": this is a Wayland session that offers programs no X server (XWayland)."
                              : ": no X display is set (DISPLAY is empty).");
        return nullptr;
    }
    X11ErrorHandler::install();
    Display* display = XOpenDisplay(name.c_str());
    if (!display) {
        if (error)
            *error = std::string(X11NeededText) + ": the X display \"" + name + "\" cannot be opened.";
        return nullptr;
    }
    return std::shared_ptr<X11Session>(new X11Session(display));
}

X11Session::X11Session(_XDisplay* display) : display_(display), root_(DefaultRootWindow(display)) {
    ourDisplays().insert(display);
}

X11Session::~X11Session() {
    ourDisplays().erase(display_);
    XCloseDisplay(display_);
}

int X11Session::connectionNumber() const {
    return ConnectionNumber(display_);
}

unsigned long X11Session::atom(const char* name) {
    auto it = atoms_.find(name);
    if (it == atoms_.end())
        it = atoms_.emplace(name, XInternAtom(display_, name, False)).first;
    return it->second;
}

int X11Session::addListener(Listener listener) {
    const int token = nextListener_++;
    listeners_.emplace(token, std::move(listener));
    return token;
}

void X11Session::processPendingEvents() {
    // A listener that calls back into a service (which reads pending events first) leaves them to this loop.
    if (dispatching_)
        return;
    dispatching_ = true;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A listener may remove itself (or another) while it runs.
        std::vector<Listener> current;
        for (const auto& [token, listener] : listeners_)
            current.push_back(listener);
        for (const auto& listener : current)
            listener(event);
    }
    dispatching_ = false;
}

void X11Session::processQueuedEvents() {
    if (XEventsQueued(display_, QueuedAlready) > 0)
        processPendingEvents();
}

bool X11Session::waitForEvents(int timeoutMs) {
    if (XPending(display_) == 0) {
        pollfd fd{connectionNumber(), POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
    }
    const bool any = XPending(display_) > 0;
    processPendingEvents();
    return any;
}

} // namespace platform
