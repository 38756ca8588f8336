#pragma once
// Fixed-width text as the record layouts hold it: STRING(n) fields padded with blanks, CSTRING(n) fields ended by
// a NUL. Text is UTF-8; a field never holds a cut character. Comparisons ignore trailing blanks; the no-case forms
// fold ASCII and Latin-1 letters.

#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// The longest prefix of text of at most maxBytes bytes that does not end inside a UTF-8 character.
std::string_view fitUtf8(std::string_view text, std::size_t maxBytes);

// text without its trailing blanks (and the NULs a C string field may leave behind them).
std::string_view clip(std::string_view text);

// STRING(n): at most n bytes cut at a character boundary, the rest filled with blanks.
void assignString(char* field, std::size_t size, std::string_view value);
// CSTRING(n): at most n-1 bytes cut at a character boundary, then NUL-filled.
void assignCString(char* field, std::size_t size, std::string_view value);
// The field's text: up to the first NUL, trailing blanks removed.
std::string_view fieldText(const char* field, std::size_t size);

template <std::size_t N> void setText(char (&field)[N], std::string_view value) {
    assignString(field, N, value);
}
template <std::size_t N> void setCText(char (&field)[N], std::string_view value) {
    assignCString(field, N, value);
}
template <std::size_t N> std::string_view text(const char (&field)[N]) {
    return fieldText(field, N);
}

// Comparisons that ignore trailing blanks: -1, 0 or 1.
int compareClipped(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);

// Case folding of ASCII and Latin-1 letters (U+00C0..U+00FE, not the multiplication and division signs).
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// The same into a buffer the caller keeps, so that folding row after row does not allocate.
void upperInto(std::string& out, std::string_view text);
void lowerInto(std::string& out, std::string_view text);

} // namespace runtime
