#include "runtime/UpgradeLayer.h"

#include "runtime/FixedText.h"
#include "runtime/KillPoint.h"
#include "runtime/RecordBuffer.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"
#include "runtime/SqliteLocks.h"
#include "runtime/SqliteSchema.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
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
constexpr int IntegrityProblemsShown = 5;
// The header's "version-valid-for" number: cleared, it makes SQLite take the file's real size for the page
// count, so the pages a cut file still holds can be read.
constexpr std::streamoff VersionValidFor = 92;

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

// The stored spelling of a table, found without regard to case; empty when there is none.
std::string storedTable(SqliteConnection& connection, const std::string& table, FileErrorState& error) {
    SqliteStatement statement =
        connection.prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", error);
    if (!statement)
        return {};
    statement.bind(1, table);
    int rc = statement.step();
    if (rc == SQLITE_ROW)
        return std::string(statement.text(0));
    if (rc != SQLITE_DONE)
        error = connection.errorFrom(rc);
    return {};
}

struct StoredColumn {
    std::string name; // as stored
    std::string type;
};

// Stored column name (upper case) -> its stored spelling and type.
std::map<std::string, StoredColumn> storedColumnTypes(SqliteConnection& connection, const std::string& table,
                                                      FileErrorState& error) {
    std::map<std::string, StoredColumn> columns;
    SqliteStatement statement = connection.prepare("SELECT name, type FROM pragma_table_info(?)", error);
    if (!statement)
        return columns;
    statement.bind(1, table);
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        columns[upper(statement.text(0))] = {std::string(statement.text(0)), std::string(statement.text(1))};
    if (rc != SQLITE_DONE)
        error = connection.errorFrom(rc);
    return columns;
}

// The bytes a text column of the declaration holds (a CSTRING keeps one for its end).
std::size_t textSize(const FileDeclaration& decl, std::size_t column) {
    if (column >= decl.fields.size())
        return decl.memos[column - decl.fields.size()].size;
    const FieldDecl& field = decl.fields[column];
    return field.type == FieldType::CString ? field.size - 1 : field.size;
}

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

// fit(text, size): the text cut to size bytes without splitting a character, trailing blanks removed.
constexpr std::string_view FitFunction = "velmora_fit";

void fitText(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const std::string_view text = data ? std::string_view(data, std::size_t(sqlite3_value_bytes(values[0]))) : "";
    const std::string_view kept = clip(fitUtf8(text, std::size_t(sqlite3_value_int64(values[1]))));
    sqlite3_result_text(context, kept.empty() ? "" : kept.data(), int(kept.size()), SQLITE_TRANSIENT);
}

