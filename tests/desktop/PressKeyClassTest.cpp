/*
 * Plays key strings, key queues and mouse actions through a fake input and compares the log of
 * events it leaves. In that log d and u are a key going down and up with its code, c is a
 * character sent as itself, m is a mouse move and b a mouse button. Key names and codes are
 * translated through TrnQ, where the modifiers are added to the key code as 256 for Shift, 512 for
 * Ctrl, 1024 for Alt and 2048 for the Windows key.
 */
#include "desktop/PressKeyClass.h"
#include "platform/FakeInput.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

class PressKeyClassTest : public testing::Test {
protected:
    PressKeyClassTest() {
        keys.Init("{}");
        // The pause is replaced by one that notes its length in hundredths, so no test really
        // waits and the delays can be counted.
        keys.setPause([this](int hundredths) { pauses.push_back(hundredths); });
    }

    // Declared before keys, which is built on it and must be destroyed first.
    platform::FakeInput input;
    PressKeyClass keys{input};
    std::vector<int> pauses;
};

TEST_F(PressKeyClassTest, KnowsItsNamesLastEntryFirst) {
    EXPECT_EQ(keys.TrnQ.size(), 105u);
    EXPECT_EQ(keys.TrnKeyName("Print"), 42);
    EXPECT_EQ(keys.TrnKeyName("PrintScreen"), 44);
    EXPECT_EQ(keys.TrnKeyName("RAlt"), 165);
    EXPECT_EQ(keys.TrnKeyName("Ctrl"), 512); // the word prefix comes first: the bare key is never reached
    EXPECT_EQ(keys.TrnKeyName("*V"), 2048 + 86);
    EXPECT_EQ(keys.TrnKeyName("Ctrl-Alt-Del"), 512 + 1024 + 46);
    EXPECT_EQ(keys.TrnVirtKey(512 + 86), "Ctrl-V");
    EXPECT_EQ(keys.TrnVirtKey(256 + 1024 + 44), "Shift-Alt-PrintScreen"); // the last entry with code 44
}

TEST_F(PressKeyClassTest, TheWindowsKeyPrefixPressesTheLeftWindowsKey) {
    keys.KTPressKeyStr("*V");
    // The modifier goes down first and comes up last, so that V is pressed while it is held.
    EXPECT_EQ(input.log(), "d91 d86 u86 u91");
}

struct StringCase {
    const char* delimiters;
    const char* text;
    const char* events;
};

class PressExTest : public PressKeyClassTest, public testing::WithParamInterface<StringCase> {};

TEST_P(PressExTest, PlaysTheString) {
    keys.Init(GetParam().delimiters);
    keys.PressEx(GetParam().text);
    EXPECT_EQ(input.log(), GetParam().events);
}

// A name between the delimiters is pressed as a key, and a doubled opening delimiter types one. An
// unknown name such as {Nosuch} is typed out with its braces, and so is a name that is never
// closed. A capital letter is wrapped in Shift, d16 to u16, while a small one is pressed bare.
INSTANTIATE_TEST_SUITE_P(
    Strings, PressExTest,
    testing::Values(StringCase{"{}", "{Ctrl}{{a", "d17 u17 c{ d65 u65"},
                    StringCase{"{}", "x{Enter}y", "d88 u88 d13 u13 d89 u89"},
                    StringCase{"{}", "{Nosuch}", "c{ d16 d78 u78 u16 d79 u79 d83 u83 d85 u85 d67 u67 d72 u72 c}"},
                    StringCase{"{}", "{Enter", "c{ d16 d69 u69 u16 d78 u78 d84 u84 d69 u69 d82 u82"},
                    StringCase{"{}", "a b  ", "d65 u65 d32 u32 d66 u66 d32 u32 d32 u32"}, // no delimiter: all of it
                    StringCase{"{}", "{Tab}b  ", "d9 u9 d66 u66"},                        // the rest: clipped
                    StringCase{"|", "|Shift-Tab||", "d16 d9 u9 u16 c|"},
                    StringCase{"", "{Tab}", "c{ d16 d84 u84 u16 d65 u65 d66 u66 c}"}),
    testsupport::CaseName());

TEST_F(PressKeyClassTest, WaitsTheDelayAfterEveryCharacterAndEveryPiece) {
    keys.SetDelay(3);
    keys.PressEx("ab{Tab}");
    // "ab" (a character each, then the piece), then {Tab} (the piece).
    EXPECT_EQ(pauses, (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(PressKeyClassTest, PressesAQueueOfKeysAndCharactersWithCapsLockOff) {
    keys.KeyToQ("Ctrl-V");
    EXPECT_EQ(keys.KeyQ, (std::vector<PressKeyEntry>{{512 + 86, "Ctrl-V"}}));
    keys.StringToQ("A;");
    // "A" becomes Shift plus 65, that is 321. The semicolon gets -1 in place of a code, and PressQ
    // sends such an entry as a character.
    EXPECT_EQ(keys.KeyQ, (std::vector<PressKeyEntry>{{256 + 65, "A"}, {-1, ";"}}));
    // With Caps Lock on, Shift-A would type a small letter. PressQ therefore taps key 20 before
    // the queue and again after it, which leaves the lock on as it was.
    input.setCapsLock(true);
    keys.PressQ();
    EXPECT_EQ(input.log(), "d20 u20 d16 d65 u65 u16 c; d20 u20");
    EXPECT_TRUE(input.capsLockOn());
}

TEST_F(PressKeyClassTest, ClicksAndMovesTheMouse) {
    keys.SetMousePos(5, 6);
    // Button code 7 plays as two full clicks of the button logged as M.
    keys.MouseClick(7);
    EXPECT_EQ(input.log(), "m5,6 bdM buM bdM buM");
    EXPECT_EQ(keys.GetMousePos(), (platform::ScreenPoint{5, 6}));
}

} // namespace
} // namespace desktop
