/*
 * Makes the copy in two stages: SQLite's backup API copies the pages from source to target, then a
 * fresh connection to the target blanks the password columns in one transaction. The helpers leave
 * their reason in a shared error text, and a failure at either stage goes through one lambda that
 * cleans up and returns that text. An empty result means success here, whereas from open() it
 * means failure.
 */
#include "reports/PrivateDatabaseCopy.h"

#include "common/SettingKeys.h"
#include "runtime/SqliteLocks.h"

#include <sqlite3.h>

#include <memory>

namespace reports {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

std::optional<Database> open(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    runtime::UseDescriptionLocks();
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails; it carries the message and
        // still has to be closed. It is null when memory ran out.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 5000);
    return Database(db);
}

bool exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool tableExists(sqlite3* db, const char* table) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", -1, &statement, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Doubles single quotes, so O'Neil becomes 'O''Neil' and stays one SQL literal.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::optional<std::string> PrivateDatabaseCopy(const std::filesystem::path& source,
                                               const std::filesystem::path& target) {
    std::string error;
    bool written = false;
    auto fail = [&]() -> std::optional<std::string> {
        std::error_code ignored;
        if (written)
            std::filesystem::remove(target, ignored);
        return error;
    };
    {
        // A page copy: consistent with what other connections have committed, and it needs none of the driver's
        // collations.
        std::optional<Database> from = open(source, SQLITE_OPEN_READONLY, error);
        if (!from)
            return fail();
        // Set before the open, which may create the file and still fail. A failure before this
        // point leaves target alone.
        written = true;
        std::optional<Database> to = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!to)
            return fail();
        sqlite3_backup* backup = sqlite3_backup_init(to->get(), "main", from->get(), "main");
        if (!backup) {
            error = sqlite3_errmsg(to->get());
            to.reset();
            return fail();
        }
        // -1 asks for all pages in one step, so a result other than SQLITE_DONE is a failure. The
        // code is kept in a variable because finish frees the backup object.
        const int stepped = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE) {
            error = sqlite3_errstr(stepped);
            to.reset();
            return fail();
        }
    }
    // Opened without SQLITE_OPEN_CREATE, so a missing target is an error and not a new, empty
    // database.
    std::optional<Database> copy = open(target, SQLITE_OPEN_READWRITE, error);
    if (!copy)
        return fail();
    sqlite3* db = copy->get();
    // Table and column names as the file driver lays the records out.
    // Blanked values are overwritten on their pages too, not only unlinked.
    std::string blank = "PRAGMA journal_mode=DELETE;PRAGMA secure_delete=ON;BEGIN;";
    // sqlite3_exec stops at the first error, so an UPDATE on an absent table would fail the whole
    // script; hence the check for each table.
    if (tableExists(db, "CF"))
        blank += "UPDATE CF SET DataValue='' WHERE DataType=" + quoted(engine::setting::SysPwd) + " COLLATE NOCASE;";
    if (tableExists(db, "Messages"))
        blank += "UPDATE Messages SET News_Password='';";
    if (tableExists(db, "Users"))
        blank += "UPDATE Users SET Password='', ConfirmPassword='';";
    blank += "COMMIT;";
    if (!exec(db, blank, error)) {
        // Closing the connection rolls back a transaction still open and lets go of the file
        // before it is removed.
        copy.reset();
        return fail();
    }
    return std::nullopt;
}

} // namespace reports
