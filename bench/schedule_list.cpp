// The schedule list over a SCHEDULE file of a thousand and of a million rows (mostly history, as a task that runs
// every few minutes leaves it): opening the window, paging down its list, and the refresh that follows a task run
// (EVENT:ScheduleChanged). The list reads only the page it shows, through key ranges, so both sizes should cost
// about the same.

#include "ScheduleBenchFolder.h"

#include "tasks/BrowseSchedule.h"
#include "ui/Events.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchschedule;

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
