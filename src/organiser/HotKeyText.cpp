/*
 * Converts a hot key between modifier flags with a key name and one text such as "Ctrl-Alt-F5",
 * and checks such texts. CheckHotKey takes the text apart with ParseHotKey, then looks the key up
 * in the desktop's name table; its result selects the wording in HotKeyProblemText.
 * HotKeyQuickText separately makes the short line describing a hot key.
 */
#include "organiser/HotKeyText.h"

#include "data/QvRecords.h"
#include "desktop/DesktopKeyNames.h"
#include "desktop/SysHotKeyClass.h"
#include "platform/VirtualKeys.h"
#include "runtime/FixedText.h"

namespace organiser {

namespace {

constexpr std::array<std::string_view, 56> KeyNames = {
    "A",    "B",    "C",     "D",      "E",     "F",     "G",     "H",   "I",    "J",      "K",    "L",
    "M",    "N",    "O",     "P",      "Q",     "R",     "S",     "T",   "U",    "V",      "W",    "X",
    "Y",    "Z",    "BS",    "DELETE", "DOWN",  "END",   "ENTER", "ESC", "F1",   "F2",     "F3",   "F4",
    "F5",   "F6",   "F7",    "F8",     "F9",    "F10",   "F11",   "F12", "HOME", "INSERT", "LEFT", "PGDN",
    "PGUP", "PLUS", "PRINT", "RIGHT",  "SLASH", "SPACE", "TAB",   "UP"};

constexpr std::size_t QuickTextSize = 40;

// Position from 1 of word in text at or after from (1-based), 0 when absent; case counts.
std::size_t find(std::string_view text, std::string_view word, std::size_t from = 1) {
    // Turns the 1-based start into a 0-based one, so from must be at least 1.
    const std::size_t at = text.find(word, from - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::span<const std::string_view> HotKeyKeyNames() {
    return KeyNames;
}

// The modifiers go in a fixed order, Win, Ctrl, Alt, Shift, each with its hyphen; ParseHotKey
// reads the result back.
std::string ComposeHotKey(const HotKeyModifiers& modifiers, std::string_view key) {
    std::string text;
    if (modifiers.win)
        text += "Win-";
    if (modifiers.ctrl)
        text += "Ctrl-";
    if (modifiers.alt)
        text += "Alt-";
    if (modifiers.shift)
        text += "Shift-";
    text += trimRight(key);
    return text;
}

ParsedHotKey ParseHotKey(std::string_view stored) {
    const std::string_view text = trimRight(stored);
    ParsedHotKey parsed;
    // The positions run from 1; "after p" means at p + 1 or later.
    std::size_t p = find(text, "Ctrl");
    // e is the position just after the last modifier word found, p the start of that word. For
    // "Ctrl-Alt-F5" Ctrl gives p = 1 and e = 5, then Alt gives p = 6 and e = 9.
    std::size_t e = p + 4;
    if (std::size_t at = find(text, "Alt", p + 1)) {
        p = at;
        e = p + 3;
    }
    // In "Win-Ctrl-A" Win stands before p and is not found here, which is right: e must stay
    // behind Ctrl. The flag is still set from the front part below.
    if (std::size_t at = find(text, "Win", p + 1)) {
        p = at;
        e = p + 3;
    }
    if (std::size_t at = find(text, "Shift", p + 1))
        e = at + 5;
    // Without any modifier word the whole text is the key name.
    if (p == 0 && !find(text, "Shift"))
        e = 1;
    // The bounds check covers a text that stops right after a modifier, such as "Ctrl", and yields
    // an empty key.
    std::string_view key = e - 1 < text.size() ? text.substr(e - 1) : std::string_view();
    // Drops the joining hyphen only when a key follows, so "-F5" becomes "F5" while "Ctrl-" leaves
    // "-" for CheckHotKey to recognise.
    if (key.size() >= 2 && key[0] == '-' && key[1] != ' ')
        key.remove_prefix(1);
    parsed.key = std::string(key);
    // Modifier words are looked for only before the key. When the whole text is the key, e is 1,
    // this part is empty and no flag is set.
    const std::string_view front = text.substr(0, std::min(text.size(), e - 1));
    parsed.modifiers.ctrl = find(front, "Ctrl") != 0;
    parsed.modifiers.alt = find(front, "Alt") != 0;
    parsed.modifiers.shift = find(front, "Shift") != 0;
    parsed.modifiers.win = find(front, "Win") != 0;
    return parsed;
}

HotKeyProblem CheckHotKey(std::string_view composed) {
    const ParsedHotKey parsed = ParseHotKey(composed);
    // A lone hyphen is what is left of a text that ends with its modifiers.
    if (parsed.key.empty() || parsed.key == "-")
        return HotKeyProblem::NoKey;
    if (composed.size() > HotKeyTextSize)
        return HotKeyProblem::TooLong;
    desktop::SysHotKeyClass names;
    names.AddTrn(desktop::HotKeyNames());
    // Only the key's own bits count: modifiers alone would leave a nonzero code although no key
    // was recognised.
    if ((names.TrnKeyName(composed) & platform::hotkeycode::KeyMask) == 0)
        return HotKeyProblem::UnknownKey;
    return HotKeyProblem::None;
}

std::string HotKeyProblemText(HotKeyProblem problem, std::string_view composed) {
    switch (problem) {
    case HotKeyProblem::NoKey:
        return "Choose the key for this hot key.";
    case HotKeyProblem::TooLong:
        return "The hot key " + std::string(composed) + " is longer than the " + std::to_string(HotKeyTextSize) +
               " characters a hot key can hold.  Clear a modifier box or choose a shorter key name.";
    case HotKeyProblem::UnknownKey:
        return "The hot key " + std::string(composed) + " names no key.  Choose a key from the list.";
    case HotKeyProblem::None:
        break;
    }
    return {};
}

std::string HotKeyQuickText(std::string_view description, std::string_view action, std::string_view text) {
    std::string quick(trimRight(description));
    // The blank is added for every action, so a text action reads "Greeting : Hello" and others
    // end in the blank.
    quick += ' ';
    if (trimRight(action) == data::SYSHOTKEYS::ActionText) {
        quick += ": ";
        quick += trimRight(text);
    }
    // The cut comes last, so description and text share the 40 bytes and a long description can
    // crowd the text out.
    return std::string(runtime::fitUtf8(quick, QuickTextSize));
}

} // namespace organiser
