/*
 * Turns typed recipient text into pairs of display name and address. SplitAddressList walks the
 * text once, tracking quotes and angle brackets, and hands each piece to ParseMailbox, which trims
 * it and separates the name from the address. Neither judges the address itself: that is a
 * separate test, IsUsableAddress, which the caller makes.
 */
#include "mail/MailAddress.h"

namespace engine {

namespace {

std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string unquote(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::string(text);
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // A backslash is dropped and the character after it kept. One directly before the closing
        // quote stays, as skipping it would put that quote into the name.
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

} // namespace

MailAddress ParseMailbox(std::string_view text) {
    text = trim(text);
    // The last "<" counts, so one inside a quoted name stays part of the name.
    std::size_t open = text.rfind('<');
    if (text.empty() || text.back() != '>' || open == std::string_view::npos)
        return {"", std::string(text)};
    // The length leaves out both brackets: in "Jo <j@y>" open is 3 and the size 8, so 3 characters
    // remain.
    return {unquote(trim(text.substr(0, open))), std::string(trim(text.substr(open + 1, text.size() - open - 2)))};
}

std::vector<MailAddress> SplitAddressList(std::string_view text) {
    std::vector<MailAddress> out;
    bool quoted = false;
    bool angled = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // One step past the end acts as a comma, so the last piece takes the same path as the
        // others.
        char c = i < text.size() ? text[i] : ',';
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            angled = true;
        } else if (c == '>') {
            angled = false;
        } else if ((c == ',' || c == ';') && !angled) {
            MailAddress address = ParseMailbox(text.substr(start, i - start));
            if (!address.Email.empty())
                out.push_back(std::move(address));
            start = i + 1;
        }
    }
    // An unclosed quote or bracket swallowed the separators after it: read what is left as one piece.
    if ((quoted || angled) && start < text.size()) {
        MailAddress address = ParseMailbox(text.substr(start));
        if (!address.Email.empty())
            out.push_back(std::move(address));
    }
    return out;
}

bool IsUsableAddress(std::string_view email) {
    if (email.empty())
        return false;
    // Bytes are compared as unsigned, so those of UTF-8 characters lie above the blank and pass.
    for (unsigned char c : email)
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>')
            return false;
    return true;
}

} // namespace engine
