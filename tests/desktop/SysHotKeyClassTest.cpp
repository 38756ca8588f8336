/*
 * Tests global hot keys on a fake desktop that records what is registered and can act out a press.
 * Texts such as "Ctrl-Shift-F5" become codes, AddKey keeps them in KeyQ, and while the class is
 * active they are registered under their position in that list. A press comes back with this
 * position, is looked up, queued in PressedKeyQ, passed to TakeKey and announced as an event.
 * Positions count from 1 and move when keys are added or removed, so the registrations have to
 * follow the list.
 */
#include "desktop/SysHotKeyClass.h"
#include "platform/FakeHotKeys.h"
#include "platform/VirtualKeys.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using platform::hotkeymod::Alt;
using platform::hotkeymod::Ctrl;
using platform::hotkeymod::Shift;
using platform::hotkeymod::Win;

// Overrides the two hooks to note their calls, a taken key as "position:text" and a refused one as
// its text alone.
class RecordingHotKeys : public SysHotKeyClass {
public:
    void TakeKey(int id, const std::string& text) override { taken.push_back(std::to_string(id) + ":" + text); }
    void TakeInvalidKey(const std::string& text) override { invalid.push_back(text); }
    std::vector<std::string> taken;
    std::vector<std::string> invalid;
};

class SysHotKeyClassTest : public testing::Test {
protected:
    // Leaves the class ready but not active: each test decides itself whether keys are added
    // before or after Activate.
    SysHotKeyClassTest() {
        hotKeys.Init(desktop, [this](int event) { events.push_back(event); });
    }

    // Declared before hotKeys so that it is still there when hotKeys is destroyed.
    platform::FakeHotKeys desktop;
    RecordingHotKeys hotKeys;
    std::vector<int> events;
};

struct TextCase {
    const char* text;
    int code;
};

class TrnKeyNameTest : public SysHotKeyClassTest, public testing::WithParamInterface<TextCase> {};

TEST_P(TrnKeyNameTest, GivesTheHotKeyCode) {
    EXPECT_EQ(hotKeys.TrnKeyName(GetParam().text), GetParam().code);
}

// A code is the virtual key plus 256 for Alt, 512 for Ctrl, 1024 for Shift and 2048 for Win, so
// Ctrl-Shift-F5 is 116 + 512 + 1024 = 1652. This differs from PressKeyClass, where 256 is Shift
// and 1024 is Alt. Prefixes may be words or the signs % ^ + *, in any order. Modifiers without a
// key give just their sum, and an unknown name gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, TrnKeyNameTest,
                         testing::Values(TextCase{"Ctrl-Shift-F5", 116 + 512 + 1024}, TextCase{"CtrlShiftF5", 1652},
                                         TextCase{"^+F5", 1652}, TextCase{"+^F5", 1652}, TextCase{"WinW", 87 + 2048},
                                         TextCase{"*w", 2135}, TextCase{"%Backspace", 256 + 8},
                                         TextCase{"Alt-Del", 256 + 46}, TextCase{"keyPad5", 101},
                                         TextCase{"Ctrl-", 512}, TextCase{"Nothing", 0},
                                         TextCase{"Shift-Alt-Ctrl-Win-Enter", 13 + 256 + 512 + 1024 + 2048}),
                         testsupport::CaseName());

TEST_F(SysHotKeyClassTest, WritesCodesBackAsText) {
    EXPECT_EQ(hotKeys.TrnVirtKey(87 + 2048), "Win-W");
    // The modifiers are written in a fixed order, Shift, Alt, Ctrl, Win, so a text typed as
    // "Ctrl-Shift-F5" does not come back the same.
    EXPECT_EQ(hotKeys.TrnVirtKey(116 + 512 + 1024), "Shift-Ctrl-F5");
    EXPECT_EQ(hotKeys.TrnVirtKey(13 + 256 + 512 + 1024 + 2048), "Shift-Alt-Ctrl-Win-Enter");
    EXPECT_EQ(hotKeys.TrnQ.size(), 92u);
}

TEST_F(SysHotKeyClassTest, KeepsKeysByCodeAndRegistersThemByPositionWhileActive) {
    hotKeys.AddKey("WinW");
    hotKeys.AddKey("Ctrl-Shift-F5");
    EXPECT_TRUE(desktop.registered().empty()); // not active yet
    EXPECT_FALSE(hotKeys.KeysRegistered);
    hotKeys.Activate();
    ASSERT_EQ(hotKeys.KeyQ.size(), 2u);
    // The list is sorted by code, so 1652 comes before 2135 although WinW was added first.
    EXPECT_EQ(hotKeys.KeyQ[0], (HotKeyEntry{1652, "Ctrl-Shift-F5"}));
    EXPECT_EQ(hotKeys.KeyQ[1], (HotKeyEntry{2135, "WinW"}));
    // The desktop gets the platform's own modifier flags and the bare key, F1 + 4 = F5, not the
    // summed code that KeyQ holds.
    EXPECT_EQ(desktop.registered().at(1), std::pair(Ctrl | Shift, platform::vk::F1 + 4));
    EXPECT_EQ(desktop.registered().at(2), std::pair(Win, static_cast<int>('W')));
    EXPECT_TRUE(hotKeys.KeysRegistered);
}

