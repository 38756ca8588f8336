#pragma once
// Damage as a failing disk leaves it: one page of a table in an SQLite file overwritten with garbage, the file's
// header and its list of tables intact.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace testsupport {

// Overwrites the middle one of the table's leaf pages (the table's name in any case); answers its page number, or 0
// when the table has no leaf page.
std::int64_t overwriteLeafPage(const std::filesystem::path& database, std::string_view table);

} // namespace testsupport
