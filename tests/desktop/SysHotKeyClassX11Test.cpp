#include "desktop/SysHotKeyClass.h"
#include "platform/VirtualKeys.h"
#include "platform/X11HotKeys.h"
#include "support/X11Desktop.h"

namespace desktop {
namespace {

// System hot keys on a real X server: registered through the class, pressed by xdotool.
class SysHotKeyClassX11Test : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        grabber = std::make_unique<platform::X11HotKeys>(session);
        hotKeys.Init(*grabber, [this](int event) { events.push_back(event); });
    }

    void TearDown() override { hotKeys.Kill(); }

    bool eventArrives(std::size_t count) {
        return pumpUntil([&] { return events.size() >= count; });
    }

    std::unique_ptr<platform::X11HotKeys> grabber;
    SysHotKeyClass hotKeys;
    std::vector<int> events;
};

TEST_F(SysHotKeyClassX11Test, AHotKeyTypesATextIntoTheFocusedProgram) {
    auto target = startWindow({"--title", "Notes"});
    ASSERT_TRUE(target->ready());
    ASSERT_TRUE(windows->activate(target->window()));
    hotKeys.AddKey("WinW");
    hotKeys.AddKey("Ctrl-Alt-T");
    hotKeys.Activate();
    ASSERT_TRUE(hotKeys.FailedKeyQ.empty());

    xdotool({"key", "ctrl+alt+t"});
    ASSERT_TRUE(eventArrives(1));
    EXPECT_EQ(events.front(), EVENT::HotKeyPressed);
    ASSERT_EQ(hotKeys.PressedKeyQ.size(), 1u);
    EXPECT_EQ(hotKeys.PressedKeyQ.front().KEY, "Ctrl-Alt-T");

    // What the frame does with the event: play the hot key's text into the program that has the focus.
    engine->SendKeys("Typed by a hot key[ENTER]", 7, 0);
    EXPECT_EQ(target->typedText(19), "Typed by a hot key\r");
}

TEST_F(SysHotKeyClassX11Test, KeysAreReleasedWhenTheObjectIsUnactivated) {
    hotKeys.AddKey("Ctrl-Alt-F1"); // never reaches a program under X
    hotKeys.AddKey("Shift-F9");
    hotKeys.Activate();
    EXPECT_EQ(hotKeys.FailedKeyQ, (std::vector<HotKeyEntry>{{112 + 512 + 256, "Ctrl-Alt-F1"}}));
    xdotool({"key", "shift+F9"});
    ASSERT_TRUE(eventArrives(1));
    hotKeys.Unactivate();
    // Released: a second grabber on the display may now have it.
    platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
    EXPECT_TRUE(other.registerHotKey(1, platform::hotkeymod::Shift, platform::vk::F1 + 8));
}

} // namespace
} // namespace desktop
