// The key text of a hot key over every key name and every set of modifier boxes: what fits the stored field reads
// back into the same boxes and key and names that key to the hot-key class; what does not fit is refused.

#include "organiser/HotKeyText.h"

#include "desktop/DesktopKeyNames.h"
#include "desktop/SysHotKeyClass.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

using organiser::HotKeyModifiers;
using organiser::HotKeyProblem;
using organiser::ParsedHotKey;

// Plays ComposeHotKey, ParseHotKey and CheckHotKey against one another, with SysHotKeyClass as an
// independent reader of the same text. The exhaustive case sends each key through compose, then a
// length test, and only a text that fits goes on to parsing and registration. The later cases pin
// exact strings: the modifier order, older stored forms, the reason given for a refusal and the
// summary text. No state passes from one case to the next.
TEST(HotKeyTextTest, EveryKeyWithEveryModifierSetComposesParsesAndRegisters) {
    desktop::SysHotKeyClass names;
    names.AddTrn(desktop::HotKeyNames());
    namespace code = platform::hotkeycode;
    ASSERT_EQ(organiser::HotKeyKeyNames().size(), 56u);
    int fits = 0;
    int refused = 0;
    for (std::string_view key : organiser::HotKeyKeyNames())
        for (unsigned set = 0; set < 16; ++set) {
            // The braces fill the boxes by position, in the order win, ctrl, alt, shift, so
            // reordering those fields would change the meaning of each bit. For example set 13 is
            // 1 + 4 + 8, which ticks Win, Alt and Shift but not Ctrl.
            const HotKeyModifiers modifiers{(set & 1) != 0, (set & 2) != 0, (set & 4) != 0, (set & 8) != 0};
            const std::string text = organiser::ComposeHotKey(modifiers, key);
            SCOPED_TRACE(text);
            // ComposeHotKey returns the whole text even when it is too long, so the length has to
            // be tested before anything is parsed or registered.
            if (text.size() > organiser::HotKeyTextSize) {
                EXPECT_EQ(organiser::CheckHotKey(text), HotKeyProblem::TooLong);
                ++refused;
                continue;
            }
            ++fits;
            EXPECT_EQ(organiser::CheckHotKey(text), HotKeyProblem::None);
            EXPECT_EQ(organiser::ParseHotKey(text), (ParsedHotKey{modifiers, std::string(key)}));
            const int registered = names.TrnKeyName(text);
            EXPECT_NE(registered & code::KeyMask, 0);
            EXPECT_EQ((registered & code::Win) != 0, modifiers.win);
            EXPECT_EQ((registered & code::Ctrl) != 0, modifiers.ctrl);
            EXPECT_EQ((registered & code::Alt) != 0, modifiers.alt);
            EXPECT_EQ((registered & code::Shift) != 0, modifiers.shift);
            // Two different keys never share a code.
            if (key != "A") {
                // A itself is skipped because it would be compared with its own code. The
                // comparison text fits under all sixteen sets, since the longest,
                // Win-Ctrl-Alt-Shift-A, has exactly 20 characters.
                EXPECT_NE(registered & code::KeyMask,
                          names.TrnKeyName(organiser::ComposeHotKey(modifiers, "A")) & code::KeyMask);
            }
        }
    EXPECT_EQ(fits + refused, 56 * 16);
    // Guards the TooLong branch: if no combination were too long, the refusal above would go
    // unchecked and the sum would still be right.
    EXPECT_GT(refused, 0);
}

TEST(HotKeyTextTest, ComposeKeepsAFixedOrderAndParseReadsStoredForms) {
    EXPECT_EQ(organiser::ComposeHotKey({.ctrl = true, .shift = true}, "A"), "Ctrl-Shift-A");
    EXPECT_EQ(organiser::ComposeHotKey({.win = true}, "F5"), "Win-F5");
    EXPECT_EQ(organiser::ComposeHotKey({.ctrl = true, .alt = true}, "DELETE  "), "Ctrl-Alt-DELETE");
    EXPECT_EQ(organiser::ComposeHotKey({.win = true, .ctrl = true, .alt = true, .shift = true}, "A"),
              "Win-Ctrl-Alt-Shift-A");

    // The hyphens are optional when reading, trailing blanks are dropped, and a text of modifiers
    // alone gives an empty key instead of failing.
    const struct {
        std::string_view stored;
        ParsedHotKey parsed;
    } cases[] = {
        {"Alt-Shift-F5", {{.alt = true, .shift = true}, "F5"}},
        {"CtrlShiftA", {{.ctrl = true, .shift = true}, "A"}},
        {"CtrlShift", {{.ctrl = true, .shift = true}, ""}},
        {"Win-Ctrl-A   ", {{.win = true, .ctrl = true}, "A"}},
        {"Shift-TAB", {{.shift = true}, "TAB"}},
        {"F5", {{}, "F5"}},
        {"", {{}, ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(organiser::ParseHotKey(c.stored), c.parsed) << c.stored;
}

TEST(HotKeyTextTest, TextsThatWouldBeDeadOrAnotherKeyAreRefused) {
    const struct {
        std::string_view text;
        HotKeyProblem problem;
    } cases[] = {
        {"Ctrl-Shift-", HotKeyProblem::NoKey},
        {"CtrlShift", HotKeyProblem::NoKey},
        {"Win-Ctrl-Alt-Shift-DELETE", HotKeyProblem::TooLong}, // cut, it would be the key D
        {"Ctrl-Alt-Shift-INSERT", HotKeyProblem::TooLong},     // cut, it would name no key
        {"Ctrl-NOSUCHKEY", HotKeyProblem::UnknownKey},
        {"Win-Ctrl-Alt-Shift-A", HotKeyProblem::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(organiser::CheckHotKey(c.text), c.problem) << c.text;
        // The explanation is empty exactly when there is no problem, so a caller may take an empty
        // text as acceptance.
        EXPECT_EQ(organiser::HotKeyProblemText(c.problem, c.text).empty(), c.problem == HotKeyProblem::None);
    }
}

TEST(HotKeyTextTest, QuickTextShowsTheTextOnlyForTextHotKeys) {
    EXPECT_EQ(organiser::HotKeyQuickText("Greeting   ", "Text", "Hello  "), "Greeting : Hello");
    EXPECT_EQ(organiser::HotKeyQuickText("Greeting", "Task", "Hello"), "Greeting ");
    // The sixty letters are cut to 25. With the 12 characters of the description and the 3 of the
    // separator the summary comes to 40.
    EXPECT_EQ(organiser::HotKeyQuickText("Ctrl-Shift-A", "Text", std::string(60, 'x')),
              "Ctrl-Shift-A : " + std::string(25, 'x'));
}
