// The upgrade layer converting the task file from the structure before by field names, 10^5 and 10^6 tasks, in one
// transaction: a structure that only lacks a field (and its key) gets it added in place; one that kept a field
// under an older name is copied row by row into the new layout, every key built again. Reports rows converted per
// second. Each older folder is made once and removed when the program ends, so repetitions convert the same file
// again.

#include "../tests/upgrade/OlderDeclaration.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "runtime/UpgradeLayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum Older { Lacking, Renamed };

const upgradetest::OlderDeclaration& olderTasks(Older kind) {
    static const upgradetest::OlderDeclaration lacking(data::SCHEDULE::Declaration, 14, {"OriginalID"});
    static const upgradetest::OlderDeclaration renamed(data::SCHEDULE::Declaration, 14, {"OriginalID"},
                                                       {{"Description", "Descr"}});
    return kind == Lacking ? lacking : renamed;
}

// The folders made, removed at the end of the program.
struct Folders {
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root = fs::temp_directory_path() / ("velmora-bench-upgrade-" + std::to_string(getpid()));
    std::map<std::pair<Older, int>, fs::path> made;
};

Folders& folders() {
    static Folders all;
    return all;
}

// A folder holding the older task file with rows tasks, made once per kind and size.
fs::path olderFolder(Older kind, int rows) {
    Folders& all = folders();
    if (auto found = all.made.find({kind, rows}); found != all.made.end())
        return found->second;
    const fs::path made = all.root / (std::to_string(kind) + "-" + std::to_string(rows));
    fs::create_directories(made / "source");
    const fs::path saved = fs::current_path();
    fs::current_path(made / "source");
    {
        runtime::UpgradeLayer layer(fs::current_path());
        layer.UsingFile(olderTasks(kind).declaration(), "Schedule", "SCH");
        data::SCHEDULE task{};
        runtime::SqliteFile file(olderTasks(kind).declaration(), &task);
        file.create();
        layer.FileOpen(file, runtime::OpenMode::Shared);
        file.stream();
        for (int i = 1; i <= rows; ++i) {
            task = {};
            task.ID = i;
            runtime::setText(task.Description, "task number " + std::to_string(i));
            runtime::setText(task.Category, i % 3 ? "Work" : "Home");
            runtime::setText(task.TaskType, "Program");
            runtime::setText(task.Command, "/usr/bin/backup --target /srv/backup/" + std::to_string(i % 97));
            task.Date = 80000 + i % 3650;
            task.Time = (i % 1440) * 6000 + 1;
            file.add();
        }
        file.flush();
        file.close();
    }
    fs::current_path(saved);
    all.made.emplace(std::pair(kind, rows), made);
    return made;
}

void convertTasks(benchmark::State& state, Older kind) {
    const int rows = int(state.range(0));
    const fs::path source = olderFolder(kind, rows) / "source";
    const fs::path work = olderFolder(kind, rows) / "work";
    std::int64_t converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::copy(source, work);
        const fs::path saved = fs::current_path();
        fs::current_path(work);
        runtime::UpgradeLayer layer(work);
        layer.UsingFile(data::SCHEDULE::Declaration, "Schedule", "SCH");
        layer.AlternateFieldName("SCH:Description", "SCH:Descr");
        data::SCHEDULE task{};
        runtime::SqliteFile file(data::SCHEDULE::Declaration, &task);
        state.ResumeTiming();
        if (layer.FileOpen(file, runtime::OpenMode::Shared) != runtime::ErrorCode::NoError)
            state.SkipWithError(file.error().description().c_str());
        state.PauseTiming();
        converted += file.records();
        file.close();
        fs::current_path(saved);
        fs::remove_all(work);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_per_second"] = benchmark::Counter(double(converted), benchmark::Counter::kIsRate);
}
void BM_ConvertTasks(benchmark::State& state) {
    convertTasks(state, Lacking);
}
void BM_ConvertTasksByCopy(benchmark::State& state) {
    convertTasks(state, Renamed);
}
BENCHMARK(BM_ConvertTasks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ConvertTasksByCopy)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
