/*
 * Turns key texts such as "CtrlV" into integer codes and codes back into texts, using name tables
 * that are searched from the last entry to the first. A text first loses its modifier prefixes,
 * which become bits; what is left is looked up by name and its code is joined to those bits. The
 * way back takes the low byte for the name and puts a prefix in front for each bit that is set.
 * The keystroke table is built on first use and then kept, because callers get views into it.
 */
#include "platform/KeyNames.h"

#include "platform/VirtualKeys.h"
#include "runtime/FixedText.h"

#include <vector>

namespace platform {

namespace {

std::vector<KeyName> buildKeyNameTable() {
    std::vector<KeyName> table = StandardKeyNames();
    // Where two names share a code, both can be parsed, but the later one is what KeyCodeText
    // writes with this table: Caps Lock comes out as "CAPS" and the left button as "MOUSELEFT".
    const KeyName named[] = {
        {"AST", vk::PadMultiply},
        {"PLUS", vk::PadAdd},
        {"MINUS", vk::PadSubtract},
        {"DECIMAL", vk::PadDecimal},
        {"SLASH", vk::PadDivide},
        {"BS", vk::Back},
        {"TAB", vk::Tab},
        {"ENTER", vk::Return},
        {"PAUSE", vk::Pause},
        {"CAPSLOCK", vk::CapsLock},
        {"CAPS", vk::CapsLock},
        {"ESC", vk::Escape},
        {"SPACE", vk::Space},
        {"PGUP", vk::PageUp},
        {"PGDN", vk::PageDown},
        {"END", vk::End},
        {"HOME", vk::Home},
        {"LEFT", vk::Left},
        {"UP", vk::Up},
        {"RIGHT", vk::Right},
        {"DOWN", vk::Down},
        {"PRINT", vk::PrintScreen},
        {"INSERT", vk::Insert},
        {"DELETE", vk::Delete},
        {"MOUSE", mousecode::Left},
        {"MOUSELEFT", mousecode::Left},
        {"MOUSERIGHT", mousecode::Right},
        {"MOUSECENTER", mousecode::Center},
        {"MOUSELEFT2", mousecode::LeftDouble},
        {"MOUSERIGHT2", mousecode::RightDouble},
        {"MOUSECENTER2", mousecode::CenterDouble},
    };
    table.insert(table.end(), std::begin(named), std::end(named));
    return table;
}

// Walks backwards so that a later entry wins over an earlier one of the same name. 0 means
// unknown, so no key in a table may have the code 0.
int lookUp(std::string_view name, std::span<const KeyName> names) {
    const std::string wanted = runtime::upper(runtime::clip(name));
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (runtime::upper(it->name) == wanted)
            return it->code;
    return 0;
}

// The word must be given in upper case, since only the text is converted.
bool startsWithUpper(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && runtime::upper(text.substr(0, word.size())) == word;
}

const KeyTextSyntax& keystrokeSyntax() {
    static const KeyTextSyntax syntax{KeyNameTable(), keystroke::Shift, keystroke::Ctrl, keystroke::Alt, 0, false};
    return syntax;
}

} // namespace

std::vector<KeyName> StandardKeyNames() {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view digits = "0123456789";
    static constexpr std::string_view functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                        "F7", "F8", "F9", "F10", "F11", "F12"};
    static constexpr std::string_view padKeys[] = {"Pad0", "Pad1", "Pad2", "Pad3", "Pad4",
                                                   "Pad5", "Pad6", "Pad7", "Pad8", "Pad9"};
    std::vector<KeyName> names;
    // This relies on the letter codes being consecutive: i = 2 pairs "C" with vk::A + 2. The names
    // are views into static literals, so they stay valid after the function returns.
    for (int i = 0; i < 26; ++i)
        names.push_back({letters.substr(i, 1), vk::A + i});
    for (int i = 0; i < 10; ++i)
        names.push_back({digits.substr(i, 1), vk::Digit0 + i});
    for (int i = 0; i < 12; ++i)
        names.push_back({functionKeys[i], vk::F1 + i});
    for (int i = 0; i < 10; ++i)
        names.push_back({padKeys[i], vk::Pad0 + i});
    return names;
}

int ParseKeyText(std::string_view text, const KeyTextSyntax& syntax) {
    std::string rest = syntax.upperCaseBeforeKeyWord ? runtime::upper(text) : std::string(text);
    int bits = 0;
    // Each prefix is taken off and the rest parsed again; a repeated prefix sets its bit once.
    for (;;) {
        if (rest.empty())
            break;
        const char first = rest.front();
        // The "-" sets no bit and merely separates. "Ctrl-Shift-F5" loses "Ctrl", "-", "Shift" and
        // "-" in four passes, which leaves "F5" for the lookup.
        if (first == '+' || first == '^' || first == '%' || first == '-' || (first == '*' && syntax.winBit)) {
            bits |= first == '+'   ? syntax.shiftBit
                    : first == '^' ? syntax.ctrlBit
                    : first == '%' ? syntax.altBit
                    : first == '*' ? syntax.winBit
                                   : 0;
            rest.erase(0, 1);
        } else if (startsWithUpper(rest, "CTR")) {
            bits |= syntax.ctrlBit;
            // Three letters are enough for a match, but the length of the whole word is removed,
            // so "CtrlV" leaves "V". On a shorter text erase stops at the end.
            rest.erase(0, 4);
        } else if (startsWithUpper(rest, "ALT")) {
            bits |= syntax.altBit;
            rest.erase(0, 3);
        } else if (startsWithUpper(rest, "SHI")) {
            bits |= syntax.shiftBit;
            rest.erase(0, 5);
        } else if (syntax.winBit && startsWithUpper(rest, "WIN")) {
            bits |= syntax.winBit;
            rest.erase(0, 3);
        } else {
            break;
        }
    }
    if (const auto key = rest.find("KEY"); key != std::string::npos)
        rest.erase(key, 3);
    // The OR works because key codes stay clear of the modifier bits. An unknown or empty name
    // adds 0, so "Ctrl" alone still gives a nonzero code.
    return bits | lookUp(rest, syntax.names);
}

std::string KeyCodeText(int code, const KeyTextSyntax& syntax) {
    std::string text;
    const int key = code & 0xFF;
    for (auto it = syntax.names.rbegin(); it != syntax.names.rend(); ++it)
        if (it->code == key) {
            text = it->name;
            break;
        }
    // Each prefix goes in front of the text so far, so the last one tested comes first: F5 with
    // Ctrl and Shift grows from "F5" to "Ctrl-F5" to "Shift-Ctrl-F5".
    if (syntax.winBit && (code & syntax.winBit))
        text = "Win-" + text;
    if (code & syntax.ctrlBit)
        text = "Ctrl-" + text;
    if (code & syntax.altBit)
        text = "Alt-" + text;
    if (code & syntax.shiftBit)
        text = "Shift-" + text;
    return text;
}

std::span<const KeyName> KeyNameTable() {
    static const std::vector<KeyName> table = buildKeyNameTable();
    return table;
}

int KeyNameToCode(std::string_view name) {
    return lookUp(name, KeyNameTable());
}

int ParseKeyToken(std::string_view token) {
    return ParseKeyText(token, keystrokeSyntax());
}

} // namespace platform
