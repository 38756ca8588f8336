#pragma once
// A connection of our own to the X server, shared by the window, input and hot-key services. It answers why there
// is none (no display, a Wayland session without XWayland), keeps interned atoms, traps X errors instead of letting
// Xlib end the program, and hands the events that arrive on the connection to whoever listens (the hot keys, the
// keyboard-map watch). The program calls processPendingEvents when the connection becomes readable.

#include <functional>
#include <map>
#include <memory>
#include <string>

struct _XDisplay;
union _XEvent;

namespace platform {

// The first words of every "needs X11" message.
inline constexpr const char* X11NeededText = "Window, keystroke, mouse and hot-key steps need an X11 session";

class X11Session {
public:
    // Opens the display named by displayName, or by DISPLAY when empty. On failure: null and a message for the user.
    static std::shared_ptr<X11Session> Open(std::string* error, const std::string& displayName = {});

    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    _XDisplay* display() const { return display_; }
    unsigned long root() const { return root_; }
    int connectionNumber() const;
    unsigned long atom(const char* name);

    using Listener = std::function<void(const _XEvent&)>;
    int addListener(Listener listener);
    void removeListener(int token) { listeners_.erase(token); }
    // Reads every event that has arrived and offers it to each listener.
    void processPendingEvents();
    // Offers the events Xlib already holds, without touching the connection: for the moment before the program
    // sleeps, when a read would find nothing new (the readable connection wakes it). Every request the program
    // sends is flushed or synced where it is made.
    void processQueuedEvents();
    // Waits up to timeoutMs for events and processes them; false when none came.
    bool waitForEvents(int timeoutMs);

private:
    explicit X11Session(_XDisplay* display);

    _XDisplay* display_;
    unsigned long root_;
    std::map<std::string, unsigned long> atoms_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    bool dispatching_ = false;
};

// Collects the X errors of the requests made while it lives (instead of Xlib's default handler, which ends the
// program). error() waits for the server to answer all of them and gives the first error code, 0 for none.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    int error();

private:
    _XDisplay* display_;
    X11ErrorTrap* outer_;
    int error_ = 0;
    friend class X11ErrorHandler;
};

} // namespace platform
