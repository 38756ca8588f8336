#include "BrowseFixture.h"

#include "runtime/FixedText.h"
#include "runtime/SqliteSchema.h"
#include "ui/Requests.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace browsetest {

namespace {
// The generator's version: a cached file made by another version is made again.
constexpr char MillionFolder[] = "people-1e6-v1";
} // namespace

Person person(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%07d", 'A' + (n * 7) % 26, n);
    return Person{n, name, "T" + std::to_string(n % 10), 70000 + (n * 13) % 3650, (n * 37) % 1000, n % 3 != 0};
}

std::vector<Person> people(int count) {
    std::vector<Person> rows;
    rows.reserve(std::size_t(count));
    for (int n = 1; n <= count; ++n)
        rows.push_back(person(n));
    return rows;
}

std::vector<Person> sorted(std::vector<Person> rows, const std::function<bool(const Person&, const Person&)>& less) {
    std::stable_sort(rows.begin(), rows.end(), less); // ties keep the order rows were added in, as keys do
    return rows;
}

std::vector<int> idsOf(const std::vector<Person>& rows) {
    std::vector<int> ids;
    for (const Person& row : rows)
        ids.push_back(row.id);
    return ids;
}

std::string peopleIn(const std::filesystem::path& folder) {
    const std::string name(People.physicalName);
    return (folder / name.substr(0, name.find('\\'))).string() + name.substr(name.find('\\'));
}

void createPeople(const std::string& name, int count) {
    PEOPLE record{};
    runtime::SqliteFile file(People, &record);
    file.setName(name);
    if (file.create() != runtime::ErrorCode::NoError || file.open() != runtime::ErrorCode::NoError)
        throw std::runtime_error("cannot make " + name + ": " + file.error().description());
    std::string columns;
    for (const runtime::SqliteSchema::Column& column : file.schema()->columns())
        columns += (columns.empty() ? "" : ",") + runtime::SqliteSchema::quote(column.name);
    // The same rows as person(n).
    const std::string sql = "INSERT INTO " + runtime::SqliteSchema::quote(file.schema()->table()) + "(" + columns +
                            ") WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<" +
                            std::to_string(count) +
                            ") SELECT x, char(65+(x*7)%26)||printf('%07d',x), 'T'||(x%10), 70000+(x*13)%3650, "
                            "(x*37)%1000, x%3<>0 FROM n";
    runtime::FileErrorState state;
    if (!file.connection()->exec(sql, state))
        throw std::runtime_error("cannot fill " + name + ": " + state.description());
    file.close();
}

const std::string& millionPeople() {
    static const std::string name = [] {
        const std::filesystem::path folder = std::filesystem::path(VELMORA_BINARY_DIR) / "test-data" / MillionFolder;
        if (!std::filesystem::exists(folder)) {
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
        counter->steps_ += std::uint64_t(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1));
        counter->fullScanSteps_ += std::uint64_t(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1));
    }
    return 0;
}

int FakeHost::Choice(QObject* control) const {
    auto found = choices.find(control);
    return found == choices.end() ? -1 : found->second;
}

std::string FakeHost::Text(QObject* control) const {
    auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
}

int FakeHost::Ask(int procedure, int request) {
    asked.emplace_back(procedure, request);
    return form ? form(request) : ui::RequestCancelled;
}

std::vector<int> pageIds(const ui::BrowseClass& browse) {
    std::vector<int> ids;
    for (const ui::BrowseClass::Row& row : browse.Page()) {
        PEOPLE record;
        std::memcpy(&record, row.source.position.record.data(), sizeof record);
        ids.push_back(record.ID);
    }
    return ids;
}

int currentId(const ui::BrowseClass& browse) {
    const std::vector<int> ids = pageIds(browse);
    return browse.Current() >= 0 ? ids.at(std::size_t(browse.Current())) : 0;
}

} // namespace browsetest
