/*
 * Rewrites line ends in one pass over the text, with both public functions differing only in the
 * end they ask for.
 */
#include "common/LineEnds.h"

namespace engine {

namespace {

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += lineEnd;
            // Skips the LF of a pair, so "\r\n\n" counts as two ends, not three.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += lineEnd;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string CrLfLineEnds(std::string_view text) {
    return withLineEnds(text, "\r\n");
}

std::string LfLineEnds(std::string_view text) {
    return withLineEnds(text, "\n");
}

} // namespace engine
