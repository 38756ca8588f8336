/*
 * Damages an SQLite file on purpose, either one leaf page of a table or the first bytes of the
 * file. overwriteLeafPage asks SQLite, through a read-only connection, for the page size and a
 * leaf's page number, closes the database, and only then writes through a plain file stream.
 * overwriteStart needs no database.
 */
#include "support/DamagedPage.h"

#include <fstream>
#include <random>
#include <sqlite3.h>
#include <string>

namespace testsupport {

std::int64_t overwriteLeafPage(const std::filesystem::path& database, std::string_view table, LeafPage which) {
    sqlite3* db = nullptr;
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* size = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK &&
            sqlite3_step(size) == SQLITE_ROW)
            pageSize = sqlite3_column_int64(size, 0);
        sqlite3_finalize(size);
        sqlite3_stmt* leaves = nullptr;
        const std::string name(table);
        // The table's order is the order of the pages' paths down its tree.
        const char* first = "SELECT pageno FROM dbstat WHERE name=?1 COLLATE NOCASE AND pagetype='leaf' ORDER BY path "
                            "LIMIT 1";
        // Middle by place in the file: for leaves 5, 8, 9 and 12 the offset is 4 / 2 = 2, which
        // picks page 9.
        const char* middle = "SELECT pageno FROM dbstat WHERE name=?1 COLLATE NOCASE AND pagetype='leaf' ORDER BY "
                             "pageno LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name=?1 COLLATE NOCASE "
                             "AND pagetype='leaf')";
        if (sqlite3_prepare_v2(db, which == LeafPage::First ? first : middle, -1, &leaves, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(leaves, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(leaves) == SQLITE_ROW)
                page = sqlite3_column_int64(leaves, 0);
        }
        sqlite3_finalize(leaves);
    }
    sqlite3_close(db);
    // Page 1 holds the file header and the list of tables, so it is never overwritten here; 0
    // means a query gave no row.
    if (page <= 1 || pageSize <= 0)
        return 0;
    std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192.
    file.seekp(std::streamoff((page - 1) * pageSize));
    file << std::string(std::size_t(pageSize), '\x5A');
    return file ? page : 0;
}

std::string overwriteStart(const std::filesystem::path& file, std::size_t bytes, std::uint32_t seed) {
    std::string noise(bytes, '\0');
    std::mt19937 random(seed);
    for (char& byte : noise)
        byte = char(random());
    // Opening for both reading and writing keeps the bytes after the noise; output mode alone
    // would truncate the file.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(noise.data(), std::streamsize(bytes));
    return noise;
}

} // namespace testsupport
