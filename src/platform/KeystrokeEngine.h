#pragma once
// Plays keystroke strings and single keystroke codes as synthetic input to the window that has the focus: keys
// with their modifiers, literal text through the keyboard map with Caps Lock off meanwhile, mouse clicks and
// moves, and the move to a window named by its title. The Send Keys step and the hot-key text actions use it;
// the keystroke class of the shared library builds on it too.

#include "platform/InputSystem.h"
#include "platform/KeystrokeString.h"
#include "platform/WindowSystem.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WindowFinder;

class KeystrokeEngine {
public:
    // The value of a variable or reserved word named in brackets (an empty text when there is none).
    using VariableTranslator = std::function<std::string(std::string_view name)>;
    // Waits the given hundredths of a second (the program sleeps; tests record).
    using Pause = std::function<void(int hundredths)>;

    // finder: for "MOUSE <window>"; without one that command finds no window.
    explicit KeystrokeEngine(InputSystem& input, WindowFinder* finder = nullptr);

    void setVariableTranslator(VariableTranslator translator) { translateVariable_ = std::move(translator); }
    void setPause(Pause pause) { pause_ = std::move(pause); }

    InputSystem& input() { return input_; }

    // Plays a whole keystring string (see ParseKeystrokeString). False when a command could not be carried out
    // (a "MOUSE <window>" whose window does not exist); the rest is played all the same.
    bool SendKeys(std::string_view keystrokes, int burstSize, int globalDelay);
    bool Play(const std::vector<KeystrokeAction>& actions);
    // Carries out one bracketed command (the text between the brackets).
    bool SendKeyCommand(std::string_view command);

    // Modifiers down, the key or mouse button, modifiers up.
    void PressKeyCode(int code);
    // Shift, Ctrl, Alt, Windows key, in this order, down or up.
    void PressModifiers(int code, bool up);
    // Types literal text: Caps Lock off while typing (and on again afterwards); each character by the key that
    // types it, or through the keyboard map when no key of the table does. afterEachCharacter runs after every
    // character. Blank text types nothing.
    void TypeText(std::string_view text, const std::function<void()>& afterEachCharacter = {});
    int CharToKeyCode(char32_t ch) { return input_.charToKeyCode(ch); }
    void KeyDown(int virtualKey) { input_.keyDown(virtualKey); }
    void KeyUp(int virtualKey) { input_.keyUp(virtualKey); }
    // Clicks (1-3) or double-clicks (5-7) the left, right or middle button at the cursor.
    void MouseClick(int code);
    ScreenPoint CursorPosition() { return input_.cursorPosition(); }
    void SetCursorPos(ScreenPoint point) { input_.setCursorPos(point); }
    // Where a window's client area lies on the screen.
    std::optional<ScreenRect> ClientRectOf(WindowId window);

private:
    bool play(const KeystrokeAction& action);
    bool mouseToWindow(std::string_view pattern);
    void typeVariable(std::string_view name);

    InputSystem& input_;
    WindowFinder* finder_;
    VariableTranslator translateVariable_;
    Pause pause_;
};

} // namespace platform
