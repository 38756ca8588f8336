#pragma once
// Values inside script lines and script-file columns: quotes, the "<n>" escapes and numbers.
//
// A value travels inside a line, so the characters that would end the line or confuse the splitting are written as
// "<n>" with their decimal code: CR "<13>", LF "<10>", TAB "<9>", and inside text-form arguments also the double
// quote "<34>", a "[" that no "]" follows "<91>" and the slash of a value that reads as a switch "<47>". A "<" that
// would itself be read as one of these is written "<60>", so every value comes back exactly.

#include <cstdint>
#include <string>
#include <string_view>

namespace scripts {

// A value that is exactly two double quotes becomes empty; a value whose first character and last non-blank
// character are both double quotes (two different characters) loses those two; any other value is unchanged.
// Answers whether a pair of quotes was removed.
bool StripQuotes(std::string& value);

// CR, LF and TAB to "<13>", "<10>", "<9>", and a "<" that would read as an escape to "<60>".
std::string EscapeLineBreaks(std::string_view value);

// Only the "<" that would read as an escape, to "<60>"; line breaks stay as they are.
std::string EscapeLookalikes(std::string_view value);

// EscapeLineBreaks plus what a text-form argument needs: a double quote "<34>", a "[" after the last "]" "<91>"
// (so brackets never run past the value), and the slash of a value that equals a switch word "<47>".
std::string EscapeArgument(std::string_view value);

// Turns every escape back, in one pass from the start.
std::string UnescapeScriptValue(std::string_view value);

// The leading whole number of a text (decimal digits, no sign), 0 when it starts with none; held at the largest
// LONG when it is longer.
std::int32_t ScriptNumber(std::string_view text);

// Whether the text is one or more decimal digits and nothing else.
bool IsDigits(std::string_view text);

// The keystroke command of a key with its modifier, "[CtrlShift-F5]", or "[F5]" without one (each part without
// trailing blanks).
std::string KeyCodeReference(std::string_view modifier, std::string_view key);
// The reference to a value by its name: "[TODAY]".
std::string ValueReference(std::string_view name);

// The text without its leading, resp. trailing, blanks.
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

} // namespace scripts
