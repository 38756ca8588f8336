/*
 * Turns values into the form they take inside script lines and back again. One table of escapes
 * serves both directions: the writers look up the code for a character, and the reader looks up
 * the character for a code. The three escaping functions walk the value one character at a time
 * and share one append helper, differing only in what they escape beyond a look-alike "<".
 * Trimming, quote, reference and number helpers complete the set.
 */
#include "scripting/ScriptValues.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"

#include <array>
#include <limits>

namespace scripts {

namespace {

struct Escape {
    char character;
    std::string_view code;
};

// Every escape the readers turn back. The first three are the only ones older writers produced.
constexpr std::array<Escape, 7> Escapes{
    {{'\r', "<13>"}, {'\n', "<10>"}, {'\t', "<9>"}, {'"', "<34>"}, {'/', "<47>"}, {'<', "<60>"}, {'[', "<91>"}}};

// Near the end of the text substr returns a shorter piece, so a cut-off code such as "<1" simply
// fails to match. pos must not lie past the end, or substr throws.
const Escape* escapeAt(std::string_view text, std::size_t pos) {
    for (const Escape& escape : Escapes)
        if (text.substr(pos, escape.code.size()) == escape.code)
            return &escape;
    return nullptr;
}

// A character outside the table gives an empty code, and appending that would drop the character,
// so callers ask only for characters listed there.
std::string_view codeOf(char c) {
    for (const Escape& escape : Escapes)
        if (escape.character == c)
            return escape.code;
    return {};
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

// Appends the character at pos, escaped when it is a line break (if asked) or a "<" that would read as an escape.
void appendEscaped(std::string& out, std::string_view value, std::size_t pos, bool lineBreaks = true) {
    char c = value[pos];
    // The text "<13>" is written "<60>13>", while the "<" in "a<b" stays as it is.
    if ((lineBreaks && isLineBreak(c)) || (c == '<' && escapeAt(value, pos)))
        out += codeOf(c);
    else
        out += c;
}

bool isSwitchWord(std::string_view value) {
    std::string upper = runtime::upper(TrimRight(value));
    return upper == word::WaitSwitch || upper == word::ModalSwitch;
}

} // namespace

// Only spaces count as blanks, not tabs. The result points into the caller's text and is valid
// only as long as that is.
std::string_view TrimLeft(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view TrimRight(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string KeyCodeReference(std::string_view modifier, std::string_view key) {
    std::string_view mod = TrimRight(modifier);
    return "[" + (mod.empty() ? std::string() : std::string(mod) + "-") + std::string(TrimRight(key)) + "]";
}

std::string ValueReference(std::string_view name) {
    return "[" + std::string(TrimRight(name)) + "]";
}

bool StripQuotes(std::string& value) {
    std::string_view clipped = TrimRight(value);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (clipped.size() < 2 || clipped.front() != '"' || clipped.back() != '"')
        return false;
    // The closing quote goes first, because erasing the front would shift its index. Blanks after
    // it stay in the value.
    value.erase(clipped.size() - 1, 1);
    value.erase(0, 1);
    return true;
}

std::string EscapeLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        appendEscaped(out, value, i);
    return out;
}

std::string EscapeLookalikes(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        appendEscaped(out, value, i, false);
    return out;
}

std::string EscapeArgument(std::string_view value) {
    std::size_t lastClose = value.rfind(']');
    // In "a[b]c[d" the last "]" is at 3, so the "[" at 1 stays and the one at 5 is escaped.
    // Without any "]", every "[" is escaped.
    std::size_t openFrom = lastClose == std::string_view::npos ? 0 : lastClose;
    bool switchWord = isSwitchWord(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '"' || (c == '[' && i >= openFrom) || (c == '/' && i == 0 && switchWord))
            out += codeOf(c);
        else
            appendEscaped(out, value, i);
    }
    return out;
}

std::string UnescapeScriptValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '<') {
            if (const Escape* escape = escapeAt(value, i)) {
                out += escape->character;
                // Stepping over the whole code keeps output from being read again: "<60>13>" gives
                // "<13>", not a carriage return.
                i += escape->code.size();
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

std::int32_t ScriptNumber(std::string_view text) {
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Capping at each digit keeps the product within 64 bits however long the text is.
        number = std::min(largest, number * 10 + (c - '0'));
    }
    return static_cast<std::int32_t>(number);
}

bool IsDigits(std::string_view text) {
    // The search finds nothing in an empty text either, hence the separate test.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace scripts
