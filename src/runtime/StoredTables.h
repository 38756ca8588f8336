#pragma once
// What a container holds of a table, as SQLite keeps it: the table's stored spelling and its columns. The upgrade
// layer converts by them and a rebuild copies by them.

#include "runtime/ErrorCode.h"

#include <map>
#include <string>

namespace runtime {

class SqliteConnection;

// The stored spelling of a table, found without regard to case; empty when there is none.
std::string storedTable(SqliteConnection& connection, const std::string& table, FileErrorState& error);

struct StoredColumn {
    std::string name; // as stored
    std::string type;
};

// Stored column name (upper case) -> its stored spelling and type.
std::map<std::string, StoredColumn> storedColumnTypes(SqliteConnection& connection, const std::string& table,
                                                      FileErrorState& error);

} // namespace runtime
