// Exporting 10^5 tasks to a CSV file with every field (message and script included) and importing that file into
// an empty SCHEDULE file, as the File menu's export and import do; rows per second for each.

#include "common/OpenDataFile.h"
#include "data/QvFileSet.h"
#include "reports/CsvExport.h"
#include "reports/CsvImport.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "ui/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

namespace {

constexpr int Rows = 100000;

// One data folder shared by the export and the import benchmark. The file set is a member, so it
// is constructed before the constructor's body runs, but it is initialised and its files opened
// only once the folder exists and is current.
struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("velmora-bench-csv-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        files.Init();
        engine::OpenDataFile(files.File<data::SCHEDULE>());
        engine::OpenDataFile(files.File<data::SCRIPTING>());
        fill();
    }
    ~Folder() { std::filesystem::remove_all(path); }

    void fill() {
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        runtime::DataFile& steps = files.File<data::SCRIPTING>();
        // Streaming starts on both files before the first row is added and is matched by the two
        // flush calls after the loop.
        file.stream();
        steps.stream();
        data::SCHEDULE& sch = files.record<data::SCHEDULE>();
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        for (int i = 0; i < Rows; ++i) {
            file.clear();
            sch.ID = i + 1;
            // Dates run over 400 days from 72768, so each day gets 250 of the 100,000 tasks.
            sch.Date = 72768 + i % 400;
            // Quarter-hour steps in hundredths of a second, counted from 1: i = 95 gives 8550001,
            // which is 23:45, and i = 96 starts again at 1.
            sch.Time = (i % 96) * 90000 + 1;
            runtime::setText(sch.TaskType, i % 3 ? "Run Program" : "Display Message");
            runtime::setText(sch.Category, i % 2 ? "General" : "Work");
            // The quotes and comma here, and the line break in the memo below, have a meaning of
            // their own in CSV, so every row puts the quoting to work in both directions.
            runtime::setText(sch.Description, "Task \"" + std::to_string(i) + "\", nightly");
            runtime::setText(sch.Command, "/usr/bin/backup --target /srv/backup");
            runtime::setText(sch.ScheduleType, "Custom");
            sch.Every = 15;
            runtime::setText(sch.EveryType, "minute(s)");
            file.setMemo(0, "Remember to check the log\r\nand the mail.");
            file.add();
            // One task in ten gets a single script step, tied to it by the same ID: 10,000 steps
            // in all.
            if (i % 10 == 0) {
                steps.clear();
                step.ID = i + 1;
                step.Sequence = 1;
                runtime::setText(step.Action, "Send Keys");
                runtime::setText(step.Keystrokes, "abc[Enter]");
                steps.add();
            }
        }
        file.flush();
        steps.flush();
    }

    std::filesystem::path path;
    runtime::ErrorClass errors;
    runtime::FixedClock clock{72768, 3600000};
    // Built from errors and clock, so it has to stay declared after them: members are initialised
    // in the order of declaration.
    data::QvFileSet files{errors, clock};
};

// Filled on the first call, which both benchmarks make ahead of their timed loop; the folder is
// removed when the program exits normally.
Folder& folder() {
    static Folder made;
    return made;
}

void BM_ExportTasks(benchmark::State& state) {
    Folder& f = folder();
    ui::ScriptedDialogs dialogs;
    std::int64_t rows = 0;
    for (auto _ : state) {
        reports::CsvExport out(reports::CsvFile::Schedule, f.files, dialogs);
        out.Run(reports::CsvExport::AllFields(reports::CsvFile::Schedule), true, (f.path / "tasks.csv").string());
        rows += out.RowsWritten();
    }
    // Three iterations must give 300,000 rows; a shortfall in any pass fails the run instead of
    // flattering the rate.
    if (rows != std::int64_t(state.iterations()) * Rows)
        state.SkipWithError("not every task was exported");
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

void BM_ImportTasks(benchmark::State& state) {
    Folder& f = folder();
    ui::ScriptedDialogs dialogs;
    // When the import runs without the export before it, the CSV file is written here, while
    // SCHEDULE still holds its rows: the loop below empties it.
    if (!std::filesystem::exists(f.path / "tasks.csv")) {
        reports::CsvExport out(reports::CsvFile::Schedule, f.files, dialogs);
        out.Run(reports::CsvExport::AllFields(reports::CsvFile::Schedule), true, (f.path / "tasks.csv").string());
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Emptying is kept out of the measured time. Without it, a second pass would add the same
        // tasks to those of the first.
        state.PauseTiming();
        f.files.File<data::SCHEDULE>().empty();
        f.files.File<data::SCRIPTING>().empty();
        state.ResumeTiming();
        reports::CsvImport in(reports::CsvFile::Schedule, f.files, dialogs);
        in.Open((f.path / "tasks.csv").string());
        in.Run();
        in.Close();
        rows += in.RowsAdded();
    }
    if (rows != std::int64_t(state.iterations()) * Rows)
        state.SkipWithError("not every task was imported");
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// Export is registered first because it needs the filled files and leaves behind the CSV file that
// the import reads.
BENCHMARK(BM_ExportTasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTasks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
