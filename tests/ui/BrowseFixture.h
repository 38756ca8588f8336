#pragma once
// A file of people for the list tests, filled by one statement with rows computed from their number (so a test
// knows every row without reading the file), a count of what SQLite does for a connection, and a list and window
// kept in memory for the browse.

#include "runtime/FileDeclaration.h"
#include "runtime/SqliteFile.h"
#include "ui/BrowseClass.h"
#include "ui/BrowseHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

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

// Row n of a generated file, as the filling statement writes it.
struct Person {
    int id;
    std::string name;
    std::string team;
    int joined;
    int score;
    bool active;
};
Person person(int n);
std::vector<Person> people(int count);
// The rows in an order: a comparison of two people that is true when the first comes first.
std::vector<Person> sorted(std::vector<Person> rows, const std::function<bool(const Person&, const Person&)>& less);
std::vector<int> idsOf(const std::vector<Person>& rows);

// The physical name of the people file in a folder.
std::string peopleIn(const std::filesystem::path& folder);
// Creates the file with rows 1..count.
void createPeople(const std::string& name, int count);
// A million rows, made once and kept in the build folder for every test process (made again when the generator's
// version changes).
const std::string& millionPeople();
inline constexpr int Million = 1000000;

// Counts what SQLite does on a connection while it lives: result rows, and the virtual machine's steps, which grow
// with every row a statement visits (read or skipped), whatever it returns.
class ReadCounter {
public:
    explicit ReadCounter(sqlite3* db);
    ~ReadCounter();
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;

    std::uint64_t rows() const { return rows_; }
    std::uint64_t steps() const { return steps_; }
    std::uint64_t fullScanSteps() const { return fullScanSteps_; }
    void clear() { rows_ = steps_ = fullScanSteps_ = 0; }

private:
    static int trace(unsigned type, void* context, void* statement, void* extra);
    sqlite3* db_;
    std::uint64_t rows_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t fullScanSteps_ = 0;
};

// A list and window in memory: shows as many rows as told, keeps what the browse shows, and answers the update
// procedure through a function the test gives.
class FakeHost : public ui::BrowseHost {
public:
    int rows = 10;
    int current = -1;
    int thumb = 0;
    int rowsShown = 0;
    std::map<QObject*, int> choices;
    std::map<QObject*, std::string> texts;
    std::map<QObject*, bool> enabled;
    std::vector<std::pair<int, int>> asked; // (procedure, request)
    std::function<int(int request)> form;
    int selected = 0;
    std::vector<std::string> problems;

    int VisibleRows() const override { return rows; }
    int CurrentRow() const override { return current; }
    int ThumbPosition() const override { return thumb; }
    void ShowRows() override { ++rowsShown; }
    void ShowCurrent(int row) override { current = row; }
    void ShowThumb(int position) override { thumb = position; }
    int Choice(QObject* control) const override;
    std::string Text(QObject* control) const override;
    void SetText(QObject* control, std::string_view text) override { texts[control] = std::string(text); }
    void Enable(QObject* control, bool on) override { enabled[control] = on; }
    int Ask(int procedure, int request) override;
    void Selected() override { ++selected; }
    void Problem(std::string_view text) override { problems.emplace_back(text); }
};

// The IDs of the rows a browse shows, and the one highlighted.
std::vector<int> pageIds(const ui::BrowseClass& browse);
int currentId(const ui::BrowseClass& browse);

} // namespace browsetest
