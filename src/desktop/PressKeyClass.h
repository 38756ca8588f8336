#pragma once
// The shared library's keystroke class: presses named keys with modifiers (codes: virtual key plus 256 Shift,
// 512 Ctrl, 1024 Alt, 2048 Windows key), types literal text, clicks and moves the mouse, keeps a queue of keys to
// press later, and plays a keystroke string whose bracket characters are chosen at Init ("{Ctrl}{{a": Ctrl, then
// a "{", then "a"). An optional delay follows every character and every piece of a string.

#include "platform/InputSystem.h"
#include "platform/KeyNames.h"
#include "platform/KeystrokeEngine.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct PressKeyEntry {
    int code = 0;     // keystroke code; -1 for a character no key of the table types
    std::string text; // the key's name, or the character
    bool operator==(const PressKeyEntry&) const = default;
};

class PressKeyClass {
public:
    explicit PressKeyClass(platform::InputSystem& input);

    // The first character opens a key name, the second closes it (the first again when there is only one); blank
    // delimiters mean a string holds no key names.
    void Init(std::string_view delimiters);
    void Kill();
    void AddTrn(std::span<const platform::KeyName> names);
    void SetDelay(int hundredths) { Delay = hundredths; }
    // How the delay is waited (the program sleeps; tests record).
    void setPause(platform::KeystrokeEngine::Pause pause);

    int TrnKeyName(std::string_view name) const;
    std::string TrnVirtKey(int code) const;

    void KTPressKey(int code) { engine_.PressKeyCode(code); }
    void KTPressKeyStr(std::string_view name) { KTPressKey(TrnKeyName(name)); }
    void KTPress(std::string_view text);
    void PressEx(std::string_view text);

    void KeyToQ(std::string_view name);
    void StringToQ(std::string_view text);
    void PressQ();

    void MouseClick(int code) { engine_.MouseClick(code); }
    platform::ScreenPoint GetMousePos() { return engine_.CursorPosition(); }
    void SetMousePos(int x, int y) { engine_.SetCursorPos({x, y}); }

    std::vector<PressKeyEntry> KeyQ;
    std::vector<platform::KeyName> TrnQ;
    char OpenDelimiter = ' ';
    char CloseDelimiter = ' ';
    int Delay = 0; // hundredths of a second

private:
    platform::KeyTextSyntax syntax() const;
    void wait();

    platform::KeystrokeEngine engine_;
    platform::KeystrokeEngine::Pause pause_;
};

} // namespace desktop
