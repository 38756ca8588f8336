#pragma once
// A file of people for the list tests and benchmarks, filled by one statement with rows computed from their
// number, so a test knows every row without reading the file.

#include "runtime/FileDeclaration.h"
#include "runtime/SqliteFile.h"
#include "runtime/SqliteSchema.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace browsetest {

#pragma pack(push, 1)
struct PEOPLE {
    std::int32_t ID;
    char Name[16];
    char Team[8];
    std::int32_t Joined; // a day number
    std::int32_t Score;
    std::uint8_t Active;
};
#pragma pack(pop)

inline constexpr runtime::FieldDecl peopleFields[] = {RT_FIELD(PEOPLE, ID, Long),     RT_FIELD(PEOPLE, Name, String),
                                                      RT_FIELD(PEOPLE, Team, String), RT_FIELD(PEOPLE, Joined, Long),
                                                      RT_FIELD(PEOPLE, Score, Long),  RT_FIELD(PEOPLE, Active, Byte)};
inline constexpr runtime::KeyDecl peopleKeys[] = {
    {"KeyID", "By ID", {"ID"}, runtime::Key::Primary | runtime::Key::AutoNumber},
    {"KeyName", "By Name", {"Name"}, runtime::Key::Standard},
    {"KeyTeamName", "By Team", {"Team", "Name"}, runtime::Key::Standard},
    {"KeyJoined", "Newest", {runtime::descending("Joined")}, runtime::Key::Duplicates}};
inline constexpr runtime::FileDeclaration People{.label = "PEOPLE",
                                                 .prefix = "PEO",
                                                 .physicalName = "Browse\\!People",
                                                 .recordSize = sizeof(PEOPLE),
                                                 .fields = peopleFields,
                                                 .keys = peopleKeys,
                                                 .version = 1};
static_assert(runtime::checkDeclaration(People));

enum PeopleKey { ByID, ByName, ByTeamName, ByJoined };

struct Person {
    int id;
    std::string name;
    std::string team;
    int joined;
    int score;
    bool active;
};
// Row n of a generated file, as the filling statement writes it.
inline Person person(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%07d", 'A' + (n * 7) % 26, n);
    return Person{n, name, "T" + std::to_string(n % 10), 70000 + (n * 13) % 3650, (n * 37) % 1000, n % 3 != 0};
}

inline std::vector<Person> people(int count) {
    std::vector<Person> rows;
    rows.reserve(std::size_t(count));
    for (int n = 1; n <= count; ++n)
        rows.push_back(person(n));
    return rows;
}

// The rows in an order: a comparison of two people that is true when the first comes first.
inline std::vector<Person> sorted(std::vector<Person> rows,
                                  const std::function<bool(const Person&, const Person&)>& less) {
    std::stable_sort(rows.begin(), rows.end(), less); // ties keep the order rows were added in, as keys do
    return rows;
}

inline std::vector<int> idsOf(const std::vector<Person>& rows) {
    std::vector<int> ids;
    for (const Person& row : rows)
        ids.push_back(row.id);
    return ids;
}

// The physical name of the people file in a folder.
inline std::string peopleIn(const std::filesystem::path& folder) {
    const std::string name(People.physicalName);
    return (folder / name.substr(0, name.find('\\'))).string() + name.substr(name.find('\\'));
}

// Creates the file with rows 1..count.
inline void createPeople(const std::string& name, int count) {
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
    // Keys are built after the rows are in, in one sort each rather than row by row.
    runtime::FileErrorState state;
    for (std::size_t key = 0; key < People.keys.size(); ++key)
        file.connection()->exec(file.schema()->dropIndex(key), state);
    if (!file.connection()->exec(sql, state))
        throw std::runtime_error("cannot fill " + name + ": " + state.description());
    file.close();
    if (file.build() != runtime::ErrorCode::NoError)
        throw std::runtime_error("cannot build the keys of " + name + ": " + file.error().description());
}

} // namespace browsetest
