/*
 * Builds the key in one pass, stopping once it is full: "Tea, 2 cups" gives "TEACUPS", and a text
 * without letters an empty key.
 */
#include "schedule/ClipHashKey.h"

namespace engine {

std::string ClipHashKey(std::string_view text) {
    std::string key;
    for (const char c : text) {
        if (key.size() == kClipHashKeySize)
            break;
        if (c >= 'a' && c <= 'z')
            key += static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            key += c;
    }
    return key;
}

} // namespace engine
