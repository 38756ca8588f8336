/*
 * Looks up a table and its columns in the SQLite catalogue, with the name bound as a parameter; a
 * failed step is put into error.
 */
#include "runtime/StoredTables.h"

#include "runtime/FixedText.h"
#include "runtime/SqliteConnection.h"

#include <sqlite3.h>

namespace runtime {

std::string storedTable(SqliteConnection& connection, const std::string& table, FileErrorState& error) {
    SqliteStatement statement =
        connection.prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", error);
    if (!statement)
        return {};
    statement.bind(1, table);
    int rc = statement.step();
    if (rc == SQLITE_ROW)
        return std::string(statement.text(0));
    // Finding no row is a plain miss that leaves error alone, so only error tells it from a failed
    // step.
    if (rc != SQLITE_DONE)
        error = connection.errorFrom(rc);
    return {};
}

std::map<std::string, StoredColumn> storedColumnTypes(SqliteConnection& connection, const std::string& table,
                                                      FileErrorState& error) {
    std::map<std::string, StoredColumn> columns;
    SqliteStatement statement = connection.prepare("SELECT name, type FROM pragma_table_info(?)", error);
    if (!statement)
        return columns;
    statement.bind(1, table);
    int rc;
    // Keys are upper-cased, so a column stored as Name is found under NAME. A failure midway still
    // returns the columns read so far.
    while ((rc = statement.step()) == SQLITE_ROW)
        columns[upper(statement.text(0))] = {std::string(statement.text(0)), std::string(statement.text(1))};
    if (rc != SQLITE_DONE)
        error = connection.errorFrom(rc);
    return columns;
}

} // namespace runtime
