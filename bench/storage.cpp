// The container driver at scale: adding rows in a batch, and a key seek followed by 100 reads at 10^3 and 10^6 rows.
// The seek grows with log n; what grows more is the reads: rows in key order lie on table pages spread over the file,
// and at 10^6 rows these are far more than the connection's page cache holds, so each row costs pages read from the
// system (about two a row) where at 10^3 the whole file sits in the cache.

#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

#pragma pack(push, 1)
struct TASKS {
    std::int32_t ID;
    char Description[40];
    char Category[20];
    std::int32_t Date;
    std::int32_t Time;
    char Command[100];
};
#pragma pack(pop)

namespace Key = runtime::Key;

constexpr runtime::FieldDecl taskFields[] = {RT_FIELD(TASKS, ID, Long),         RT_FIELD(TASKS, Description, String),
                                             RT_FIELD(TASKS, Category, String), RT_FIELD(TASKS, Date, Long),
                                             RT_FIELD(TASKS, Time, Long),       RT_FIELD(TASKS, Command, String)};
constexpr runtime::KeyDecl taskKeys[] = {
    {"KeyID", "By ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyDescription", "Description", {"Description"}, Key::Standard},
    {"KeyCategoryDate", "Category/Date", {"Category", "Date", "Time"}, Key::Standard}};
constexpr runtime::MemoDecl taskMemos[] = {{"Message", 4096}};
constexpr runtime::FileDeclaration Tasks{.label = "TASKS",
                                         .prefix = "TSK",
                                         .physicalName = "Bench\\!Tasks",
                                         .ownerPassword = "bench",
                                         .recordSize = sizeof(TASKS),
                                         .fields = taskFields,
                                         .keys = taskKeys,
                                         .memos = taskMemos,
                                         .version = 1};
static_assert(runtime::checkDeclaration(Tasks));
constexpr int ByCategoryDate = 2;

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

Folder& folder() {
    static Folder instance;
    return instance;
}

void fillTask(TASKS& task, int n) {
    task = {};
    task.ID = n;
    runtime::setText(task.Description, "Task number " + std::to_string(n));
    runtime::setText(task.Category, "Category " + std::to_string(n % 50));
    task.Date = 70000 + n % 3650;
    task.Time = (n * 6000) % 8640000 + 1;
    runtime::setText(task.Command, "/usr/bin/program --task " + std::to_string(n));
}

// A file of `rows` tasks, created once per size.
std::string fileOf(int rows) {
    static std::map<int, std::string> made;
    auto found = made.find(rows);
    if (found != made.end())
        return found->second;
    const std::string name = (folder().path() / ("Bench" + std::to_string(rows))).string() + "\\!Tasks";
    TASKS task{};
    runtime::SqliteFile file(Tasks, &task);
    file.setName(name);
    file.create();
    file.open();
    file.stream();
    for (int n = 1; n <= rows; ++n) {
        fillTask(task, n);
        file.add();
    }
    file.flush();
    return made[rows] = name;
}

void BM_AddRowsInABatch(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        TASKS task{};
        runtime::SqliteFile file(Tasks, &task);
        file.setName((folder().path() / ("Adds" + std::to_string(round++))).string() + "\\!Tasks");
        file.create();
        file.open();
        file.stream();
        for (int n = 1; n <= rows; ++n) {
            fillTask(task, n);
            file.setMemo(0, "Reminder for task " + std::to_string(n));
            if (file.add() != runtime::ErrorCode::NoError)
                state.SkipWithError("add failed");
        }
        file.flush();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AddRowsInABatch)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SeekAndReadOnHundred(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool quickScan = state.range(1) != 0;
    const std::string name = fileOf(rows);
    TASKS task{};
    runtime::SqliteFile file(Tasks, &task);
    file.setName(name);
    if (file.open() != runtime::ErrorCode::NoError) {
        state.SkipWithError("open failed");
        return;
    }
    if (quickScan)
        file.send("QUICKSCAN=on");
    std::mt19937 random(42);
    for (auto _ : state) {
        task = {};
        runtime::setText(task.Category, "Category " + std::to_string(random() % 50));
        task.Date = 70000 + static_cast<int>(random() % 3000);
        file.setFromBuffer(ByCategoryDate);
        for (int i = 0; i < 101; ++i)
            if (file.next() != runtime::ErrorCode::NoError)
                break;
        benchmark::DoNotOptimize(task.ID);
    }
}
// Second argument: read ahead with quick scan (as lists and bulk walks ask for).
BENCHMARK(BM_SeekAndReadOnHundred)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "quickscan"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