TEST_F(SysHotKeyClassTest, AKeyAddedTwiceIsKeptOnce) {
    hotKeys.Activate();
    hotKeys.AddKey("Ctrl-Shift-F5");
    // Another spelling of code 1652. Keys are compared by code, and the text of the first one
    // stays.
    hotKeys.AddKey("^+F5");
    ASSERT_EQ(hotKeys.KeyQ.size(), 1u);
    EXPECT_EQ(hotKeys.KeyQ[0].KEY, "Ctrl-Shift-F5");
    EXPECT_EQ(desktop.registered().size(), 1u);
}

TEST_F(SysHotKeyClassTest, TextsWithoutAKeyAreRefusedNotGrabbed) {
    hotKeys.Activate();
    // A code that is only modifiers, such as 512, or 0 names no key and goes to TakeInvalidKey.
    // Neither the list nor the desktop sees it.
    hotKeys.AddKey("Ctrl-");
    hotKeys.AddKey("CtrlShift");
    hotKeys.AddKey("Nothing");
    EXPECT_EQ(hotKeys.invalid, (std::vector<std::string>{"Ctrl-", "CtrlShift", "Nothing"}));
    EXPECT_TRUE(hotKeys.KeyQ.empty());
    EXPECT_TRUE(desktop.registered().empty());
}

TEST_F(SysHotKeyClassTest, AKeyAnotherProgramHoldsIsListedAndTheOthersStillWork) {
    desktop.refuse(Alt, 'A');
    hotKeys.Activate();
    hotKeys.AddKey("Alt-A");
    hotKeys.AddKey("Alt-B");
    // The refused key is listed with its code, 256 + 65 = 321, and Alt-B after it is still
    // registered.
    EXPECT_EQ(hotKeys.FailedKeyQ, (std::vector<HotKeyEntry>{{256 + 65, "Alt-A"}}));
    EXPECT_EQ(desktop.registered().size(), 1u);
    EXPECT_TRUE(desktop.press(Alt, 'B'));
}

TEST_F(SysHotKeyClassTest, APressQueuesTheKeyTellsTheClassAndPostsTheEvent) {
    hotKeys.AddKey("Alt-B");
    hotKeys.AddKey("Alt-A");
    hotKeys.Activate();
    ASSERT_TRUE(desktop.press(Alt, 'B'));
    EXPECT_EQ(hotKeys.PressedKeyQ, (std::vector<HotKeyEntry>{{256 + 66, "Alt-B"}}));
    // Alt-B was added first but has the higher code, 322 against 321, so it stands at position 2,
    // and that is the number the press carries.
    EXPECT_EQ(hotKeys.taken, (std::vector<std::string>{"2:Alt-B"}));
    EXPECT_EQ(events, (std::vector<int>{EVENT::HotKeyPressed}));
}

TEST_F(SysHotKeyClassTest, APressForAPositionNoLongerThereCarriesTheKeyAsNumber) {
    // No key stands at position 7. The second argument packs the modifiers into the low 16 bits
    // and the key above them; with no entry to name it, the press is queued with code 0 and this
    // number as text, and the event is still posted.
    hotKeys.HotKeyMessage(7, Ctrl | ('Q' << 16));
    EXPECT_EQ(hotKeys.PressedKeyQ, (std::vector<HotKeyEntry>{{0, std::to_string(Ctrl | ('Q' << 16))}}));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SysHotKeyClassTest, RemovingAndUnactivatingLetTheKeysGo) {
    hotKeys.Activate();
    hotKeys.AddKey("Alt-A");
    hotKeys.AddKey("Alt-B");
    // Removal goes by code as well, so "%A" takes out the key added as "Alt-A".
    hotKeys.RemoveKey("%A");
    ASSERT_EQ(hotKeys.KeyQ.size(), 1u);
    EXPECT_EQ(desktop.registered().size(), 1u);
    // Alt-B has moved up from position 2 to 1 and must be registered under its new number, or a
    // press would be looked up in the wrong place.
    EXPECT_EQ(desktop.registered().at(1), std::pair(Alt, static_cast<int>('B')));
    hotKeys.Unactivate();
    EXPECT_TRUE(desktop.registered().empty());
    EXPECT_FALSE(hotKeys.KeysRegistered);
    EXPECT_FALSE(desktop.press(Alt, 'B'));
}

TEST_F(SysHotKeyClassTest, KillLetsGoOfEverything) {
    hotKeys.Activate();
    hotKeys.AddKey("Alt-A");
    hotKeys.Kill();
    EXPECT_TRUE(desktop.registered().empty());
    EXPECT_TRUE(hotKeys.KeyQ.empty());
    // Kill goes further than Unactivate: besides the registrations, the key list and the table of
    // key names are emptied.
    EXPECT_TRUE(hotKeys.TrnQ.empty());
}

} // namespace
} // namespace desktop
