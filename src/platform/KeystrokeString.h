#pragma once
// A keystroke string ("Dear [NAME],[ENTER]", "[CtrlV]", "[MOUSE X=100 Y=200][MouseLeft]") split into the actions
// that play it: literal text goes out in bursts, each pass after a pause; a bracketed command is a key with its
// modifiers, a mouse move, a move to a window, or a variable whose value is typed. Pure logic; KeystrokeEngine
// plays the actions.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeystrokeAction {
    enum class Kind {
        Pause,         // code: hundredths of a second
        TypeText,      // text: literal text
        PressKey,      // code: keystroke code (key or mouse button with modifiers)
        MoveCursorTo,  // x, y: screen position
        MoveCursorBy,  // x, y: distance from where the cursor is
        MouseToWindow, // text: window title pattern
        TypeVariable,  // text: the bracketed text; its value is typed, or the text itself when it has none
    };
    Kind kind = Kind::TypeText;
    std::string text;
    int code = 0;
    int x = 0;
    int y = 0;
    bool operator==(const KeystrokeAction&) const = default;
};

// The longest keystroke string played; the rest is dropped.
inline constexpr std::size_t KeystrokeBufferSize = 10000;
// Characters of literal text per pass when the setting is not positive.
inline constexpr int DefaultBurstSize = 7;

// The actions of a whole keystroke string: every pass starts with a pause of globalDelay hundredths (none when it
// is 0), then takes the text before the next "[" (at most burstSize characters), or one bracketed command, or,
// after the last "[", the rest of the text without its trailing blanks. A "[" without its "]" is dropped and the
// rest is text. Blank text is not typed.
std::vector<KeystrokeAction> ParseKeystrokeString(std::string_view keystrokes, int burstSize, int globalDelay);

// The action of one bracketed command (the text between the brackets).
KeystrokeAction ParseKeyCommand(std::string_view command);

} // namespace platform
