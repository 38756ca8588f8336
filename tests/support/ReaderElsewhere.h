#pragma once
// Another program reading a database: it opens the file, asks one query and closes it again, as any SQLite reader
// does. Its close is where a database thought unused is checkpointed and its log deleted.

#include <filesystem>
#include <string>

namespace testsupport {

// The first value of the query's first row, as another program reads it, with a line end ("" when it failed).
std::string QueryElsewhere(const std::filesystem::path& database, const std::string& query);

} // namespace testsupport
