/*
 * Checks how a keystroke string is cut into actions before anything is played. Text outside
 * brackets is typed, in bursts when a bracket still follows, and the words inside brackets become
 * key presses, mouse moves, window targets or variables. The expected lists are written in the
 * short form that describe gives, so a wrong split shows up as a readable difference.
 */
#include "platform/KeystrokeString.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// "p10 t'Dear' k525 ..." : one word per action, so a table row reads like the string it plays.
std::string describe(const std::vector<KeystrokeAction>& actions) {
    std::string text;
    for (const auto& action : actions) {
        if (!text.empty())
            text += ' ';
        // There is no default: a new kind of action needs a case here, or it leaves no word in the
        // text.
        switch (action.kind) {
        case KeystrokeAction::Kind::Pause:
            text += "p" + std::to_string(action.code);
            break;
        case KeystrokeAction::Kind::TypeText:
            text += "t'" + action.text + "'";
            break;
        case KeystrokeAction::Kind::PressKey:
            text += "k" + std::to_string(action.code);
            break;
        case KeystrokeAction::Kind::MoveCursorTo:
            text += "to" + std::to_string(action.x) + "," + std::to_string(action.y);
            break;
        case KeystrokeAction::Kind::MoveCursorBy:
            text += "by" + std::to_string(action.x) + "," + std::to_string(action.y);
            break;
        case KeystrokeAction::Kind::MouseToWindow:
            text += "win'" + action.text + "'";
            break;
        case KeystrokeAction::Kind::TypeVariable:
            text += "var'" + action.text + "'";
            break;
        }
    }
    return text;
}

// One string with its burst size and delay, and the actions it should give in the short form of
// describe.
struct SplitCase {
    const char* keystrokes;
    int burst;
    int delay;
    const char* actions;
};

class ParseKeystrokeStringTest : public testing::TestWithParam<SplitCase> {};

TEST_P(ParseKeystrokeStringTest, SplitsIntoActions) {
    const auto& c = GetParam();
    EXPECT_EQ(describe(ParseKeystrokeString(c.keystrokes, c.burst, c.delay)), c.actions) << c.keystrokes;
}

// A delay above 0 puts a pause before each action, but an empty string gives no pause either. With
// bursts of 7, "Hello wonderful world" before a bracket splits into three pieces of seven
// characters. Key codes carry their modifiers: k598 is 512 + 86, and k1582 is 512 + 1024 + 46. A
// bracketed word that is neither a key nor a mouse command becomes a variable, so a misspelt key
// name is not an error at this stage.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParseKeystrokeStringTest,
    testing::Values(SplitCase{"[CtrlV]", 7, 10, "p10 k598"},
                    SplitCase{"Dear [NAME],[ENTER]", 7, 10, "p10 t'Dear ' p10 var'NAME' p10 t',' p10 k13"},
                    SplitCase{"Dear [NAME],[ENTER]x", 7, 0, "t'Dear ' var'NAME' t',' k13 t'x'"},
                    SplitCase{"Hello wonderful world[ENTER]", 7, 0, "t'Hello w' t'onderfu' t'l world' k13"},
                    SplitCase{"Hello wonderful world", 7, 0, "t'Hello wonderful world'"}, // after the last "[": at once
                    SplitCase{"ab   ", 7, 5, "p5 t'ab'"},                                 // trailing blanks are lost
                    SplitCase{"[TAB]   [TAB]", 7, 0, "k9 k9"},                            // blank text is not typed
                    SplitCase{"a]b", 7, 0, "t'a]b'"}, SplitCase{"[abc", 7, 0, "t'abc'"},  // "[" without "]" is dropped
                    SplitCase{"x[[y]z", 7, 0, "t'x' var'[y' t'z'"},                       // no escape for "["
                    SplitCase{"[MOUSE X=100 Y=200][MouseLeft]", 7, 0, "to100,200 k1"},
                    SplitCase{"[MOUSE X+=10 Y+=5]", 7, 0, "by10,5"}, SplitCase{"[mouse x=-5 y=7]", 7, 0, "to-5,7"},
                    SplitCase{"[MOUSE *Notepad]", 7, 0, "win'*Notepad'"},
                    SplitCase{"[^%DELETE][KEYF5][SPACE][MouseRight2]", 7, 0, "k1582 k116 k32 k6"},
                    SplitCase{"[TODAY][NOSUCHNAME]", 7, 0, "var'TODAY' var'NOSUCHNAME'"},
                    SplitCase{"abcdefgh[N1]", 0, 0, "t'abcdefg' t'h' var'N1'"}, // no burst size: 7
                    SplitCase{"ééé[N1]", 2, 0, "t'éé' t'é' var'N1'"},           // bursts count characters
                    SplitCase{"", 7, 10, ""}, SplitCase{"   ", 7, 10, ""}),
    testsupport::CaseName());

TEST(ParseKeystrokeString, PlaysNoMoreThanTheBuffer) {
    // The text fills the buffer exactly, so "[ENTER]" lies beyond it and is cut off. With no
    // bracket left, the text stays one action in spite of the burst size of 7.
    const std::string keystrokes = std::string(KeystrokeBufferSize, 'a') + "[ENTER]";
    const auto actions = ParseKeystrokeString(keystrokes, 7, 0);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].text.size(), KeystrokeBufferSize);
}

TEST(ParseKeyCommand, ReadsTheNumberInTheFiveCharactersAfterTheMarker) {
    // Five characters of "123456" give 12345; the sixth is ignored.
    EXPECT_EQ(describe({ParseKeyCommand("MOUSE X=123456 Y=7")}), "to12345,7");
    // X and Y may come in either order, and blanks in front of a number count among its five
    // characters: "  20 " reads as 20.
    EXPECT_EQ(describe({ParseKeyCommand("MOUSE Y=  20 X=  10")}), "to10,20");
    // Without a blank after MOUSE it is not a mouse command, and the whole text is taken as a
    // variable name.
    EXPECT_EQ(describe({ParseKeyCommand("MOUSEX=1 Y=2")}), "var'MOUSEX=1 Y=2'");
}

} // namespace
} // namespace platform
