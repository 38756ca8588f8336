/*
 * Gives the browse tests a shared million-row people file, a meter of what SQLite does on one
 * connection, and plain IDs for the rows a browse shows. A test opens the file, attaches a
 * ReadCounter to its handle before the reads it wants measured, and looks at the totals
 * afterwards.
 */
#include "BrowseFixture.h"
#include "support/PackedField.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

using testsupport::byValue;

namespace browsetest {

namespace {
// The generator's version: a cached file made by another version is made again.
constexpr char MillionFolder[] = "people-1e6-v1";
} // namespace

const std::string& millionPeople() {
    static const std::string name = [] {
        const std::filesystem::path folder = std::filesystem::path(VELMORA_BINARY_DIR) / "test-data" / MillionFolder;
        if (!std::filesystem::exists(folder)) {
            // Built under a name of this process's own and renamed once complete, so a folder
            // under the final name holds a finished file. Process 123 works in
            // people-1e6-v1.part123.
            std::filesystem::path building = folder;
            building += ".part" + std::to_string(getpid());
            std::filesystem::create_directories(building);
            createPeople(peopleIn(building), Million);
            std::error_code error;
            std::filesystem::rename(building, folder, error);
            if (error) // another test program finished it first
                std::filesystem::remove_all(building, error);
        }
        return peopleIn(folder);
    }();
    return name;
}

ReadCounter::ReadCounter(sqlite3* db) : db_(db) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &ReadCounter::trace, this);
}

ReadCounter::~ReadCounter() {
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

int ReadCounter::trace(unsigned type, void* context, void* statement, void*) {
    auto* counter = static_cast<ReadCounter*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (type == SQLITE_TRACE_ROW) {
        ++counter->rows_;
    } else if (type == SQLITE_TRACE_PROFILE) {
        // The last argument, 1, zeroes the statement's counter as it is read, so a prepared
        // statement that runs again adds only its new steps.
        counter->steps_ += std::uint64_t(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1));
        counter->fullScanSteps_ += std::uint64_t(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1));
    }
    return 0;
}

std::vector<int> pageIds(const ui::BrowseClass& browse) {
    std::vector<int> ids;
    for (const ui::BrowseClass::Row& row : browse.Page()) {
        PEOPLE record;
        std::memcpy(&record, row.source.position.record.data(), sizeof record);
        ids.push_back(byValue(record.ID));
    }
    return ids;
}

int currentId(const ui::BrowseClass& browse) {
    const std::vector<int> ids = pageIds(browse);
    // 0 means no row is highlighted; at() throws if the highlight lies beyond the page.
    return browse.Current() >= 0 ? ids.at(std::size_t(browse.Current())) : 0;
}

} // namespace browsetest
