#pragma once
// A test on its own X server with an EWMH window manager (openbox) running there: the client list, activation,
// minimising and closing go through it as on a user's desktop.

#include "support/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace testsupport {

class X11WindowManagerTest : public X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<ChildProcess>(
            std::vector<std::string>{"openbox", "--sm-disable"},
            std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server->display()}});
        ASSERT_TRUE(manager->started()) << "openbox cannot be started (is it installed?)";
        // Ready once it has taken over the windows there are and published its client list (empty or not).
        ASSERT_TRUE(watch->until([&] {
            return windows->windowManagerSupports("_NET_ACTIVE_WINDOW") && rootHas("_NET_CLIENT_LIST_STACKING");
        }));
        // The window manager can read a request from the server while it starts and then sleep on it until some
        // other event comes; a root property touched now and then is that event, so no request waits for ever.
        nudger = std::thread([this, display = server->display()] {
            Display* own = XOpenDisplay(display.c_str());
            if (!own)
                return;
            const Atom ping = XInternAtom(own, "VELMORA_TEST_PING", False);
            for (long count = 0; !stopNudging; ++count) {
                XChangeProperty(own, DefaultRootWindow(own), ping, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&count), 1);
                XFlush(own);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            XCloseDisplay(own);
        });
    }

    void TearDown() override {
        stopNudging = true;
        if (nudger.joinable())
            nudger.join();
        X11DesktopTest::TearDown();
    }

    bool rootHas(const char* property) {
        Display* display = watch->display();
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 0, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        return type != None;
    }

    std::unique_ptr<ChildProcess> manager;
    std::thread nudger;
    std::atomic<bool> stopNudging{false};
};

} // namespace testsupport
