/*
 * Presses hot keys on an X server and waits for them in a plain Qt event loop. X11EventPump passes
 * the session's events on, SysHotKeyClass turns a grabbed key into a callback, and the callback
 * notes the event and quits the loop. No test step polls the session itself, so an event that
 * arrives proves the pump works.
 */
#include "desktop/X11EventPump.h"

#include "desktop/SysHotKeyClass.h"
#include "platform/X11HotKeys.h"
#include "platform/X11Session.h"
#include "support/TempDir.h"
#include "support/X11SessionTest.h"
#include "ui/WindowTestDriver.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Hot keys pressed on a real X server reach the program through its event loop alone.
class X11EventPumpTest : public testsupport::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        // A skipped or failed base set-up leaves no session to build on.
        if (IsSkipped() || HasFatalFailure())
            return;
        driver = std::make_unique<ui::WindowTestDriver>(folder.path());
        grabber = std::make_unique<platform::X11HotKeys>(session);
        hotKeys.Init(*grabber, [this](int event) {
            events.push_back(event);
            loop.quit();
        });
        pump = std::make_unique<desktop::X11EventPump>(session);
    }
    // Called after a skipped SetUp too, so Kill must also cope with an object that was never
    // initialised.
    void TearDown() override { hotKeys.Kill(); }

    // Runs the event loop until the next hot-key event, or gives up at the deadline.
    bool nextEvent() {
        const std::size_t before = events.size();
        // Ends the wait after 20 seconds if no key arrives; the count, compared below, tells that
        // from a real event.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (events.size() == before)
            loop.exec();
        return events.size() > before;
    }

    testsupport::TempDir folder;
    std::unique_ptr<ui::WindowTestDriver> driver;
    std::unique_ptr<platform::X11HotKeys> grabber;
    desktop::SysHotKeyClass hotKeys;
    std::unique_ptr<desktop::X11EventPump> pump;
    std::vector<int> events;
    QEventLoop loop;
};

} // namespace

TEST_F(X11EventPumpTest, APressedHotKeyArrivesThroughTheEventLoop) {
    hotKeys.AddKey("Shift-F9");
    hotKeys.AddKey("Ctrl-Alt-K");
    hotKeys.Activate();
    ASSERT_TRUE(hotKeys.FailedKeyQ.empty());

    pressKeys("ctrl+alt+k");
    ASSERT_TRUE(nextEvent());
    pressKeys("shift+F9");
    ASSERT_TRUE(nextEvent());
    // The first press is still queued, since the test takes nothing out. The order is that of the
    // presses, not that of the AddKey calls.
    ASSERT_EQ(hotKeys.PressedKeyQ.size(), 2u);
    EXPECT_EQ(hotKeys.PressedKeyQ[0].KEY, "Ctrl-Alt-K");
    EXPECT_EQ(hotKeys.PressedKeyQ[1].KEY, "Shift-F9");
    EXPECT_EQ(events, (std::vector<int>{desktop::EVENT::HotKeyPressed, desktop::EVENT::HotKeyPressed}));
}
