#pragma once
// Damage as a failing disk leaves it: one page of a table in an SQLite file overwritten with garbage, the file's
// header and its list of tables intact.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// Which of a table's leaf pages: the middle one, or the first in the table's order (its lowest row numbers).
enum class LeafPage { Middle, First };

// Overwrites one of the table's leaf pages (the table's name in any case); answers its page number, or 0 when the
// table has no leaf page.
std::int64_t overwriteLeafPage(const std::filesystem::path& database, std::string_view table,
                               LeafPage which = LeafPage::Middle);

// Overwrites the file's first bytes with noise drawn from the seed, as a failing disk leaves its first page (the
// header and the list of tables); answers the noise written.
std::string overwriteStart(const std::filesystem::path& file, std::size_t bytes, std::uint32_t seed);

} // namespace testsupport
