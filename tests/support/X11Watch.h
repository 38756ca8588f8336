#pragma once
#include <chrono>
#include <functional>
#include <string>

struct _XDisplay;

namespace testsupport {

// Waits for something to become true on an X display: the condition is tested again whenever windows are created,
// mapped, unmapped, destroyed or restacked, or a root-window property changes, and at least every 50 ms for what
// brings no event. The timeout is stretched on a busy machine (support/Deadline.h).
class X11Watch {
public:
    explicit X11Watch(const std::string& display);
    ~X11Watch();
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    bool opened() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }
    // Also wake on property changes of this window (a title set later, for instance).
    void watchProperties(unsigned long window);

    bool until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits until the program that owns the window has handled the X events sent to it before now: it answers a
    // ping, which a toolkit does from its event loop in the order the events came. What it asked for on the way
    // (the keyboard for a window it saw mapped, say) has then been asked. False when it does not answer or the window
    // has gone.
    bool caughtUp(unsigned long window, std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    _XDisplay* display_ = nullptr;
    long pinged_ = 0;
    long answered_ = 0;
};

} // namespace testsupport
