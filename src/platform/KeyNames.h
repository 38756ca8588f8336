#pragma once
// Key texts such as "Ctrl-Shift-F5", "^+V" or "KEYF5" turned into key codes and back. The keystroke strings, the
// keystroke class and the hot-key class share the grammar; they differ in their name tables, in where the modifier
// bits sit and in whether the Windows-key prefixes exist, which KeyTextSyntax says.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeyName {
    std::string_view name;
    int code;
};

struct KeyTextSyntax {
    std::span<const KeyName> names; // searched from the last entry to the first
    int shiftBit;
    int ctrlBit;
    int altBit;
    int winBit; // 0: no "*" and "WIN" prefixes
    // true: the text is upper-cased before "KEY" is taken out, so "keyF5" is F5; false: only an upper-case "KEY"
    // is taken out, as the text stands.
    bool upperCaseBeforeKeyWord;
};

// Modifier prefixes "+" "^" "%" ("*" with a Windows-key bit), the separator "-", the words CTRL, ALT, SHIFT (and
// WIN) recognised by their first three letters; then "KEY" is taken out once and the rest looked up, upper-cased,
// trailing blanks ignored. An unknown name gives the modifier bits collected so far (0 for none).
int ParseKeyText(std::string_view text, const KeyTextSyntax& syntax);

// The key text of a code: the name of its low byte (the last table entry with that code), preceded by
// "Shift-", "Alt-", "Ctrl-" and "Win-" for the bits that are set.
std::string KeyCodeText(int code, const KeyTextSyntax& syntax);

// The names every table starts with: A-Z, 0-9, F1-F12 and Pad0-Pad9, in this order.
std::vector<KeyName> StandardKeyNames();

// The keystroke-string name table: letters, digits, F1-F12, PAD0-PAD9, the named keys and the mouse names.
std::span<const KeyName> KeyNameTable();

// A name of KeyNameTable (compared upper-cased, whole, trailing blanks ignored) to its code; 0 when unknown.
int KeyNameToCode(std::string_view name);

// A bracketed key token of a keystroke string to its keystroke code; 0 when it is no key.
int ParseKeyToken(std::string_view token);

} // namespace platform
