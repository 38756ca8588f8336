#pragma once
// The main frame on a real X server: its hot keys grabbed on the root window and read from the event loop, keys
// pressed by xdotool, the test window program to type into, and the test's own action on a pressed key.

#include "FrameFixture.h"

#include "app/FrameHooks.h"
#include "desktop/X11EventPump.h"
#include "platform/X11HotKeys.h"
#include "support/Deadline.h"
#include "support/X11Desktop.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

namespace frametest {

class FrameX11Test : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<FrameFixture>();
        loop = std::make_unique<QEventLoop>(); // once the application is there
        grabber = std::make_unique<platform::X11HotKeys>(session);
        pump = std::make_unique<desktop::X11EventPump>(session);
        fixture->hotKeys = grabber.get();
    }
    void TearDown() override { fixture.reset(); }

    // What the frame does with a pressed key's row.
    void onHotKey(std::function<void()> action) {
        engine::frameHooks().TakeHotKey = [this, action = std::move(action)] {
            action();
            ++taken;
            loop->quit();
        };
    }
    // Runs the event loop until the frame acted on a hot key, or gives up at the deadline.
    bool keyActedOn() {
        const int before = taken;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, loop.get(), &QEventLoop::quit);
        deadline.start(testsupport::scaled(std::chrono::seconds(20)));
        loop->exec();
        return taken > before;
    }

    std::unique_ptr<FrameFixture> fixture;
    std::unique_ptr<QEventLoop> loop;
    std::unique_ptr<platform::X11HotKeys> grabber;
    std::unique_ptr<desktop::X11EventPump> pump;
    int taken = 0;
};

} // namespace frametest
