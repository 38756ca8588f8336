#include "runtime/UpgradeLayer.h"

#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/KillPoint.h"
#include "runtime/PageSalvage.h"
#include "runtime/RecordBuffer.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"
#include "runtime/SqliteLocks.h"
#include "runtime/SqliteSchema.h"
#include "runtime/StoredTables.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace runtime {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view DamagedSuffix = ".damaged";
constexpr std::string_view RebuildSuffix = ".rebuild";
// The whole rebuilt copy, waiting to take the container's place.
constexpr std::string_view RebuiltSuffix = ".rebuilt";
constexpr std::string_view SalvageSuffix = ".salvage";
// What a rebuild lost, beside its copy until the copy is in the container's place; then it joins the notice.
constexpr std::string_view LostSuffix = ".lost";
constexpr int IntegrityProblemsShown = 5;
// The header's "version-valid-for" number: cleared, it makes SQLite take the file's real size for the page
// count, so the pages a cut file still holds can be read.
constexpr std::streamoff VersionValidFor = 92;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Puts what was written through the descriptor on the disk and closes it; false, with the reason, when the open
// before or the sync failed.
bool syncAndClose(int fd, std::error_code& ec) {
    if (fd < 0 || ::fsync(fd) != 0) {
        ec = std::error_code(errno, std::generic_category());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool syncFile(const fs::path& file, std::error_code& ec) {
    return syncAndClose(::open(file.c_str(), O_RDONLY | O_CLOEXEC), ec);
}

// A small text written to a file (in place of what it held, or after it: how is O_TRUNC or O_APPEND) and on the
// disk.
bool writeSynced(const fs::path& file, const std::string& text, int how, std::error_code& ec) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC, 0600);
    if (fd >= 0 && ::write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        ec = std::error_code(errno, std::generic_category());
        ::close(fd);
        return false;
    }
    return syncAndClose(fd, ec);
}

// A rename lasts only once the folder holding it is on the disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeDatabase(const fs::path& path) {
    std::error_code ignored;
    for (std::string_view suffix : {"", "-wal", "-shm"})
        fs::remove(withSuffix(path, suffix), ignored);
}

// A second name for a file (a hard link), or where the file system has none, a copy that appears whole.
bool keepAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    fs::create_hard_link(file, aside, ec);
    if (!ec)
        return true;
    const fs::path part = withSuffix(aside, ".part");
    if (!fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec) || !syncFile(part, ec))
        return false;
    fs::rename(part, aside, ec);
    return !ec;
}

// Whether two names hold the same bytes: one file under two names, or a whole copy.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    if (ec || fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::vector<char> x(1 << 16), y(1 << 16);
    while (first && second) {
        first.read(x.data(), std::streamsize(x.size()));
        second.read(y.data(), std::streamsize(y.size()));
        if (first.gcount() != second.gcount() || !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
            return false;
    }
    return first.eof() && second.eof();
}

// Whether the container, with its log, may be kept aside under the name given: nothing is there yet, or what is
// there is the container itself (all of it, or a part a run cut short got to).
bool mayKeepAs(const fs::path& container, const fs::path& aside) {
    std::error_code ec;
    for (std::string_view part : {"", "-wal"})
        if (fs::exists(withSuffix(aside, part), ec) && !sameFile(withSuffix(container, part), withSuffix(aside, part)))
            return false;
    return true;
}

// The damaged container kept most lately whose log is not beside it; empty when there is none.
fs::path newestAsideWithoutLog(const fs::path& container) {
    std::error_code ec;
    fs::path newest;
    fs::file_time_type newestTime;
    const std::string prefix = container.filename().string() + std::string(DamagedSuffix);
    for (const auto& entry :
         fs::directory_iterator(container.parent_path().empty() ? "." : container.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
            fs::exists(withSuffix(entry.path(), "-wal"), ec))
            continue;
        const fs::file_time_type time = entry.last_write_time(ec);
        if (newest.empty() || time > newestTime) {
            newest = entry.path();
            newestTime = time;
        }
    }
    return newest;
}

