#include "runtime/SqliteConnection.h"

#include "runtime/DamagedFiles.h"
#include "runtime/FileIdentity.h"
#include "runtime/FixedText.h"
#include "runtime/NewFile.h"
#include "runtime/SqliteLocks.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace runtime {

namespace fs = std::filesystem;

namespace {

// The largest container read through before the run's first write into it: tens of milliseconds, tens of thousands
// of tasks.
constexpr std::uintmax_t LargestContainerLookedAt = 32u << 20;

// The thread's innermost lock wait, and the wait in force.
thread_local SqliteLockWait* innermostWait = nullptr;
thread_local int currentLockWaitMs = SqliteConnection::DefaultBusyTimeoutMs;

std::string_view view(const void* data, int size) {
    return {static_cast<const char*>(data), std::size_t(size)};
}

int collateKey(void*, int n1, const void* a, int n2, const void* b) {
    return compareClipped(view(a, n1), view(b, n2));
}

int collateNoCaseKey(void*, int n1, const void* a, int n2, const void* b) {
    return compareNoCase(view(a, n1), view(b, n2));
}

// Why the system would refuse to write the file, or a new file beside it (a log the database needs): the errno
// (EROFS, EACCES), or 0 when nothing refuses or the folder itself is not there.
int refusalOf(const fs::path& file) {
    if (file.empty())
        return 0;
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return errno;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

FileErrorState mapCode(sqlite3* db, int resultCode, int systemErrno) {
    FileErrorState state;
    const int primary = resultCode & 0xFF;
    switch (primary) {
    case SQLITE_CONSTRAINT:
        if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
            state.code = ErrorCode::DuplicateKey;
            return state;
        }
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        state.code = ErrorCode::FileLocked;
        return state;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        state.code = ErrorCode::AccessDenied;
        return state;
    case SQLITE_CANTOPEN:
        if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS) {
            state.code = ErrorCode::AccessDenied;
            return state;
        }
        if (systemErrno == ENOENT) {
            state.code = ErrorCode::FileNotFound;
            return state;
        }
        break;
    default:
        break;
    }
    state.code = ErrorCode::DriverError;
    state.driverCode = primary;
    state.driverMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    return state;
}

// The errno behind a failure of the database file given. SQLite keeps none for a full disk, only the read-only
// open for a file that cannot be written, and for a file it cannot open for writing the errno of its read-only
// retry (ENOENT for a new file, or for the log of a file that is there), so the file and its folder are asked.
int systemErrorOf(sqlite3* db, int primary, const fs::path& file) {
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL && primary != SQLITE_READONLY &&
        primary != SQLITE_PERM)
        return 0; // whatever errno an earlier call left says nothing of this failure
    const int error = db ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL)
        return ENOSPC;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && (error == 0 || error == ENOENT)) {
        const int refusal = refusalOf(file);
        return refusal != 0 ? refusal : primary == SQLITE_READONLY ? EACCES : error;
    }
    return error;
}

FileErrorState mapError(sqlite3* db, int resultCode, const fs::path& file) {
    const int systemError = systemErrorOf(db, resultCode & 0xFF, file);
    FileErrorState state = mapCode(db, resultCode, systemError);
    state.systemError = systemError;
    if (systemError != 0)
        state.file = file.string();
    // SQLite's "file is not a database" and "database disk image is malformed" (with, for a damaged table list,
    // some hundred bytes of it) say nothing of which file, nor what to do about it.
    if ((resultCode & 0xFF) == SQLITE_NOTADB) {
        state.driverMessage = NotADataFileText(file);
        state.file = file.string();
    } else if ((resultCode & 0xFF) == SQLITE_CORRUPT) {
        state.driverMessage = DamagedDataFileText(file);
        state.file = file.string();
    }
    NoteDamage(state); // written no more from now on
    return state;
}

} // namespace

namespace {

// What to do about a damaged container: the upgrade program on its folder first, a copy from a backup second.
std::string upgradeAdvice(const fs::path& file) {
    std::error_code ignored;
    const std::string folder = fs::absolute(file, ignored).parent_path().string();
    const std::string data = "DATA=" + folder;
    return "Close Velmora and run the upgrade program on the data folder (qvupg is in the folder of qv), which "
           "rebuilds "
           "it from what can still be read: qvupg " +
           (folder.find(' ') == std::string::npos ? data : "\"" + data + "\"") + "; or put back a copy of " +
           file.filename().string() + " from a backup";
}

// What this run wrote into the container before its damage was found.
std::string writtenBefore(const fs::path& file) {
    const StoredRuns runs = RunsStored(file);
    if (runs.count == 0)
        return "Nothing was changed.";
    return std::to_string(runs.count) + (runs.count == 1 ? " run of a task was" : " runs of tasks were") +
           " stored in it in this run before the damage was found (the last: " + runs.last +
           "); nothing more is written into it.";
}

} // namespace

