#pragma once
// Header fields of an outgoing message (RFC 5322 with RFC 2047 and RFC 2231 for text outside ASCII): each field is
// folded between whole words, addresses or encoded words, so no line passes 76 characters unless a single word does,
// and nothing is ever cut inside a word or a character.

#include "mail/MailAddress.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// "Name: value" folded, ending with CR LF. Control characters in the value become blanks, so a value cannot add a
// field of its own.
std::string UnstructuredHeader(std::string_view name, std::string_view value);

// "Name: a, \"B\" <b@x>, ..." folded between the addresses and the words of their names.
std::string AddressHeader(std::string_view name, const std::vector<MailAddress>& addresses);

// A header whose value is a sequence of tokens that may not be split, such as "attachment;" and "filename=...".
std::string FoldHeader(std::string_view name, const std::vector<std::string>& tokens);

// A MIME parameter: name="value", or name*=UTF-8''%XX... when the value is not plain ASCII.
std::string MimeParameter(std::string_view name, std::string_view value);

// RFC 5322 date in local time: "Tue, 01 Jul 2025 09:05:00 +0200".
std::string FormatMailDate(std::chrono::system_clock::time_point moment);

// Base64 of the bytes, in one piece.
std::string EncodeBase64(std::string_view bytes);

// Random lower-case hex digits, for message ids and boundaries.
std::string RandomToken(std::size_t digits);

} // namespace engine
