/*
 * Exercises global hot keys on a real X server: a test registers a combination, xdotool presses
 * it, and the handler collects the reported ids in a vector that the test waits on. The connection
 * owned by watch plays the part of another program, because X refuses a grab only when a different
 * client holds the combination. The last test skips the server's delivery and hands events made by
 * hand to the lookup.
 */
#include "platform/X11HotKeys.h"
#include "platform/VirtualKeys.h"
#include "support/X11Desktop.h"

#include <X11/Xlib.h>

namespace platform {
namespace {

class X11HotKeysTest : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the lines below would run with a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        hotKeys = std::make_unique<X11HotKeys>(session);
        hotKeys->setHandler([this](const HotKeyPress& press) { presses.push_back(press.id); });
    }

    // More presses than asked for also end the wait, so a duplicate shows up when the test
    // compares presses, not as a timeout.
    bool pressArrives(std::size_t count) {
        return pumpUntil([&] { return presses.size() >= count; });
    }

    // Whether another program can grab the key now (it cannot while we hold it).
    bool othersCanGrab(const char* keysym, unsigned mask) {
        Display* other = watch->display();
        // XGrabKey does not return a refusal; the server sends it later as an X error, so the
        // answer has to come from the trap.
        X11ErrorTrap trap(other);
        const int keycode = XKeysymToKeycode(other, XStringToKeysym(keysym));
        XGrabKey(other, keycode, mask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
        const bool granted = trap.error() == 0;
        // Gives up the probe's own grab, which would otherwise block later registrations. If the
        // grab was refused, there is nothing of this client's to release.
        XUngrabKey(other, keycode, mask, DefaultRootWindow(other));
        return granted;
    }

    std::unique_ptr<X11HotKeys> hotKeys;
    std::vector<int> presses;
};

TEST_F(X11HotKeysTest, AGrabbedKeyFiresWhenPressedAndIsReleasedAgain) {
    ASSERT_TRUE(hotKeys->registerHotKey(3, hotkeymod::Ctrl | hotkeymod::Shift, vk::F1 + 4));
    EXPECT_FALSE(othersCanGrab("F5", ControlMask | ShiftMask));
    xdotool({"key", "ctrl+shift+F5"});
    ASSERT_TRUE(pressArrives(1));
    EXPECT_EQ(presses, (std::vector<int>{3}));
    hotKeys->unregisterHotKey(3);
    EXPECT_TRUE(othersCanGrab("F5", ControlMask | ShiftMask));
}

TEST_F(X11HotKeysTest, FiresWithTheLockKeysOn) {
    ASSERT_TRUE(hotKeys->registerHotKey(1, hotkeymod::Alt, 'K'));
    xdotool({"key", "Num_Lock", "Caps_Lock"});
    xdotool({"key", "alt+k"});
    ASSERT_TRUE(pressArrives(1));
    // X matches a grab on the exact modifier mask, and a press with both locks on carries LockMask
    // and Mod2Mask besides Alt. The hot key therefore has to hold those combinations too.
    EXPECT_FALSE(othersCanGrab("k", Mod1Mask | LockMask | Mod2Mask));
    EXPECT_TRUE(othersCanGrab("k", Mod1Mask | ShiftMask)); // only the combination itself is held
}

TEST_F(X11HotKeysTest, AKeyAnotherProgramHoldsIsRefused) {
    Display* other = watch->display();
    XGrabKey(other, XKeysymToKeycode(other, XStringToKeysym("F7")), Mod1Mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // The grab is only queued until now; the server must have processed it before the registration
    // below competes for F7.
    XSync(other, False);
    EXPECT_FALSE(hotKeys->registerHotKey(1, hotkeymod::Alt, vk::F1 + 6));
    EXPECT_TRUE(hotKeys->registerHotKey(2, hotkeymod::Alt, vk::F1 + 7));
}

TEST_F(X11HotKeysTest, KeysThatCannotReachAProgramAreRefused) {
    EXPECT_FALSE(hotKeys->registerHotKey(1, hotkeymod::Ctrl | hotkeymod::Alt, vk::F1)); // switches terminals
    EXPECT_FALSE(hotKeys->registerHotKey(2, hotkeymod::Ctrl, 0));                       // no key at all
    EXPECT_FALSE(hotKeys->registerHotKey(3, hotkeymod::Ctrl, mousecode::Left));
    // F1 itself is allowed: with Shift in place of Alt the same key registers.
    EXPECT_TRUE(hotKeys->registerHotKey(4, hotkeymod::Ctrl | hotkeymod::Shift, vk::F1));
}

TEST_F(X11HotKeysTest, TellsWhichHotKeyAnEventIs) {
    ASSERT_TRUE(hotKeys->registerHotKey(5, hotkeymod::Win, 'W'));
    XEvent event{};
    event.type = KeyPress;
    event.xkey.window = session->root();
    event.xkey.keycode = XKeysymToKeycode(session->display(), XStringToKeysym("w"));
    // LockMask comes on top of the Win modifier and must be ignored, both in the match and in the
    // modifiers reported. ShiftMask further down is a real extra modifier and must prevent the
    // match.
    event.xkey.state = Mod4Mask | LockMask;
    const auto press = hotKeys->hotKeyOf(event);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->id, 5);
    EXPECT_EQ(press->modifiers, hotkeymod::Win);
    EXPECT_EQ(press->virtualKey, 'W');
    event.xkey.state = Mod4Mask | ShiftMask;
    EXPECT_FALSE(hotKeys->hotKeyOf(event));
    event.type = KeyRelease;
    // The state matches again, so only the event type can be the reason for the refusal.
    event.xkey.state = Mod4Mask;
    EXPECT_FALSE(hotKeys->hotKeyOf(event));
}

} // namespace
} // namespace platform
