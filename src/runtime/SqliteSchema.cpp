/*
 * Builds the SQL for one declared table, and moves record buffers into statement parameters and
 * out of result columns in the order that SQL uses. The constructor fixes the column order, fields
 * first and memos after, and the select list, insert, full update, bindRow and readRow depend on
 * it. Index creation and the key queries take their collations, directions and conditions from the
 * same helpers, so that SQLite can answer a query from the index it names. Texts asked for
 * repeatedly are built on first use and kept in the object, so callers may hold references to
 * them.
 */
#include "runtime/SqliteSchema.h"

#include "runtime/DataFile.h"
#include "runtime/FixedText.h"
#include "runtime/RecordBuffer.h"
#include "runtime/SqliteConnection.h"

namespace runtime {

namespace {

// The value lands in bits 8 to 14 of a query id, so it can be 127 at most before it runs into the
// direction bit.
enum Kind : std::uint32_t { Whole, Equal, Beyond, Get, Highest, ByRow, Count, Insert, Update, Erase, Shift };

// Packs what tells one cached query from another into a number; adding one lets a key of -1 take
// the value 0. Key 2, forward, Beyond (2) and detail 1 give 0x30000 | 0x8000 | 0x200 | 1 =
// 0x38201. The detail must stay below 256, or it would change the kind and could find another
// query's text.
std::uint32_t queryId(int key, bool forward, Kind kind, std::uint32_t detail) {
    return (std::uint32_t(key + 1) << 16) | (forward ? 0x8000u : 0u) | (std::uint32_t(kind) << 8) | detail;
}

} // namespace

// Columns are pushed in declaration order, so a field's number is also its index in columns_,
// which the key and update code uses directly. Memos follow, at decl.fields.size() plus the memo's
// number.
SqliteSchema::SqliteSchema(const FileDeclaration& decl, std::string table) : decl_(decl), table_(std::move(table)) {
    for (const FieldDecl& field : decl.fields)
        columns_.push_back({columnName(decl.bareName(field.name)), isText(field.type)});
    for (const MemoDecl& memo : decl.memos) // a memo may be declared by its full name ("SCH:Message")
        columns_.push_back({columnName(decl.bareName(memo.name)), true});
    for (const Column& column : columns_)
        columnList_ += (columnList_.empty() ? "" : ",") + quote(column.name);
}

namespace {

// A mark inside the text is doubled, so it cannot end the quoted name or literal early: a"b in
// double quotes becomes "a""b".
std::string enclose(std::string_view text, char mark) {
    std::string quoted(1, mark);
    for (char c : text) {
        quoted += c;
        if (c == mark)
            quoted += c;
    }
    return quoted + mark;
}

} // namespace

std::string SqliteSchema::quote(std::string_view name) {
    return enclose(name, '"');
}
std::string SqliteSchema::literal(std::string_view text) {
    return enclose(text, '\'');
}

// The build step runs only when the id is new, so whatever changes a query's text must be part of
// its id. SqliteFile finds its prepared statements by the address of the returned string, so a
// text must stay in place once handed out.
const std::string& SqliteSchema::cached(std::uint32_t id, auto build) const {
    auto found = queries_.find(id);
    if (found == queries_.end())
        found = queries_.emplace(id, build()).first;
    return found->second;
}

// NOT NULL with a blank or zero default keeps nulls out, so the key conditions and equality tests
// need no null case.
std::string SqliteSchema::createTable() const {
    std::string sql = "CREATE TABLE " + quote(table_) + "(";
    for (std::size_t i = 0; i < columns_.size(); ++i)
        sql += (i ? ", " : "") + quote(columns_[i].name) +
               (columns_[i].text ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0");
    return sql + ")";
}

// The result is already quoted and goes into a statement as it stands. The table name is part of
// it because index names are shared by the whole database.
std::string SqliteSchema::indexName(std::size_t key) const {
    return quote(table_ + "$" + std::string(decl_.keys[key].name));
}

// Text columns name their collation explicitly, in the index and in the queries alike. A
// comparison under a different collation could not use the index and would order or match rows
// differently.
std::string SqliteSchema::orderColumn(std::size_t field, bool noCase) const {
    std::string column = quote(columns_[field].name);
    if (isText(decl_.fields[field].type))
        column += " COLLATE " + std::string(noCase ? NoCaseKeyCollation : KeyCollation);
    return column;
}

std::string SqliteSchema::keyColumn(std::size_t key, std::size_t part) const {
    const KeyDecl& k = decl_.keys[key];
    return orderColumn(decl_.partField(k.parts[part]), k.noCase());
}

// Leaves out a row only when each part of the key is empty. For a text part Name and a number part
// Age it gives ("Name"<>'' OR "Age"<>0), so a blank name with age 5 stays in. The parentheses keep
// the OR together when the condition is joined to others with AND.
std::string SqliteSchema::keyCondition(std::size_t key) const {
    const KeyDecl& k = decl_.keys[key];
    if (!k.excludeEmpty())
        return {};
    std::string condition = "(";
    for (std::size_t p = 0; p < k.count; ++p) {
        const std::size_t field = decl_.partField(k.parts[p]);
        condition +=
            (p ? " OR " : "") + quote(columns_[field].name) + (isText(decl_.fields[field].type) ? "<>''" : "<>0");
    }
    return condition + ")";
}

// A key that excludes empty rows becomes a partial index. SQLite uses such an index only for a
// query whose own WHERE implies the index's condition, which is why the key queries repeat
// keyCondition.
std::string SqliteSchema::createIndex(std::size_t key) const {
    const KeyDecl& k = decl_.keys[key];
    std::string sql = std::string("CREATE ") + (k.unique() ? "UNIQUE " : "") + "INDEX " + indexName(key) + " ON " +
                      quote(table_) + "(";
    for (std::size_t p = 0; p < k.count; ++p)
        sql += (p ? ", " : "") + keyColumn(key, p) + (k.parts[p].order == Order::Descending ? " DESC" : "");
    sql += ")";
    std::string condition = keyCondition(key);
    return condition.empty() ? sql : sql + " WHERE " + condition;
}

std::string SqliteSchema::dropIndex(std::size_t key) const {
    return "DROP INDEX IF EXISTS " + indexName(key);
}

// The rowid comes first, so the declared columns start at result column 1, where readRow begins.
// INDEXED BY makes the prepare fail when the index is missing or unusable, instead of falling back
// to a scan of the table.
std::string SqliteSchema::selectFrom(int key) const {
    std::string sql = "SELECT rowid," + columnList_ + " FROM " + quote(table_);
    if (key >= 0)
        sql += " INDEXED BY " + indexName(std::size_t(key));
    return sql;
}

const std::string& SqliteSchema::selectByRow() const {
    return cached(queryId(FileOrder, true, ByRow, 0), [&] { return selectFrom(FileOrder) + " WHERE rowid=?"; });
}
const std::string& SqliteSchema::count() const {
    return cached(queryId(FileOrder, true, Count, 0), [&] { return "SELECT count(*) FROM " + quote(table_); });
}
std::string SqliteSchema::emptyAll() const {
    return "DELETE FROM " + quote(table_);
}
const std::string& SqliteSchema::erase() const {
    return cached(queryId(FileOrder, true, Erase, 0),
                  [&] { return "DELETE FROM " + quote(table_) + " WHERE rowid=?"; });
}

const std::string& SqliteSchema::insert() const {
    return cached(queryId(FileOrder, true, Insert, 0), [&] {
        std::string values;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            values += i ? ",?" : "?";
        return "INSERT INTO " + quote(table_) + "(" + columnList_ + ") VALUES(" + values + ")";
    });
}

const std::string& SqliteSchema::update() const {
    return cached(queryId(FileOrder, true, Update, 0), [&] {
        std::string sql = "UPDATE " + quote(table_) + " SET ";
        for (std::size_t i = 0; i < columns_.size(); ++i)
            sql += (i ? "," : "") + quote(columns_[i].name) + "=?";
        return sql + " WHERE rowid=?";
    });
}

// Cached by the raw bytes of the row count and field numbers, in the order given, so the same
// fields in another order make a separate statement. At least one field and one row are needed for
// valid SQL.
const std::string& SqliteSchema::updateFields(std::span<const std::size_t> fields, std::size_t rows) const {
    std::string id(reinterpret_cast<const char*>(&rows), sizeof rows);
    for (std::size_t field : fields)
        id.append(reinterpret_cast<const char*>(&field), sizeof field);
    auto found = fieldUpdates_.find(id);
    if (found != fieldUpdates_.end())
        return found->second;
    std::string sql = "UPDATE " + quote(table_) + " SET ";
    // The two forms take their parameters in different orders: a single row binds the field values
    // first and the rowid last, while several rows each bind the rowid first.
    if (rows == 1) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            sql += (i ? "," : "") + quote(columns_[fields[i]].name) + "=?";
        sql += " WHERE rowid=?";
    } else {
        // The values come as a table whose columns SQLite names column1, column2, ...: the rowid first.
        for (std::size_t i = 0; i < fields.size(); ++i)
            sql += (i ? "," : "") + quote(columns_[fields[i]].name) + "=v.column" + std::to_string(i + 2);
        // With two fields a row is (?,?,?): the rowid, then the values that SET reads as column2
        // and column3. Two rows therefore take six parameters, the second rowid being number 4.
        std::string row = "(?";
        for (std::size_t i = 0; i < fields.size(); ++i)
            row += ",?";
        row += ")";
        sql += " FROM (VALUES ";
        for (std::size_t r = 0; r < rows; ++r)
            sql += (r ? "," : "") + row;
        sql += ") AS v WHERE " + quote(table_) + ".rowid=v.column1";
    }
    return fieldUpdates_.emplace(std::move(id), std::move(sql)).first->second;
}

// Gives a walk a total order, so that it can go on from a known row. Under a key that allows
// duplicates the rowid settles ties, and going backward reverses it along with the key parts.
std::string SqliteSchema::orderBy(int key, bool forward) const {
    std::string sql;
    if (key >= 0) {
        const KeyDecl& k = decl_.keys[std::size_t(key)];
        for (std::size_t p = 0; p < k.count; ++p) {
            // A descending part read forward is DESC and read backward ascending; an ascending
            // part is the reverse.
            bool descending = (k.parts[p].order == Order::Descending) == forward;
            sql += (p ? "," : " ORDER BY ") + keyColumn(std::size_t(key), p) + (descending ? " DESC" : "");
        }
        if (k.unique()) // no two rows of the key share its values, so the rowid orders nothing
            return sql;
    }
    return sql + (sql.empty() ? " ORDER BY " : ",") + (forward ? "rowid" : "rowid DESC");
}

namespace {

// Joins the conditions of a walk query with AND, the key's own condition first.
std::string where(std::initializer_list<std::string> terms) {
    std::string sql;
    for (const std::string& term : terms)
        if (!term.empty())
            sql += (sql.empty() ? " WHERE " : " AND ") + term;
    return sql;
}

} // namespace

// Adds an amount to the key's last component in rows that match the leading ones and lie in an
// inclusive range. With three components, ?1 and ?2 are the leading values, ?3 and ?4 the range
// and ?5 the amount; with one, the range is ?1 and ?2 and the amount ?3.
const std::string& SqliteSchema::shiftLast(std::size_t key) const {
    return cached(queryId(int(key), true, Shift, 0), [&] {
        const KeyDecl& k = decl_.keys[key];
        std::string terms;
        for (std::size_t p = 0; p + 1 < k.count; ++p)
            terms += keyColumn(key, p) + "=?" + std::to_string(p + 1) + " AND ";
        const std::string last = quote(columns_[decl_.partField(k.parts[k.count - 1])].name);
        const std::string n = std::to_string(k.count);
        terms += last + " BETWEEN ?" + n + " AND ?" + std::to_string(k.count + 1);
        return "UPDATE " + quote(table_) + " SET " + last + "=" + last + "+?" + std::to_string(k.count + 2) +
               where({keyCondition(key), terms});
    });
}

const std::string& SqliteSchema::walkWhole(int key, bool forward) const {
    return cached(queryId(key, forward, Whole, 0), [&] {
        return selectFrom(key) + where({key >= 0 ? keyCondition(std::size_t(key)) : ""}) + orderBy(key, forward) +
               " LIMIT ?";
    });
}

// Parameters are bound in text order: the key values, then the rowid if there is a bound, then the
// limit. Without a key there are no values to match, and the query walks by rowid alone.
const std::string& SqliteSchema::walkEqual(int key, bool forward, RowBound bound) const {
    return cached(queryId(key, forward, Equal, std::uint32_t(bound)), [&] {
        std::string equal, condition;
        if (key >= 0) {
            condition = keyCondition(std::size_t(key));
            for (std::size_t p = 0; p < decl_.keys[std::size_t(key)].count; ++p)
                equal += (p ? " AND " : "") + keyColumn(std::size_t(key), p) + "=?";
        }
        std::string rows;
        // From includes the bounding row itself, giving rowid>=? forward and rowid<=? backward;
        // the other bound starts just past it.
        if (bound != RowBound::Any)
            rows = std::string("rowid") + (forward ? ">" : "<") + (bound == RowBound::From ? "=?" : "?");
        // Under a unique key the equal rows are one row at most: nothing to order.
        const bool single = key >= 0 && decl_.keys[std::size_t(key)].unique();
        return selectFrom(key) + where({condition, equal, rows}) + (single ? "" : orderBy(key, forward)) + " LIMIT ?";
    });
}

// Matches the parts before the given one and goes strictly past the value of that part. SQL for an
// ascending key at (3,7) is first=3 AND second>7 for part 1, and first>3 for part 0; run in that
// order after the equal rows, they cover the rest of the walk.
const std::string& SqliteSchema::walkBeyond(std::size_t key, bool forward, std::size_t part) const {
    return cached(queryId(int(key), forward, Beyond, std::uint32_t(part)), [&] {
        const KeyDecl& k = decl_.keys[key];
        std::string terms;
        for (std::size_t p = 0; p < part; ++p)
            terms += keyColumn(key, p) + "=? AND ";
        // The comparison follows the walk, not the declaration alone: a descending part read
        // forward goes on to smaller values, and read backward to larger ones.
        bool ascending = (k.parts[part].order == Order::Ascending) == forward;
        terms += keyColumn(key, part) + (ascending ? ">?" : "<?");
        return selectFrom(int(key)) + where({keyCondition(key), terms}) + orderBy(int(key), forward) + " LIMIT ?";
    });
}

// Among duplicates the row with the lowest rowid is chosen, so repeated gets agree while the rows
// are unchanged.
const std::string& SqliteSchema::getEqual(std::size_t key) const {
    return cached(queryId(int(key), true, Get, 0), [&] {
        std::string equal;
        for (std::size_t p = 0; p < decl_.keys[key].count; ++p)
            equal += (p ? " AND " : "") + keyColumn(key, p) + "=?";
        return selectFrom(int(key)) + where({keyCondition(key), equal}) +
               (decl_.keys[key].unique() ? " LIMIT 1" : " ORDER BY rowid LIMIT 1");
    });
}

// Takes the largest value whichever way the last component is declared. No row comes back when
// nothing matches the leading components, and rows the key excludes are not considered. A key of
// one component has no leading ones and looks at the whole index.
const std::string& SqliteSchema::highest(std::size_t key) const {
    return cached(queryId(int(key), true, Highest, 0), [&] {
        const KeyDecl& k = decl_.keys[key];
        std::string equal;
        for (std::size_t p = 0; p + 1 < k.count; ++p)
            equal += (p ? " AND " : "") + keyColumn(key, p) + "=?";
        const std::string last = keyColumn(key, k.count - 1);
        return "SELECT " + last + " FROM " + quote(table_) + " INDEXED BY " + indexName(key) +
               where({keyCondition(key), equal}) + " ORDER BY " + last + " DESC LIMIT 1";
    });
}

// Binds the first count parts from parameter 1 on, and no more than the key has. A walkBeyond
// query for part p needs p + 1 of them, and highest needs one less than the key's count. The
// const_cast only suits RecordBuffer's constructor; the record is just read here.
void SqliteSchema::bindKey(SqliteStatement& statement, std::size_t key, const void* record, std::size_t count) const {
    RecordBuffer buffer(decl_, const_cast<void*>(record));
    const KeyDecl& k = decl_.keys[key];
    for (std::size_t p = 0; p < count && p < k.count; ++p) {
        std::size_t field = decl_.partField(k.parts[p]);
        if (isText(decl_.fields[field].type))
            statement.bindInPlace(int(p + 1), buffer.text(field));
        else
            statement.bind(int(p + 1), buffer.integer(field));
    }
}

// Returns the next free parameter number, so calls can be chained. For a single row with two
// fields bound from 1, it returns 3, the place of the rowid; for several rows the fields start at
// 2, and it returns 4, the next row's rowid.
int SqliteSchema::bindFields(SqliteStatement& statement, const void* record, std::span<const std::size_t> fields,
                             int first) const {
    RecordBuffer buffer(decl_, const_cast<void*>(record));
    int index = first;
    for (std::size_t f : fields) {
        if (isText(decl_.fields[f].type))
            statement.bindInPlace(index++, buffer.text(f));
        else
            statement.bind(index++, buffer.integer(f));
    }
    return index;
}

// Fills the parameters of insert, or those of update up to its closing rowid, which the caller
// binds at the number of columns plus one. The memo list needs an entry for each declared memo, as
// it is indexed without a check.
void SqliteSchema::bindRow(SqliteStatement& statement, const void* record,
                           const std::vector<std::string>& memos) const {
    RecordBuffer buffer(decl_, const_cast<void*>(record));
    int index = 1;
    for (std::size_t f = 0; f < decl_.fields.size(); ++f, ++index) {
        if (isText(decl_.fields[f].type))
            statement.bindInPlace(index, buffer.text(f));
        else
            statement.bind(index, buffer.integer(f));
    }
    for (std::size_t m = 0; m < decl_.memos.size(); ++m, ++index)
        statement.bindInPlace(index, fitUtf8(memos[m], decl_.memos[m].size));
}

// Reads a row of a query made by selectFrom, skipping the rowid in column 0. The memo list is
// resized to the declared count, so one left from an earlier row can be passed in again.
void SqliteSchema::readRow(const SqliteStatement& statement, void* record, std::vector<std::string>& memos) const {
    RecordBuffer buffer(decl_, record);
    int column = 1;
    for (std::size_t f = 0; f < decl_.fields.size(); ++f, ++column) {
        if (isText(decl_.fields[f].type))
            buffer.setText(f, statement.text(column));
        else
            buffer.setInteger(f, statement.integer(column));
    }
    memos.resize(decl_.memos.size());
    for (std::size_t m = 0; m < decl_.memos.size(); ++m, ++column)
        memos[m] = fitUtf8(statement.text(column), decl_.memos[m].size);
}

} // namespace runtime
