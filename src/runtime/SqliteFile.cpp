/*
 * Keeps the records of one declared file as rows of a table in an SQLite container, using the
 * calling thread's shared connection. Opening attaches in steps: it finds the connection and the
 * stored table, builds the schema that supplies the SQL, then checks owner, columns and keys.
 * Reading in sequence starts by setting an anchor, which reads nothing; next and previous then
 * fetch from that anchor in growing pages kept for later calls. Writes go between the connection's
 * beforeWrite and afterWrite, which batch them while files stream, and steps that must be
 * indivisible run inside an AtomicStep.
 */
#include "runtime/SqliteFile.h"

#include "runtime/FixedText.h"
#include "runtime/SqliteLocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>

namespace runtime {

namespace {

// The most rows one fetch asks for in ordinary reading, and the ceiling at which the growing page
// size stops.
constexpr std::size_t PageLimit = 32;
// The ceiling while quick scan is on, when the caller accepts rows that may be older than other
// connections' changes.
constexpr std::size_t QuickScanPageLimit = 256;

// Rebuilt keys and created tables are all-or-nothing.
class AtomicStep {
public:
    // When a transaction is already open, opened_ stays false and finish passes that on, so the
    // outer transaction is left to whoever began it. There is no destructor to end the step: a
    // path that leaves after a successful start must call finish first, or the transaction stays
    // open.
    AtomicStep(SqliteConnection& connection, FileErrorState& error) : connection_(connection), error_(error) {
        started_ = connection.beginAtomic(opened_, error) == ErrorCode::NoError;
    }
    bool started() const { return started_; }
    // Writes its error into the same state the constructor was given, so a caller reports a failed
    // start and a failed commit from one variable.
    ErrorCode finish(bool success) { return connection_.endAtomic(opened_, success, error_); }

private:
    SqliteConnection& connection_;
    FileErrorState& error_;
    bool opened_ = false;
    bool started_ = false;
};

} // namespace

SqliteFile::SqliteFile(const FileDeclaration& decl, void* record) : DataFile(decl, record) {}

// A file destroyed while still open goes through close, so a batch it began on the shared
// connection is ended and does not stay counted there.
SqliteFile::~SqliteFile() {
    close();
}

// The name column compares without case, so a lookup finds the row however the table name is
// spelled, and INSERT OR REPLACE in create replaces an older row instead of adding a second one.
std::string SqliteFile::createOwnerTable() {
    return "CREATE TABLE IF NOT EXISTS " + std::string(OwnerTable) +
           "(name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, owner TEXT NOT NULL DEFAULT '')";
}

// The table name goes in upper case, so the stamp does not depend on its spelling, and the same
// password gives different stamps for different tables. Changing the prefix or the hash would make
// the stamps already stored stop matching.
std::string SqliteFile::ownerStamp(std::string_view table, std::string_view password) {
    // No password gives an empty stamp, which a hashed one cannot be, as that has 16 digits. It
    // equals the default of the owner column.
    if (password.empty())
        return {};
    // FNV-1a over the table and password: the data is not encrypted, so this only keeps the password itself out
    // of the file while letting open refuse a wrong one.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : "velmora-owner:" + upper(table) + ":" + std::string(password)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Resolves the location anew on each call, so location_ is valid only after this has run;
// findTable and create read the table name from it. With create unset, a missing container fails
// with FileNotFound instead of being made.
ErrorCode SqliteFile::connect(bool create) {
    location_ = resolvePhysicalName(name(), declaration());
    FileErrorState state;
    connection_ = SqliteConnection::forThread(location_.file, create, state);
    return connection_ ? succeed() : fail(state);
}

// Answers the table's name as stored, not as declared: a declared ORDERS finds a stored Orders.
// Attach builds the schema from that spelling, which checkIndexes needs, since it compares index
// names exactly.
ErrorCode SqliteFile::findTable(std::string& stored) {
    FileErrorState state;
    SqliteStatement statement =
        connection_->prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", state);
    if (!statement)
        return fail(state);
    statement.bind(1, location_.table);
    int rc = statement.step();
    if (rc == SQLITE_ROW) {
        stored = statement.text(0);
        return succeed();
    }
    return rc == SQLITE_DONE ? fail(ErrorCode::FileNotFound) : fail(connection_->errorFrom(rc));
}

// A container without an owner table and a table without a row in it both leave the stored stamp
// empty, which matches only a declaration without a password. So a password declared for an
// unprotected table is refused just as a wrong one is.
ErrorCode SqliteFile::checkOwner(const std::string& table) {
    FileErrorState state;
    std::string stored;
    SqliteStatement exists = connection_->prepare(
        "SELECT 1 FROM sqlite_master WHERE type='table' AND name='" + std::string(OwnerTable) + "'", state);
    if (!exists)
        return fail(state);
    int rc = exists.step();
    if (rc == SQLITE_ROW) {
        SqliteStatement statement =
            connection_->prepare("SELECT owner FROM " + std::string(OwnerTable) + " WHERE name=?", state);
        if (!statement)
            return fail(state);
        statement.bind(1, table);
        rc = statement.step();
        if (rc == SQLITE_ROW)
            stored = statement.text(0);
        else if (rc != SQLITE_DONE)
            return fail(connection_->errorFrom(rc));
    } else if (rc != SQLITE_DONE) {
        return fail(connection_->errorFrom(rc));
    }
    // Compared outside the branches, so that a missing table or row is judged by the same rule as
    // a stored stamp.
    if (stored != ownerStamp(table, owner()))
        return fail(ErrorCode::AccessDenied, 0, "the owner password does not match");
    return succeed();
}

// Compares names without case and types as TEXT or INTEGER; the order of the columns does not
// matter. Comparing the counts catches stored columns that the declaration lacks, and the loop
// catches declared ones that are missing or of another type.
ErrorCode SqliteFile::checkColumns() {
    FileErrorState state;
    SqliteStatement statement = connection_->prepare("SELECT name, type FROM pragma_table_info(?)", state);
    if (!statement)
        return fail(state);
    statement.bind(1, schema_->table());
    std::map<std::string, std::string> stored;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        stored[upper(statement.text(0))] = upper(statement.text(1));
    if (rc != SQLITE_DONE)
        return fail(connection_->errorFrom(rc));
    bool same = stored.size() == schema_->columns().size();
    for (const SqliteSchema::Column& column : schema_->columns()) {
        auto found = stored.find(upper(column.name));
        same = same && found != stored.end() && found->second == (column.text ? "TEXT" : "INTEGER");
    }
    if (!same)
        return fail(ErrorCode::LayoutMismatch, 0,
                    "the stored columns of " + schema_->table() + " differ from its declaration");
    return succeed();
}

// A key is current when its index has the very text that createIndex gives today. Any change to
// that text, even in spacing, therefore makes existing files answer InvalidKeys until build has
// run on them.
ErrorCode SqliteFile::checkIndexes() {
    FileErrorState state;
    SqliteStatement statement =
        connection_->prepare("SELECT sql FROM sqlite_master WHERE type='index' AND name=?", state);
    if (!statement)
        return fail(state);
    for (std::size_t k = 0; k < declaration().keys.size(); ++k) {
        // The key ByDate of the table Orders is looked for as Orders$ByDate.
        std::string name = std::string(schema_->table()) + "$" + std::string(declaration().keys[k].name);
        statement.bind(1, name);
        int rc = statement.step();
        bool same = rc == SQLITE_ROW && statement.text(0) == schema_->createIndex(k);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return fail(connection_->errorFrom(rc));
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // key's name needs this. It comes after the comparison because the text read from the
        // column is gone once the statement is reset.
        sqlite3_reset(statement.get());
        if (!same)
            return fail(ErrorCode::InvalidKeys, 0,
                        "the key " + declaration().fullName(declaration().keys[k].name) + " must be rebuilt");
    }
    return succeed();
}

// Reaches the stored table and checks it against the declaration, as far as the step asks; on failure the file is
// left unattached.
ErrorCode SqliteFile::attach(Check check) {
    std::string table;
    ErrorCode code = connect(false);
    if (code == ErrorCode::NoError)
        code = findTable(table);
    if (code == ErrorCode::NoError) {
        // The map finds statements by the address of their SQL text, so it is emptied before the
        // schema is replaced: a new text placed at an old address would otherwise run the old
        // statement.
        prepared_.clear();
        schema_.emplace(declaration(), table);
        // The owner comes before the columns and keys, so a wrong password answers AccessDenied
        // even when the layout differs as well.
        code = checkOwner(table);
    }
    if (code == ErrorCode::NoError && check != Check::Owner)
        code = checkColumns();
    if (code == ErrorCode::NoError && check == Check::Keys)
        code = checkIndexes();
    if (code != ErrorCode::NoError)
        detach();
    return code;
}

// The entries of prepared_ point into the connection's cache, which lives as long as the
// connection, so they go before this file's share of it does.
void SqliteFile::detach() {
    prepared_.clear();
    schema_.reset();
    connection_.reset();
}

ErrorCode SqliteFile::open(unsigned mode) {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    // Lives until open returns, so the longer wait covers connecting and the checks: a recovery
    // time of 5 seconds waits up to 5000 ms. A value of 0 is not longer than the usual wait and
    // leaves that in force.
    const SqliteLockWait wait(lockRecoverSeconds() * 1000);
    if (ErrorCode code = attach(Check::Keys); code != ErrorCode::NoError)
        return code;
    markOpen(mode);
    // The connection belongs to the thread that opened the file; ready compares later calls with
    // this and refuses those from another thread.
    thread_ = std::this_thread::get_id();
    streaming_ = false;
    quickScan_ = false;
    pageLimit_ = PageLimit;
    // No walk has begun: next or previous answers RecordNotAvailable until set, setFromBuffer or
    // reset gives a starting point.
    anchor_ = Anchor::None;
    page_.clear();
    return succeed();
}

// Opens no transaction itself. Create and build call it inside an AtomicStep, so a failure between
// a drop and its create, or at a later key, does not leave the table with part of its indexes.
ErrorCode SqliteFile::createIndexes() {
    FileErrorState state;
    for (std::size_t k = 0; k < declaration().keys.size(); ++k)
        if (!connection_->exec(schema_->dropIndex(k), state) || !connection_->exec(schema_->createIndex(k), state))
            return fail(state);
    return succeed();
}

// Replaces a table of the same name with an empty one and writes its owner stamp, all in one
// transaction, so a failure on the way keeps the earlier table. The file is left closed and must
// be opened before use.
ErrorCode SqliteFile::create() {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    if (ErrorCode code = connect(true); code != ErrorCode::NoError)
        return code;
    FileErrorState state;
    AtomicStep step(*connection_, state);
    if (!step.started()) {
        connection_.reset();
        return fail(state);
    }
    std::string table;
    // The lookup's statement is reset when findTable returns, which the drop below needs: SQLite
    // refuses to drop a table while a SELECT is still active on the connection.
    ErrorCode code = findTable(table);
    // A first create finds no table, so this is the one failure that counts as success here.
    if (code == ErrorCode::FileNotFound)
        code = succeed();
    else if (code == ErrorCode::NoError && !connection_->exec("DROP TABLE " + SqliteSchema::quote(table), state))
        code = fail(state);
    const std::string owners = std::string(OwnerTable);
    prepared_.clear();
    // Uses the declared table name, so a table dropped under another spelling comes back with the
    // declared one.
    schema_.emplace(declaration(), location_.table);
    if (code == ErrorCode::NoError &&
        !(connection_->exec(schema_->createTable(), state) && connection_->exec(createOwnerTable(), state)))
        code = fail(state);
    if (code == ErrorCode::NoError)
        code = createIndexes();
    if (code == ErrorCode::NoError) {
        SqliteStatement statement = connection_->prepare("INSERT OR REPLACE INTO " + owners + " VALUES(?,?)", state);
        if (!statement)
            code = fail(state);
        else {
            statement.bind(1, location_.table);
            statement.bind(2, ownerStamp(location_.table, owner()));
            int rc = statement.step();
            if (rc != SQLITE_DONE)
                code = fail(connection_->errorFrom(rc));
        }
    }
    // A failed commit is reported only when nothing failed before it, so the first error is the
    // one the caller sees.
    if (step.finish(code == ErrorCode::NoError) != ErrorCode::NoError && code == ErrorCode::NoError)
        code = fail(state);
    detach();
    return code == ErrorCode::NoError ? succeed() : code;
}

// Answers nothing, so the result of the last commit is not passed on: a caller that must know
// whether streamed writes were stored calls flush first. The batch ends before detach because that
// lets go of the connection.
void SqliteFile::close() {
    if (!isOpen())
        return;
    if (streaming_) {
        FileErrorState ignored;
        connection_->endBatch(ignored);
        streaming_ = false;
    }
    page_.clear();
    anchor_ = Anchor::None;
    detach();
    markClosed();
}

ErrorCode SqliteFile::remove() {
    if (isOpen())
        return fail(ErrorCode::AlreadyOpen);
    // Checks the owner but not the columns or keys, so a table that no longer fits its declaration
    // can still be removed.
    if (ErrorCode code = attach(Check::Owner); code != ErrorCode::NoError)
        return code;
    // A copy, because the schema holding the name is gone after detach.
    const std::string table = schema_->table();
    FileErrorState state;
    AtomicStep step(*connection_, state);
    bool done = step.started() && connection_->exec("DROP TABLE " + SqliteSchema::quote(table), state) &&
                connection_->exec(
                    "DELETE FROM " + std::string(OwnerTable) + " WHERE name=" + SqliteSchema::literal(table), state);
    step.finish(done);
    // A container left without a table goes from the disk too, once no connection of the process holds it.
    bool emptied = false;
    if (done) {
        // Counts the tables besides the owner table. With Orders alone in the container the count
        // is 0 after the drop, and the container counts as emptied; a second file's table makes it
        // 1 and the container stays.
        SqliteStatement left = connection_->prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name<>" +
                                                        SqliteSchema::literal(OwnerTable),
                                                    state);
        emptied = left && left.step() == SQLITE_ROW && left.integer(0) == 0;
    }
    const std::filesystem::path container = connection_->path();
    // Must come before the question whether the container is held, since this file's own share of
    // the connection would otherwise keep it open.
    detach();
    if (emptied && !HeldDatabaseFile(container)) {
        // Failing to delete the container does not change the answer: the table is already
        // dropped.
        std::error_code ignored;
        for (std::string_view part : {"", "-wal", "-shm"})
            std::filesystem::remove(container.string() + std::string(part), ignored);
    }
    return done ? succeed() : fail(state);
}

// Each operation on an open file passes here first; write asks for write access as well. The order
// decides the answer: a closed file says FileNotOpen whatever the thread or the mode.
ErrorCode SqliteFile::ready(bool write) {
    if (!isOpen())
        return fail(ErrorCode::FileNotOpen);
    if (std::this_thread::get_id() != thread_)
        return fail(ErrorCode::DriverError, 0, "the file was opened on another thread");
    if (write && !writable())
        return fail(ErrorCode::AccessDenied);
    return succeed();
}

ErrorCode SqliteFile::empty() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    FileErrorState state;
    if (connection_->beforeWrite(state) != ErrorCode::NoError)
        return fail(state);
    bool done = connection_->exec(schema_->emptyAll(), state);
    // A separate state, so that ending the write cannot overwrite the reason why the statement
    // failed.
    FileErrorState after;
    connection_->afterWrite(after);
    // The row last read is no longer there, so put and erase must not find a current row, and rows
    // read ahead must not be delivered.
    forgetCurrent();
    page_.clear();
    return done ? succeed() : fail(state);
}

