#pragma once
// Deleting the rows of a file that point at no row of another: one anti-join statement, so a million rows cost one
// pass over the child's table and a lookup each, never a read and a delete per row.

#include "runtime/SqliteFile.h"

#include <cstdint>
#include <string_view>

namespace runtime {

// Deletes every row of `file` whose field (a field name, prefix optional) equals that field of no row of `parent`.
// Both files are open on one container. Answers the error (NoError on success) and the rows deleted in `erased`.
ErrorCode EraseUnmatched(SqliteFile& file, std::string_view field, SqliteFile& parent, std::string_view parentField,
                         std::int64_t& erased, FileErrorState& error);

} // namespace runtime
