/*
 * Plays keystroke strings through the engine against a fake input and a fake desktop, then
 * compares the log of events with the expected one. SendKeys splits the string, turns names into
 * key presses, asks the variable translator about other bracketed words, and looks up windows
 * through the finder. Pauses are recorded instead of slept, so the tests take no real time. Cursor
 * place and Caps Lock state live in the fake input and carry over from one call to the next within
 * a test.
 */
#include "platform/KeystrokeEngine.h"
#include "platform/FakeInput.h"
#include "platform/FakeWindowSystem.h"
#include "platform/WindowFinder.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class KeystrokeEngineTest : public testing::Test {
protected:
    KeystrokeEngineTest() {
        engine.setPause([this](int hundredths) { pauses.push_back(hundredths); });
        // The value is padded with blanks to show that they are not typed. An unknown name gives
        // an empty text, which makes the engine type the name itself.
        engine.setVariableTranslator([](std::string_view name) -> std::string {
            if (name == "TODAY")
                return "Dec 12,2026   ";
            if (name == "EMPTY")
                return "   ";
            return {};
        });
    }

    // Clears the log first, so the result holds the events of this call alone. Bursts are 7
    // characters and there is no delay.
    std::string play(std::string_view keystrokes) {
        input.clearLog();
        engine.SendKeys(keystrokes, 7, 0);
        return input.log();
    }

    // The order matters: the finder is built on the desktop, and the engine on the input and the
    // finder.
    FakeInput input;
    FakeWindowSystem desktop;
    WindowFinder finder{desktop};
    KeystrokeEngine engine{input, &finder};
    std::vector<int> pauses;
};

struct PressCase {
    const char* keystrokes;
    const char* events;
};

// WithParamInterface adds the parameter to a fixture that is already a testing::Test;
// TestWithParam would bring in a second Test base.
class KeystrokeEnginePressTest : public KeystrokeEngineTest, public testing::WithParamInterface<PressCase> {};

TEST_P(KeystrokeEnginePressTest, SendsTheEvents) {
    EXPECT_EQ(play(GetParam().keystrokes), GetParam().events);
}

// In the log "d" and "u" are a key going down and up, "bd" and "bu" a mouse button, and "c" a
// character sent without a key. "Ab!" shows Shift (16) held around "A" and around 49 for "!", but
// not around "b".
INSTANTIATE_TEST_SUITE_P(
    Table, KeystrokeEnginePressTest,
    testing::Values(PressCase{"[CtrlV]", "d17 d86 u86 u17"},
                    PressCase{"[^%DELETE]", "d17 d18 d46 u46 u17 u18"}, // released in the order pressed
                    PressCase{"[CtrlShiftV]", "d16 d17 d86 u86 u16 u17"}, PressCase{"[KEYF5]", "d116 u116"},
                    PressCase{"[SPACE]", "d32 u32"}, PressCase{"[MouseRight2]", "bdR buR bdR buR"},
                    PressCase{"[MouseLeft]", "bdL buL"}, PressCase{"[MouseCenter]", "bdM buM"},
                    PressCase{"[ALTITUDE]", "d18 u18"}, // a modifier alone, no key 0
                    PressCase{"Ab!", "d16 d65 u65 u16 d66 u66 d16 d49 u49 u16"},
                    PressCase{"a;", "d65 u65 c;"}, // no key of the table types ";"
                    PressCase{"[TODAY]", "d16 d68 u68 u16 d69 u69 d67 u67 d32 u32 d49 u49 d50 u50 c, d50 u50 d48 u48 "
                                         "d50 u50 d54 u54"},
                    PressCase{"[NOSUCHNAME]",
                              "d16 d78 u78 u16 d16 d79 u79 u16 d16 d83 u83 u16 d16 d85 u85 u16 d16 d67 u67 u16 d16 "
                              "d72 u72 u16 d16 d78 u78 u16 d16 d65 u65 u16 d16 d77 u77 u16 d16 d69 u69 u16"},
                    PressCase{"[EMPTY]", "d16 d69 u69 u16 d16 d77 u77 u16 d16 d80 u80 u16 d16 d84 u84 u16 d16 d89 "
                                         "u89 u16"}),
    testsupport::CaseName()); // a blank value types the name

TEST_F(KeystrokeEngineTest, TypesLineBreaksAsEnter) {
    input.clearLog();
    engine.TypeText("a\r\nb\n");
    // Carriage return and line feed each press Enter, so "\r\n" gives two.
    EXPECT_EQ(input.log(), "d65 u65 d13 u13 d13 u13 d66 u66 d13 u13");
}

TEST_F(KeystrokeEngineTest, TurnsCapsLockOffWhileTypingAndOnAgain) {
    input.setCapsLock(true);
    // Key 20 is pressed before and after the text; the events between are the same as with Caps
    // Lock off.
    EXPECT_EQ(play("Ab"), "d20 u20 d16 d65 u65 u16 d66 u66 d20 u20");
    EXPECT_TRUE(input.capsLockOn());
    input.setCapsLock(false);
    EXPECT_EQ(play("Ab"), "d16 d65 u65 u16 d66 u66");
}

TEST_F(KeystrokeEngineTest, MovesTheCursorToAPlaceAndByADistance) {
    EXPECT_EQ(play("[MOUSE X=100 Y=200]"), "m100,200");
    // The distance counts from where the line before left the cursor: 100 + 10 and 200 + 5.
    EXPECT_EQ(play("[MOUSE X+=10 Y+=5]"), "m110,205");
    EXPECT_EQ(engine.CursorPosition(), (ScreenPoint{110, 205}));
}

TEST_F(KeystrokeEngineTest, MouseToAWindowBringsItForwardAndMovesToItsPlaceOnTheScreen) {
    desktop.addWindow("Other");
    const WindowId editor = desktop.addWindow("Untitled - Editor");
    desktop.setRect(editor, {40, 60, 300, 200});
    // The window is found although "editor" differs in case from its title, and the cursor goes to
    // 40,60, the first two numbers of its rectangle.
    EXPECT_EQ(play("[MOUSE *editor][MouseLeft]"), "m40,60 bdL buL");
    EXPECT_EQ(desktop.foreground(), editor);
}

TEST_F(KeystrokeEngineTest, MouseToAWindowThatIsNotThereSendsNothing) {
    EXPECT_FALSE(engine.SendKeys("[MOUSE *Nowhere]", 7, 0));
    EXPECT_EQ(input.log(), "");
    // A failed string does not stop the engine from playing the next one.
    EXPECT_TRUE(engine.SendKeys("[CtrlV]", 7, 0));
}

TEST_F(KeystrokeEngineTest, PausesBeforeEveryPass) {
    input.clearLog();
    engine.SendKeys("Hello world[ENTER]", 7, 25);
    // Three passes: "Hello w", "orld" and the Enter key.
    EXPECT_EQ(pauses, (std::vector<int>{25, 25, 25}));
}

} // namespace
} // namespace platform