// Works on an open or a closed file. An open one must be writable and stays open; a closed one is
// attached for the rebuild alone and let go after it.
ErrorCode SqliteFile::build() {
    const bool wasOpen = isOpen();
    if (wasOpen) {
        if (ErrorCode code = ready(true); code != ErrorCode::NoError)
            return code;
    } else if (ErrorCode code = attach(Check::Columns); code != ErrorCode::NoError) {
        // The keys are not checked on attaching, since indexes that do not match are what this is
        // called to replace.
        return code;
    }
    FileErrorState state;
    AtomicStep step(*connection_, state);
    ErrorCode code = step.started() ? createIndexes() : fail(state);
    if (step.finish(code == ErrorCode::NoError) != ErrorCode::NoError && code == ErrorCode::NoError)
        code = fail(state);
    page_.clear();
    if (!wasOpen)
        detach();
    return code == ErrorCode::NoError ? succeed() : code;
}

// Answers 0 on failure too, so 0 alone does not say that the file is empty.
std::int64_t SqliteFile::records() {
    if (ready(false) != ErrorCode::NoError)
        return 0;
    FileErrorState state;
    SqliteStatement statement = prepared(schema_->count(), state);
    if (!statement) {
        fail(state);
        return 0;
    }
    int rc = statement.step();
    if (rc != SQLITE_ROW) {
        fail(connection_->errorFrom(rc));
        return 0;
    }
    return statement.integer(0);
}

