#pragma once
// Windows virtual-key numbers are the key identity of everything the user stores (hot keys, keystroke strings).
// This is the one place that names them and turns them into X keysyms, for the key injector and the hot-key
// grabber alike.

#include <cstdint>

namespace platform {

namespace vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Print = 42;
inline constexpr int PrintScreen = 44;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48; // '0'..'9' are 48..57
inline constexpr int Digit9 = 57;
inline constexpr int A = 65; // 'A'..'Z' are 65..90
inline constexpr int Z = 90;
inline constexpr int LeftWin = 91;
inline constexpr int RightWin = 92;
inline constexpr int Pad0 = 96; // 96..105
inline constexpr int Pad9 = 105;
inline constexpr int PadMultiply = 106;
inline constexpr int PadAdd = 107;
inline constexpr int PadSubtract = 109;
inline constexpr int PadDecimal = 110;
inline constexpr int PadDivide = 111;
inline constexpr int F1 = 112; // F1..F12 are 112..123
inline constexpr int F12 = 123;
inline constexpr int LeftShift = 160;
inline constexpr int RightShift = 161;
inline constexpr int LeftControl = 162;
inline constexpr int RightControl = 163;
inline constexpr int LeftAlt = 164;
inline constexpr int RightAlt = 165;
} // namespace vk

// Mouse pseudo-keys that share the key-code space with the virtual keys.
namespace mousecode {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Center = 3;
inline constexpr int LeftDouble = 5;
inline constexpr int RightDouble = 6;
inline constexpr int CenterDouble = 7;
} // namespace mousecode

// Keystroke codes (keystroke strings and the keystroke classes): the virtual key in bits 0-7 and the modifiers
// as the keyboard-scan layout has them.
namespace keystroke {
inline constexpr int KeyMask = 0xFF;
inline constexpr int Shift = 256;
inline constexpr int Ctrl = 512;
inline constexpr int Alt = 1024;
inline constexpr int Win = 2048;
} // namespace keystroke

// Hot-key codes (system hot keys): the same virtual key, but the modifiers are the hot-key registration flags
// shifted left by eight. Never mix the two layouts.
namespace hotkeycode {
inline constexpr int KeyMask = 0xFF;
inline constexpr int Alt = 256;
inline constexpr int Ctrl = 512;
inline constexpr int Shift = 1024;
inline constexpr int Win = 2048;
} // namespace hotkeycode

// The registration flags themselves (hot-key code bits 8-15 divided by 256).
namespace hotkeymod {
inline constexpr unsigned Alt = 1;
inline constexpr unsigned Ctrl = 2;
inline constexpr unsigned Shift = 4;
inline constexpr unsigned Win = 8;
} // namespace hotkeymod

// The X keysym a virtual key presses; 0 for a number that names no key here (including 0 and the mouse codes).
std::uint32_t KeysymOfVirtualKey(int virtualKey);

// True for the mouse pseudo-keys 1-3 and 5-7.
bool IsMouseCode(int code);

// The keystroke code of a control character that stands for a key: carriage return and line feed are Enter, tab,
// backspace and escape their keys. -1 for any other character.
int ControlCharacterKeyCode(char32_t ch);

} // namespace platform
