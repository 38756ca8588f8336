// The schedule explorer over a SCHEDULE file of a thousand and of a million rows: a change of its filter lists
// until the list shows its first page again. Every day choice but "This Month" is a span of the date key, "Active"
// and "Disabled" read the enabled tasks' key and a category its own key, so both sizes should cost about the same;
// "This Month" (the same month of every year) is tested row by row and is measured on its own.

#include "ScheduleBenchFolder.h"

#include "tasks/ExploreSchedule.h"
#include "ui/WindowTestDriver.h"

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace {

using namespace benchschedule;

// Thirty days of ten tasks from today at both sizes: a filter shows the same rows, only the history differs.
constexpr int CurrentTasks = 300;

struct Filters {
    const char* day;
    const char* status;
    const char* category;
};

tasks::ExploreSchedule* openExplorer(ui::WindowTestDriver& driver) {
    driver.start(tasks::ExploreScheduleProcedure);
    driver.waitIdle();
    return dynamic_cast<tasks::ExploreSchedule*>(driver.window(tasks::ExploreScheduleProcedure));
}

void cycle(benchmark::State& state, const std::vector<Filters>& steps) {
    ScheduleFolder& folder = folderOf(int(state.range(0)), CurrentTasks);
    ui::WindowTestDriver driver(folder.path());
    tasks::ExploreSchedule* explorer = openExplorer(driver);
    std::size_t next = 0;
    Filters shown{"Today", "All", "All"};
    for (auto _ : state) {
        // The lists that differ from the step before change, as a user changes them.
        const Filters& f = steps[next++ % steps.size()];
        if (std::string_view(f.day) != shown.day)
            driver.setEntry("DayList", f.day);
        if (std::string_view(f.status) != shown.status)
            driver.setEntry("StatusList", f.status);
        if (std::string_view(f.category) != shown.category)
            driver.setEntry("CategoryList", f.category);
        shown = f;
        benchmark::DoNotOptimize(explorer->Browse().Records());
    }
    driver.closeWindow();
    driver.waitIdle();
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

void BM_ExploreFilterChange(benchmark::State& state) {
    cycle(state, {{"Today", "All", "All"},
                  {"This Week", "All", "All"},
                  {"This Week", "Active", "All"},
                  {"Tomorrow", "Active", "All"},
                  {"Yesterday", "Disabled", "All"},
                  {"Yesterday", "Completed", "All"},
                  {"All", "Completed", "All"},
                  {"All", "Active", "All"},
                  {"This Week", "Active", "Work"},
                  {"Today", "All", "Work"}});
}

void BM_ExploreThisMonth(benchmark::State& state) {
    cycle(state, {{"This Month", "All", "All"}, {"This Month", "Active", "All"}, {"Today", "Active", "All"}});
}

} // namespace

BENCHMARK(BM_ExploreFilterChange)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExploreThisMonth)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