// Only notes where to begin. The values, when given, must be a whole record image of recordSize
// bytes, from which the key parts are bound later. The page size returns to 1, so a caller that
// wants a single row after positioning reads just one.
void SqliteFile::startWalk(int key, Anchor anchor, const void* values, std::int64_t row) {
    walkKey_ = key;
    anchor_ = anchor;
    if (values) {
        const auto* bytes = static_cast<const unsigned char*>(values);
        anchorValues_.assign(bytes, bytes + declaration().recordSize);
    }
    anchorRow_ = row;
    page_.clear();
    pageSize_ = 1;
}

ErrorCode SqliteFile::set(int key) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    // Keys are numbered from 0 and FileOrder lies below them, so the lowest value allowed is
    // FileOrder itself.
    if (key < FileOrder || key >= static_cast<int>(declaration().keys.size()))
        return fail(ErrorCode::DriverError, 0, "no such key");
    startWalk(key, Anchor::Whole, nullptr, 0);
    return succeed();
}

ErrorCode SqliteFile::setFromBuffer(int key) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (key < FileOrder || key >= static_cast<int>(declaration().keys.size()))
        return fail(ErrorCode::DriverError, 0, "no such key");
    // In file order there are no key values to start from, so the buffer does not matter and the
    // walk covers the whole file. With a key, the walk starts at the records equal to the buffer:
    // from 5, next gives those with 5 first and then those beyond.
    startWalk(key, key == FileOrder ? Anchor::Whole : Anchor::Values, record(), 0);
    return succeed();
}

