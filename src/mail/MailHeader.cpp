/*
 * Builds the header fields of a message as finished lines ending in CR LF. A free text or display
 * name first has its control characters replaced, is then cut into tokens by textTokens or
 * phraseTokens, and FoldHeader joins the tokens with blanks and breaks the lines between them. The
 * token functions take the most readable form the text allows and fall back to base64 encoded
 * words. The date, base64 and random-digit helpers stand alone and keep no state, except for one
 * random generator per thread.
 */
#include "mail/MailHeader.h"

#include "runtime/FixedText.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>

namespace engine {

namespace {

constexpr std::size_t LineLimit = 76;        // within RFC 5322's 78 and RFC 2047's 76 for lines with encoded words
constexpr std::size_t PlainWordLimit = 900;  // a longer word is encoded, so no line passes 998
constexpr std::size_t EncodedWordBytes = 36; // 60 characters a word, so "Organization: " and one word stay within 76
constexpr std::string_view EncodedWordStart = "=?UTF-8?B?";
constexpr std::string_view AttributeChars = "!#$&+-.^_`|~"; // besides letters and digits (RFC 2231)
constexpr std::string_view AtomChars = "!#$%&'*+-/=?^_`{|}~";

bool isPrintableAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// The ranges are spelled out because isalnum would depend on the locale.
bool isAtext(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           AtomChars.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string withoutControls(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    // For a text of blanks only, find_first_not_of gives npos; the min turns that into the size,
    // so substr returns an empty string instead of throwing.
    return std::string(runtime::clip(out.substr(std::min(out.size(), out.find_first_not_of(' ')))));
}

std::vector<std::string> splitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        std::size_t blank = text.find(' ', start);
        // With no blank left, the count is huge and substr stops at the end of the text. Two
        // blanks in a row give an empty token: "a  b" becomes "a", "" and "b", which FoldHeader
        // can turn back into the same text.
        words.emplace_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return words;
        start = blank + 1;
    }
}

bool wordsArePlain(const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (w.size() > PlainWordLimit)
            return false;
    return true;
}

// Encoded words of at most EncodedWordBytes bytes each, cut between characters only. A reader joins adjacent encoded
// words without the blank between them, so the text comes back exactly.
std::vector<std::string> encodedWords(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        std::string_view chunk = runtime::fitUtf8(text, EncodedWordBytes);
        // This also keeps the loop moving: an empty chunk would remove nothing from the text and
        // never end.
        if (chunk.empty()) // not UTF-8 at all: take the bytes as they are
            chunk = text.substr(0, EncodedWordBytes);
        // 36 bytes become 48 base64 characters; the start adds 10 and the end 2, which makes 60.
        words.push_back(std::string(EncodedWordStart) + EncodeBase64(chunk) + "?=");
        text.remove_prefix(chunk.size());
    }
    return words;
}

std::vector<std::string> textTokens(std::string_view text) {
    // Text that already holds "=?" is encoded even if it is plain, since a reader could take it
    // for an encoded word and decode it.
    if (isPrintableAscii(text) && text.find("=?") == std::string_view::npos) {
        std::vector<std::string> words = splitAtBlanks(text);
        if (wordsArePlain(words))
            return words;
    }
    return encodedWords(text);
}

// Tries three forms in turn: bare words, a quoted string, encoded words. "Jo Doe" stays bare,
// while the comma in "Doe, Jo" forces quotes and gives the tokens "\"Doe," and "Jo\"".
std::vector<std::string> phraseTokens(std::string_view name) {
    bool atoms = !name.empty();
    for (unsigned char c : name)
        atoms = atoms && (isAtext(c) || c == ' ');
    // Two blanks in a row rule out the bare form, because readers may reduce blanks between bare
    // words to one; inside quotes they count.
    if (atoms && name.find("  ") == std::string_view::npos)
        return splitAtBlanks(name);
    if (isPrintableAscii(name) && name.find("=?") == std::string_view::npos) {
        std::string quoted = "\"";
        for (char c : name) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        std::vector<std::string> words = splitAtBlanks(quoted + '"');
        if (wordsArePlain(words))
            return words;
    }
    return encodedWords(name);
}

} // namespace

std::string FoldHeader(std::string_view name, const std::vector<std::string>& tokens) {
    // Runs of blanks (empty tokens) stick to the token after them, so a fold never leaves a line of blanks alone.
    std::vector<std::string> words;
    std::string blanks;
    for (const std::string& token : tokens) {
        // A leading empty token becomes a word of its own, so an empty value still gives a
        // complete field, and words is never empty while blanks are held. For "a", "", "b" the
        // words are "a" and " b"; the joining blank below restores both blanks.
        if (token.empty() && !words.empty()) {
            blanks += ' ';
        } else {
            words.push_back(blanks + token);
            blanks.clear();
        }
    }
    if (!blanks.empty())
        words.back() += blanks;

    std::string out(name);
    out += ':';
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The 1 is the joining blank. The first word stays beside the field name however long it
        // is. After a break the same blank opens the new line, which marks it as a continuation of
        // the field.
        if (i > 0 && out.size() - lineStart + 1 + words[i].size() > LineLimit) {
            out += "\r\n";
            lineStart = out.size();
        }
        out += ' ';
        out += words[i];
    }
    return out + "\r\n";
}

std::string UnstructuredHeader(std::string_view name, std::string_view value) {
    return FoldHeader(name, textTokens(withoutControls(value)));
}

std::string AddressHeader(std::string_view name, const std::vector<MailAddress>& addresses) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        std::string displayName = withoutControls(addresses[i].Name);
        // A name that merely repeats the address is left out, and the address stands without
        // brackets.
        if (!displayName.empty() && !runtime::equalNoCase(displayName, addresses[i].Email)) {
            for (std::string& t : phraseTokens(displayName))
                tokens.push_back(std::move(t));
            tokens.push_back('<' + addresses[i].Email + '>');
        } else {
            tokens.push_back(addresses[i].Email);
        }
        // The comma is attached to the last token, so a fold can only come after it and never
        // separates it from its address.
        if (i + 1 < addresses.size())
            tokens.back() += ',';
    }
    return FoldHeader(name, tokens);
}

// The result is meant as one token for FoldHeader, which does not break a line at blanks inside
// the value.
std::string MimeParameter(std::string_view name, std::string_view value) {
    std::string out(name);
    if (isPrintableAscii(value)) {
        out += "=\"";
        for (char c : value) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + '"';
    }
    out += "*=UTF-8''";
    for (unsigned char c : value) {
        // The test against 0x80 keeps isalnum, which follows the locale, from passing bytes
        // outside ASCII. The two UTF-8 bytes of "é" become %C3%A9.
        if ((c < 0x80 && std::isalnum(c)) || AttributeChars.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string FormatMailDate(std::chrono::system_clock::time_point moment) {
    // Names come from fixed tables because the date format requires English, whatever the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds become minutes, and the sign is taken off before dividing so that both parts are
    // positive: -12600 gives -210, printed as -0330.
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    offset = offset < 0 ? -offset : offset;
    char text[48];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday], local.tm_mday,
                  months[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sign,
                  offset / 60, offset % 60);
    return text;
}

std::string EncodeBase64(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left over. Missing bits are zero and "=" fills the group to four
    // characters: "M" gives "TQ==".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string RandomToken(std::size_t digits) {
    // Each thread seeds its own generator once, so concurrent sends need no lock. Each digit uses
    // the low four bits of a fresh number.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += hex[generator() & 15];
    return out;
}

} // namespace engine
