#pragma once
// The identity of a clipboard text (CLI:ClipHashKey): its letters A to Z after upper-casing, in order, every other
// character dropped (digits, blanks, punctuation, and letters outside A to Z such as accented ones), at most 120 of
// them. Texts that differ only in those dropped characters or in letter case share a key, and the unique key keeps
// one entry for them. The clipboard saver and the clipboard entry form both use it.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kClipHashKeySize = 120;

std::string ClipHashKey(std::string_view text);

} // namespace engine