ErrorCode SqliteFile::reset(int key, const Position& position) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (key < FileOrder || key >= static_cast<int>(declaration().keys.size()))
        return fail(ErrorCode::DriverError, 0, "no such key");
    // A row of 0 means no record was noted, and an image of another size cannot belong to this
    // declaration; its key values would be read from the wrong places.
    if (position.row == 0 || position.record.size() != declaration().recordSize)
        return fail(ErrorCode::RecordNotAvailable);
    // FromRow makes the first fetch ask with the bound From, where a walk continued after a
    // delivered row asks with After.
    startWalk(key, Anchor::FromRow, position.record.data(), position.row);
    return succeed();
}

// Appends to rows instead of replacing them, which lets fetch fill one page from several queries.
// Column 0 of each result is the row id. The parameters stand in a fixed order: key values, then
// the row id if there is one, then the limit.
ErrorCode SqliteFile::query(const std::string& sql, int bindKey, std::size_t keyValues,
                            std::optional<std::int64_t> rowid, std::size_t limit, std::vector<Row>& rows) {
    FileErrorState state;
    SqliteStatement statement = prepared(sql, state);
    if (!statement)
        return fail(state);
    if (bindKey >= 0)
        schema_->bindKey(statement, std::size_t(bindKey), anchorValues_.data(), keyValues);
    // With two key values and a row id, the values take parameters 1 and 2, the row id 3 and the
    // limit 4. Without a key, the row id is 1 and the limit 2.
    int index = bindKey >= 0 ? int(keyValues) + 1 : 1;
    if (rowid)
        statement.bind(index++, *rowid);
    statement.bind(index, static_cast<std::int64_t>(limit));
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        Row row;
        row.id = statement.integer(0);
        row.record.assign(declaration().recordSize, 0);
        schema_->readRow(statement, row.record.data(), row.memos);
        rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? succeed() : fail(connection_->errorFrom(rc));
}

