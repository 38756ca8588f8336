/*
 * Cuts, pads, folds and compares UTF-8 text held in fixed-size fields. Writers shorten a value
 * with fitUtf8 and fill what is left of the field; readers undo the filling with clip. Folding
 * changes bytes in place and never the length, which lets compareNoCase work byte by byte without
 * building folded copies. Its byte stream, UpperBytes, must fold exactly as fold<true> does, or
 * keys would sort differently from their upper-case text.
 */
#include "runtime/FixedText.h"

#include <algorithm>
#include <cstring>

namespace runtime {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Latin-1 letters are two bytes in UTF-8: 0xC3 then 0x80..0xBF (U+00C0..U+00FF).
// Upper case U+00C0..U+00DE (not U+00D7) pairs with lower case U+00E0..U+00FE (not U+00F7).
template <bool ToUpper> void fold(std::string& out, std::string_view text) {
    out.assign(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            out[i] =
                static_cast<char>(ToUpper ? (c >= 'a' && c <= 'z' ? c - 32 : c) : (c >= 'A' && c <= 'Z' ? c + 32 : c));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            // Upper and lower case differ by 0x20 in the second byte: é (C3 A9) becomes É (C3 89).
            // ß (9F) and ÿ (BF) fall outside the ranges and stay as they are.
            if (ToUpper && d >= 0xA0 && d <= 0xBE && d != 0xB7)
                out[i + 1] = static_cast<char>(d - 0x20);
            else if (!ToUpper && d >= 0x80 && d <= 0x9E && d != 0x97)
                out[i + 1] = static_cast<char>(d + 0x20);
            // Steps over the second byte, so it is not looked at again as a character of its own.
            ++i;
        }
    }
}

// string_view::compare promises only the sign of its result, not its size.
int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

std::string_view fitUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t cut = maxBytes;
    // text[cut] is the first byte left out; if it continues a character, that character must go
    // whole. "aé" (61 C3 A9) with maxBytes 2 backs up from A9 to C3 and gives "a".
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut])))
        --cut;
    return text.substr(0, cut);
}

std::string_view clip(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return text.substr(0, end);
}

void assignString(char* field, std::size_t size, std::string_view value) {
    std::string_view fitted = fitUtf8(value, size);
    if (!fitted.empty()) // an empty view may have no data at all
        std::memcpy(field, fitted.data(), fitted.size());
    std::memset(field + fitted.size(), ' ', size - fitted.size());
}

void assignCString(char* field, std::size_t size, std::string_view value) {
    // Without this, size - 1 would wrap round to a huge limit.
    if (size == 0)
        return;
    // find gives npos when there is no NUL, and min turns that into the full length.
    std::string_view fitted = fitUtf8(value.substr(0, std::min(value.size(), value.find('\0'))), size - 1);
    if (!fitted.empty())
        std::memcpy(field, fitted.data(), fitted.size());
    std::memset(field + fitted.size(), 0, size - fitted.size());
}

std::string_view fieldText(const char* field, std::size_t size) {
    std::string_view raw(field, size);
    return clip(raw.substr(0, std::min(raw.size(), raw.find('\0'))));
}

int compareClipped(std::string_view a, std::string_view b) {
    return sign(clip(a).compare(clip(b)));
}

namespace {

// The bytes of upper(text) one at a time, so that key comparisons allocate nothing.
class UpperBytes {
public:
    explicit UpperBytes(std::string_view text) : text_(text) {}
    bool next(unsigned char& out) {
        if (at_ >= text_.size())
            return false;
        unsigned char c = static_cast<unsigned char>(text_[at_++]);
        if (afterLead_) {
            afterLead_ = false;
            out = c >= 0xA0 && c <= 0xBE && c != 0xB7 ? static_cast<unsigned char>(c - 0x20) : c;
        } else {
            out = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
            // A lead byte at the very end has no second byte to fold, the same condition as in
            // fold.
            afterLead_ = c == 0xC3 && at_ < text_.size();
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool afterLead_ = false;
};

} // namespace

int compareNoCase(std::string_view a, std::string_view b) {
    a = clip(a);
    b = clip(b);
    // Keys are sorted with this: plain ASCII is compared here a byte at a time, and only from the first byte of a
    // multi-byte letter on do the bytes go through the folding below (which starts fresh after ASCII).
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    for (; at < common; ++at) {
        unsigned char p = static_cast<unsigned char>(a[at]), q = static_cast<unsigned char>(b[at]);
        if (p >= 0x80 || q >= 0x80)
            break;
        if (p == q)
            continue;
        p = p >= 'a' && p <= 'z' ? static_cast<unsigned char>(p - 32) : p;
        q = q >= 'a' && q <= 'z' ? static_cast<unsigned char>(q - 32) : q;
        if (p != q)
            return p < q ? -1 : 1;
    }
    // Both views start at the same offset, and the bytes before it are equal once folded, so only
    // the rest can decide.
    UpperBytes x(a.substr(at)), y(b.substr(at));
    unsigned char p = 0, q = 0;
    while (true) {
        bool more = x.next(p), other = y.next(q);
        // When one text ends first, the shorter sorts first: "AB" against "abc" gives -1.
        if (!more || !other)
            return more == other ? 0 : (more ? 1 : -1);
        if (p != q)
            return p < q ? -1 : 1;
    }
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return compareNoCase(a, b) == 0;
}

void upperInto(std::string& out, std::string_view text) {
    fold<true>(out, text);
}
void lowerInto(std::string& out, std::string_view text) {
    fold<false>(out, text);
}

std::string upper(std::string_view text) {
    std::string out;
    upperInto(out, text);
    return out;
}

std::string lower(std::string_view text) {
    std::string out;
    lowerInto(out, text);
    return out;
}

} // namespace runtime
