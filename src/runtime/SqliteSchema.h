#pragma once
// How a file declaration is laid out in SQLite: a table named after the physical name's table part, one typed
// NOT NULL column per field and memo (named as the field without its prefix, ':' made '_', default '' or 0), and one
// index per key: components with the key collations, descending where declared, the rowid last (implicitly) so
// duplicates keep insertion order, and keys that leave out empty rows as partial indexes whose condition every walk
// by that key repeats word for word, so SQLite uses the index and the walk sees exactly the rows of the key.
//
// A walk is a keyset query: from a row's key values and rowid, the rows with equal values and a later rowid, then
// those equal in the first n-1 components and beyond in the n-th, and so on up to those beyond in the first. Each
// query is an index range that SQLite seeks directly, whatever the mix of directions.

#include "runtime/FileDeclaration.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace runtime {

class SqliteStatement;

class SqliteSchema {
public:
    SqliteSchema(const FileDeclaration& decl, std::string table);

    const FileDeclaration& declaration() const { return decl_; }
    const std::string& table() const { return table_; }

    struct Column {
        std::string name;
        bool text;
    };
    // Fields in record order, then memos.
    const std::vector<Column>& columns() const { return columns_; }

    std::string createTable() const;
    std::string indexName(std::size_t key) const;
    std::string createIndex(std::size_t key) const;
    std::string dropIndex(std::size_t key) const;

    // Queries whose first result column is the rowid and the rest the columns, bound as noted.
    const std::string& selectByRow() const; // ?1 rowid
    const std::string& count() const;
    const std::string& insert() const; // columns
    const std::string& update() const; // columns, then the rowid
    const std::string& erase() const;  // ?1 rowid
    // The named fields only: of one row, their values in the order given, then the rowid; of several rows at once,
    // for each row its rowid, then the fields' values in the order given.
    const std::string& updateFields(std::span<const std::size_t> fields, std::size_t rows = 1) const;
    // Adds a number to the last component of a key for the rows equal in the leading ones and with the last in a
    // range: leading values, then the range's ends, then the number added.
    const std::string& shiftLast(std::size_t key) const;
    std::string emptyAll() const;

    // Walks. Bindings: the key's values (as bindKey binds them), then the rowid when the query takes one, then the
    // row limit last.
    enum class RowBound { Any, After, From }; // rowids after, or from, the anchor's
    const std::string& walkWhole(int key, bool forward) const;
    const std::string& walkEqual(int key, bool forward, RowBound bound) const;
    const std::string& walkBeyond(std::size_t key, bool forward, std::size_t part) const; // part 0-based
    // The first row equal in every component: key values.
    const std::string& getEqual(std::size_t key) const;
    // The highest value of the key's last component among the rows equal in the leading ones: leading values.
    const std::string& highest(std::size_t key) const;

    // The binders bind texts in place: the record and memos must stay unchanged until the statement is released.
    // Binds the first count components of the key from a record image, from parameter 1 on.
    void bindKey(SqliteStatement& statement, std::size_t key, const void* record, std::size_t count) const;
    // Binds the named fields from parameter `first` on; the parameter after the last is returned.
    int bindFields(SqliteStatement& statement, const void* record, std::span<const std::size_t> fields,
                   int first = 1) const;
    // Binds every column (fields then memos) from parameter 1 on; memos are cut to their sizes.
    void bindRow(SqliteStatement& statement, const void* record, const std::vector<std::string>& memos) const;
    // Reads a result row (rowid in column 0) into a record image and memos.
    void readRow(const SqliteStatement& statement, void* record, std::vector<std::string>& memos) const;

    static std::string quote(std::string_view name);   // an identifier
    static std::string literal(std::string_view text); // a string constant

    // A field as an ordering term: text with a key collation (trailing blanks ignored, case too when noCase).
    std::string orderColumn(std::size_t field, bool noCase) const;
    // The condition of a key that leaves out empty rows ("" when it keeps them all).
    std::string keyCondition(std::size_t key) const;

private:
    std::string keyColumn(std::size_t key, std::size_t part) const;
    std::string orderBy(int key, bool forward) const;
    std::string selectFrom(int key) const;
    const std::string& cached(std::uint32_t id, auto build) const;

    const FileDeclaration& decl_;
    std::string table_;
    std::vector<Column> columns_;
    std::string columnList_;
    mutable std::unordered_map<std::uint32_t, std::string> queries_;
    // By the row count and the fields' numbers as bytes.
    mutable std::unordered_map<std::string, std::string> fieldUpdates_;
};

} // namespace runtime