// Makes a row current and moves the anchor to just after it. The anchor thus follows the row
// handed out, not the last one read ahead, so fetch may drop its page at any time and ask again
// from the right place.
void SqliteFile::deliver(Row& row) {
    std::memcpy(record(), row.record.data(), row.record.size());
    // Each memo moves into its own string: names bound to a memo keep pointing at it while rows are read.
    std::vector<std::string>& memos = this->memos();
    for (std::size_t m = 0; m < memos.size() && m < row.memos.size(); ++m)
        memos[m] = std::move(row.memos[m]);
    setCurrent(row.id);
    anchor_ = Anchor::AfterRow;
    // Empties the row's record, so it must follow the copy into the buffer above.
    anchorValues_ = std::move(row.record);
    anchorRow_ = row.id;
}

// Remembers the cache's place by the address of the SQL text, which saves a lookup by its content.
// The text must therefore stay where it is while the schema lives; a temporary string must not be
// passed.
SqliteStatement SqliteFile::prepared(const std::string& sql, FileErrorState& error) {
    SqliteConnection::Cached*& cached = prepared_[&sql];
    if (!cached)
        cached = connection_->cached(sql);
    return connection_->prepare(*cached, error);
}

// Serves the next row of the page when it is still good, and otherwise reads a new page from the
// anchor. At the end of the walk the anchor stays on the last row delivered, so a later call in
// the same direction finds rows added since, and one in the other direction turns back from there.
ErrorCode SqliteFile::fetch(bool forward) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (anchor_ == Anchor::None)
        return fail(ErrorCode::RecordNotAvailable);
    // Rows read ahead are served while nothing changed them: no write here, and none elsewhere unless this
    // connection holds the write lock (or quick scan asked for read-ahead that may miss others' changes).
    const bool unchanged = quickScan_ || connection_->writing() ? connection_->localWrites() == pageStamp_.localWrites
                                                                : connection_->stamp() == pageStamp_;
    if (!page_.empty() && pageForward_ == forward && unchanged) {
        deliver(page_.front());
        page_.pop_front();
        return succeed();
    }
    page_.clear();
    // A change of direction starts small again, as a caller that turns round may want just one
    // row.
    if (pageForward_ != forward)
        pageSize_ = 1;
    pageForward_ = forward;
    // Taken before the query, so a change made between the two shows as a different stamp later
    // and the page is dropped. Taken afterwards, it would hide that change.
    pageStamp_ = connection_->stamp();

    std::vector<Row> rows;
    const std::size_t want = pageSize_;
    const SqliteSchema::RowBound bound = anchor_ == Anchor::AfterRow  ? SqliteSchema::RowBound::After
                                         : anchor_ == Anchor::FromRow ? SqliteSchema::RowBound::From
                                                                      : SqliteSchema::RowBound::Any;
    // Goes with the bound: a walk not yet tied to a row binds no row id, and the limit moves up
    // one parameter.
    const std::optional<std::int64_t> rowid =
        bound == SqliteSchema::RowBound::Any ? std::nullopt : std::optional<std::int64_t>(anchorRow_);
    ErrorCode code;
    if (anchor_ == Anchor::Whole) {
        code = query(schema_->walkWhole(walkKey_, forward), FileOrder, 0, std::nullopt, want, rows);
    } else if (walkKey_ == FileOrder) {
        code = query(schema_->walkEqual(FileOrder, forward, bound), FileOrder, 0, rowid, want, rows);
    } else {
        const std::size_t key = std::size_t(walkKey_);
        const std::size_t parts = declaration().keys[key].count;
        // First the rows equal in every key part. Among them the row id tells which were already
        // delivered, so duplicates of a key are neither repeated nor skipped.
        code = query(schema_->walkEqual(walkKey_, forward, bound), walkKey_, parts, rowid, want, rows);
        // Then the rows farther on, with one part fewer held equal each time. From the key (5,7),
        // going forward on an ascending key, part 1 gives the rows with 5 and beyond 7, binding
        // two values, and part 0 those beyond 5, binding one. Each round lies after the one
        // before, so the rows stay in key order, and the loop stops once the page is full.
        for (std::size_t part = parts; code == ErrorCode::NoError && part-- > 0 && rows.size() < want;)
            code = query(schema_->walkBeyond(key, forward, part), walkKey_, part + 1, std::nullopt, want - rows.size(),
                         rows);
    }
    if (code != ErrorCode::NoError)
        return code;
    if (rows.empty())
        return fail(ErrorCode::RecordNotAvailable);
    // A steady walk reads 1, 2, 4, 8, 16 and then 32 rows at a time, going on to 256 with quick
    // scan. When quick scan is turned off, this brings a larger size back to the limit.
    pageSize_ = std::min(pageSize_ * 2, pageLimit_);
    // The first row is delivered at once and the rest wait for the next calls.
    page_.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    deliver(rows.front());
    return succeed();
}

ErrorCode SqliteFile::next() {
    return fetch(true);
}
ErrorCode SqliteFile::previous() {
    return fetch(false);
}

// Takes the key values from the record buffer, and leaves the buffer as it is when nothing
// matches. The walk is not moved: next goes on from its own anchor, not from the record found
// here.
ErrorCode SqliteFile::get(int key) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (key < 0 || key >= static_cast<int>(declaration().keys.size()))
        return fail(ErrorCode::DriverError, 0, "no such key");
    FileErrorState state;
    SqliteStatement statement = prepared(schema_->getEqual(std::size_t(key)), state);
    if (!statement)
        return fail(state);
    schema_->bindKey(statement, std::size_t(key), record(), declaration().keys[std::size_t(key)].count);
    int rc = statement.step();
    if (rc == SQLITE_DONE)
        return fail(ErrorCode::RecordNotFound);
    if (rc != SQLITE_ROW)
        return fail(connection_->errorFrom(rc));
    schema_->readRow(statement, record(), memos());
    setCurrent(statement.integer(0));
    return succeed();
}

