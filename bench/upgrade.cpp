// The upgrade layer converting the task file from the structure before by field names: 10^6 tasks, every key built
// again after the copy, in one transaction. Reports rows converted per second.

#include "../tests/upgrade/OlderDeclaration.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "runtime/UpgradeLayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Rows = 1000000;

const upgradetest::OlderDeclaration& olderTasks() {
    static const upgradetest::OlderDeclaration older(data::SCHEDULE::Declaration, 14, {"OriginalID"});
    return older;
}

// A folder holding the older task file, made once.
const fs::path& olderFolder() {
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("velmora-bench-upgrade-" + std::to_string(getpid()));
        fs::create_directories(made / "source");
        const fs::path saved = fs::current_path();
        fs::current_path(made / "source");
        runtime::UpgradeLayer layer(fs::current_path());
        layer.UsingFile(olderTasks().declaration(), "Schedule", "SCH");
        data::SCHEDULE task{};
        runtime::SqliteFile file(olderTasks().declaration(), &task);
        file.create();
        layer.FileOpen(file, runtime::OpenMode::Shared);
        file.stream();
        for (int i = 1; i <= Rows; ++i) {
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
        fs::current_path(saved);
        return made;
    }();
    return folder;
}

void BM_ConvertTasks(benchmark::State& state) {
    const fs::path source = olderFolder() / "source";
    const fs::path work = olderFolder() / "work";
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
        state.ResumeTiming();
    }
    state.counters["rows"] = double(Rows);
    state.counters["rows_per_second"] = benchmark::Counter(double(converted), benchmark::Counter::kIsRate);
    fs::remove_all(olderFolder());
}
BENCHMARK(BM_ConvertTasks)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
