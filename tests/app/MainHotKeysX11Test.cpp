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

TEST_F(MainHotKeysX11Test, KeysAnotherProgramHoldsAreReportedInOneNoticeOnceAndTheOthersStillWork) {
    constexpr unsigned CtrlAlt = platform::hotkeymod::Ctrl | platform::hotkeymod::Alt;
    // Another client has Ctrl+Alt+J first: the server refuses our grab (BadAccess).
    platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
    ASSERT_TRUE(other.registerHotKey(1, CtrlAlt, 'J'));
    ASSERT_TRUE(other.registerHotKey(2, CtrlAlt, 'G'));
    fixture->addHotKey("Ctrl-Alt-J", true);
    fixture->addHotKey("Ctrl-Alt-G", true);
    fixture->addHotKey("Ctrl-Alt-K", true);
    fixture->startFrame();
    // One notice names both refused keys; it asks nothing, so nothing waits for it.
    auto notices = [this] {
        std::vector<std::string> texts;
        for (const ui::ScriptedDialogs::Shown& shown : fixture->driver.dialogs().shown())
            if (shown.kind == ui::ScriptedDialogs::Kind::Notice)
                texts.push_back(shown.title + ": " + shown.text);
        return texts;
    };
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].rfind("Hot Key: The hot keys ", 0), 0u) << notices()[0];
    EXPECT_NE(notices()[0].find("Ctrl-Alt-J"), std::string::npos);
    EXPECT_NE(notices()[0].find("Ctrl-Alt-G"), std::string::npos);
    EXPECT_EQ(notices()[0].find("Ctrl-Alt-K"), std::string::npos);
    EXPECT_TRUE(fixture->driver.dialogs().unexpected().empty());

    // Reloading (as every close of the hot-key form asks) does not say it again.
    fixture->post(engine::EVENT::ReloadHotKeys);
    EXPECT_EQ(notices().size(), 1u);
    pressKeys("ctrl+alt+k");
    ASSERT_TRUE(keyActedOn());
    EXPECT_EQ(pressed, std::vector<std::string>{"Ctrl-Alt-K"});
}