// Reads the row as it is stored now; the image kept in the position is not compared with it. Like
// get, it does not move the walk.
ErrorCode SqliteFile::reget(const Position& position) {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (position.row == 0)
        return fail(ErrorCode::RecordNotAvailable);
    FileErrorState state;
    SqliteStatement statement = prepared(schema_->selectByRow(), state);
    if (!statement)
        return fail(state);
    statement.bind(1, position.row);
    int rc = statement.step();
    if (rc == SQLITE_DONE)
        return fail(ErrorCode::RecordNotFound);
    if (rc != SQLITE_ROW)
        return fail(connection_->errorFrom(rc));
    schema_->readRow(statement, record(), memos());
    setCurrent(position.row);
    return succeed();
}

// Shared by add, put and addAutoNumbered, which have checked access and, for an update, the
// current row.
ErrorCode SqliteFile::writeRow(bool insert) {
    FileErrorState state;
    if (connection_->beforeWrite(state) != ErrorCode::NoError)
        return fail(state);
    for (std::size_t m = 0; m < declaration().memos.size(); ++m)
        memos()[m].resize(fitUtf8(memos()[m], declaration().memos[m].size).size());
    SqliteStatement statement = prepared(insert ? schema_->insert() : schema_->update(), state);
    if (!statement)
        return fail(state);
    schema_->bindRow(statement, record(), memos());
    // The row id follows the columns: with four columns it is parameter 5.
    if (!insert)
        statement.bind(int(schema_->columns().size()) + 1, currentRow());
    const int rc = statement.step();
    FileErrorState after;
    // Called whether or not the step succeeded, and before its result is judged, so that the write
    // begun above is ended on both paths.
    connection_->afterWrite(after);
    if (rc != SQLITE_DONE)
        return fail(connection_->errorFrom(rc));
    // An UPDATE that meets no row is no error to SQLite, so a row deleted meanwhile shows only in
    // this count. Committing a batch in afterWrite does not alter the count or the last inserted
    // row id, so both can still be asked here.
    if (!insert && sqlite3_changes(connection_->handle()) == 0)
        return fail(ErrorCode::RecordNotFound);
    setCurrent(insert ? sqlite3_last_insert_rowid(connection_->handle()) : currentRow());
    // The row itself was written and is current, but ending the write failed, for instance when
    // the batch could not be committed.
    if (after.code != ErrorCode::NoError)
        return fail(after);
    return succeed();
}

ErrorCode SqliteFile::add() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    return writeRow(true);
}

ErrorCode SqliteFile::put() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    if (currentRow() == 0)
        return fail(ErrorCode::RecordNotAvailable);
    return writeRow(false);
}

// Compares the bytes of each field, so two images of an equal value with different bytes count as
// changed. The field numbers come in ascending order, which lets putChangedRows use the list to
// group rows. Memos lie outside the record image and are not compared.
std::vector<std::size_t> SqliteFile::changedFields(const unsigned char* noted, const void* now) const {
    const auto* image = static_cast<const unsigned char*>(now);
    std::vector<std::size_t> changed;
    for (std::size_t f = 0; f < declaration().fields.size(); ++f) {
        const FieldDecl& field = declaration().fields[f];
        if (std::memcmp(image + field.offset, noted + field.offset, field.size) != 0)
            changed.push_back(f);
    }
    return changed;
}

// Writes only the fields that differ from the noted image, so what others stored meanwhile in the
// remaining fields is kept.
ErrorCode SqliteFile::putChanged(const Position& noted) {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    if (noted.row == 0 || noted.record.size() != declaration().recordSize)
        return fail(ErrorCode::RecordNotAvailable);
    const std::vector<std::size_t> changed = changedFields(noted.record.data(), record());
    // Nothing is written then, and whether the row still exists is not asked.
    if (changed.empty()) {
        setCurrent(noted.row);
        return succeed();
    }
    FileErrorState state;
    if (connection_->beforeWrite(state) != ErrorCode::NoError)
        return fail(state);
    SqliteStatement statement = prepared(schema_->updateFields(changed), state);
    if (!statement)
        return fail(state);
    schema_->bindFields(statement, record(), changed);
    statement.bind(int(changed.size()) + 1, noted.row);
    FileErrorState after;
    const int rc = runWrite(statement, after);
    if (rc != SQLITE_DONE)
        return fail(connection_->errorFrom(rc));
    if (sqlite3_changes(connection_->handle()) == 0)
        return fail(ErrorCode::RecordNotFound);
    setCurrent(noted.row);
    return after.code == ErrorCode::NoError ? succeed() : fail(after);
}

