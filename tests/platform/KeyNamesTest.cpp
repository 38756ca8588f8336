/*
 * Checks the translation between key names and numeric key codes in both directions. A code is one
 * number, the key plus a fixed amount for each modifier, so the expected values are written as
 * sums. ParseKeyToken reads the names used in keystroke strings, while KeyCodeText and
 * ParseKeyText work from a KeyTextSyntax that brings its own names and modifier values, so the two
 * sides may accept different spellings.
 */
#include "platform/KeyNames.h"
#include "platform/VirtualKeys.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct TokenCase {
    const char* token;
    int code;
};

class ParseKeyTokenTest : public testing::TestWithParam<TokenCase> {};

TEST_P(ParseKeyTokenTest, GivesTheKeystrokeCode) {
    EXPECT_EQ(ParseKeyToken(GetParam().token), GetParam().code) << GetParam().token;
}

// Shift adds 256, Ctrl 512 and Alt 1024: "^%DELETE" is 512 + 1024 + 46 = 1582. Modifiers are taken
// off the front first and the rest is looked up as a key. "ALTITUDE" therefore loses "ALT", and as
// "ITUDE" names no key, 1024 alone remains. An unknown name without a modifier gives 0.
INSTANTIATE_TEST_SUITE_P(Tokens, ParseKeyTokenTest,
                         testing::Values(TokenCase{"CtrlV", 512 + 86}, TokenCase{"ctrlv", 512 + 86},
                                         TokenCase{"^+V", 512 + 256 + 86}, TokenCase{"CtrlShiftV", 512 + 256 + 86},
                                         TokenCase{"^%DELETE", 512 + 1024 + 46},
                                         TokenCase{"Ctrl-Alt-Delete", 512 + 1024 + 46}, TokenCase{"ShiftTab", 256 + 9},
                                         TokenCase{"KEYF5", 116}, TokenCase{"F12", 123}, TokenCase{"SPACE", 32},
                                         TokenCase{"MouseRight2", 6}, TokenCase{"MOUSE", 1},
                                         TokenCase{"MouseCenter", 3}, TokenCase{"PAD7", 103}, TokenCase{"ast", 106},
                                         TokenCase{"PRINT", 44}, TokenCase{"ENTER   ", 13}, // trailing blanks ignored
                                         TokenCase{"++V", 256 + 86}, // a repeated prefix counts once
                                         TokenCase{"-5", 53},        // "-" is a separator
                                         TokenCase{"keyF5", 0},      // only an upper-case KEY is taken out
                                         TokenCase{"NOSUCHNAME", 0}, TokenCase{"Ctrl", 512}, // modifiers alone: no key
                                         TokenCase{"ALTITUDE", 1024}, // a word that starts like a modifier
                                         TokenCase{"WinW", 0},        // no Windows-key prefix in keystroke strings
                                         TokenCase{"*V", 0}, TokenCase{" CtrlV", 0}),
                         testsupport::CaseName());

TEST(KeyNameToCode, KnowsEveryNameOfTheTableOnce) {
    for (const KeyName& entry : KeyNameTable())
        EXPECT_EQ(KeyNameToCode(entry.name), entry.code) << entry.name;
    // 89 entries in all; a name added to the table changes this sum.
    EXPECT_EQ(KeyNameTable().size(), 26u + 10 + 12 + 10 + 31);
    EXPECT_EQ(KeyNameToCode("CAPS"), vk::CapsLock);
    EXPECT_EQ(KeyNameToCode("BACKSPACE"), 0); // a name of the hot-key table only
}

TEST(KeyCodeText, PutsTheModifiersInFrontInTheirOrder) {
    // "Print" stands here twice with different codes, so reading the text back has to choose
    // between 44 and 42.
    const KeyName names[] = {{"V", 86}, {"Print", 44}, {"Print", 42}};
    const KeyTextSyntax syntax{names, 256, 512, 1024, 2048, true};
    EXPECT_EQ(KeyCodeText(512 + 86, syntax), "Ctrl-V");
    EXPECT_EQ(KeyCodeText(256 + 512 + 1024 + 2048 + 86, syntax), "Shift-Alt-Ctrl-Win-V");
    EXPECT_EQ(KeyCodeText(512, syntax), "Ctrl-");
    EXPECT_EQ(ParseKeyText("print", syntax), 42); // the last entry wins
    // "*" adds 2048, and the lower-case "key" is dropped here, whereas ParseKeyToken gives 0 for
    // "keyF5".
    EXPECT_EQ(ParseKeyText("*keyV", syntax), 2048 + 86);
}

} // namespace
} // namespace platform
