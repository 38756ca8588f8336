/*
 * Opens registered SQLite tables so that the stored layout matches the declaration, converting
 * them when it does not. FileOpen first settles the container (an unfinished rebuild, emptiness,
 * damage), then opens the file and weighs the registry's version against the declared one. A
 * layout mismatch goes through UpgradeFile to migrate, which pairs columns by name and either
 * alters the table in place or copies it. The stamp is written after the conversion has committed,
 * so a run stopped between the two leaves a converted table that the next open only has to stamp.
 */
#include "runtime/UpgradeLayer.h"

#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "runtime/KillPoint.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"
#include "runtime/SqliteLocks.h"
#include "runtime/SqliteSchema.h"
#include "runtime/StoredTables.h"

#include <map>
#include <set>
#include <sqlite3.h>

namespace runtime {

namespace fs = std::filesystem;

namespace {

// These names go into the type column of the registry's field list; memos have no FieldType and
// are entered there as "MEMO".
std::string typeName(FieldType type) {
    switch (type) {
    case FieldType::Byte:
        return "BYTE";
    case FieldType::Short:
        return "SHORT";
    case FieldType::UShort:
        return "USHORT";
    case FieldType::Long:
        return "LONG";
    case FieldType::ULong:
        return "ULONG";
    case FieldType::String:
        return "STRING";
    case FieldType::CString:
        return "CSTRING";
    }
    return "?";
}

FileErrorState layoutError(std::string message) {
    return {ErrorCode::LayoutMismatch, 0, std::move(message)};
}

FileErrorState newerVersion(const FileDeclaration& decl, int stored) {
    return layoutError(std::string(decl.label) + " was written by a newer version (structure " +
                       std::to_string(stored) + ", this program knows " + std::to_string(decl.version) + ")");
}

// The bytes a text column of the declaration holds (a CSTRING keeps one for its end).
std::size_t textSize(const FileDeclaration& decl, std::size_t column) {
    // Columns are numbered fields first, then memos: with 5 fields, column 6 is memos[1].
    if (column >= decl.fields.size())
        return decl.memos[column - decl.fields.size()].size;
    const FieldDecl& field = decl.fields[column];
    // A CSTRING declared with size 21 holds 20 bytes of text, a STRING of size 21 holds all 21.
    return field.type == FieldType::CString ? field.size - 1 : field.size;
}

// fit(text, size): the text cut to size bytes without splitting a character, trailing blanks removed.
constexpr std::string_view FitFunction = "velmora_fit";

// The text is fetched before its byte count, so that the count is that of the UTF-8 form. A NULL
// argument gives a null pointer and is treated as empty text.
void fitText(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const std::string_view text = data ? std::string_view(data, std::size_t(sqlite3_value_bytes(values[0]))) : "";
    const std::string_view kept = clip(fitUtf8(text, std::size_t(sqlite3_value_int64(values[1]))));
    // A null pointer would make the result SQL NULL, so empty text is passed as "".
    // SQLITE_TRANSIENT has SQLite copy the bytes, which may belong to the argument and do not
    // outlive the call.
    sqlite3_result_text(context, kept.empty() ? "" : kept.data(), int(kept.size()), SQLITE_TRANSIENT);
}

// A function belongs to one connection, so this has to run on the same connection before any
// statement that names it. Registering it again just replaces the earlier entry.
bool useFit(SqliteConnection& connection) {
    return sqlite3_create_function_v2(connection.handle(), FitFunction.data(), 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, fitText, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
}

} // namespace

UpgradeLayer::UpgradeLayer(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

void UpgradeLayer::SetUpgradePath(fs::path folder) {
    folder_ = std::move(folder);
}

void UpgradeLayer::UsingFile(const FileDeclaration& decl, std::string_view label, std::string_view prefix) {
    if (registration(decl))
        return;
    registrations_.push_back({&decl, std::string(label), std::string(prefix)});
}

// A field may have several older names, one map entry each. The current name is the key in upper
// case, and an older name differing only in case from one already held is not added twice.
void UpgradeLayer::AlternateFieldName(std::string_view currentName, std::string_view olderName) {
    const std::string current = upper(currentName);
    for (auto [it, end] = alternates_.equal_range(current); it != end; ++it)
        if (equalNoCase(it->second, olderName))
            return;
    alternates_.emplace(current, std::string(olderName));
}

// Declarations are told apart by address, so an equal declaration elsewhere in memory counts as
// unregistered. The pointer returned leads into registrations_, and a later UsingFile may move
// what it points to.
const UpgradeLayer::Registration* UpgradeLayer::registration(const FileDeclaration& decl) const {
    for (const Registration& r : registrations_)
        if (r.decl == &decl)
            return &r;
    return nullptr;
}

bool UpgradeLayer::IsRegistered(const FileDeclaration& decl) const {
    return registration(decl) != nullptr;
}

std::vector<std::string> UpgradeLayer::olderNames(const FileDeclaration& decl, std::string_view name) const {
    std::vector<std::string> names;
    // The lookup uses the full name in upper case: DOSFilename of prefix QVT is sought as
    // "QVT:DOSFILENAME".
    for (auto [it, end] = alternates_.equal_range(upper(decl.fullName(name))); it != end; ++it) {
        std::string_view older = it->second;
        std::size_t colon = older.find(':');
        // "QVT:Filename" names the column Filename; a name of another prefix is no field of this file
        if (colon != std::string_view::npos && !equalNoCase(older.substr(0, colon), decl.prefix))
            continue;
        names.push_back(columnName(colon == std::string_view::npos ? older : older.substr(colon + 1)));
    }
    return names;
}

// Different spellings of one path have to give one key, or the stamps of a container would not be
// found again. With the data folder /data, the container /data/sub/a.tps gets the key "SUB/A.TPS",
// which stays the same when the whole folder is moved.
std::string UpgradeLayer::containerKey(const fs::path& container) const {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(container, ec), ec);
    const fs::path base = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
    fs::path relative = file.lexically_relative(base);
    // A container outside the data folder gives a path starting with "..", and one on another root
    // gives an empty path; both are keyed by their full path instead.
    if (relative.empty() || *relative.begin() == "..")
        relative = file;
    return upper(relative.generic_string());
}

fs::path UpgradeLayer::registryPath() const {
    std::error_code ignored;
    return fs::absolute(resolveNoCase(folder_ / fs::path(RegistryName)), ignored);
}

bool UpgradeLayer::registryFailed(FileErrorState& error) const {
    if (error.code == ErrorCode::NoError)
        return false;
    // The failure is the registry's, not the data file's that was being opened: messages name the registry.
    error.file = registryPath().string();
    return true;
}

// The tables are made if missing on each call, so callers can query them straight away. A null
// answer means error holds the reason.
std::shared_ptr<SqliteConnection> UpgradeLayer::registry(FileErrorState& error) {
    auto connection = SqliteConnection::forThread(registryPath(), true, error);
    if (connection && !connection->exec("CREATE TABLE IF NOT EXISTS files(container TEXT NOT NULL, tbl TEXT NOT "
                                        "NULL, label TEXT NOT NULL, prefix TEXT NOT NULL, version INTEGER NOT NULL, "
                                        "PRIMARY KEY(container, tbl));"
                                        "CREATE TABLE IF NOT EXISTS fields(container TEXT NOT NULL, tbl TEXT NOT "
                                        "NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL, size "
                                        "INTEGER NOT NULL, PRIMARY KEY(container, tbl, seq))",
                                        error))
        return nullptr;
    return connection;
}

// A table without a stamp and a registry that cannot be read both answer found = false; only error
// tells them apart, so callers check it before trusting the stamp.
UpgradeLayer::Stamp UpgradeLayer::readStamp(const PhysicalName& where, FileErrorState& error) {
    Stamp found;
    auto connection = registry(error);
    if (!connection)
        return found;
    SqliteStatement statement = connection->prepare("SELECT version FROM files WHERE container=? AND tbl=?", error);
    if (!statement)
        return found;
    statement.bind(1, containerKey(where.file));
    statement.bind(2, upper(where.table));
    int rc = statement.step();
    if (rc == SQLITE_ROW) {
        found.found = true;
        found.version = static_cast<int>(statement.integer(0));
    } else if (rc != SQLITE_DONE) {
        error = connection->errorFrom(rc);
    }
    return found;
}

// Replaces the version row and the whole field list within one atomic section, so the registry
// does not show a new version beside an old list. The opened flag set by beginAtomic has to be
// handed on to endAtomic.
ErrorCode UpgradeLayer::writeStamp(const PhysicalName& where, const Registration& registration, FileErrorState& error) {
    auto connection = registry(error);
    if (!connection)
        return error.code;
    const std::string container = containerKey(where.file);
    const std::string table = upper(where.table);
    bool opened = false;
    if (connection->beginAtomic(opened, error) != ErrorCode::NoError)
        return error.code;
    bool done = true;
    // Binds the texts first and then the numbers, so each statement below must list its text
    // columns before its number columns. After the first failure the later calls do nothing, which
    // keeps that failure's reason in error.
    auto run = [&](const std::string& sql, const std::vector<std::string>& texts, std::vector<std::int64_t> numbers) {
        if (!done)
            return;
        SqliteStatement statement = connection->prepare(sql, error);
        if (!statement) {
            done = false;
            return;
        }
        int index = 1;
        for (const std::string& text : texts)
            statement.bind(index++, text);
        for (std::int64_t number : numbers)
            statement.bind(index++, number);
        int rc = statement.step();
        if (rc != SQLITE_DONE) {
            error = connection->errorFrom(rc);
            done = false;
        }
    };
    const FileDeclaration& decl = *registration.decl;
    run("INSERT OR REPLACE INTO files(container, tbl, label, prefix, version) VALUES(?,?,?,?,?)",
        {container, table, registration.label, registration.prefix}, {decl.version});
    // Without this, the inserts would collide with the old rows on the primary key, and a list
    // shrinking from 5 fields to 3 would keep rows 4 and 5.
    run("DELETE FROM fields WHERE container=? AND tbl=?", {container, table}, {});
    std::int64_t seq = 0;
    // The sequence starts at 1 and runs on through the memos: with 5 fields the first memo gets 6.
    for (const FieldDecl& field : decl.fields)
        run("INSERT INTO fields(container, tbl, name, type, seq, size) VALUES(?,?,?,?,?,?)",
            {container, table, decl.fullName(field.name), typeName(field.type)}, {++seq, std::int64_t(field.size)});
    for (const MemoDecl& memo : decl.memos)
        run("INSERT INTO fields(container, tbl, name, type, seq, size) VALUES(?,?,?,?,?,?)",
            {container, table, decl.fullName(memo.name), "MEMO"}, {++seq, std::int64_t(memo.size)});
    // Called after a failure too, with done false, so the section is ended on either path. The
    // failed statement's code then takes precedence over that of the ending.
    const ErrorCode ended = connection->endAtomic(opened, done, error);
    return done ? ended : error.code;
}

ErrorCode UpgradeLayer::remove(DataFile& file) {
    const PhysicalName where = resolvePhysicalName(file.name(), file.declaration());
    // When the file cannot be removed the registry is left untouched, so a file that is still
    // there keeps its stamp.
    if (const ErrorCode code = file.remove(); code != ErrorCode::NoError)
        return code;
    FileErrorState error;
    auto connection = registry(error);
    if (!connection)
        return ErrorCode::NoError; // the file is gone; a registry that cannot be reached keeps a row of no harm
    for (std::string_view sql :
         {"DELETE FROM files WHERE container=? AND tbl=?", "DELETE FROM fields WHERE container=? AND tbl=?"}) {
        SqliteStatement statement = connection->prepare(std::string(sql), error);
        if (!statement)
            break;
        statement.bind(1, containerKey(where.file));
        statement.bind(2, upper(where.table));
        statement.step();
    }
    return ErrorCode::NoError;
}

// Reads the stamp and puts the registry's path on any failure, so that a message does not blame
// the data file.
UpgradeLayer::Stamp UpgradeLayer::stored(const PhysicalName& where, FileErrorState& error) {
    const Stamp found = readStamp(where, error);
    registryFailed(error);
    return found;
}

ErrorCode UpgradeLayer::stamp(const PhysicalName& where, const Registration& registration, FileErrorState& error) {
    const ErrorCode code = writeStamp(where, registration, error);
    if (code != ErrorCode::NoError)
        registryFailed(error);
    return code;
}

// Checks the whole container, not just this file's table, and without the quick option, so the
// keys are examined as well.
FileErrorState UpgradeLayer::Check(DataFile& file) {
    const PhysicalName where = resolvePhysicalName(file.name(), file.declaration());
    if (!fs::exists(where.file))
        return {ErrorCode::FileNotFound};
    return checkContainer(where.file);
}

ErrorCode UpgradeLayer::FileOpen(DataFile& file, unsigned mode) {
    const FileDeclaration& decl = file.declaration();
    const Registration* registered = registration(decl);
    // Unregistered files and those of other drivers get a plain open: no stamp, no damage check
    // and no conversion.
    if (!registered || decl.driver != Driver::Sqlite)
        return file.open(mode);
    const PhysicalName where = resolvePhysicalName(file.name(), decl);
    // The checks before the open wait for another program's lock as long as the open itself.
    const SqliteLockWait wait(file.lockRecoverSeconds() * 1000);
    // This has to come first: the checks and the open below must see the finished copy, not the
    // damaged container it replaces.
    if (FileErrorState cut; finishRebuild(where.file, cut) != ErrorCode::NoError)
        return file.report(cut);
    // Must run before file.open, which could put new tables into the empty file and so hide the
    // loss.
    if (FileErrorState emptied = emptiedContainer(where.file); emptied.code != ErrorCode::NoError)
        return file.report(emptied);
    if (CheckContainers && fs::exists(where.file)) {
        // The key joins container and table, as in "DATA.TPS/S", so each table of a container is
        // looked at once. A damaged one is taken out of the set again, so its next open repeats
        // the look instead of passing it.
        const std::string checkedKey = containerKey(where.file) + "/" + upper(where.table);
        if (checked_.insert(checkedKey).second) {
            FileErrorState damage = damageOf(where.file, where.table, decl);
            if (damage.code != ErrorCode::NoError) {
                checked_.erase(checkedKey);
                return file.report(damage);
            }
        }
    }
    ErrorCode code = file.open(mode);
    // LayoutMismatch is let through because the conversion below may resolve it; any other failure
    // ends the open here.
    if (code != ErrorCode::NoError && code != ErrorCode::LayoutMismatch)
        return code;
    FileErrorState error;
    const Stamp stamped = stored(where, error);
    // With declared version 4, a stamp of 5 is refused even if the layout happens to match. A
    // stamp of 4 with a different layout is refused too, since no older version explains the
    // difference. A stamp of 3, or none, goes on to the conversion or to stamping.
    if (error.code == ErrorCode::NoError && stamped.found && stamped.version > decl.version)
        error = newerVersion(decl, stamped.version);
    else if (error.code == ErrorCode::NoError && code == ErrorCode::LayoutMismatch && stamped.found &&
             stamped.version == decl.version)
        error = layoutError("the stored layout of " + std::string(decl.label) + " differs from structure " +
                            std::to_string(decl.version) + " and cannot be converted");
    // A registry failure ends up here as well: without a readable stamp, a table of a newer
    // version could not be recognised.
    if (error.code != ErrorCode::NoError) {
        file.close();
        return file.report(error);
    }
    if (code == ErrorCode::LayoutMismatch) { // older, or never stamped: convert by field names
        // UpgradeFile has already reported its failure on the file and, on success, has stamped
        // the table, so only the second open remains.
        if (ErrorCode upgraded = UpgradeFile(file); upgraded != ErrorCode::NoError)
            return upgraded;
        return file.open(mode);
    }
    // The layout already matches, so an older or missing stamp is just brought up to date. A table
    // stamped with the declared version costs no registry write.
    if ((!stamped.found || stamped.version < decl.version) && stamp(where, *registered, error) != ErrorCode::NoError) {
        file.close();
        return file.report(error);
    }
    return ErrorCode::NoError;
}

FileErrorState UpgradeLayer::emptiedContainer(const fs::path& container) {
    std::error_code ec;
    // A container that does not exist sets ec and is not taken for an emptied one; it is left to
    // the open.
    if (fs::file_size(container, ec) != 0 || ec)
        return {};
    // A new container keeps what it was given in its log until the log is written back.
    if (const auto log = fs::file_size(container.string() + "-wal", ec); !ec && log > 0)
        return {};
    FileErrorState error;
    auto connection = registry(error);
    if (!connection)
        return {}; // the registry's failure is the open's to report
    // One row for any table of the container is enough: it shows that the file once held tables,
    // whichever one is being opened now.
    SqliteStatement statement = connection->prepare("SELECT 1 FROM files WHERE container=? LIMIT 1", error);
    if (!statement)
        return {};
    statement.bind(1, containerKey(container));
    if (statement.step() != SQLITE_ROW)
        return {};
    FileErrorState damage{ErrorCode::DriverError, SQLITE_NOTADB, EmptiedDataFileText(container)};
    damage.file = fs::absolute(container, ec).string();
    NoteDamage(damage);
    return damage;
}

// Works on the closed file in a fixed order: finish a rebuild, check and rebuild the container,
// refuse a newer version, convert, stamp. Each outcome, success included, is passed through
// file.report.
ErrorCode UpgradeLayer::UpgradeFile(DataFile& file) {
    if (file.isOpen())
        return file.report({ErrorCode::AlreadyOpen});
    const FileDeclaration& decl = file.declaration();
    // Files of other drivers have no stored table to convert, which counts as success.
    if (decl.driver != Driver::Sqlite)
        return file.report({});
    const PhysicalName where = resolvePhysicalName(file.name(), decl);
    if (FileErrorState cut; finishRebuild(where.file, cut) != ErrorCode::NoError)
        return file.report(cut);
    if (!fs::exists(where.file))
        return file.report({ErrorCode::FileNotFound});
    // Pages that cannot be read are what a rebuild mends; the keys of the table are built again as it is
    // converted, and those of the others are their own opens' to check. A container found sound before its first open
    // in this run is not read through again (a table it lacks is merely made).
    const auto checked = quickChecked_.find(containerKey(where.file));
    FileErrorState error = checked != quickChecked_.end() && checked->second.code == ErrorCode::NoError
                               ? FileErrorState{}
                               : checkContainer(where.file, true);
    // A file that SQLite takes for no database at all may be a container whose header alone is lost: it is rebuilt
    // from its pages when they hold tables, and otherwise left as it is, and named.
    const bool damaged = error.code == ErrorCode::DriverError;
    // The flag is kept apart from error because error is cleared below, while the table lookup
    // still needs to know whether a rebuild took place.
    if (damaged && rebuildContainer(where.file, error) != ErrorCode::NoError)
        return file.report(error);
    if (damaged)
        quickChecked_.erase(containerKey(where.file)); // another file now
    error = {};
    // Taken only after a possible rebuild, which may have put another file at this path.
    auto connection = SqliteConnection::forThread(where.file, false, error);
    if (!connection)
        return file.report(error);
    // An empty name means either a failed lookup or no such table, and error tells which. A
    // missing table is FileNotFound in a sound container but no error after a rebuild.
    const std::string table = storedTable(*connection, where.table, error);
    if (table.empty()) // after a rebuild that could read nothing of it, the next open answers FileNotFound
        return file.report(error.code != ErrorCode::NoError ? error
                           : damaged                        ? FileErrorState{}
                                                            : FileErrorState{ErrorCode::FileNotFound});
    // Converting a newer table down would lose what the newer version added.
    if (const Stamp stamped = stored(where, error); error.code != ErrorCode::NoError)
        return file.report(error);
    else if (stamped.found && stamped.version > decl.version)
        return file.report(newerVersion(decl, stamped.version));
    if (migrate(*connection, table, decl, error) != ErrorCode::NoError)
        return file.report(error);
    // The table is already converted and committed here. If stamping fails, the next FileOpen
    // finds a matching layout with an old or missing stamp and writes the stamp then. An
    // unregistered file is converted but not stamped.
    if (const Registration* registered = registration(decl);
        registered && stamp(where, *registered, error) != ErrorCode::NoError)
        return file.report(error);
    return file.report({});
}

// First works out, without changing anything, where each declared column gets its values and which
// stored columns are left over. The result decides between changeInPlace and a copy into a new
// table.
ErrorCode UpgradeLayer::migrate(SqliteConnection& connection, const std::string& table, const FileDeclaration& decl,
                                FileErrorState& error) {
    const SqliteSchema schema(decl, table);
    const std::map<std::string, StoredColumn> columns = storedColumnTypes(connection, table, error);
    if (error.code != ErrorCode::NoError)
        return error.code;
    // Each declared column and where its values come from: the column of that name, or of an older name.
    std::vector<std::string> sources;
    // While every stored column keeps its type, the table is changed in place: columns renamed, dropped and added.
    InPlaceChange change;
    bool inPlace = true;
    std::set<std::string> used;
    for (std::size_t c = 0; c < schema.columns().size(); ++c) {
        const SqliteSchema::Column& column = schema.columns()[c];
        std::string source;
        // A stored column with the declared name wins over any older name. If DOSFilename and its
        // older name Filename are both stored, DOSFilename is read and Filename, unless another
        // field takes it, is dropped.
        auto found = columns.find(upper(column.name));
        if (found == columns.end()) {
            const std::string_view declared =
                c < decl.fields.size() ? decl.fields[c].name : decl.memos[c - decl.fields.size()].name;
            for (const std::string& older : olderNames(decl, declared))
                if (auto old = columns.find(upper(older)); old != columns.end() && source.empty())
                    found = old;
        }
        if (found != columns.end()) {
            source = found->second.name;
            used.insert(found->first);
            // One column of another type rules out the in-place route, because ALTER TABLE cannot
            // change a column's type: a number field stored as TEXT sends the whole table through
            // the copy.
            inPlace = inPlace && upper(found->second.type) == (column.text ? "TEXT" : "INTEGER");
            // SQLite compares column names without case, so a difference in case alone needs no
            // rename.
            if (!equalNoCase(source, column.name))
                change.renamed.emplace_back(source, column.name);
        } else {
            change.added.push_back(c);
        }
        // Stays parallel to schema.columns(), with an empty string for a column that has no stored
        // source; the copy below relies on this.
        sources.push_back(source);
    }
    for (const auto& [key, column] : columns)
        if (!used.count(key))
            change.dropped.push_back(column.name);
    if (inPlace && change.renamed.empty() && change.added.empty() && change.dropped.empty())
        return ErrorCode::NoError;
    // Only text columns with stored values may need cutting; newly added ones start out blank.
    for (std::size_t c = 0; c < schema.columns().size(); ++c)
        if (schema.columns()[c].text && !sources[c].empty())
            change.kept.push_back(c);
    if (inPlace)
        return changeInPlace(connection, schema, change, error);

    const std::string temporary = table + "$upgrade";
    // The same declaration under the temporary name. The keys are made later from schema, which
    // carries the final table name.
    const SqliteSchema target(decl, temporary);
    bool opened = false;
    if (connection.beginAtomic(opened, error) != ErrorCode::NoError)
        return error.code;
    // A leftover table of this name would make the CREATE fail. The chain stops at the first
    // failure, so error keeps that reason.
    bool done = connection.exec("DROP TABLE IF EXISTS " + SqliteSchema::quote(temporary), error) &&
                connection.exec(target.createTable(), error);
    // One statement copies the rows: text is cut to the declared size as an assignment to the field would cut it,
    // a number reads as the field would read it.
    std::string insert = "INSERT INTO " + SqliteSchema::quote(temporary) + "(rowid";
    // The rowid is copied explicitly, since SQLite would otherwise number the rows anew and gaps
    // left by deleted rows would close up.
    std::string select = " SELECT rowid";
    for (std::size_t c = 0; c < target.columns().size(); ++c) {
        const SqliteSchema::Column& column = target.columns()[c];
        insert += "," + SqliteSchema::quote(column.name);
        // A column without a source reads NULL, which the fit function turns into empty text and
        // ifnull into 0, so no NULL reaches the new table.
        const std::string source = sources[c].empty() ? std::string("NULL") : SqliteSchema::quote(sources[c]);
        if (!column.text) {
            select += ",ifnull(CAST(" + source + " AS INTEGER),0)";
            continue;
        }
        // A text field of 20 bytes whose values come from Title is selected as
        // velmora_fit(Title,20).
        select += "," + std::string(FitFunction) + "(" + source + "," + std::to_string(textSize(decl, c)) + ")";
    }
    insert += ")" + select + " FROM " + SqliteSchema::quote(table) + " ORDER BY rowid";
    done = done && useFit(connection) && connection.exec(insert, error);
    // The old table goes only after its rows are copied. Its indexes go with it, which frees their
    // names: index names are unique within a database, so the declared keys could not be created
    // before this.
    done = done && connection.exec("DROP TABLE " + SqliteSchema::quote(table), error) &&
           connection.exec("ALTER TABLE " + SqliteSchema::quote(temporary) + " RENAME TO " + SqliteSchema::quote(table),
                           error);
    // The keys are built over the finished rows. Cutting can make values equal: "ABCDE" and
    // "ABCDF" in a field of 4 bytes both become "ABCD", which a unique key rejects.
    for (std::size_t k = 0; done && k < decl.keys.size(); ++k)
        done = connection.exec(schema.createIndex(k), error);
    return endConversion(connection, opened, done, decl, error);
}

ErrorCode UpgradeLayer::endConversion(SqliteConnection& connection, bool opened, bool done, const FileDeclaration& decl,
                                      FileErrorState& error) {
    // A duplicate key here is a failure of the conversion, not of a row the program tried to add,
    // so it is turned into LayoutMismatch with its own text.
    if (!done && error.code == ErrorCode::DuplicateKey)
        error = layoutError("the rows of " + std::string(decl.label) +
                            " cannot be converted: a unique key would hold "
                            "duplicate values");
    const ErrorCode ended = connection.endAtomic(opened, done, error);
    if (!done || ended != ErrorCode::NoError)
        return error.code;
    // Reached only after a successful end of the atomic section, and before UpgradeFile writes the
    // stamp.
    KillPoint("table-converted");
    return ErrorCode::NoError;
}

// The order of the steps matters: renames come before the stored keys are compared, outdated keys
// go before the columns under them, and texts are cut before new keys are built. All of it lies in
// one atomic section, so a failure at any step leaves the table as it was.
ErrorCode UpgradeLayer::changeInPlace(SqliteConnection& connection, const SqliteSchema& schema,
                                      const InPlaceChange& change, FileErrorState& error) {
    const std::string& table = schema.table();
    const std::string alter = "ALTER TABLE " + SqliteSchema::quote(table);
    bool opened = false;
    if (connection.beginAtomic(opened, error) != ErrorCode::NoError)
        return error.code;
    bool done = true;
    // SQLite renames the column in the keys over it too.
    for (const auto& [from, to] : change.renamed)
        done = done &&
               connection.exec(alter + " RENAME COLUMN " + SqliteSchema::quote(from) + " TO " + SqliteSchema::quote(to),
                               error);
    // A key stored as declared is kept; any other is built again.
    const FileDeclaration& decl = schema.declaration();
    std::vector<bool> kept(decl.keys.size(), false);
    std::vector<std::string> dropped;
    // Indexes that SQLite makes by itself for a constraint have no SQL text and cannot be dropped,
    // so the query leaves them out.
    if (done) {
        SqliteStatement indexes = connection.prepare(
            "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE AND sql NOT NULL",
            error);
        done = bool(indexes);
        if (done) {
            indexes.bind(1, table);
            int rc;
            // Names are only gathered in this loop. SQLite refuses to drop an index while a query
            // is still running, so the drops wait until this statement has gone out of scope.
            while ((rc = indexes.step()) == SQLITE_ROW) {
                bool same = false;
                // Both the name and the exact SQL text must match. A key declared under the same
                // name with other columns therefore counts as outdated and is built again.
                for (std::size_t k = 0; k < decl.keys.size() && !same; ++k)
                    if (indexes.text(0) == table + "$" + std::string(decl.keys[k].name) &&
                        indexes.text(1) == schema.createIndex(k))
                        same = kept[k] = true;
                if (!same)
                    dropped.emplace_back(indexes.text(0));
            }
            if (rc != SQLITE_DONE) {
                error = connection.errorFrom(rc);
                done = false;
            }
        }
    }
    for (const std::string& index : dropped)
        done = done && connection.exec("DROP INDEX " + SqliteSchema::quote(index), error);
    // A column can go only once no key is over it; its declared keys do not name it.
    for (const std::string& column : change.dropped)
        done = done && connection.exec(alter + " DROP COLUMN " + SqliteSchema::quote(column), error);
    // SQLite accepts a new NOT NULL column on existing rows only with a default that is not NULL;
    // that default also gives those rows their blank or zero.
    for (std::size_t c : change.added) {
        const SqliteSchema::Column& column = schema.columns()[c];
        done = done && connection.exec(alter + " ADD COLUMN " + SqliteSchema::quote(column.name) +
                                           (column.text ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0"),
                                       error);
    }
    // Text longer than its field now is cut as an assignment to the field would cut it, before the new keys are
    // built over it.
    std::string cut, tooLong;
    // Builds the SET list and the WHERE condition side by side. Sizes are in bytes, so the length
    // is taken of a BLOB: length of the text "é" is 1, of its bytes 2. With A of 20 and B of 10, a
    // row is touched when A exceeds 20 or B exceeds 10, and then both are fitted.
    for (std::size_t c : change.kept) {
        const std::string column = SqliteSchema::quote(schema.columns()[c].name);
        const std::string size = std::to_string(textSize(decl, c));
        cut += std::string(cut.empty() ? "" : ",") + column + "=" + std::string(FitFunction) + "(" + column + "," +
               size + ")";
        tooLong += std::string(tooLong.empty() ? "" : " OR ") + "length(CAST(" + column + " AS BLOB))>" + size;
    }
    // Without kept text columns the SET list would be empty and the UPDATE invalid. A unique key
    // that was kept is checked during this UPDATE, so a duplicate can show up here too.
    if (!cut.empty())
        done = done && useFit(connection) &&
               connection.exec("UPDATE " + SqliteSchema::quote(table) + " SET " + cut + " WHERE " + tooLong, error);
    // Kept keys are skipped: SQLite has maintained them through the changes above, and creating
    // them again would fail on the name.
    for (std::size_t k = 0; done && k < decl.keys.size(); ++k)
        done = kept[k] || connection.exec(schema.createIndex(k), error);
    return endConversion(connection, opened, done, decl, error);
}

} // namespace runtime