ErrorCode SqliteFile::putChangedRows(std::span<const ChangedRow> rows) {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    // Rows that change the same fields go together: one statement writes up to RowsPerUpdate of them, which saves
    // most of what a statement costs to start and end.
    std::map<std::vector<std::size_t>, std::vector<const ChangedRow*>> groups;
    // The positions are checked and grouped before the first write, so an invalid one among them
    // leaves the file untouched. The groups hold pointers into the caller's rows, which must stay
    // in place during the call.
    for (const ChangedRow& row : rows) {
        if (!row.noted || row.noted->row == 0 || row.noted->record.size() != declaration().recordSize)
            return fail(ErrorCode::RecordNotAvailable);
        if (std::vector<std::size_t> changed = changedFields(row.noted->record.data(), row.record); !changed.empty())
            groups[std::move(changed)].push_back(&row);
    }
    // Passing -1 reads SQLite's limit without changing it.
    const std::size_t variables =
        std::size_t(std::max(sqlite3_limit(connection_->handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1), 1));
    for (const auto& [fields, group] : groups) {
        // Each row needs one variable per field and one for its row id. With a limit of 999 and
        // four fields, 999 / 5 gives 199 rows, cut to RowsPerUpdate if that is lower; at least one
        // row goes at a time.
        const std::size_t chunk = std::clamp<std::size_t>(variables / (fields.size() + 1), 1, RowsPerUpdate);
        for (std::size_t done = 0; done < group.size();) {
            // Whole chunks together; the few rows left after them one at a time, so no other size is prepared.
            const std::size_t count = group.size() - done >= chunk ? chunk : 1;
            FileErrorState state;
            if (connection_->beforeWrite(state) != ErrorCode::NoError)
                return fail(state);
            SqliteStatement statement = prepared(schema_->updateFields(fields, count), state);
            if (!statement)
                return fail(state);
            if (count == 1) {
                const ChangedRow& row = *group[done];
                // The statement for one row takes the fields first and the row id last; bindFields
                // answers the next free parameter, which is where the id goes.
                statement.bind(schema_->bindFields(statement, row.record, fields), row.noted->row);
            } else {
                int index = 1;
                // Here the row id comes before the fields of its row: with two fields, the first
                // row takes parameters 1 to 3 and the second 4 to 6.
                for (std::size_t r = done; r < done + count; ++r) {
                    statement.bind(index++, group[r]->noted->row);
                    index = schema_->bindFields(statement, group[r]->record, fields, index);
                }
            }
            FileErrorState after;
            const int rc = runWrite(statement, after);
            if (rc != SQLITE_DONE)
                return fail(connection_->errorFrom(rc));
            // Fewer rows changed than were sent means that at least one of them is no longer
            // stored.
            if (std::size_t(sqlite3_changes(connection_->handle())) != count)
                return fail(ErrorCode::RecordNotFound);
            if (after.code != ErrorCode::NoError)
                return fail(after);
            done += count;
        }
    }
    return succeed();
}

// Keeps the result of the statement apart from the error of ending the write, so callers can
// report a failed statement first.
int SqliteFile::runWrite(SqliteStatement& statement, FileErrorState& after) {
    const int rc = statement.step();
    connection_->afterWrite(after);
    return rc;
}

// Adds by to the last key part of the records whose value there lies between from and through,
// among those that share the buffer's leading key parts. It runs as one step: if a moved record
// meets one outside the range, nothing is changed.
ErrorCode SqliteFile::shiftKey(int key, std::int64_t from, std::int64_t through, std::int64_t by) {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    if (key < 0 || key >= static_cast<int>(declaration().keys.size()) || !declaration().keys[std::size_t(key)].unique())
        return fail(ErrorCode::DriverError, 0, "the key is not unique");
    const KeyDecl& k = declaration().keys[std::size_t(key)];
    if (isText(declaration().fields[declaration().partField(k.parts[k.count - 1])].type))
        return fail(ErrorCode::DriverError, 0, "the key does not end in a number");
    if (from > through || by == 0)
        return succeed();
    FileErrorState state;
    if (connection_->beforeWrite(state) != ErrorCode::NoError)
        return fail(state);
    AtomicStep step(*connection_, state);
    if (!step.started())
        return fail(state);
    // Inside a transaction of the caller's, a savepoint takes back the first half when the second fails.
    if (!connection_->exec("SAVEPOINT shift_key", state)) {
        // The step may have opened a transaction, which must not stay open when the savepoint
        // cannot be set.
        step.finish(false);
        return fail(state);
    }
    // A unique key is checked row by row, so the rows first go above every value of the key, where none can meet
    // another, and then come down onto their places.
    std::int64_t highest = through;
    ErrorCode code = highestOf(std::size_t(key), highest);
    // Keeps the parking place above through as well, when the stored values end below it.
    highest = std::max(highest, through);
    // Moving 3 to 5 up by 1 with a highest value of 9 gives a park of 7: the rows go to 10, 11 and
    // 12, and the second shift adds 1 - 7 = -6, which brings them to 4, 5 and 6.
    const std::int64_t park = highest + 1 - from;
    auto shift = [&](std::int64_t low, std::int64_t high, std::int64_t add) {
        SqliteStatement statement = prepared(schema_->shiftLast(std::size_t(key)), state);
        if (!statement)
            return fail(state);
        // The leading parts come from the buffer and the bounds follow them: for a key of two
        // parts, the first part is parameter 1, low is 2, high is 3 and the amount added is 4.
        schema_->bindKey(statement, std::size_t(key), record(), k.count - 1);
        statement.bind(int(k.count), low);
        statement.bind(int(k.count) + 1, high);
        statement.bind(int(k.count) + 2, add);
        FileErrorState after;
        const int rc = runWrite(statement, after);
        if (rc != SQLITE_DONE)
            return fail(connection_->errorFrom(rc));
        return after.code == ErrorCode::NoError ? succeed() : fail(after);
    };
    if (code == ErrorCode::NoError)
        code = shift(from, through, park);
    if (code == ErrorCode::NoError)
        code = shift(from + park, through + park, by - park);
    // Errors of the clean-up go here, so that the reason for the failure is kept.
    FileErrorState ignored;
    if (code != ErrorCode::NoError)
        connection_->exec("ROLLBACK TO shift_key", ignored);
    // Needed after a rollback too: ROLLBACK TO undoes the changes but leaves the savepoint itself
    // open.
    connection_->exec("RELEASE shift_key", ignored);
    if (step.finish(code == ErrorCode::NoError) != ErrorCode::NoError && code == ErrorCode::NoError)
        code = fail(state);
    // Rows read ahead may still carry the key values from before the shift.
    page_.clear();
    return code == ErrorCode::NoError ? succeed() : code;
}