bool useFit(SqliteConnection& connection) {
    return sqlite3_create_function_v2(connection.handle(), FitFunction.data(), 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, fitText, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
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

UpgradeLayer::UpgradeLayer(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

void UpgradeLayer::SetUpgradePath(fs::path folder) {
    folder_ = std::move(folder);
}

void UpgradeLayer::UsingFile(const FileDeclaration& decl, std::string_view label, std::string_view prefix) {
    if (registration(decl))
        return;
    registrations_.push_back({&decl, std::string(label), std::string(prefix)});
}

void UpgradeLayer::AlternateFieldName(std::string_view currentName, std::string_view olderName) {
    const std::string current = upper(currentName);
    for (auto [it, end] = alternates_.equal_range(current); it != end; ++it)
        if (equalNoCase(it->second, olderName))
            return;
    alternates_.emplace(current, std::string(olderName));
}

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

std::string UpgradeLayer::containerKey(const fs::path& container) const {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(container, ec), ec);
    const fs::path base = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
    fs::path relative = file.lexically_relative(base);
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
    run("DELETE FROM fields WHERE container=? AND tbl=?", {container, table}, {});
    std::int64_t seq = 0;
    for (const FieldDecl& field : decl.fields)
        run("INSERT INTO fields(container, tbl, name, type, seq, size) VALUES(?,?,?,?,?,?)",
            {container, table, decl.fullName(field.name), typeName(field.type)}, {++seq, std::int64_t(field.size)});
    for (const MemoDecl& memo : decl.memos)
        run("INSERT INTO fields(container, tbl, name, type, seq, size) VALUES(?,?,?,?,?,?)",
            {container, table, decl.fullName(memo.name), "MEMO"}, {++seq, std::int64_t(memo.size)});
    const ErrorCode ended = connection->endAtomic(opened, done, error);
    return done ? ended : error.code;
}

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

FileErrorState UpgradeLayer::Check(DataFile& file) {
    const PhysicalName where = resolvePhysicalName(file.name(), file.declaration());
    if (!fs::exists(where.file))
        return {ErrorCode::FileNotFound};
    return checkContainer(where.file);
}

ErrorCode UpgradeLayer::FileOpen(DataFile& file, unsigned mode) {
    const FileDeclaration& decl = file.declaration();
    const Registration* registered = registration(decl);
    if (!registered || decl.driver != Driver::Sqlite)
        return file.open(mode);
    const PhysicalName where = resolvePhysicalName(file.name(), decl);
    // The checks before the open wait for another program's lock as long as the open itself.
    const SqliteLockWait wait(file.lockRecoverSeconds() * 1000);
    if (FileErrorState cut; finishRebuild(where.file, cut) != ErrorCode::NoError)
        return file.report(cut);
    if (CheckContainers && fs::exists(where.file)) {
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
    if (code != ErrorCode::NoError && code != ErrorCode::LayoutMismatch)
        return code;
    FileErrorState error;
    const Stamp stamped = stored(where, error);
    if (error.code == ErrorCode::NoError && stamped.found && stamped.version > decl.version)
        error = newerVersion(decl, stamped.version);
    else if (error.code == ErrorCode::NoError && code == ErrorCode::LayoutMismatch && stamped.found &&
             stamped.version == decl.version)
        error = layoutError("the stored layout of " + std::string(decl.label) + " differs from structure " +
                            std::to_string(decl.version) + " and cannot be converted");
    if (error.code != ErrorCode::NoError) {
        file.close();
        return file.report(error);
    }
    if (code == ErrorCode::LayoutMismatch) { // older, or never stamped: convert by field names
        if (ErrorCode upgraded = UpgradeFile(file); upgraded != ErrorCode::NoError)
            return upgraded;
        return file.open(mode);
    }
    if ((!stamped.found || stamped.version < decl.version) && stamp(where, *registered, error) != ErrorCode::NoError) {
        file.close();
        return file.report(error);
    }
    return ErrorCode::NoError;
}

ErrorCode UpgradeLayer::UpgradeFile(DataFile& file) {
    if (file.isOpen())
        return file.report({ErrorCode::AlreadyOpen});
    const FileDeclaration& decl = file.declaration();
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
    // A file that is no database at all holds nothing a rebuild could keep: it is left as it is, and named.
    if (error.code == ErrorCode::DriverError && error.driverCode == SQLITE_NOTADB)
        return file.report(error);
    const bool damaged = error.code == ErrorCode::DriverError;
    if (damaged && rebuildContainer(where.file, error) != ErrorCode::NoError)
        return file.report(error);
    if (damaged)
        quickChecked_.erase(containerKey(where.file)); // another file now
    error = {};
    auto connection = SqliteConnection::forThread(where.file, false, error);
    if (!connection)
        return file.report(error);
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
    if (const Registration* registered = registration(decl);
        registered && stamp(where, *registered, error) != ErrorCode::NoError)
        return file.report(error);
    return file.report({});
}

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
            inPlace = inPlace && upper(found->second.type) == (column.text ? "TEXT" : "INTEGER");
            if (!equalNoCase(source, column.name))
                change.renamed.emplace_back(source, column.name);
        } else {
            change.added.push_back(c);
        }
        sources.push_back(source);
    }
    for (const auto& [key, column] : columns)
        if (!used.count(key))
            change.dropped.push_back(column.name);
    if (inPlace && change.renamed.empty() && change.added.empty() && change.dropped.empty())
        return ErrorCode::NoError;
    for (std::size_t c = 0; c < schema.columns().size(); ++c)
        if (schema.columns()[c].text && !sources[c].empty())
            change.kept.push_back(c);
    if (inPlace)
        return changeInPlace(connection, schema, change, error);

    const std::string temporary = table + "$upgrade";
    const SqliteSchema target(decl, temporary);
    bool opened = false;
    if (connection.beginAtomic(opened, error) != ErrorCode::NoError)
        return error.code;
    bool done = connection.exec("DROP TABLE IF EXISTS " + SqliteSchema::quote(temporary), error) &&
                connection.exec(target.createTable(), error);
    // One statement copies the rows: text is cut to the declared size as an assignment to the field would cut it,
    // a number reads as the field would read it.
    std::string insert = "INSERT INTO " + SqliteSchema::quote(temporary) + "(rowid";
    std::string select = " SELECT rowid";
    for (std::size_t c = 0; c < target.columns().size(); ++c) {
        const SqliteSchema::Column& column = target.columns()[c];
        insert += "," + SqliteSchema::quote(column.name);
        const std::string source = sources[c].empty() ? std::string("NULL") : SqliteSchema::quote(sources[c]);
        if (!column.text) {
            select += ",ifnull(CAST(" + source + " AS INTEGER),0)";
            continue;
        }
        select += "," + std::string(FitFunction) + "(" + source + "," + std::to_string(textSize(decl, c)) + ")";
    }
    insert += ")" + select + " FROM " + SqliteSchema::quote(table) + " ORDER BY rowid";
    done = done && useFit(connection) && connection.exec(insert, error);
    done = done && connection.exec("DROP TABLE " + SqliteSchema::quote(table), error) &&
           connection.exec("ALTER TABLE " + SqliteSchema::quote(temporary) + " RENAME TO " + SqliteSchema::quote(table),
                           error);
    for (std::size_t k = 0; done && k < decl.keys.size(); ++k)
        done = connection.exec(schema.createIndex(k), error);
    return endConversion(connection, opened, done, decl, error);
}

