#pragma once
// A connection to one container database, shared by every file of that container opened on the same thread (one
// connection per container per OS thread, never shared between threads, so a rollback on one thread can never
// undo another's writes). It keeps the prepared statements, the key collations, the WAL mode and busy timeout, the
// explicit transactions and the batched writes of streaming files, and maps SQLite's errors to the runtime's.

#include "runtime/ErrorCode.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace runtime {

// The collations of key components: trailing blanks ignored, and for no-case keys ASCII and Latin-1 case folded.
inline constexpr std::string_view KeyCollation = "VKEY";
inline constexpr std::string_view NoCaseKeyCollation = "VKEYNC";

// What is said of a file that is no database at all: it is damaged, or another program's; and what to do.
std::string NotADataFileText(const std::filesystem::path& file);
// What is said of a database damaged inside (its pages or its list of tables unreadable): which file, that nothing
// was changed, and what to do.
std::string DamagedDataFileText(const std::filesystem::path& file);
// What is said of a database cut to nothing while the upgrade registry says the data files are kept in it.
std::string EmptiedDataFileText(const std::filesystem::path& file);

// A statement of the connection's cache, reset and unbound when this handle goes, so no statement stays open
// between two calls of a driver operation.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // inUse: the cache's mark, cleared when this handle goes; null for a statement of its own (finalized then).
    SqliteStatement(sqlite3_stmt* statement, bool* inUse) : statement_(statement), inUse_(inUse) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    // Binds the text without copying it: it must stay in place until this handle goes.
    void bindInPlace(int index, std::string_view text);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;

private:
    void release();
    sqlite3_stmt* statement_ = nullptr;
    bool* inUse_ = nullptr;
};

class SqliteConnection : public std::enable_shared_from_this<SqliteConnection> {
public:
    struct Cached {
        const std::string* sql = nullptr;
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    // The thread's connection to the database file (opened when the thread has none). With create unset a missing
    // file answers FileNotFound. A damaged file answers DriverError with SQLite's message.
    static std::shared_ptr<SqliteConnection> forThread(const std::filesystem::path& file, bool create,
                                                       FileErrorState& error);
    // Whether this thread holds a connection to the file now.
    static bool openInThread(const std::filesystem::path& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    // Hands the pages cached by this thread's connections and not in use back to the heap.
    static void releaseThreadCaches();
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

    // A cached statement (a fresh one when the cached one is in use); empty and error set when it does not prepare.
    SqliteStatement prepare(const std::string& sql, FileErrorState& error);
    // The cache's place for a statement, kept by a caller that prepares it often: finding it again needs no lookup
    // by its text. It lives as long as the connection; the statement in it is prepared on first use, and SQLite
    // prepares it again by itself after a change of the schema.
    Cached* cached(const std::string& sql);
    SqliteStatement prepare(Cached& cached, FileErrorState& error);
    bool exec(const std::string& sql, FileErrorState& error);
    // The runtime's error for an SQLite result code of this connection.
    FileErrorState errorFrom(int resultCode) const;

    // Every write (and every transaction, explicit, atomic or batched) into a container found damaged is refused
    // with the damage (runtime/DamagedFiles.h).
    // An explicit transaction (BEGIN IMMEDIATE), waiting up to lockWaitMs for other writers.
    ErrorCode begin(int lockWaitMs, FileErrorState& error);
    ErrorCode commit(FileErrorState& error);
    void rollback();
    bool inTransaction() const { return explicit_; }

    // A step that must be indivisible (auto-numbering, rebuilding): opens a transaction unless one is open.
    // Answers whether it opened one, to be ended by endAtomic.
    ErrorCode beginAtomic(bool& opened, FileErrorState& error);
    ErrorCode endAtomic(bool opened, bool success, FileErrorState& error);

    // Batched writes: while a file streams, writes gather in transactions committed every ChunkRows writes.
    static constexpr int ChunkRows = 200;
    void startBatch() { ++batchDepth_; }
    ErrorCode endBatch(FileErrorState& error);
    ErrorCode beforeWrite(FileErrorState& error);
    ErrorCode afterWrite(FileErrorState& error);

    // Changes whenever this or any other connection has changed the database since the last call saw it.
    struct Stamp {
        std::int64_t dataVersion = -1;
        std::uint64_t localWrites = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp();
    std::uint64_t localWrites() const { return localWrites_; }
    // Whether this connection holds the write lock, so that no other connection can change the database.
    bool writing() const { return explicit_ || atomic_ || batchOpen_; }

    static constexpr int DefaultBusyTimeoutMs = 2000;
    // How long this thread's connections now wait for another program's lock (SqliteLockWait may lengthen it).
    static int lockWaitMs();

private:
    friend class SqliteLockWait;
    // Waits for locks as the thread's current lock wait says.
    void useLockWait();

    SqliteConnection(sqlite3* db, std::filesystem::path path);
    bool startTransaction(int lockWaitMs, FileErrorState& error);
    // Whether the explicit transaction open here belongs to another logical thread (error set to locked then).
    bool heldByAnother(FileErrorState& error) const;
    // Refuses a write into a container found damaged, after looking at its pages before the first write of the run.
    ErrorCode refuseDamaged(FileErrorState& error);

    sqlite3* db_;
    std::filesystem::path path_;
    std::unordered_map<std::string, Cached> statements_;
    Cached* dataVersion_ = nullptr; // asked before every read of a page
    bool explicit_ = false;
    // The logical threads of one system thread share its connections. A write from another one than the thread
    // whose explicit transaction is open would join that transaction and go with its rollback: it is refused as
    // locked instead, as another program's transaction would refuse it.
    int explicitOwner_ = 0;
    bool atomic_ = false;
    int batchDepth_ = 0;
    bool batchOpen_ = false;
    int batchWrites_ = 0;
    std::uint64_t localWrites_ = 0;
    bool writeChecked_ = false; // the container's pages were looked at before the run's first write
};

// While it lives, the connections of this thread wait up to waitMs (when longer than the usual wait) for a lock
// another program holds: an open given a recovery wait ("Recover=n") waits that long. The connections reached
// meanwhile go back to the wait before it when it ends.
class SqliteLockWait {
public:
    explicit SqliteLockWait(int waitMs);
    ~SqliteLockWait();
    SqliteLockWait(const SqliteLockWait&) = delete;
    SqliteLockWait& operator=(const SqliteLockWait&) = delete;

private:
    friend class SqliteConnection;
    int previous_;
    SqliteLockWait* outer_;
    std::vector<std::weak_ptr<SqliteConnection>> reached_;
};

} // namespace runtime
