#pragma once
// Text is UTF-8 everywhere; typing goes character by character, and older X clients name their windows in
// Latin-1. A byte that starts no valid UTF-8 sequence is taken as the Latin-1 character of that number.

#include <string>
#include <string_view>

namespace platform {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t ch);
std::string Latin1ToUtf8(std::string_view text);

} // namespace platform