// The main program has the other files of a container open while it opens the first older one; the upgrade program
// opens the files one by one and closes them before a rebuild, so it can mend the container.
std::string StillOpenText(const fs::path& container) {
    std::error_code ignored;
    const std::string folder = fs::absolute(container, ignored).parent_path().string();
    const std::string data = "DATA=" + folder;
    return container.filename().string() +
           " is damaged, and cannot be rebuilt while Velmora has it open: close Velmora and run the upgrade program "
           "on the data folder, qvupg " +
           (folder.find(' ') == std::string::npos ? data : "\"" + data + "\"") +
           " (qvupg is in the folder of qv), which rebuilds it";
}

// The pages the damaged file's log holds are written into it, so that reading its pages finds its latest rows. The
// schema is not read (it may be what is damaged): only pages are copied.
void foldLog(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(withSuffix(file, "-wal"), ec))
        return;
    UseDescriptionLocks();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
}

// The columns of a table of the copy, in their stored order, and which one, if any, is the rowid under a name.
struct StoredRowLayout {
    std::vector<std::string> columns;
    std::size_t rowidAlias = SIZE_MAX;
};

StoredRowLayout storedRowLayout(SqliteConnection& connection, const std::string& table) {
    StoredRowLayout layout;
    FileErrorState ignored;
    SqliteStatement info =
        connection.prepare("SELECT name, pk, upper(type) FROM pragma_table_info(?) ORDER BY cid", ignored);
    if (!info)
        return layout;
    info.bind(1, table);
    int keys = 0;
    std::size_t key = SIZE_MAX;
    while (info.step() == SQLITE_ROW) {
        if (info.integer(1) > 0) {
            ++keys;
            if (info.text(2) == "INTEGER")
                key = layout.columns.size();
        }
        layout.columns.emplace_back(info.text(0));
    }
    // Such a column is stored empty in the row: its value is the rowid.
    if (keys == 1)
        layout.rowidAlias = key;
    return layout;
}

