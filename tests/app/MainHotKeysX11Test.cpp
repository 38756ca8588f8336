#include "FrameX11Fixture.h"

#include "common/FrameEvents.h"
#include "platform/VirtualKeys.h"
#include "platform/X11Session.h"

using namespace frametest;

namespace {

// The frame's hot keys on a real X server: grabbed on the root window, pressed by xdotool.
class MainHotKeysX11Test : public FrameX11Test {
protected:
    void SetUp() override {
        FrameX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        onHotKey([this] {
            pressed.push_back(std::string(runtime::text(fixture->files.record<data::SYSHOTKEYS>().HotKey)));
        });
    }

    // Whether another program on the display could have the key now.
    bool freeForOthers(unsigned modifiers, int virtualKey) {
        platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
        return other.registerHotKey(1, modifiers, virtualKey);
    }

    std::vector<std::string> pressed;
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
    runtime::setText(files.record<data::SYSHOTKEYS>().HotKey, "Ctrl-Alt-K");
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
    ASSERT_EQ(files.Relate<data::SYSHOTKEYS>().Delete(false), runtime::Level::Benign);
    fixture->post(engine::EVENT::ReloadHotKeys);
    EXPECT_TRUE(freeForOthers(CtrlAlt, 'K'));
    EXPECT_FALSE(freeForOthers(platform::hotkeymod::Win, 'W')); // the built-in key stays
}

TEST_F(MainHotKeysX11Test, AKeyAnotherProgramHoldsIsReportedOnceAndTheOthersStillWork) {
    constexpr unsigned CtrlAlt = platform::hotkeymod::Ctrl | platform::hotkeymod::Alt;
    // Another client has Ctrl+Alt+J first: the server refuses our grab (BadAccess).
    platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
    ASSERT_TRUE(other.registerHotKey(1, CtrlAlt, 'J'));
    fixture->addHotKey("Ctrl-Alt-J", true);
    fixture->addHotKey("Ctrl-Alt-K", true);
    fixture->driver.answerMessage(ui::button::Ok, "The hot key Ctrl-Alt-J cannot be used");
    fixture->startFrame();
    EXPECT_EQ(fixture->driver.dialogs().pending(), 0u);

    // Reloading (as every close of the hot-key form asks) does not say it again.
    fixture->post(engine::EVENT::ReloadHotKeys);
    pressKeys("ctrl+alt+k");
    ASSERT_TRUE(keyActedOn());
    EXPECT_EQ(pressed, std::vector<std::string>{"Ctrl-Alt-K"});
}
