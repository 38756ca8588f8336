#include "runtime/UpgradeLayer.h"

#include "runtime/KillPoint.h"
#include "runtime/RecordBuffer.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteLocks.h"
#include "runtime/SqliteSchema.h"
#include "runtime/StoredTables.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <map>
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
constexpr int IntegrityProblemsShown = 5;
// The header's "version-valid-for" number: cleared, it makes SQLite take the file's real size for the page
// count, so the pages a cut file still holds can be read.
constexpr std::streamoff VersionValidFor = 92;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

bool syncFile(const fs::path& file, std::error_code& ec) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        ec = std::error_code(errno, std::generic_category());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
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
    for (std::string_view part : {"", "-wal"})
        if (fs::exists(withSuffix(container, part)))
            fs::copy_file(withSuffix(container, part), withSuffix(source, part), ec);
    if (std::fstream header{source, std::ios::in | std::ios::out | std::ios::binary}) {
        header.seekp(VersionValidFor);
        header.write("\0\0\0\0", 4);
    }
    sqlite3* damaged = nullptr;
    UseDescriptionLocks();
    sqlite3_open_v2(source.c_str(), &damaged, SQLITE_OPEN_READWRITE, nullptr);
    // Schema entries whose pages are gone would make SQLite refuse the whole schema, and so every table.
    sqlite3_exec(damaged, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    {
        auto fresh = SqliteConnection::forThread(rebuilt, true, error);
        if (!fresh) {
            sqlite3_close_v2(damaged);
            removeDatabase(source);
            return error.code;
        }
        // Whatever of the schema and rows can still be read is copied; reading stops at the first damaged page
        // and starts again from the other end of the table.
        sqlite3_stmt* schema = nullptr;
        std::vector<std::pair<std::string, std::string>> entries; // (type, sql)
        std::vector<std::string> tables;
        if (sqlite3_prepare_v2(damaged,
                               "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' ORDER BY type='index', rowid",
                               -1, &schema, nullptr) == SQLITE_OK) {
            while (sqlite3_step(schema) == SQLITE_ROW) {
                std::string type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
                entries.emplace_back(type, reinterpret_cast<const char*>(sqlite3_column_text(schema, 2)));
                if (type == "table")
                    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema, 1)));
            }
        }
        sqlite3_finalize(schema);
        FileErrorState ignored;
        for (const auto& [type, sql] : entries)
            if (type == "table")
                fresh->exec(sql, ignored);
        bool opened = false;
        fresh->beginAtomic(opened, ignored);
        // A row the copy fails to write (a full disk) fails the rebuild: the copy would lack it.
        FileErrorState failed;
        bool written = true;
        for (const std::string& table : tables) {
            const std::map<std::string, StoredColumn> columns = storedColumnTypes(*fresh, table, ignored);
            std::string list, marks = "?";
            for (const auto& [key, column] : columns) {
                list += "," + SqliteSchema::quote(column.name);
                marks += ",?";
            }
            SqliteStatement add = fresh->prepare("INSERT OR IGNORE INTO " + SqliteSchema::quote(table) + "(rowid" +
                                                     list + ") VALUES(" + marks + ")",
                                                 ignored);
            std::int64_t last = INT64_MIN;
            for (bool forward : {true, false}) {
                sqlite3_stmt* rows = nullptr;
                const std::string sql = "SELECT rowid" + list + " FROM " + SqliteSchema::quote(table) +
                                        " WHERE rowid>? ORDER BY rowid" + (forward ? "" : " DESC");
                if (!add || sqlite3_prepare_v2(damaged, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK)
                    break;
                sqlite3_bind_int64(rows, 1, last);
                while (written && sqlite3_step(rows) == SQLITE_ROW) {
                    if (forward)
                        last = sqlite3_column_int64(rows, 0);
                    for (int c = 0; c <= int(columns.size()); ++c)
                        sqlite3_bind_value(add.get(), c + 1, sqlite3_column_value(rows, c));
                    const int rc = add.step();
                    if (rc == SQLITE_DONE && sqlite3_changes(fresh->handle()) > 0)
                        ++rebuild_.rows[table];
                    else if (rc != SQLITE_DONE) {
                        failed = fresh->errorFrom(rc);
                        written = false;
                    }
                    sqlite3_reset(add.get());
                }
                sqlite3_finalize(rows);
            }
        }
        bool copied = fresh->endAtomic(opened, written, failed) == ErrorCode::NoError && written;
        for (const auto& [type, sql] : entries)
            if (type == "index")
                fresh->exec(sql, ignored); // an index that no longer fits its rows is left for the key rebuild
        // The copy leaves its log folded in, so it is one file that can take the container's place.
        copied = copied && fresh->exec("PRAGMA journal_mode=DELETE", failed);
        if (!copied) {
            fresh.reset();
            sqlite3_close_v2(damaged);
            removeDatabase(source);
            removeDatabase(rebuilt);
            error = failed.code != ErrorCode::NoError
                        ? failed
                        : FileErrorState{ErrorCode::DriverError, 0,
                                         "the rebuilt copy of " + container.filename().string() + " failed"};
            return error.code;
        }
    }
    sqlite3_close_v2(damaged);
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
    // From this rename on the copy is whole and takes the container's place, at once or on the next open. Until
    // then the container is still the damaged file itself, and the names just given to it go again.
    if (!syncFile(rebuilt, ec) || (fs::rename(rebuilt, withSuffix(container, RebuiltSuffix), ec), ec)) {
        error = {ErrorCode::DriverError, ec.value(),
                 "cannot put the rebuilt " + container.filename().string() + " in place: " + ec.message()};
        forgetKept();
        removeDatabase(rebuilt);
        return error.code;
    }
    syncFolder(container.parent_path());
    KillPoint("rebuild-sealed");
    if (finishRebuild(container, error) != ErrorCode::NoError)
        return error.code;
    rebuild_.damaged = aside;
    return ErrorCode::NoError;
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
        return ErrorCode::NoError;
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
    return ErrorCode::NoError;
}

} // namespace runtime
