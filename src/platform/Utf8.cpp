/*
 * Converts between UTF-8 bytes and code points. Decoding never fails: a byte that fits no sequence
 * becomes the character of its own number, so Latin-1 text mixed into UTF-8 still comes through.
 * Latin1ToUtf8 encodes byte by byte through EncodeUtf8.
 */
#include "platform/Utf8.h"

namespace platform {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t ch = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length is checked before the loop reads ahead, so a sequence cut off by the end of
        // the text is never read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // For the bytes C3 A9, ch starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
            ch = (ch << 6) | (next & 0x3F);
        }
        if (!valid) {
            result.push_back(lead);
            // Only the lead byte is used up; the bytes after it are tried afresh as leads.
            ++i;
            continue;
        }
        result.push_back(ch);
        i += length;
    }
    return result;
}

std::string EncodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    // Without the unsigned cast, a signed char of 0xE9 would widen to a huge code point and take
    // the four-byte branch.
    for (const char c : text)
        out += EncodeUtf8(static_cast<unsigned char>(c));
    return out;
}

} // namespace platform