ErrorCode SqliteFile::erase() {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    if (currentRow() == 0)
        return fail(ErrorCode::RecordNotAvailable);
    FileErrorState state;
    if (connection_->beforeWrite(state) != ErrorCode::NoError)
        return fail(state);
    SqliteStatement statement = prepared(schema_->erase(), state);
    if (!statement)
        return fail(state);
    statement.bind(1, currentRow());
    const int rc = statement.step();
    FileErrorState after;
    connection_->afterWrite(after);
    if (rc != SQLITE_DONE)
        return fail(connection_->errorFrom(rc));
    const bool gone = sqlite3_changes(connection_->handle()) == 0;
    // Forgotten whether this call deleted the row or it was already gone. The walk keeps its
    // anchor, which holds the key values and row id rather than the row, so next still goes on
    // from the place of the erased record.
    forgetCurrent();
    if (gone)
        return fail(ErrorCode::RecordNotFound);
    return after.code == ErrorCode::NoError ? succeed() : fail(after);
}

// Looks among the records that share the buffer's leading key parts. When the query gives no row,
// highest keeps the value the caller put in, so it must be set before the call.
ErrorCode SqliteFile::highestOf(std::size_t key, std::int64_t& highest) {
    FileErrorState state;
    SqliteStatement statement = prepared(schema_->highest(key), state);
    if (!statement)
        return fail(state);
    schema_->bindKey(statement, key, record(), declaration().keys[key].count - 1);
    const int rc = statement.step();
    if (rc == SQLITE_ROW)
        highest = statement.integer(0);
    else if (rc != SQLITE_DONE)
        return fail(connection_->errorFrom(rc));
    return succeed();
}

// Finding the highest number and inserting the record happen in one transaction, so no other
// connection can take the same number between them. With leading key parts, each combination of
// them has its own numbering.
ErrorCode SqliteFile::addAutoNumbered(int key) {
    if (ErrorCode code = ready(true); code != ErrorCode::NoError)
        return code;
    if (key < 0 || key >= static_cast<int>(declaration().keys.size()) ||
        !declaration().keys[std::size_t(key)].autoNumber())
        return fail(ErrorCode::DriverError, 0, "the key is not auto-numbered");
    const KeyDecl& k = declaration().keys[std::size_t(key)];
    FileErrorState state;
    AtomicStep step(*connection_, state);
    if (!step.started())
        return fail(state);
    std::int64_t highest = 0;
    ErrorCode code = highestOf(std::size_t(key), highest);
    if (code == ErrorCode::NoError) {
        // A highest of 41 gives 42; an empty group gives 1, and so does one that holds only
        // negative numbers.
        buffer().setInteger(declaration().partField(k.parts[k.count - 1]), std::max<std::int64_t>(highest, 0) + 1);
        code = writeRow(true);
    }
    if (step.finish(code == ErrorCode::NoError) != ErrorCode::NoError && code == ErrorCode::NoError)
        code = fail(state);
    return code;
}

// The connection counts the batches of the files sharing it, so a file adds itself once however
// often this is called; close or flush takes it off again.
ErrorCode SqliteFile::stream() {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (!streaming_) {
        streaming_ = true;
        connection_->startBatch();
    }
    return succeed();
}

ErrorCode SqliteFile::flush() {
    if (ErrorCode code = ready(false); code != ErrorCode::NoError)
        return code;
    if (!streaming_)
        return succeed();
    // Cleared before the batch ends, so that even after a failed commit close does not end the
    // same batch a second time.
    streaming_ = false;
    FileErrorState state;
    return connection_->endBatch(state) == ErrorCode::NoError ? succeed() : fail(state);
}

// The switch is recognised in either case but must match as a whole; other commands go on to
// DataFile.
ErrorCode SqliteFile::send(std::string_view command) {
    const std::string text = upper(command);
    if (text == "QUICKSCAN=ON" || text == "QUICKSCAN=OFF") {
        // With quick scan on, fetch looks only at writes made through this connection, so changes
        // by others stay unseen until the rows read ahead are used up.
        quickScan_ = text == "QUICKSCAN=ON";
        pageLimit_ = quickScan_ ? QuickScanPageLimit : PageLimit;
        return succeed();
    }
    return DataFile::send(command);
}

} // namespace runtime