ErrorCode UpgradeLayer::endConversion(SqliteConnection& connection, bool opened, bool done, const FileDeclaration& decl,
                                      FileErrorState& error) {
    if (!done && error.code == ErrorCode::DuplicateKey)
        error = layoutError("the rows of " + std::string(decl.label) +
                            " cannot be converted: a unique key would hold "
                            "duplicate values");
    const ErrorCode ended = connection.endAtomic(opened, done, error);
    if (!done || ended != ErrorCode::NoError)
        return error.code;
    KillPoint("table-converted");
    return ErrorCode::NoError;
}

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
    if (done) {
        SqliteStatement indexes = connection.prepare(
            "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE AND sql NOT NULL",
            error);
        done = bool(indexes);
        if (done) {
            indexes.bind(1, table);
            int rc;
            while ((rc = indexes.step()) == SQLITE_ROW) {
                bool same = false;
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
    for (std::size_t c : change.added) {
        const SqliteSchema::Column& column = schema.columns()[c];
        done = done && connection.exec(alter + " ADD COLUMN " + SqliteSchema::quote(column.name) +
                                           (column.text ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0"),
                                       error);
    }
    // Text longer than its field now is cut as an assignment to the field would cut it, before the new keys are
    // built over it.
    std::string cut, tooLong;
    for (std::size_t c : change.kept) {
        const std::string column = SqliteSchema::quote(schema.columns()[c].name);
        const std::string size = std::to_string(textSize(decl, c));
        cut += std::string(cut.empty() ? "" : ",") + column + "=" + std::string(FitFunction) + "(" + column + "," +
               size + ")";
        tooLong += std::string(tooLong.empty() ? "" : " OR ") + "length(CAST(" + column + " AS BLOB))>" + size;
    }
    if (!cut.empty())
        done = done && useFit(connection) &&
               connection.exec("UPDATE " + SqliteSchema::quote(table) + " SET " + cut + " WHERE " + tooLong, error);
    for (std::size_t k = 0; done && k < decl.keys.size(); ++k)
        done = kept[k] || connection.exec(schema.createIndex(k), error);
    return endConversion(connection, opened, done, decl, error);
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
