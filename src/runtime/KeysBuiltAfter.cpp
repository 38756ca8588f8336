/*
 * Drops non-unique SQLite indexes and later creates them again from the SQL that SQLite itself had
 * stored for them. drop collects each index it removed in dropped_, and build runs that list. The
 * list holds plain connection pointers, so the connections must stay open until build is done.
 */
#include "runtime/KeysBuiltAfter.h"

#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>

namespace runtime {

namespace {

// An empty field list selects each key; otherwise one matching part is enough.
bool holdsOneOf(const KeyDecl& key, std::span<const std::string_view> fields) {
    if (fields.empty())
        return true;
    for (std::size_t p = 0; p < key.count; ++p)
        if (std::find(fields.begin(), fields.end(), key.parts[p].field) != fields.end())
            return true;
    return false;
}

} // namespace

void KeysBuiltAfter::drop(const std::vector<DataFile*>& files, std::span<const std::string_view> fields) {
    active_ = true;
    for (DataFile* file : files) {
        auto* table = dynamic_cast<SqliteFile*>(file);
        SqliteConnection* connection = table ? table->connection() : nullptr;
        if (!connection || !table->schema())
            continue;
        const FileDeclaration& decl = table->declaration();
        for (std::size_t k = 0; k < decl.keys.size(); ++k) {
            if (decl.keys[k].unique() || !holdsOneOf(decl.keys[k], fields))
                continue;
            const std::string name = table->schema()->table() + "$" + std::string(decl.keys[k].name);
            FileErrorState error;
            std::string sql;
            {
                // The statement must end with this block, since SQLite refuses to drop an index
                // while a SELECT on the same connection is still pending.
                SqliteStatement statement =
                    connection->prepare("SELECT sql FROM sqlite_master WHERE type='index' AND name=?", error);
                if (!statement)
                    continue;
                statement.bind(1, std::string_view(name));
                if (statement.step() != SQLITE_ROW)
                    continue;
                sql = std::string(statement.text(0));
            }
            // A key built again meanwhile (by an open that found it missing) already holds every row.
            constexpr std::string_view Create = "CREATE INDEX ";
            if (sql.rfind(Create, 0) == 0)
                sql.insert(Create.size(), "IF NOT EXISTS ");
            // Only an index that was really dropped is remembered; after a failed drop there is
            // nothing to build again.
            if (!sql.empty() && connection->exec("DROP INDEX " + table->schema()->indexName(k), error))
                dropped_.push_back({connection, std::move(sql)});
        }
    }
}

bool KeysBuiltAfter::build(FileErrorState& error) {
    // A failure keeps the whole list, so build can be called again; IF NOT EXISTS passes over the
    // indexes already made.
    for (const Dropped& key : dropped_)
        if (!key.connection->exec(key.sql, error))
            return false;
    dropped_.clear();
    return true;
}

} // namespace runtime
