// The event-log viewer over a log of 10^3 and 10^6 lines (the log is never trimmed): its first page read as the
// window opens, the window opened and left to catch up with the whole log (its timer indexes for a short while at a
// time, so the window is usable meanwhile), the whole log indexed, a search from the top that finds only the last
// line, pages read at places spread over the log as a user scrolls, and the look for new lines after the log grew.
// The first page reads only the first look's bytes and a look reads only the new tail, so both sizes should show them
// in about the same time (the ratio column).

#include "EventLogLines.h"
#include "common/EventLog.h"
#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "reports/LogLineIndex.h"
#include "reports/LogLineModel.h"
#include "reports/ViewAsciiLog.h"
#include "runtime/FixedClock.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractItemView>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view LastLineText = "Closing down at last";
constexpr std::size_t PageLines = 40;
constexpr std::size_t CatchUpChunk = reports::LogIndexChunk; // what the viewer indexes per timer event

// A data folder whose event log has the lines asked for, each as the program writes it: the first line comes from
// the program's own writer, the others follow its layout with their own labels and texts.
class LogFolder {
public:
    // Named by process too: two runs on one machine must not delete each other's logs.
    explicit LogFolder(int lines)
        : path_(fs::temp_directory_path() /
                ("velmora-bench-log-" + std::to_string(getpid()) + "-" + std::to_string(lines))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
        benchdata::writeEventLog(path_, lines, LastLineText);
    }
    ~LogFolder() { fs::remove_all(path_); }

    const fs::path& path() const { return path_; }
    fs::path file() const { return benchdata::eventLogFile(path_); }

private:
    fs::path path_;
};

LogFolder& folderOf(int lines) {
    static std::map<int, std::unique_ptr<LogFolder>> made;
    auto& folder = made[lines];
    if (!folder)
        folder = std::make_unique<LogFolder>(lines);
    return *folder;
}

std::unique_ptr<reports::LogLineIndex> wholeIndex(const fs::path& file) {
    auto index = std::make_unique<reports::LogLineIndex>(file);
    index->Open();
    while (!index->AtEnd())
        index->IndexMore(CatchUpChunk);
    return index;
}

void BM_FirstPage(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    std::size_t shown = 0;
    for (auto _ : state) {
        // As the window opens: the index, the list's model and the first look, then the rows of the first page.
        reports::LogLineIndex index(folder.file());
        index.Open();
        reports::LogLineModel model(index);
        model.IndexMore(reports::LogFirstLook);
        for (int row = 0; row < int(PageLines); ++row)
            shown += model.data(model.index(row), Qt::DisplayRole).toString().size();
    }
    benchmark::DoNotOptimize(shown);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_OpenViewerAndCatchUp(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    fs::current_path(folder.path());
    data::globals().GLO.UseLog = 1;
    ui::WindowTestDriver driver(folder.path());
    runtime::FixedClock clock{72768, 4320001};
    engine::EventLog log(folder.path(), clock, engine::EventLog::Settings::of(data::globals()));
    const int lines = int(state.range(0));
    for (auto _ : state) {
        driver.start([&] { ui::CallProcedure<reports::ViewAsciiLog>(folder.path(), &log); });
        auto* list = driver.window(reports::ViewAsciiLogProcedure)
                         ? qobject_cast<QAbstractItemView*>(driver.control("LogList"))
                         : nullptr;
        if (!list || list->model()->rowCount() == 0) {
            state.SkipWithError(("the viewer did not open on the log: " + driver.problem()).c_str());
            break;
        }
        // Caught up: every line of the log is a row of the list.
        for (int round = 0; list->model()->rowCount() < lines && round < 100000; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (list->model()->rowCount() != lines) {
            state.SkipWithError("the viewer did not catch up with the log");
            break;
        }
        benchmark::DoNotOptimize(list->model()->index(0, 0).data());
        driver.press("CloseButton");
    }
    fs::current_path(fs::temp_directory_path());
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

// The open viewer's look for new lines after the log grew by a hundred: only the new tail is read, so the size of
// the log before it does not count. The log is cut back to its size afterwards.
void BM_CatchUpWithNewLines(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    const std::uintmax_t size = fs::file_size(folder.file());
    reports::LogLineIndex index(folder.file());
    index.Open();
    reports::LogLineModel model(index);
    model.IndexMore(std::size_t(size) + 1);
    const int before = model.rowCount();
    constexpr int Added = 100;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream out(folder.file(), std::ios::binary | std::ios::app);
            for (int i = 0; i < Added; ++i)
                out << "22/03/2000 12:00:00   Run Program                     Backup of the day finished\r\n";
        }
        state.ResumeTiming();
        model.IndexMore(CatchUpChunk);
    }
    if (model.rowCount() != before + Added * int(state.iterations()))
        state.SkipWithError("the new lines were not all shown");
    fs::resize_file(folder.file(), size);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_IndexWholeLog(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state)
        lines = wholeIndex(folder.file())->LineCount();
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(lines) + " lines, " + std::to_string(fs::file_size(folder.file()) >> 20) + " MiB");
}

void BM_SearchToTheLastLine(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    auto index = wholeIndex(folder.file());
    for (auto _ : state) {
        const auto found = index->Find("closing down", 0);
        if (!found || *found + 1 != index->LineCount()) {
            state.SkipWithError("the last line was not found");
            break;
        }
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(index->LineCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_ReadPagesAcrossTheLog(benchmark::State& state) {
    const LogFolder& folder = folderOf(int(state.range(0)));
    auto index = wholeIndex(folder.file());
    const std::size_t count = index->LineCount();
    constexpr std::size_t Places = 100;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (std::size_t place = 0; place < Places; ++place) {
            const std::size_t top = (count - PageLines) * place / (Places - 1);
            for (std::size_t line = top; line < top + PageLines; ++line)
                bytes += index->Line(line).size();
        }
    benchmark::DoNotOptimize(bytes);
    state.counters["pages/s"] =
        benchmark::Counter(double(Places) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

} // namespace

BENCHMARK(BM_FirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenViewerAndCatchUp)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexWholeLog)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchToTheLastLine)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPagesAcrossTheLog)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpWithNewLines)->Arg(1000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMillisecond);