void bindSalvaged(sqlite3_stmt* statement, int index, const SalvagedValue& value) {
    switch (value.kind) {
    case SalvagedValue::Kind::Null:
        sqlite3_bind_null(statement, index);
        break;
    case SalvagedValue::Kind::Integer:
        sqlite3_bind_int64(statement, index, value.integer);
        break;
    case SalvagedValue::Kind::Real:
        sqlite3_bind_double(statement, index, value.real);
        break;
    case SalvagedValue::Kind::Text:
        sqlite3_bind_text(statement, index, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SalvagedValue::Kind::Blob:
        sqlite3_bind_blob(statement, index, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}

bool hasIndex(SqliteConnection& connection, std::string name) {
    FileErrorState ignored;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    SqliteStatement found = connection.prepare("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?", ignored);
    if (!found)
        return true;
    found.bind(1, name);
    return found.step() == SQLITE_ROW;
}

// A container whose schema lost tables it held is left as it is: a copy without them would hold less than the file.
std::string LostTablesText(const fs::path& container, const std::vector<std::string>& tables) {
    std::string names;
    for (const std::string& table : tables)
        names += (names.empty() ? "" : ", ") + table;
    return container.filename().string() + " is damaged in its list of tables" +
           (names.empty() ? std::string() : ": the tables " + names + " cannot be found in it any more") +
           ". It was left as it was, nothing more was changed. Put back " + container.filename().string() +
           " from a backup copy";
}

} // namespace

FileErrorState UpgradeLayer::checkContainer(const fs::path& container, bool quick) {
    FileErrorState error;
    auto connection = SqliteConnection::forThread(container, false, error);
    if (!connection)
        return error;
    SqliteStatement statement =
        connection->prepare(std::string(quick ? "PRAGMA quick_check(" : "PRAGMA integrity_check(") +
                                std::to_string(IntegrityProblemsShown) + ")",
                            error);
    if (!statement)
        return error;
    std::string problems;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        if (statement.text(0) != "ok")
            problems += (problems.empty() ? "" : "; ") + std::string(statement.text(0));
    if (rc != SQLITE_DONE)
        return connection->errorFrom(rc);
    if (!problems.empty())
        return {ErrorCode::DriverError, SQLITE_CORRUPT,
                "integrity check of " + container.filename().string() + " failed: " + problems};
    return {};
}

FileErrorState UpgradeLayer::checkTable(const fs::path& container, const std::string& table) {
    FileErrorState error;
    auto connection = SqliteConnection::forThread(container, false, error);
    if (!connection)
        return error;
    const std::string stored = storedTable(*connection, table, error);
    if (stored.empty()) // a missing table is the open's to report
        return error;
    SqliteStatement statement =
        connection->prepare("PRAGMA integrity_check(" + SqliteSchema::quote(stored) + ")", error);
    if (!statement)
        return error;
    std::string problems;
    bool keysOnly = true;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        const std::string_view problem = statement.text(0);
        if (problem == "ok")
            continue;
        // Rows an index lacks or holds too many of: the table itself reads, and a key rebuild mends it.
        keysOnly = keysOnly && (problem.find(" missing from index ") != std::string_view::npos ||
                                problem.starts_with("wrong # of entries in index ") ||
                                problem.starts_with("non-unique entry in index "));
        if (problems.size() < 400)
            problems += (problems.empty() ? "" : "; ") + std::string(problem);
    }
    if (rc != SQLITE_DONE)
        return connection->errorFrom(rc);
    if (problems.empty())
        return {};
    if (keysOnly)
        return {ErrorCode::InvalidKeys, 0, "the keys of " + stored + " do not match its rows: " + problems};
    return {ErrorCode::DriverError, SQLITE_CORRUPT, "integrity check of " + stored + " failed: " + problems};
}

FileErrorState UpgradeLayer::damageOf(const fs::path& container, const std::string& table,
                                      const FileDeclaration& decl) {
    auto [quick, first] = quickChecked_.try_emplace(containerKey(container));
    if (first)
        quick->second = checkContainer(container, true);
    const FileErrorState found = quick->second;
    if (found.code != ErrorCode::NoError && found.code != ErrorCode::DriverError) {
        quickChecked_.erase(quick); // no damage, but no look either (a lock): the next open looks again
        return found;
    }
    if (found.code == ErrorCode::NoError && keysHoldTheirEnds(container, table, decl))
        return {};
    return checkTable(container, table);
}

bool UpgradeLayer::keysHoldTheirEnds(const fs::path& container, const std::string& table, const FileDeclaration& decl) {
    FileErrorState error;
    auto connection = SqliteConnection::forThread(container, false, error);
    if (!connection)
        return false;
    const std::string stored = storedTable(*connection, table, error);
    if (stored.empty())
        return error.code == ErrorCode::NoError; // a missing table is the open's to report
    const SqliteSchema schema(decl, stored);
    // The rows at both ends of every key, read by that key.
    struct Row {
        std::int64_t id;
        std::vector<unsigned char> record;
    };
    std::vector<Row> rows;
    std::vector<std::string> memos;
    for (std::size_t key = 0; key < decl.keys.size(); ++key)
        for (const bool forward : {true, false}) {
            SqliteStatement walk = connection->prepare(schema.walkWhole(int(key), forward), error);
            if (!walk)
                return true; // not of the declared layout
            walk.bind(1, std::int64_t(1));
            const int rc = walk.step();
            if (rc == SQLITE_ROW) {
                Row row{walk.integer(0), std::vector<unsigned char>(decl.recordSize)};
                schema.readRow(walk, row.record.data(), memos);
                rows.push_back(std::move(row));
            } else if (rc != SQLITE_DONE) {
                return false;
            }
        }
    // Each of them is found again by each key that holds it: by its values, from its own row on.
    for (std::size_t key = 0; key < decl.keys.size(); ++key) {
        const KeyDecl& k = decl.keys[key];
        for (Row& row : rows) {
            const RecordBuffer buffer(decl, row.record.data());
            bool empty = true;
            for (std::size_t p = 0; p < k.count; ++p)
                empty = empty && buffer.isEmpty(decl.partField(k.parts[p]));
            if (empty && k.excludeEmpty())
                continue;
            SqliteStatement seek =
                connection->prepare(schema.walkEqual(int(key), true, SqliteSchema::RowBound::From), error);
            if (!seek)
                return true;
            schema.bindKey(seek, key, row.record.data(), k.count);
            seek.bind(int(k.count) + 1, row.id);
            seek.bind(int(k.count) + 2, std::int64_t(1));
            if (seek.step() != SQLITE_ROW || seek.integer(0) != row.id)
                return false;
        }
    }
    return true;
}

ErrorCode UpgradeLayer::rebuildContainer(const fs::path& container, FileErrorState& error) {
    rebuild_ = {};
    const FileErrorState found = error;
    error = {};
    // Connections of this thread still on the container would go on with the damaged file once it is replaced.
    if (SqliteConnection::openInThread(container)) {
        error = {ErrorCode::DriverError, SQLITE_CORRUPT, StillOpenText(container)};
        error.file = fs::absolute(container).string();
        return error.code;
    }
    const fs::path source = withSuffix(container, SalvageSuffix);
    const fs::path rebuilt = withSuffix(container, RebuildSuffix);
    removeDatabase(source);
    removeDatabase(rebuilt);
    std::error_code ec;
    fs::remove(withSuffix(container, LostSuffix), ec); // a rebuild's that never took the container's place
    for (std::string_view part : {"", "-wal"})
        if (fs::exists(withSuffix(container, part)))
            fs::copy_file(withSuffix(container, part), withSuffix(source, part), ec);
    foldLog(source);
    // The copy is read page by page: SQLite would stop reading a table at its first damaged page, and the whole
    // container at a damaged page of its schema.
    PageSalvage pages(source);
    std::vector<SalvagedSchemaRow> entries = pages.schema();
    std::vector<std::string> lost = lostTables(container, entries);
    std::set<std::string> adopted;
    if (!lost.empty())
        adopted = adoptOrphans(container, pages, entries, lost);
    // A file whose header is lost and whose pages hold no table is no container of this system, or too damaged to
    // tell: it is named as the open found it.
    const bool tablesFound = std::any_of(entries.begin(), entries.end(), [](const SalvagedSchemaRow& entry) {
        return entry.type == "table" && entry.root != 0;
    });
    if (!pages.readable() || (pages.headerLost() && !tablesFound)) {
        removeDatabase(source);
        error = found.driverCode == SQLITE_NOTADB
                    ? found
                    : FileErrorState{ErrorCode::DriverError, SQLITE_NOTADB, NotADataFileText(container)};
        error.file = fs::absolute(container, ec).string();
        return error.code;
    }
    if (!lost.empty()) {
        removeDatabase(source);
        error = {ErrorCode::DriverError, SQLITE_CORRUPT, LostTablesText(container, lost)};
        error.file = fs::absolute(container, ec).string();
        return error.code;
    }
    rebuild_.container = fs::absolute(container, ec);
    for (const Registration& registered : registrations_)
        if (const PhysicalName where = resolvePhysicalName(registered.decl->physicalName, *registered.decl);
            containerKey(where.file) == containerKey(container))
            rebuild_.labels[where.table] = registered.label;
    {
        auto fresh = SqliteConnection::forThread(rebuilt, true, error);
        if (!fresh) {
            removeDatabase(source);
            return error.code;
        }
        FileErrorState ignored;
        for (const SalvagedSchemaRow& entry : entries)
            if (entry.type == "table" && !entry.name.starts_with("sqlite_"))
                fresh->exec(entry.sql, ignored);
        bool opened = false;
        fresh->beginAtomic(opened, ignored);
        // A row the copy fails to write (a full disk) fails the rebuild: the copy would lack it.
        FileErrorState failed;
        bool written = true;
        for (const SalvagedSchemaRow& entry : entries) {
            if (entry.type != "table" || entry.name.starts_with("sqlite_"))
                continue;
            const std::string& table = entry.name;
            const StoredRowLayout layout = storedRowLayout(*fresh, table);
            std::vector<std::int64_t> read;
            std::int64_t& kept = rebuild_.rows[table];
            const std::size_t failedPages = pages.table(entry.root, [&](std::int64_t rowid, const SalvagedRow& row) {
                read.push_back(rowid);
                const std::size_t count = std::min(row.size(), layout.columns.size());
                if (!written || count == 0)
                    return;
                // A row written before columns were added holds fewer values: the rest take their defaults.
                std::string list, marks = "?";
                for (std::size_t c = 0; c < count; ++c) {
                    list += "," + SqliteSchema::quote(layout.columns[c]);
                    marks += ",?";
                }
                SqliteStatement add = fresh->prepare("INSERT OR IGNORE INTO " + SqliteSchema::quote(table) + "(rowid" +
                                                         list + ") VALUES(" + marks + ")",
                                                     failed);
                if (!add) {
                    written = false;
                    return;
                }
                sqlite3_bind_int64(add.get(), 1, rowid);
                for (std::size_t c = 0; c < count; ++c)
                    bindSalvaged(add.get(), int(c) + 2,
                                 c == layout.rowidAlias ? SalvagedValue{SalvagedValue::Kind::Integer, rowid, 0, {}}
                                                        : row[c]);
                const int rc = add.step();
                if (rc == SQLITE_DONE && sqlite3_changes(fresh->handle()) > 0)
                    ++kept;
                else if (rc != SQLITE_DONE) {
                    failed = fresh->errorFrom(rc);
                    written = false;
                }
            });
            // Rows that could not be read are counted by what the damaged file itself says exists: every rowid
            // that a readable page of any index of the table holds (one that leaves out empty rows names fewer) and
            // no readable page of the table does. Rows that no readable index page names go uncounted; the table's
            // pages that could not be read are counted too, and said.
            // One index at a time, so that a large table costs a few of its rowids' worth of memory.
            std::sort(read.begin(), read.end());
            std::set<std::int64_t> unreadRows;
            std::vector<std::int64_t> named;
            for (const SalvagedSchemaRow& index : entries)
                if (index.type == "index" && index.root && upper(index.table) == upper(table)) {
                    named.clear();
                    pages.indexRowids(index.root, named);
                    std::set_difference(named.begin(), named.end(), read.begin(), read.end(),
                                        std::inserter(unreadRows, unreadRows.end()));
                }
            rebuild_.unread[table] += std::int64_t(unreadRows.size());
            rebuild_.failedPages[table] += failedPages;
        }
        // A table found again without its entry (that page could not be read): how many rows it held is not known.
        // Its owner's mark, where that was lost too, is made again from its declaration.
        for (const std::string& table : adopted)
            ++rebuild_.failedPages[table];
        for (const Registration& registered : registrations_) {
            const PhysicalName where = resolvePhysicalName(registered.decl->physicalName, *registered.decl);
            if (!written || !adopted.contains(where.table) || containerKey(where.file) != containerKey(container))
                continue;
            SqliteStatement mark;
            if (fresh->exec(SqliteFile::createOwnerTable(), failed))
                mark = fresh->prepare("INSERT OR IGNORE INTO " + std::string(SqliteFile::OwnerTable) + " VALUES(?,?)",
                                      failed);
            if (!mark) {
                written = false;
                continue;
            }
            mark.bind(1, where.table);
            mark.bind(2, SqliteFile::ownerStamp(where.table, registered.decl->ownerPassword));
            if (const int rc = mark.step(); rc != SQLITE_DONE) {
                failed = fresh->errorFrom(rc);
                written = false;
            }
        }
        bool copied = fresh->endAtomic(opened, written, failed) == ErrorCode::NoError && written;
        for (const SalvagedSchemaRow& entry : entries)
            if (entry.type == "index" && !entry.sql.empty())
                fresh->exec(entry.sql, ignored); // an index that no longer fits its rows is left for the key rebuild
        // The keys whose entries the damaged schema lost are made again from their declarations.
        ignored = {};
        for (const Registration& registered : registrations_) {
            const PhysicalName where = resolvePhysicalName(registered.decl->physicalName, *registered.decl);
            if (containerKey(where.file) != containerKey(container) ||
                storedTable(*fresh, where.table, ignored).empty())
                continue;
            // Only a table stored at the declared layout: an older one gets its keys as it is converted.
            if (const Stamp stamped = readStamp(where, ignored);
                !stamped.found || stamped.version != registered.decl->version)
                continue;
            const SqliteSchema schema(*registered.decl, storedTable(*fresh, where.table, ignored));
            for (std::size_t key = 0; key < registered.decl->keys.size(); ++key)
                if (!hasIndex(*fresh, schema.indexName(key)))
                    fresh->exec(schema.createIndex(key), ignored);
        }
        // The copy leaves its log folded in, so it is one file that can take the container's place.
        copied = copied && fresh->exec("PRAGMA journal_mode=DELETE", failed);
        if (!copied) {
            fresh.reset();
            removeDatabase(source);
            removeDatabase(rebuilt);
            error = failed.code != ErrorCode::NoError
                        ? failed
                        : FileErrorState{ErrorCode::DriverError, 0,
                                         "the rebuilt copy of " + container.filename().string() + " failed"};
            return error.code;
        }
    }
    removeDatabase(source);
    if (fs::exists(withSuffix(rebuilt, "-wal"), ec)) {
        error = {ErrorCode::DriverError, 0, "the rebuilt copy of " + container.filename().string() + " kept its log"};
        removeDatabase(rebuilt);
        return error.code;
    }
    KillPoint("rebuild-copied");
    // The damaged container, its log with it, is kept under a name of its own before the copy may replace it. A run
    // cut short after that left the name on this very file: it is kept under that one name, not under one more.
    fs::path aside = withSuffix(container, DamagedSuffix);
    for (int n = 1; !mayKeepAs(container, aside); ++n)
        aside = withSuffix(container, std::string(DamagedSuffix) + std::to_string(n));
    std::vector<fs::path> keptNow;
    const auto forgetKept = [&keptNow] {
        std::error_code ignored;
        for (const fs::path& name : keptNow)
            fs::remove(name, ignored);
    };
    for (std::string_view part : {"-wal", ""}) {
        const fs::path from = withSuffix(container, part);
        const fs::path to = withSuffix(aside, part);
        if (!fs::exists(from) || sameFile(from, to))
            continue;
        if (keepAside(from, to, ec)) {
            keptNow.push_back(to);
            continue;
        }
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot keep the damaged " + container.filename().string() + " aside: " + ec.message()};
        forgetKept();
        removeDatabase(rebuilt);
        return error.code;
    }
    KillPoint("rebuild-kept");
    rebuild_.damaged = fs::absolute(aside, ec);
    // Noted before the copy can take the container's place, so that whichever run puts it there tells the loss.
    const fs::path lossNote = withSuffix(container, LostSuffix);
    if (rebuild_.lossy() && !writeSynced(lossNote, rebuild_.text(), O_TRUNC, ec)) {
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot note the rows lost from " + container.filename().string() + ": " + ec.message()};
        forgetKept();
        removeDatabase(rebuilt);
        return error.code;
    }
    // From this rename on the copy is whole and takes the container's place, at once or on the next open. Until
    // then the container is still the damaged file itself, and the names just given to it go again.
    if (!syncFile(rebuilt, ec) || (fs::rename(rebuilt, withSuffix(container, RebuiltSuffix), ec), ec)) {
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot put the rebuilt " + container.filename().string() + " in place: " + ec.message()};
        forgetKept();
        removeDatabase(rebuilt);
        std::error_code ignored;
        fs::remove(lossNote, ignored);
        return error.code;
    }
    syncFolder(container.parent_path());
    KillPoint("rebuild-sealed");
    if (finishRebuild(container, error) != ErrorCode::NoError)
        return error.code;
    rebuilds_.push_back(rebuild_);
    return ErrorCode::NoError;
}

std::vector<std::string> UpgradeLayer::lostTables(const fs::path& container,
                                                  const std::vector<SalvagedSchemaRow>& entries) {
    std::set<std::string> found;
    for (const SalvagedSchemaRow& entry : entries)
        if (entry.type == "table")
            found.insert(upper(entry.name));
    std::vector<std::string> lost;
    FileErrorState error;
    auto connection = registry(error);
    SqliteStatement known = connection
                                ? connection->prepare("SELECT tbl FROM files WHERE container=? ORDER BY tbl", error)
                                : SqliteStatement();
    if (!known)
        return lost;
    known.bind(1, containerKey(container));
    while (known.step() == SQLITE_ROW)
        if (!found.contains(std::string(known.text(0))))
            lost.emplace_back(known.text(0));
    return lost;
}

std::set<std::string> UpgradeLayer::adoptOrphans(const fs::path& container, PageSalvage& pages,
                                                 std::vector<SalvagedSchemaRow>& entries,
                                                 std::vector<std::string>& lost) {
    // The lost tables this layer declares, at the version the registry has them stored at: their rows have the
    // declared columns.
    struct Declared {
        std::string name; // as in the registry
        SqliteSchema schema;
        int trees = 0;
    };
    std::vector<Declared> declared;
    for (const Registration& registered : registrations_) {
        const PhysicalName where = resolvePhysicalName(registered.decl->physicalName, *registered.decl);
        const std::string name = upper(where.table);
        if (std::find(lost.begin(), lost.end(), name) == lost.end() ||
            containerKey(where.file) != containerKey(container))
            continue;
        FileErrorState error;
        if (const Stamp stamped = readStamp(where, error); stamped.found && stamped.version == registered.decl->version)
            declared.push_back({name, SqliteSchema(*registered.decl, where.table)});
    }
    // A tree no entry leads to is taken for a lost table when that table alone has as many columns as its rows, of
    // the kinds its rows hold there.
    const auto fitsRows = [](const SqliteSchema& schema, const PageSalvage::Orphan& orphan) {
        using Kind = SalvagedValue::Kind;
        if (schema.columns().size() != orphan.columns)
            return false;
        for (std::size_t c = 0; c < orphan.kinds.size(); ++c) {
            const Kind kind = orphan.kinds[c];
            if (kind != Kind::Null && (schema.columns()[c].text ? kind != Kind::Text && kind != Kind::Blob
                                                                : kind != Kind::Integer && kind != Kind::Real))
                return false;
        }
        return true;
    };
    // The table of the owners' marks, the driver's own, may have lost its entry too: its tree is known by its rows,
    // each a table of the container with that table's mark.
    bool ownersLost = std::none_of(entries.begin(), entries.end(), [](const SalvagedSchemaRow& entry) {
        return entry.type == "table" && upper(entry.name) == upper(SqliteFile::OwnerTable);
    });
    std::map<std::string, std::string> marks; // by table, upper case
    for (const Registration& registered : registrations_)
        if (const PhysicalName where = resolvePhysicalName(registered.decl->physicalName, *registered.decl);
            containerKey(where.file) == containerKey(container))
            marks[upper(where.table)] = SqliteFile::ownerStamp(where.table, registered.decl->ownerPassword);
    const auto holdsMarks = [&pages, &marks](std::uint32_t root) {
        bool all = true, any = false;
        pages.table(root, [&](std::int64_t, const SalvagedRow& row) {
            const auto mark = row.size() == 2 && row[0].kind == SalvagedValue::Kind::Text
                                  ? marks.find(upper(row[0].bytes))
                                  : marks.end();
            any = true;
            all = all && mark != marks.end() && row[1].bytes == mark->second;
        });
        return any && all;
    };
    bool rowsLeftOver = false;
    for (const PageSalvage::Orphan& orphan : pages.orphanTables(entries)) {
        if (ownersLost && orphan.columns == 2 && holdsMarks(orphan.root)) {
            const std::string owners(SqliteFile::OwnerTable);
            entries.push_back({"table", owners, owners, orphan.root, SqliteFile::createOwnerTable()});
            ownersLost = false;
            continue;
        }
        Declared* match = nullptr;
        int fits = 0;
        for (Declared& table : declared)
            if (fitsRows(table.schema, orphan)) {
                match = &table;
                ++fits;
            }
        if (fits != 1) {
            rowsLeftOver = rowsLeftOver || orphan.columns > 0;
            continue;
        }
        ++match->trees;
        entries.push_back(
            {"table", match->schema.table(), match->schema.table(), orphan.root, match->schema.createTable()});
    }
    std::set<std::string> adopted;
    for (const Declared& table : declared) {
        // With every readable row placed, a lost table that no tree fits held none that can be read: it is made
        // again, empty.
        if (!table.trees && rowsLeftOver)
            continue;
        if (!table.trees)
            entries.push_back({"table", table.schema.table(), table.schema.table(), 0, table.schema.createTable()});
        adopted.insert(table.schema.table());
        lost.erase(std::find(lost.begin(), lost.end(), table.name));
        for (std::size_t key = 0; key < table.schema.declaration().keys.size(); ++key)
            entries.push_back(
                {"index", table.schema.indexName(key), table.schema.table(), 0, table.schema.createIndex(key)});
    }
    return adopted;
}

bool UpgradeLayer::RebuildReport::lossy() const {
    for (const auto& [table, pages] : failedPages)
        if (pages > 0 && rows.contains(table))
            return true;
    for (const auto& [table, count] : unread)
        if (count > 0)
            return true;
    return false;
}

std::string UpgradeLayer::RebuildReport::text() const {
    const std::string name = container.filename().string();
    std::string text;
    for (const auto& [table, kept] : rows) {
        const std::int64_t lost = unread.contains(table) ? unread.at(table) : 0;
        const std::size_t pages = failedPages.contains(table) ? failedPages.at(table) : 0;
        const std::string& label = labels.contains(table) ? labels.at(table) : table;
        if (lost > 0)
            text += "\n" + label + ": " + std::to_string(kept) + " rows kept, " + std::to_string(lost) +
                    " could not be read and are lost.";
        else if (pages > 0)
            text += "\n" + label + ": " + std::to_string(kept) + " rows kept; " + std::to_string(pages) +
                    (pages == 1 ? " page" : " pages") + " could not be read, and how many rows " +
                    (pages == 1 ? "it" : "they") + " held is not known.";
    }
    if (text.empty())
        return name + " was damaged and has been rebuilt with every row it held. The damaged file is kept as " +
               damaged.string() + ".";
    return name + " was damaged and has been rebuilt from the rows that could still be read:" + text +
           "\nThe damaged file is kept as " + damaged.string() +
           "; a backup copy of the data folder may still hold the lost rows.";
}

ErrorCode UpgradeLayer::finishRebuild(const fs::path& container, FileErrorState& error) {
    std::error_code ec;
    const fs::path sealed = withSuffix(container, RebuiltSuffix);
    fs::path copy;
    if (fs::exists(sealed, ec))
        copy = sealed;
    // The earlier way moved the container aside before the copy came in: a copy without the container (and with no
    // log of a build cut short) was whole.
    else if (const fs::path earlier = withSuffix(container, RebuildSuffix);
             !fs::exists(container, ec) && fs::exists(earlier, ec) && !fs::exists(withSuffix(earlier, "-wal"), ec))
        copy = earlier;
    else
        return tellLoss(container, error);
    // The log beside the container is the damaged file's, and kept with it: left there, SQLite would replay it
    // onto the copy. A log the earlier way left behind goes with the newest damaged file that lacks one.
    for (std::string_view part : {"-wal", "-shm"}) {
        const fs::path log = withSuffix(container, part);
        if (!fs::exists(log, ec))
            continue;
        if (copy != sealed && part == "-wal")
            if (const fs::path aside = newestAsideWithoutLog(container); !aside.empty())
                fs::rename(log, withSuffix(aside, part), ec);
        fs::remove(log, ec);
        if (fs::exists(log)) {
            error = {ErrorCode::DriverError, ec.value(),
                     "cannot remove the log of the damaged " + container.filename().string() + ": " + ec.message()};
            return error.code;
        }
    }
    KillPoint("rebuild-log-gone");
    fs::rename(copy, container, ec);
    if (ec) {
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot put the rebuilt " + container.filename().string() + " in place: " + ec.message()};
        return error.code;
    }
    syncFolder(container.parent_path());
    KillPoint("rebuild-replaced");
    return tellLoss(container, error);
}

ErrorCode UpgradeLayer::tellLoss(const fs::path& container, FileErrorState& error) {
    std::error_code ec;
    const fs::path lost = withSuffix(container, LostSuffix);
    // Beside a copy not yet sealed, the note is that copy's, and goes with it.
    if (!fs::exists(lost, ec) || fs::exists(withSuffix(container, RebuildSuffix), ec))
        return ErrorCode::NoError;
    std::ifstream in(lost, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const fs::path notice = resolveNoCase(folder_, fs::path(RowsLostNotice));
    if (!writeSynced(notice, text + "\n", O_APPEND, ec)) {
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot note the rows lost from " + container.filename().string() + " in " + notice.string() + ": " +
                     ec.message()};
        return error.code;
    }
    syncFolder(folder_);
    fs::remove(lost, ec);
    syncFolder(container.parent_path());
    rowsLost_.push_back(text);
    return ErrorCode::NoError;
}

} // namespace runtime