std::string DamagedDataFileText(const fs::path& file) {
    return file.filename().string() + " is damaged. " + writtenBefore(file) + " " + upgradeAdvice(file);
}

std::string EmptiedDataFileText(const fs::path& file) {
    const std::string name = file.filename().string();
    return name + " is damaged: it is empty, though the data files were kept in it. Nothing was changed. Put back a " +
           "copy of " + name + " from a backup, or move it out of the data folder to start with new empty files";
}

std::string NotADataFileText(const fs::path& file) {
    const std::string name = file.filename().string();
    if (UpgradeProgramAdvised())
        return name + " is damaged: its first page, which holds its header and the list of its tables, cannot be " +
               "read (or it is no Velmora data file). Nothing was changed. " + upgradeAdvice(file) +
               ", or move it out of the data folder to start with new empty files";
    return name + " is damaged or is no Velmora data file: put back a copy from a backup, or move it out of the data " +
           "folder to start with new empty files";
}

SqliteStatement::~SqliteStatement() {
    release();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), inUse_(std::exchange(other.inUse_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        release();
        statement_ = std::exchange(other.statement_, nullptr);
        inUse_ = std::exchange(other.inUse_, nullptr);
    }
    return *this;
}

void SqliteStatement::release() {
    if (!statement_)
        return;
    if (inUse_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(statement_);
    }
    statement_ = nullptr;
    inUse_ = nullptr;
}

void SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::bind(int index, std::string_view text) {
    // An empty view may have no data at all, which SQLite would bind as NULL.
    sqlite3_bind_text(statement_, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::bindInPlace(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

int SqliteStatement::step() {
    return sqlite3_step(statement_);
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view SqliteStatement::text(int column) const {
    const unsigned char* data = sqlite3_column_text(statement_, column);
    return data ? std::string_view(reinterpret_cast<const char*>(data), sqlite3_column_bytes(statement_, column))
                : std::string_view();
}

SqliteConnection::SqliteConnection(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

SqliteConnection::~SqliteConnection() {
    FileErrorState ignored;
    if (explicit_ || atomic_)
        exec("ROLLBACK", ignored);
    else if (batchOpen_)
        exec("COMMIT", ignored);
    for (auto& [sql, cached] : statements_)
        sqlite3_finalize(cached.statement);
    sqlite3_close_v2(db_);
}

namespace {

fs::path connectionPath(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical;
}

std::unordered_map<std::string, std::weak_ptr<SqliteConnection>>& threadConnections() {
    thread_local std::unordered_map<std::string, std::weak_ptr<SqliteConnection>> connections;
    return connections;
}

} // namespace

void SqliteConnection::releaseThreadCaches() {
    for (auto& [key, weak] : threadConnections())
        if (const std::shared_ptr<SqliteConnection> connection = weak.lock())
            sqlite3_db_release_memory(connection->db_);
}

bool SqliteConnection::openInThread(const fs::path& file) {
    auto& connections = threadConnections();
    auto found = connections.find(connectionPath(file).string());
    return found != connections.end() && !found->second.expired();
}

std::shared_ptr<SqliteConnection> SqliteConnection::forThread(const fs::path& file, bool create,
                                                              FileErrorState& error) {
    auto& connections = threadConnections();
    UseDescriptionLocks();
    error = {};
    std::error_code ec;
    const fs::path canonical = connectionPath(file);
    const std::string key = canonical.string();
    if (auto existing = connections[key].lock()) {
        existing->useLockWait();
        return existing;
    }
    if (!create && !fs::exists(canonical, ec)) {
        error.code = ErrorCode::FileNotFound;
        return nullptr;
    }
    // A database cut to nothing gets a new header from the first connection: one known damaged is not reached.
    if (const std::optional<FileErrorState> damage = KnownDamage(canonical);
        damage && fs::file_size(canonical, ec) == 0 && !ec) {
        error = *damage;
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const bool made = create && !fs::exists(canonical, ec);
    int rc = sqlite3_open_v2(key.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = mapError(db, rc, canonical);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A new file is its owner's alone; SQLite gives its log and shared-memory files the same mode when it makes
    // them. (By name: closing a descriptor of the file here would drop the locks SQLite holds on it.)
    if (made)
        ::chmod(key.c_str(), NewFileMode);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_create_collation(db, KeyCollation.data(), SQLITE_UTF8, nullptr, collateKey);
    sqlite3_create_collation(db, NoCaseKeyCollation.data(), SQLITE_UTF8, nullptr, collateNoCaseKey);
    std::shared_ptr<SqliteConnection> connection(new SqliteConnection(db, canonical));
    connection->useLockWait();
    // The page count reads the header against the file: a file that is no database, or one cut short, fails here
    // with SQLite's own message rather than on some later read. A transaction that rewrites a few thousand rows
    // dirties index pages all over a large file: with SQLite's default 2 MB of cache they spill to the log and are
    // read back again before the commit. The cache only grows as pages are used. A row rewritten or deleted leaves
    // none of its old bytes in its page (a password replaced by its hash).
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-16384",
                              "PRAGMA secure_delete=FAST", "PRAGMA page_count"}) {
        SqliteStatement statement = connection->prepare(setup, error);
        if (!statement)
            return nullptr;
        while ((rc = statement.step()) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            error = connection->errorFrom(rc);
            return nullptr;
        }
    }
    connections[key] = connection;
    return connection;
}

SqliteConnection::Cached* SqliteConnection::cached(const std::string& sql) {
    auto [found, added] = statements_.try_emplace(sql);
    if (added)
        found->second.sql = &found->first;
    return &found->second;
}

SqliteStatement SqliteConnection::prepare(Cached& cached, FileErrorState& error) {
    if (cached.statement && !cached.inUse) {
        cached.inUse = true;
        return SqliteStatement(cached.statement, &cached.inUse);
    }
    // Kept while the connection lives unless the cached one is busy: then one of its own, finalized after use.
    const bool keep = !cached.statement;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_, cached.sql->c_str(), static_cast<int>(cached.sql->size()),
                                keep ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = errorFrom(rc);
        sqlite3_finalize(statement);
        return {};
    }
    if (!keep)
        return SqliteStatement(statement, nullptr);
    cached.statement = statement;
    cached.inUse = true;
    return SqliteStatement(statement, &cached.inUse);
}

SqliteStatement SqliteConnection::prepare(const std::string& sql, FileErrorState& error) {
    return prepare(*cached(sql), error);
}

bool SqliteConnection::exec(const std::string& sql, FileErrorState& error) {
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = errorFrom(rc);
        return false;
    }
    return true;
}

FileErrorState SqliteConnection::errorFrom(int resultCode) const {
    return mapError(db_, resultCode, path_);
}

bool SqliteConnection::startTransaction(int lockWaitMs, FileErrorState& error) {
    sqlite3_busy_timeout(db_, lockWaitMs);
    bool started = exec("BEGIN IMMEDIATE", error);
    sqlite3_busy_timeout(db_, currentLockWaitMs);
    return started;
}

int SqliteConnection::lockWaitMs() {
    return currentLockWaitMs;
}

void SqliteConnection::useLockWait() {
    sqlite3_busy_timeout(db_, currentLockWaitMs);
    if (innermostWait)
        innermostWait->reached_.push_back(weak_from_this());
}

SqliteLockWait::SqliteLockWait(int waitMs) : previous_(currentLockWaitMs), outer_(innermostWait) {
    currentLockWaitMs = std::max(currentLockWaitMs, waitMs);
    innermostWait = this;
}

SqliteLockWait::~SqliteLockWait() {
    currentLockWaitMs = previous_;
    innermostWait = outer_;
    for (const std::weak_ptr<SqliteConnection>& reached : reached_)
        if (auto connection = reached.lock())
            connection->useLockWait(); // an outer wait notes it again
}

bool SqliteConnection::heldByAnother(FileErrorState& error) const {
    if (!explicit_ || ThreadContext::current().number() == explicitOwner_)
        return false;
    error.code = ErrorCode::FileLocked;
    error.driverMessage = "another window is changing " + path_.filename().string();
    error.heldHere = true;
    return true;
}

namespace {

// A look at a container's pages begun ahead of its first write, and its verdict once in.
struct PendingLook {
    std::optional<FileIdentity> file;
    std::mutex mutex;
    std::condition_variable done;
    std::optional<FileErrorState> verdict;
};

struct PendingLooks {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<PendingLook>> byFile;
    std::vector<std::thread> workers;
    // The program ends: a look under way is waited for, so that no connection outlives the library.
    ~PendingLooks() {
        for (std::thread& worker : workers)
            worker.join();
    }
};

PendingLooks& pendingLooks() {
    static PendingLooks looks;
    return looks;
}

// The verdict of the look begun for the file there, waited for while it is under way; none when no look was begun
// for it.
std::optional<FileErrorState> awaitLook(const fs::path& file) {
    PendingLooks& looks = pendingLooks();
    std::shared_ptr<PendingLook> look;
    {
        std::lock_guard lock(looks.mutex);
        const auto found = looks.byFile.find(file.string());
        if (found == looks.byFile.end())
            return std::nullopt;
        look = found->second;
    }
    if (look->file != FileIdentityOf(file))
        return std::nullopt; // another file was put in its place since
    std::unique_lock lock(look->mutex);
    look->done.wait(lock, [&] { return look->verdict.has_value(); });
    return look->verdict;
}

bool tooLargeToLookAt(const fs::path& file) {
    std::error_code sizeUnknown;
    const std::uintmax_t size = fs::file_size(file, sizeUnknown);
    return !sizeUnknown && size > LargestContainerLookedAt;
}

// Reads the container's pages through (SQLite's quick check): no error when they are sound, the damage (noted so)
// when they are not, another error when the look could not be made.
FileErrorState lookAtPages(SqliteConnection& connection) {
    FileErrorState failed;
    SqliteStatement check = connection.prepare("PRAGMA quick_check(1)", failed);
    const int rc = check ? check.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW && check.text(0) == "ok")
        return {};
    if (rc == SQLITE_ROW) {
        FileErrorState damage{ErrorCode::DriverError, SQLITE_CORRUPT, DamagedDataFileText(connection.path())};
        damage.file = connection.path().string();
        NoteDamage(damage);
        return damage;
    }
    if (!check)
        return failed.code != ErrorCode::NoError ? failed : FileErrorState{ErrorCode::DriverError, SQLITE_ERROR};
    if (rc == SQLITE_DONE)
        return {ErrorCode::DriverError, SQLITE_ERROR}; // no answer is no verdict
    return connection.errorFrom(rc);                   // a damage found on the way is noted there
}

} // namespace

void StartWriteCheck(const fs::path& container) {
    const fs::path file = connectionPath(container);
    std::error_code unknown;
    // An empty file is no database yet (or one cut to nothing, which its open names): a connection would write a
    // header into it.
    if (!fs::is_regular_file(file, unknown) || fs::file_size(file, unknown) == 0 || unknown || tooLargeToLookAt(file))
        return;
    auto look = std::make_shared<PendingLook>();
    look->file = FileIdentityOf(file);
    PendingLooks& looks = pendingLooks();
    std::lock_guard lock(looks.mutex);
    if (!looks.byFile.try_emplace(file.string(), look).second)
        return;
    looks.workers.emplace_back([look, file] {
        FileErrorState verdict;
        if (std::shared_ptr<SqliteConnection> connection = SqliteConnection::forThread(file, false, verdict))
            verdict = lookAtPages(*connection);
        std::lock_guard done(look->mutex);
        look->verdict = verdict;
        look->done.notify_all();
    });
}

ErrorCode SqliteConnection::refuseDamaged(FileErrorState& error) {
    if (const std::optional<FileErrorState> damage = KnownDamage(path_)) {
        error = *damage;
        return error.code;
    }
    if (writeChecked_)
        return ErrorCode::NoError;
    // The first write of the run into the container looks at its pages first: a write into a damaged file could
    // spread the damage, and a run written there would be lost with it. A look begun at start on a worker is waited
    // for; one that could not be made is made here.
    if (const std::optional<FileErrorState> looked = awaitLook(path_)) {
        if (IsDamage(*looked)) {
            error = *looked;
            return error.code;
        }
        if (looked->code == ErrorCode::NoError) {
            writeChecked_ = true;
            return ErrorCode::NoError;
        }
    }
    if (!WriteCheckDue(path_)) {
        writeChecked_ = true; // another connection of the run looked
        return ErrorCode::NoError;
    }
    // The look reads the whole file, so a large container is passed over (its damage is met when a read reaches
    // it) rather than hold up the start.
    if (tooLargeToLookAt(path_)) {
        writeChecked_ = true;
        return ErrorCode::NoError;
    }
    const FileErrorState looked = lookAtPages(*this);
    if (IsDamage(looked)) {
        error = looked;
        return error.code;
    }
    if (looked.code == ErrorCode::NoError)
        writeChecked_ = true;
    else
        ReleaseWriteCheck(path_); // it could not look: the next write looks again
    error = {};
    return ErrorCode::NoError;
}

ErrorCode SqliteConnection::begin(int lockWaitMs, FileErrorState& error) {
    error = {};
    if (heldByAnother(error) || refuseDamaged(error) != ErrorCode::NoError)
        return error.code;
    if (explicit_ || atomic_) {
        error.code = ErrorCode::DriverError;
        error.driverMessage = "a transaction is already open on " + path_.filename().string();
        return error.code;
    }
    if (batchOpen_) {
        batchOpen_ = false;
        if (!exec("COMMIT", error))
            return error.code;
    }
    if (!startTransaction(lockWaitMs, error))
        return error.code;
    explicit_ = true;
    explicitOwner_ = ThreadContext::current().number();
    return ErrorCode::NoError;
}

ErrorCode SqliteConnection::commit(FileErrorState& error) {
    error = {};
    if (!explicit_)
        return ErrorCode::NoError;
    explicit_ = false;
    if (!exec("COMMIT", error)) {
        FileErrorState ignored;
        exec("ROLLBACK", ignored);
        ++localWrites_;
    }
    return error.code;
}

void SqliteConnection::rollback() {
    if (!explicit_)
        return;
    explicit_ = false;
    FileErrorState ignored;
    exec("ROLLBACK", ignored);
    ++localWrites_;
}

ErrorCode SqliteConnection::beginAtomic(bool& opened, FileErrorState& error) {
    error = {};
    opened = false;
    if (refuseDamaged(error) != ErrorCode::NoError)
        return error.code;
    if (explicit_ || atomic_ || batchOpen_)
        return ErrorCode::NoError;
    if (!startTransaction(DefaultBusyTimeoutMs, error))
        return error.code;
    atomic_ = opened = true;
    return ErrorCode::NoError;
}

ErrorCode SqliteConnection::endAtomic(bool opened, bool success, FileErrorState& error) {
    if (!opened)
        return ErrorCode::NoError;
    atomic_ = false;
    if (success && exec("COMMIT", error))
        return ErrorCode::NoError;
    FileErrorState ignored;
    exec("ROLLBACK", ignored);
    ++localWrites_;
    return error.code;
}

ErrorCode SqliteConnection::endBatch(FileErrorState& error) {
    error = {};
    if (batchDepth_ > 0)
        --batchDepth_;
    if (batchDepth_ == 0 && batchOpen_) {
        batchOpen_ = false;
        exec("COMMIT", error);
    }
    return error.code;
}

ErrorCode SqliteConnection::beforeWrite(FileErrorState& error) {
    error = {};
    if (heldByAnother(error) || refuseDamaged(error) != ErrorCode::NoError)
        return error.code;
    if (batchDepth_ == 0 || explicit_ || atomic_ || batchOpen_)
        return ErrorCode::NoError;
    if (!startTransaction(DefaultBusyTimeoutMs, error))
        return error.code;
    batchOpen_ = true;
    batchWrites_ = 0;
    return ErrorCode::NoError;
}

ErrorCode SqliteConnection::afterWrite(FileErrorState& error) {
    error = {};
    ++localWrites_;
    if (batchOpen_ && !explicit_ && !atomic_ && ++batchWrites_ >= ChunkRows) {
        batchOpen_ = false;
        exec("COMMIT", error);
    }
    return error.code;
}

SqliteConnection::Stamp SqliteConnection::stamp() {
    Stamp now;
    now.localWrites = localWrites_;
    FileErrorState ignored;
    if (!dataVersion_)
        dataVersion_ = cached("PRAGMA data_version");
    SqliteStatement statement = prepare(*dataVersion_, ignored);
    if (statement && statement.step() == SQLITE_ROW)
        now.dataVersion = statement.integer(0);
    return now;
}

} // namespace runtime
