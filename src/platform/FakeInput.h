#pragma once
// An input service that records what it is asked to do, for tests of the keystroke logic. Its keyboard map is a
// US one for letters, digits, the shifted digits and the blank; every other printable character has no key.
// Caps Lock toggles when its key goes down.

#include "platform/InputSystem.h"

#include <string>
#include <vector>

namespace platform {

class FakeInput final : public InputSystem {
public:
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    int charToKeyCode(char32_t ch) override;
    void typeCharacter(char32_t ch) override;
    void buttonDown(MouseButton button) override;
    void buttonUp(MouseButton button) override;
    void setCursorPos(ScreenPoint point) override;
    ScreenPoint cursorPosition() override { return cursor_; }
    bool capsLockOn() override { return capsLock_; }
    void prepareCharacters(std::u32string_view) override {}

    void setCapsLock(bool on) { capsLock_ = on; }

    // The events so far, one word each, separated by blanks: "d17" key 17 down, "u17" key 17 up, "c;" a character
    // typed through the map, "bdL"/"buL" (R, M) a button down/up, "m100,200" the cursor moved.
    std::string log() const;
    void clearLog() { events_.clear(); }

private:
    std::vector<std::string> events_;
    ScreenPoint cursor_;
    bool capsLock_ = false;
};

} // namespace platform
