/*
 * Builds a single DELETE with a NOT IN subquery over two open files and runs it on the connection
 * they share. Caller's field names are matched to schema columns first, so the SQL holds just
 * names taken from the schemas.
 */
#include "runtime/UnmatchedRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include <string>

namespace runtime {

namespace {

// The column of a field, found by name with or without its prefix.
const std::string* columnOf(const SqliteSchema& schema, std::string_view field) {
    // "QVT:Filename" is looked up as "Filename"; a name without a colon stays as given.
    if (const std::size_t colon = field.find(':'); colon != std::string_view::npos)
        field.remove_prefix(colon + 1);
    // The sizes are compared first because std::equal reads as many characters of the column name
    // as the field has.
    for (const SqliteSchema::Column& column : schema.columns())
        if (column.name.size() == field.size() &&
            std::equal(field.begin(), field.end(), column.name.begin(),
                       [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
            return &column.name;
    return nullptr;
}

} // namespace

ErrorCode EraseUnmatched(SqliteFile& file, std::string_view field, SqliteFile& parent, std::string_view parentField,
                         std::int64_t& erased, FileErrorState& error) {
    erased = 0;
    SqliteConnection* connection = file.connection();
    if (!file.isOpen() || !parent.isOpen() || !connection || !file.schema() || !parent.schema()) {
        error = {ErrorCode::FileNotOpen};
        return error.code;
    }
    // One statement runs on one connection, so the same connection object is required here, not
    // merely an equal path.
    if (parent.connection() != connection) {
        error = {ErrorCode::DriverError, 0, "the files are not in one container"};
        return error.code;
    }
    const std::string* column = columnOf(*file.schema(), field);
    const std::string* parentColumn = columnOf(*parent.schema(), parentField);
    if (!column || !parentColumn) {
        error = {ErrorCode::DriverError, 0, "no such field"};
        return error.code;
    }
    // NOT IN builds one lookup of the parent's values however the parent's key is collated.
    const std::string sql = "DELETE FROM " + SqliteSchema::quote(file.schema()->table()) + " WHERE " +
                            SqliteSchema::quote(*column) + " NOT IN (SELECT " + SqliteSchema::quote(*parentColumn) +
                            " FROM " + SqliteSchema::quote(parent.schema()->table()) + ")";
    if (connection->beforeWrite(error) != ErrorCode::NoError)
        return error.code;
    const bool done = connection->exec(sql, error);
    // Read at once: the count belongs to the connection's latest change, and a later statement
    // could replace it.
    if (done)
        erased = sqlite3_changes64(connection->handle());
    // Runs after a failed DELETE too; its own failure goes to a separate state, so error keeps the
    // DELETE's reason.
    FileErrorState after;
    connection->afterWrite(after);
    if (!done)
        return error.code;
    error = {};
    return ErrorCode::NoError;
}

} // namespace runtime
