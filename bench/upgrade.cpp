// The upgrade layer converting the task file from the structure before by field names, 10^5 and 10^6 tasks, in one
// transaction, each in place: a structure that only lacks a field (and its key) gets it added; one that kept a field
// under an older name has it renamed; one holding a text longer than its field now has it cut. Reports rows
// converted per second. Each older folder is made once and removed when the program ends, so repetitions convert
// the same file again. And the upgrade program's run over a folder that needs nothing, 10^5 and 10^6 tasks, from its
// start to its end as a user runs it.

#include "../tests/upgrade/OlderDeclaration.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteFile.h"
#include "runtime/UpgradeLayer.h"
#include "support/ChildProcess.h"
#include "support/DamagedPage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum Older { Lacking, Renamed, TooLong };

const upgradetest::OlderDeclaration& olderTasks(Older kind) {
    static const upgradetest::OlderDeclaration lacking(data::SCHEDULE::Declaration, 14, {"OriginalID"});
    static const upgradetest::OlderDeclaration renamed(data::SCHEDULE::Declaration, 14, {"OriginalID"},
                                                       {{"Description", "Descr"}});
    return kind == Renamed ? renamed : lacking;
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

// Writes rows tasks into the open task file, in one stream, and closes it.
void writeTasks(runtime::SqliteFile& file, data::SCHEDULE& task, int rows) {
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
        writeTasks(file, task, rows);
        if (kind == TooLong) {
            const runtime::PhysicalName where =
                runtime::resolvePhysicalName(data::SCHEDULE::Declaration.physicalName, data::SCHEDULE::Declaration);
            runtime::FileErrorState error;
            auto connection = runtime::SqliteConnection::forThread(where.file, false, error);
            if (!connection ||
                !connection->exec("UPDATE " + where.table + " SET Description=printf('%.*c', " +
                                      std::to_string(sizeof task.Description + 10) + ", 'x') WHERE rowid=1",
                                  error))
                std::abort();
        }
    }
    fs::current_path(saved);
    all.made.emplace(std::pair(kind, rows), made);
    return made;
}

// Runs the upgrade program on the folder to its end; its exit status (-1: it did not end in time).
int runUpgradeProgram(const fs::path& folder) {
    const char* other = std::getenv("VELMORA_QVUPG");
    testsupport::ChildProcess qvupg({other && *other ? other : VELMORA_QVUPG, "PATH=" + folder.string()},
                                    {{"QT_QPA_PLATFORM", "offscreen"}}, true);
    return qvupg.waitForExit(std::chrono::minutes(5)).value_or(-1);
}

// A folder whose files are all current, made by the upgrade program itself, with rows tasks in the task file, as the
// main program would have written it.
fs::path currentFolder(int rows) {
    Folders& all = folders();
    const fs::path made = all.root / ("current-" + std::to_string(rows));
    if (fs::exists(made / "QV97.TPS"))
        return made;
    fs::create_directories(made);
    // The data folder's marks, so that the program takes the folder without asking for one.
    for (const char* marker : {"QV97.TPS", "UPG.TPS"})
        std::ofstream(made / marker);
    if (runUpgradeProgram(made) != 0)
        std::abort();
    const fs::path saved = fs::current_path();
    fs::current_path(made);
    {
        data::SCHEDULE task{};
        runtime::SqliteFile file(data::SCHEDULE::Declaration, &task);
        if (file.open() != runtime::ErrorCode::NoError)
            std::abort();
        writeTasks(file, task, rows);
        // As the main program leaves a folder: without the tables only the upgrade program makes (the favourites).
        const runtime::PhysicalName where =
            runtime::resolvePhysicalName(data::FAVORITES::Declaration.physicalName, data::FAVORITES::Declaration);
        runtime::FileErrorState error;
        auto connection = runtime::SqliteConnection::forThread(where.file, false, error);
        if (!connection || !connection->exec("DROP TABLE " + where.table, error))
            std::abort();
    }
    fs::current_path(saved);
    return made;
}

// The first pass over a folder just written and the passes after it, each timed on its own, with the size of the
// write-ahead log the folder's writer left beside the container.
void BM_PassOverCurrentFolder(benchmark::State& state) {
    const fs::path folder = currentFolder(int(state.range(0)));
    std::error_code none;
    const auto log = fs::file_size(folder / "QV97.TPS-wal", none);
    state.counters["log_left_mb"] = none ? 0.0 : double(log) / (1024.0 * 1024.0);
    int pass = 0;
    double later = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (const int status = runUpgradeProgram(folder); status != 0) {
            state.SkipWithError(("the upgrade program ended with " + std::to_string(status)).c_str());
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (pass++ == 0)
            state.counters["first_pass_ms"] = ms;
        else
            later += ms;
    }
    if (pass > 1)
        state.counters["later_pass_ms"] = later / double(pass - 1);
    state.counters["tasks"] = double(state.range(0));
    state.counters["folder_mb"] = double(fs::file_size(folder / "QV97.TPS")) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PassOverCurrentFolder)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The upgrade program rebuilding a damaged container of 10^5 and 10^6 tasks (38 and 376 MB), one leaf of its task
// table overwritten as a failing disk leaves it: the time from its start to its end, and its peak memory (the
// largest resident size of a program this one started and waited for: the rebuilds are by far the largest).
// VELMORA_QVUPG=<path> in the environment measures another build of the program.
void BM_RebuildDamagedContainer(benchmark::State& state) {
    const fs::path whole = currentFolder(int(state.range(0)));
    const fs::path work = folders().root / ("damaged-" + std::to_string(state.range(0)));
    std::int64_t status = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::copy(whole, work);
        if (testsupport::overwriteLeafPage(
                work / "QV97.TPS",
                runtime::resolvePhysicalName(data::SCHEDULE::Declaration.physicalName, data::SCHEDULE::Declaration)
                    .table) == 0) {
            state.SkipWithError("no leaf of the task table to damage");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        status = runUpgradeProgram(work);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 3) {
            state.SkipWithError(("the upgrade program ended with " + std::to_string(status)).c_str());
            break;
        }
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["peak_mb"] = double(children.ru_maxrss) / 1024.0;
    state.counters["seconds"] = seconds / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["container_mb"] = double(fs::file_size(whole / "QV97.TPS")) / (1024.0 * 1024.0);
    fs::remove_all(work);
}
BENCHMARK(BM_RebuildDamagedContainer)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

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
void BM_ConvertTasksRenamed(benchmark::State& state) {
    convertTasks(state, Renamed);
}
void BM_ConvertTasksCutting(benchmark::State& state) {
    convertTasks(state, TooLong);
}
BENCHMARK(BM_ConvertTasks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ConvertTasksRenamed)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_ConvertTasksCutting)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
