/*
 * Checks the frame's hot keys against an X server: a key stored in the SYSHOTKEYS file is grabbed,
 * pressed, deleted and let go on reload. A hit calls the TakeHotKey hook, which notes the key's
 * name and ends the loop that keyActedOn is running. SetUp puts the grabber and the hook in place
 * before a test calls startFrame.
 */
#include "FrameFixture.h"

#include "desktop/X11EventPump.h"
#include "engine/FrameEvents.h"
#include "platform/VirtualKeys.h"
#include "platform/X11HotKeys.h"
#include "platform/X11Session.h"
#include "support/X11SessionTest.h"

#include <QEventLoop>
#include <QTimer>

using namespace frametest;

namespace {

// The frame's hot keys on a real X server: grabbed on the root window, pressed by xdotool.
class MainHotKeysX11Test : public testsupport::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        // A return from the base SetUp does not end this one, so a skip or failure there must be
        // tested before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<FrameFixture>();
        grabber = std::make_unique<platform::X11HotKeys>(session);
        pump = std::make_unique<desktop::X11EventPump>(session);
        fixture->hotKeys = grabber.get();
        engine::frameHooks().TakeHotKey = [this] {
            pressed.push_back(std::string(runtime::text(fixture->files.record<data::SYSHOTKEYS>().HotKey)));
            loop.quit();
        };
    }
    // The fixture holds a pointer to the grabber, and members are destroyed in reverse order,
    // which would take the grabber first; so the fixture goes here.
    void TearDown() override { fixture.reset(); }

    // Runs the event loop until the frame acted on a hot key, or gives up at the deadline.
    bool keyActedOn() {
        // The loop ends the same way for a key and for the deadline, so the count of presses tells
        // them apart.
        const std::size_t before = pressed.size();
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(20000);
        loop.exec();
        return pressed.size() > before;
    }
    // Whether another program on the display could have the key now.
    bool freeForOthers(unsigned modifiers, int virtualKey) {
        // A second connection is needed, since X refuses a grab when another client holds the same
        // key, not when the same client asks again.
        platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
        return other.registerHotKey(1, modifiers, virtualKey);
    }

    std::unique_ptr<FrameFixture> fixture;
    std::unique_ptr<platform::X11HotKeys> grabber;
    std::unique_ptr<desktop::X11EventPump> pump;
    std::vector<std::string> pressed;
    QEventLoop loop;
};

} // namespace

TEST_F(MainHotKeysX11Test, AGrabbedHotKeyFiresAndIsReleasedWhenTheKeysReloadWithoutIt) {
    constexpr unsigned CtrlAlt = platform::hotkeymod::Ctrl | platform::hotkeymod::Alt;
    fixture->addHotKey("Ctrl-Alt-K", true);
    fixture->startFrame();
    EXPECT_FALSE(freeForOthers(CtrlAlt, 'K'));

    pressKeys("ctrl+alt+k");
    ASSERT_TRUE(keyActedOn());
    EXPECT_EQ(pressed, std::vector<std::string>{"Ctrl-Alt-K"});

    data::QvFileSet& files = fixture->files;
    // Fetch looks up by the value in the record, so the key's name goes in first; Delete then acts
    // on the fetched record.
    runtime::setText(files.record<data::SYSHOTKEYS>().HotKey, "Ctrl-Alt-K");
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
    ASSERT_EQ(files.Relate<data::SYSHOTKEYS>().Delete(false), runtime::Level::Benign);
    fixture->post(engine::EVENT::ReloadHotKeys);
    EXPECT_TRUE(freeForOthers(CtrlAlt, 'K'));
    EXPECT_FALSE(freeForOthers(platform::hotkeymod::Win, 'W')); // the built-in key stays
}
