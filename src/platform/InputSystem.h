#pragma once
// Synthetic keyboard and mouse input for whatever window has the focus: keys by virtual-key number, characters
// through the keyboard map, mouse buttons and the cursor. X11Input (XTest) in the program, FakeInput in tests.

#include <string_view>

namespace platform {

enum class MouseButton { Left, Right, Middle };

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;

    // One key goes down or up; a virtual key that names no key (0 among them) is ignored.
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;

    // The keystroke code (virtual key plus 256 for Shift) of the key that types the character on the current
    // keyboard map, as the keyboard-scan call answers it; -1 when no key of the virtual-key table types it.
    virtual int charToKeyCode(char32_t ch) = 0;
    // Types a character that charToKeyCode has no key for, through whatever the keyboard map offers.
    virtual void typeCharacter(char32_t ch) = 0;

    virtual void buttonDown(MouseButton button) = 0;
    virtual void buttonUp(MouseButton button) = 0;
    virtual void setCursorPos(ScreenPoint point) = 0;
    virtual ScreenPoint cursorPosition() = 0;

    virtual bool capsLockOn() = 0;

    // The characters about to be typed, so that keys for those the map lacks can be found in one go.
    virtual void prepareCharacters(std::u32string_view text) = 0;
};

} // namespace platform
