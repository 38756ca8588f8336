// The schedule list over a SCHEDULE file of a thousand and of a million rows (mostly history, as a task that runs
// every few minutes leaves it): opening the window, paging down its list, and the refresh that follows a task run
// (EVENT:ScheduleChanged). The list reads only the page it shows, through key ranges, so both sizes should cost
// about the same.

#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "tasks/BrowseSchedule.h"
#include "ui/Events.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr std::int32_t Today = 72768;
constexpr std::int32_t Hour = 360000;
constexpr int TasksPerDay = 40;

// The windows run without a display.
const bool offscreen = [] { return qputenv("QT_QPA_PLATFORM", "offscreen"); }();

// A data folder with its files, filled once per size and kept for the run.
class ScheduleFolder {
public:
    explicit ScheduleFolder(int rows)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-bench-schedule-" + std::to_string(getpid()) + "-" + std::to_string(rows))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        files_.Init();
        auto& access = files_.Access<data::SCHEDULE>();
        access.Open();
        runtime::DataFile& file = files_.File<data::SCHEDULE>();
        file.stream();
        data::SCHEDULE& sch = files_.record<data::SCHEDULE>();
        // History rows before today, then a day's tasks from today on.
        for (int i = 0; i < rows; ++i) {
            sch = {};
            sch.ID = i + 1;
            const bool history = i < rows - rows / 100;
            sch.Date = history ? Today - 1 - (rows - i) / TasksPerDay : Today + (i % 30);
            sch.Time = (i % TasksPerDay) * (Hour / 4) + 1;
            runtime::setText(sch.TaskType, i % 3 ? "Run Program" : "Display Message");
            runtime::setText(sch.Category, i % 2 ? "General" : "Work");
            runtime::setText(sch.Description, "Task " + std::to_string(i % 500));
            runtime::setText(sch.ScheduleType, "Custom");
            sch.Every = 15;
            runtime::setText(sch.EveryType, "minute(s)");
            sch.Completed = sch.Disabled = history ? 1 : 0;
            file.add();
        }
        file.flush();
        access.Close();
    }
    ~ScheduleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& path() const { return folder_; }
    data::QvFileSet& files() { return files_; }

private:
    std::filesystem::path folder_;
    runtime::ErrorClass errors_;
    runtime::FixedClock clock_{Today, 10 * Hour};

public:
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();

private:
    data::QvFileSet files_{errors_, clock_, *globals};

public:
    data::ThreadFileSource source{files_, [this] {
                                      auto own = std::make_unique<data::QvFileSet>(errors_, clock_, *globals);
                                      own->Init();
                                      return own;
                                  }};
};

ScheduleFolder& folderOf(int rows) {
    static std::map<int, std::unique_ptr<ScheduleFolder>> made;
    auto& folder = made[rows];
    if (!folder)
        folder = std::make_unique<ScheduleFolder>(rows);
    std::filesystem::current_path(folder->path());
    return *folder;
}

tasks::BrowseSchedule* openList(ui::WindowTestDriver& driver) {
    driver.start(tasks::BrowseScheduleProcedure);
    driver.waitIdle();
    return dynamic_cast<tasks::BrowseSchedule*>(driver.window(tasks::BrowseScheduleProcedure));
}

void BM_OpenScheduleList(benchmark::State& state) {
    ScheduleFolder& folder = folderOf(int(state.range(0)));
    ui::WindowTestDriver driver(folder.path());
    for (auto _ : state) {
        tasks::BrowseSchedule* list = openList(driver);
        benchmark::DoNotOptimize(list->Browse().Records());
        driver.closeWindow();
        driver.waitIdle();
    }
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

void BM_PageDownScheduleList(benchmark::State& state) {
    ScheduleFolder& folder = folderOf(int(state.range(0)));
    ui::WindowTestDriver driver(folder.path());
    tasks::BrowseSchedule* list = openList(driver);
    driver.pickTab("Sheet", int(tasks::ScheduleTab::Selected));
    int pages = 0;
    for (auto _ : state) {
        // Ten pages down from the first row and ten back, so every move reads a page of its own at either size.
        list->Post(pages++ % 20 < 10 ? ui::event::PageDown : ui::event::PageUp, driver.control("List"));
        driver.waitIdle();
        benchmark::DoNotOptimize(list->Browse().Records());
    }
    driver.closeWindow();
    driver.waitIdle();
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

void BM_RefreshScheduleListAfterARun(benchmark::State& state) {
    ScheduleFolder& folder = folderOf(int(state.range(0)));
    ui::WindowTestDriver driver(folder.path());
    tasks::BrowseSchedule* list = openList(driver);
    driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate));
    for (auto _ : state) {
        ui::LogicalThreads::instance().post(tasks::ScheduleChangedEvent, list->Thread());
        driver.waitIdle();
        benchmark::DoNotOptimize(list->Browse().Records());
    }
    driver.closeWindow();
    driver.waitIdle();
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

} // namespace

BENCHMARK(BM_OpenScheduleList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownScheduleList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshScheduleListAfterARun)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
