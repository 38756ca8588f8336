/*
 * Drives the keystroke engine on a live X server and checks the result from outside, through the
 * lines a separate window program prints for the events it receives. SetUp starts that program and
 * gives it the focus; each test then sends keystroke strings or text and reads the lines back in
 * order. Reading uses lines up, so every expectation continues where the one before it stopped.
 * Pointer moves are checked with xdotool as well as with the engine's own answer.
 */
#include "support/X11Desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

using Events = std::vector<std::string>;

// The test window has the focus; what reaches it is read from what it prints.
class X11InputTest : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        target = startWindow({"--title", "Typing Target", "--geometry", "300x200+50+60"});
        ASSERT_TRUE(target->ready());
        ASSERT_TRUE(windows->activate(target->window()));
        // Keys go to whichever window has the focus, so typing must not begin before the program
        // itself has seen the focus arrive.
        ASSERT_EQ(target->nextLine("FocusIn"), "FocusIn");
    }

    // Caps Lock as the server has it, asked on the watch's own connection.
    bool capsLockLit() {
        XkbStateRec state{};
        XkbGetState(watch->display(), XkbUseCoreKbd, &state);
        // Only locked modifiers count; a Caps Lock key that is merely held down is reported in
        // base_mods.
        return (state.locked_mods & LockMask) != 0;
    }

    std::unique_ptr<testsupport::TestWindowProgram> target;
};

TEST_F(X11InputTest, CtrlVPressesCtrlThenVAndReleasesThem) {
    EXPECT_TRUE(engine->SendKeys("[CtrlV]", 7, 10));
    // The number after the slash is the modifier state just before the event. Control counts 4, so
    // its own press shows no number while its release still shows 4.
    EXPECT_EQ(target->keyEvents(4), (Events{"+Control_L", "+v/4", "-v/4", "-Control_L/4"}));
}

TEST_F(X11InputTest, ModifierCombinationsPressInOrderAndReleaseInTheSameOrder) {
    engine->SendKeys("[^%DELETE][ShiftTab][Ctrl-Shift-F5]", 7, 0);
    // States add up from Shift 1, Control 4 and Alt 8. With Control and Alt down Delete shows 12;
    // Control is released first, still at 12, which leaves 8 for Alt. The last combination presses
    // Shift before Control although the string names Ctrl first.
    EXPECT_EQ(target->keyEvents(16), (Events{"+Control_L", "+Alt_L/4", "+Delete/12", "-Delete/12", "-Control_L/12",
                                             "-Alt_L/8", "+Shift_L", "+Tab/1", "-Tab/1", "-Shift_L/1", "+Shift_L",
                                             "+Control_L/1", "+F5/5", "-F5/5", "-Shift_L/5", "-Control_L/4"}));
}

TEST_F(X11InputTest, LiteralTextWithCapitalsAndSymbolsArrivesAsTyped) {
    const std::string text = "Hello, World! 0123456789 ~`!@#$%^&*()_+-={}|[]\\:\";'<>?,./ The End";
    engine->TypeText(text);
    EXPECT_EQ(target->typedText(text.size()), text);
    // And through a keystroke string, in bursts, with keys between.
    engine->SendKeys("Dear Sir,[TAB]Yours", 3, 0);
    // Nine characters of "Dear Sir,", one tab and five of "Yours" make 15.
    EXPECT_EQ(target->typedText(15), "Dear Sir,\tYours");
}

TEST_F(X11InputTest, CharactersNoKeyTypesGoThroughASpareKey) {
    engine->TypeText("é€ü");
    const auto key = [&] {
        const std::string line = target->nextLine("KeyPress");
        // Cuts out the keysym name between " sym=" and " state="; the 5 is the length of " sym=".
        return line.substr(line.find(" sym=") + 5, line.find(" state=") - line.find(" sym=") - 5);
    };
    EXPECT_EQ(key(), "eacute");
    EXPECT_EQ(key(), "U20AC"); // the Unicode keysym
    EXPECT_EQ(key(), "udiaeresis");
}

TEST_F(X11InputTest, CapsLockIsOffWhileTypingAndOnAgainAfterwards) {
    xdotool({"key", "Caps_Lock"});
    ASSERT_TRUE(capsLockLit());
    ASSERT_TRUE(input->capsLockOn());
    target->keyEvents(2); // the Caps Lock press of xdotool
    // One capital and one small letter, so a lock still in force would change what arrives.
    engine->TypeText("Ab");
    EXPECT_EQ(target->typedText(2), "Ab");
    EXPECT_TRUE(capsLockLit());
    // A key typed by another program now comes out in capitals.
    xdotool({"key", "x"});
    EXPECT_EQ(target->typedText(1), "X");
}

TEST_F(X11InputTest, MovesTheMouseToAPlaceAndByADistance) {
    engine->SendKeys("[MOUSE X=100 Y=200]", 7, 0);
    // The 12 characters include the space after the y value, so 2001 would not pass for 200. The
    // rest of xdotool's output is left out.
    EXPECT_EQ(xdotool({"getmouselocation"}).substr(0, 12), "x:100 y:200 ");
    engine->SendKeys("[MOUSE X+=10 Y+=5]", 7, 0);
    EXPECT_EQ(xdotool({"getmouselocation"}).substr(0, 12), "x:110 y:205 ");
    EXPECT_EQ(engine->CursorPosition(), (ScreenPoint{110, 205}));
}

TEST_F(X11InputTest, ClicksAndDoubleClicksLandWhereTheCursorIs) {
    engine->SendKeys("[MOUSE X=70 Y=90][MouseLeft]", 7, 0);
    // The window's corner is at 50,60, so the screen position 70,90 is 20,30 inside it.
    EXPECT_EQ(target->nextLine("ButtonPress"), "ButtonPress 1 x=20 y=30 root=70,90");
    EXPECT_EQ(target->nextLine("ButtonRelease"), "ButtonRelease 1 x=20 y=30 root=70,90");
    // The 2 in MouseRight2 makes two full clicks of button 3; the centre button is number 2 in X.
    // The pointer goes from 70,90 to 170,140, which is 120,80 in the window.
    engine->SendKeys("[MOUSE X+=100 Y+=50][MouseRight2][MouseCenter]", 7, 0);
    for (const char* press :
         {"ButtonPress 3", "ButtonRelease 3", "ButtonPress 3", "ButtonRelease 3", "ButtonPress 2", "ButtonRelease 2"})
        EXPECT_EQ(target->nextLine(press), std::string(press) + " x=120 y=80 root=170,140");
}

TEST_F(X11InputTest, MouseToAWindowMovesToItsPlaceOnTheScreen) {
    auto other = startWindow({"--title", "Other Place", "--geometry", "200x100+600+400"});
    ASSERT_TRUE(other->ready());
    // Naming a window moves the pointer to its top left corner and also brings the window to the
    // front, as the foreground check below shows.
    EXPECT_TRUE(engine->SendKeys("[MOUSE *typing target][MouseLeft]", 7, 0));
    EXPECT_EQ(target->nextLine("ButtonPress"), "ButtonPress 1 x=0 y=0 root=50,60");
    EXPECT_EQ(windows->foreground(), target->window());
    EXPECT_TRUE(engine->SendKeys("[MOUSE Other*]", 7, 0));
    EXPECT_EQ(engine->CursorPosition(), (ScreenPoint{600, 400}));
    EXPECT_EQ(windows->foreground(), other->window());
}

} // namespace
} // namespace platform
