#pragma once
// The people file made once at a million rows, a count of what SQLite does for a connection, and the rows a
// browse shows.

#include "FakeBrowseHost.h"
#include "PeopleFile.h"
#include "ui/BrowseClass.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace browsetest {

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

// The IDs of the rows a browse shows, and the one highlighted.
std::vector<int> pageIds(const ui::BrowseClass& browse);
int currentId(const ui::BrowseClass& browse);

} // namespace browsetest
