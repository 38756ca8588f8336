// The upgrade layer converting the task file from the structure before by field names: 10^5 and 10^6 tasks, every
// key built again after the copy, in one transaction. Reports rows converted per second. Each size's older folder
// is made once and removed when the program ends, so repetitions convert the same file again.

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

const upgradetest::OlderDeclaration& olderTasks() {
    static const upgradetest::OlderDeclaration older(data::SCHEDULE::Declaration, 14, {"OriginalID"});
    return older;
}

// The folders made, removed at the end of the program.
struct Folders {
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root = fs::temp_directory_path() / ("velmora-bench-upgrade-" + std::to_string(getpid()));
    std::map<int, fs::path> made;
};

Folders& folders() {
    static Folders all;
    return all;
}

// A folder holding the older task file with rows tasks, made once per size.
fs::path olderFolder(int rows) {
    Folders& all = folders();
    if (auto found = all.made.find(rows); found != all.made.end())
        return found->second;
    const fs::path made = all.root / std::to_string(rows);
    fs::create_directories(made / "source");
    const fs::path saved = fs::current_path();
    fs::current_path(made / "source");
    {
        runtime::UpgradeLayer layer(fs::current_path());
        layer.UsingFile(olderTasks().declaration(), "Schedule", "SCH");
        data::SCHEDULE task{};
        runtime::SqliteFile file(olderTasks().declaration(), &task);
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
    all.made.emplace(rows, made);
    return made;
}

void BM_ConvertTasks(benchmark::State& state) {
    const int rows = int(state.range(0));
    const fs::path source = olderFolder(rows) / "source";
    const fs::path work = olderFolder(rows) / "work";
    std::int64_t converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::copy(source, work);
        const fs::path saved = fs::current_path();
        fs::current_path(work);
        runtime::UpgradeLayer layer(work);
        layer.UsingFile(data::SCHEDULE::Declaration, "Schedule", "SCH");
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
BENCHMARK(BM_ConvertTasks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
