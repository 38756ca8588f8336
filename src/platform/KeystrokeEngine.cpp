/*
 * Plays parsed keystroke actions, one after the other, as calls on an InputSystem. SendKeys has
 * the string parsed and hands the actions to Play, which announces all literal text first and then
 * carries out each action in turn. Keys, typed characters and bracketed mouse buttons go through
 * PressKeyCode, which puts the modifiers around them. Pauses run in the calling thread, so by
 * default a call lasts as long as its pauses add up to. The window finder and the variable
 * translator are optional, and their absence is handled where they are used.
 */
#include "platform/KeystrokeEngine.h"

#include "platform/Utf8.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowFinder.h"
#include "runtime/FixedText.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// One hundredth is 10 ms, so 25 waits 250 ms.
void sleepHundredths(int hundredths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(hundredths * 10));
}

// An empty text counts as blank too. Tabs and line breaks do not, so a text made of them is still
// typed.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace

KeystrokeEngine::KeystrokeEngine(InputSystem& input, WindowFinder* finder)
    : input_(input), finder_(finder), pause_(sleepHundredths) {}

bool KeystrokeEngine::SendKeys(std::string_view keystrokes, int burstSize, int globalDelay) {
    return Play(ParseKeystrokeString(keystrokes, burstSize, globalDelay));
}

// Collects the literal text of the whole string so that the input system can prepare for it once.
// Values of variables are not known yet at this point; TypeText prepares those when their turn
// comes.
bool KeystrokeEngine::Play(const std::vector<KeystrokeAction>& actions) {
    std::string text;
    for (const auto& action : actions)
        if (action.kind == KeystrokeAction::Kind::TypeText)
            text += action.text;
    input_.prepareCharacters(DecodeUtf8(text));
    bool allDone = true;
    // play stands to the left of && so that it runs even after an earlier action has failed. The
    // other way round, the first failure would skip all the rest.
    for (const auto& action : actions)
        allDone = play(action) && allDone;
    return allDone;
}

bool KeystrokeEngine::SendKeyCommand(std::string_view command) {
    return play(ParseKeyCommand(command));
}

bool KeystrokeEngine::play(const KeystrokeAction& action) {
    switch (action.kind) {
    case KeystrokeAction::Kind::Pause:
        pause_(action.code);
        return true;
    case KeystrokeAction::Kind::TypeText:
        TypeText(action.text);
        return true;
    case KeystrokeAction::Kind::PressKey:
        PressKeyCode(action.code);
        return true;
    case KeystrokeAction::Kind::MoveCursorTo:
        input_.setCursorPos({action.x, action.y});
        return true;
    case KeystrokeAction::Kind::MoveCursorBy: {
        // The distance is added to the position at the moment of playing: from (100, 200), a move
        // by (-10, 5) ends at (90, 205).
        const ScreenPoint from = input_.cursorPosition();
        input_.setCursorPos({from.x + action.x, from.y + action.y});
        return true;
    }
    case KeystrokeAction::Kind::MouseToWindow:
        return mouseToWindow(action.text);
    case KeystrokeAction::Kind::TypeVariable:
        typeVariable(action.text);
        return true;
    }
    return false;
}

bool KeystrokeEngine::mouseToWindow(std::string_view pattern) {
    // A window that is not there sends nothing: typing the command's text into whatever has the focus instead
    // would put "MOUSE ..." into another program.
    const WindowId window = finder_ ? finder_->FindWindowByTitle(pattern) : 0;
    if (!window)
        return false;
    // finder_ cannot be null here, because without it window is 0 and the method has already
    // returned. If the window has no rectangle, it is still activated and the cursor stays where
    // it was.
    finder_->windows().activate(window);
    // The window's place on the screen, not its client coordinates (which are always 0, 0).
    if (const auto rect = ClientRectOf(window))
        input_.setCursorPos({rect->left, rect->top});
    return true;
}

void KeystrokeEngine::typeVariable(std::string_view name) {
    // With no translator set, the value is empty and the name itself is typed, just as for a blank
    // value.
    const std::string value = translateVariable_ ? std::string(runtime::clip(translateVariable_(name))) : "";
    TypeText(value != name && !isBlank(value) ? std::string_view(value) : name);
}

// The mouse test comes before the key test because both kinds of code share the low byte. With a
// low byte of 0, the modifiers alone go down and up again.
void KeystrokeEngine::PressKeyCode(int code) {
    PressModifiers(code, false);
    const int key = code & keystroke::KeyMask;
    if (IsMouseCode(key)) {
        MouseClick(key);
    } else if (key != 0) {
        input_.keyDown(key);
        input_.keyUp(key);
    }
    PressModifiers(code, true);
}

void KeystrokeEngine::PressModifiers(int code, bool up) {
    static constexpr std::pair<int, int> modifiers[] = {{keystroke::Shift, vk::Shift},
                                                        {keystroke::Ctrl, vk::Control},
                                                        {keystroke::Alt, vk::Alt},
                                                        {keystroke::Win, vk::LeftWin}};
    for (const auto& [bit, key] : modifiers) {
        if (!(code & bit))
            continue;
        if (up)
            input_.keyUp(key);
        else
            input_.keyDown(key);
    }
}

void KeystrokeEngine::TypeText(std::string_view text, const std::function<void()>& afterEachCharacter) {
    if (isBlank(text))
        return;
    const std::u32string characters = DecodeUtf8(text);
    // Play has already announced its literal text, but variable values and direct callers arrive
    // here without that.
    input_.prepareCharacters(characters);
    const bool capsLock = input_.capsLockOn();
    // One press of the key turns Caps Lock off, and the same press after the loop turns it on
    // again. Left on, it would change the case of the letters typed. The Shift a character needs
    // is part of its code, so PressKeyCode holds it down.
    if (capsLock)
        PressKeyCode(vk::CapsLock);
    for (const char32_t ch : characters) {
        if (const int code = input_.charToKeyCode(ch); code >= 0)
            PressKeyCode(code);
        else
            input_.typeCharacter(ch);
        if (afterEachCharacter)
            afterEachCharacter();
    }
    if (capsLock)
        PressKeyCode(vk::CapsLock);
}

void KeystrokeEngine::MouseClick(int code) {
    MouseButton button;
    switch (code) {
    case mousecode::Left:
    case mousecode::LeftDouble:
        button = MouseButton::Left;
        break;
    case mousecode::Right:
    case mousecode::RightDouble:
        button = MouseButton::Right;
        break;
    case mousecode::Center:
    case mousecode::CenterDouble:
        button = MouseButton::Middle;
        break;
    default:
        return;
    }
    // The double-click codes lie above the single ones: 1 to 3 click once, 5 to 7 twice.
    // LeftDouble has to remain the smallest of the double codes.
    const int clicks = code >= mousecode::LeftDouble ? 2 : 1;
    for (int i = 0; i < clicks; ++i) {
        input_.buttonDown(button);
        input_.buttonUp(button);
    }
}

std::optional<ScreenRect> KeystrokeEngine::ClientRectOf(WindowId window) {
    return finder_ ? finder_->windows().screenRect(window) : std::nullopt;
}

} // namespace platform
