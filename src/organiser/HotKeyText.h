#pragma once
// The key text of a hot key as the definitions store it and the frame registers it: the ticked modifier words,
// each with a hyphen, always in the order Win, Ctrl, Alt, Shift, then one key name ("Ctrl-Shift-A", "Win-F5").
// The stored field holds 20 characters: a text that does not fit, or one without a key the hot-key class knows,
// is refused rather than stored as a dead or different key.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace organiser {

struct HotKeyModifiers {
    bool win = false;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool operator==(const HotKeyModifiers&) const = default;
};

struct ParsedHotKey {
    HotKeyModifiers modifiers;
    std::string key;
    bool operator==(const ParsedHotKey&) const = default;
};

inline constexpr std::size_t HotKeyTextSize = 20;

// The 56 key names the form offers, in its order.
std::span<const std::string_view> HotKeyKeyNames();

// The whole text, not yet cut to the field.
std::string ComposeHotKey(const HotKeyModifiers& modifiers, std::string_view key);
// A stored text read back into the boxes and the key name; the joined form "CtrlShiftA" reads as well.
ParsedHotKey ParseHotKey(std::string_view text);

enum class HotKeyProblem { None, NoKey, TooLong, UnknownKey };
// Why a composed text cannot be stored as the key it says.
HotKeyProblem CheckHotKey(std::string_view composed);
std::string HotKeyProblemText(HotKeyProblem problem, std::string_view composed);

// The list's summary: the description, a blank, and for a text hot key ": " and the text; 40 characters.
std::string HotKeyQuickText(std::string_view description, std::string_view action, std::string_view text);

} // namespace organiser
