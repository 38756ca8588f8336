// The schedule explorer over a SCHEDULE file of a thousand and of a million rows: a change of one of its filter
// lists until the list shows its first page again, one run per choice (and per combination with "This Month"), so
// that each has its own ratio of the million's time to the thousand's. Every day choice is read from the date key
// ("This Month" as that month's span in every year), "Active" and "Disabled" from the enabled tasks' key and a
// category from its own key, so both sizes should cost about the same.

#include "ScheduleBenchFolder.h"

#include "common/FormatDate.h"
#include "tasks/ExploreSchedule.h"
#include "ui/WindowTestDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace benchschedule;

// Thirty days of ten tasks from today at both sizes: a filter shows the same rows, only the history differs.
constexpr int CurrentTasks = 300;

struct Filters {
    std::string day;
    std::string status;
    std::string category;
    std::int32_t picked = 0; // a day picked in the date entry (the day list then says "Custom")
};

tasks::ExploreSchedule* openExplorer(ui::WindowTestDriver& driver) {
    driver.start(tasks::ExploreScheduleProcedure);
    driver.waitIdle();
    return dynamic_cast<tasks::ExploreSchedule*>(driver.window(tasks::ExploreScheduleProcedure));
}

// Changes the lists that differ from those shown, as a user changes them; false when one could not be changed.
bool change(ui::WindowTestDriver& driver, Filters& shown, const Filters& to) {
    bool changed = true;
    if (to.picked)
        changed = driver.setEntry("DateEntry", engine::FormatDate(to.picked, "@d2"));
    else if (to.day != shown.day || shown.picked)
        changed = driver.setEntry("DayList", to.day);
    if (to.status != shown.status)
        changed = changed && driver.setEntry("StatusList", to.status);
    if (to.category != shown.category)
        changed = changed && driver.setEntry("CategoryList", to.category);
    shown = to;
    return changed;
}

// Each iteration goes back to the first filters untimed, then times the change to the second.
void filterChange(benchmark::State& state, const Filters& from, const Filters& to) {
    ScheduleFolder& folder = folderOf(int(state.range(0)), CurrentTasks);
    runtime::setText(folder.globals->GLO.DateFormat, "@d2");
    ui::WindowTestDriver driver(folder.path());
    tasks::ExploreSchedule* explorer = openExplorer(driver);
    Filters shown{"Today", "All", "All"};
    bool changed = true;
    for (auto _ : state) {
        changed = change(driver, shown, from) && changed;
        const auto start = std::chrono::steady_clock::now();
        changed = change(driver, shown, to) && changed;
        benchmark::DoNotOptimize(explorer->Browse().Records());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const tasks::ExploreChoice& choice = explorer->Choice();
    if (!changed || choice.day != to.day || choice.status != to.status || choice.category != to.category)
        state.SkipWithError(("the lists did not change: " + driver.problem()).c_str());
    else if (explorer->Browse().Records() == 0)
        state.SkipWithError("the list shows no rows");
    driver.closeWindow();
    driver.waitIdle();
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

struct Run {
    const char* name;
    Filters from, to;
};

const std::vector<Run>& runs() {
    static const std::vector<Run> all = {
        {"Today", {"All", "All", "All"}, {"Today", "All", "All"}},
        {"Tomorrow", {"Today", "All", "All"}, {"Tomorrow", "All", "All"}},
        {"This Week", {"Today", "All", "All"}, {"This Week", "All", "All"}},
        {"This Month", {"Today", "All", "All"}, {"This Month", "All", "All"}},
        {"Yesterday", {"Today", "All", "All"}, {"Yesterday", "All", "All"}},
        {"Custom", {"Today", "All", "All"}, {"Custom", "All", "All", Today + 3}},
        {"All", {"Today", "All", "All"}, {"All", "All", "All"}},
        {"Active", {"All", "All", "All"}, {"All", "Active", "All"}},
        {"Completed", {"All", "All", "All"}, {"All", "Completed", "All"}},
        {"Disabled", {"All", "All", "All"}, {"All", "Disabled", "All"}},
        {"Work", {"All", "All", "All"}, {"All", "All", "Work"}},
        {"Active+Work", {"All", "Active", "All"}, {"All", "Active", "Work"}},
        {"Completed+Work", {"All", "Completed", "All"}, {"All", "Completed", "Work"}},
        {"Disabled+Work", {"All", "Disabled", "All"}, {"All", "Disabled", "Work"}},
        {"This Week+Active+Work", {"This Week", "Active", "All"}, {"This Week", "Active", "Work"}},
        {"This Month+Active", {"This Month", "All", "All"}, {"This Month", "Active", "All"}},
        {"This Month+Completed", {"This Month", "All", "All"}, {"This Month", "Completed", "All"}},
        {"This Month+Disabled", {"This Month", "All", "All"}, {"This Month", "Disabled", "All"}},
        {"This Month+Work", {"This Month", "All", "All"}, {"This Month", "All", "Work"}},
        {"This Month+Active+Work", {"This Month", "Active", "All"}, {"This Month", "Active", "Work"}},
    };
    return all;
}

const bool registered = [] {
    for (const Run& run : runs())
        benchmark::RegisterBenchmark((std::string("BM_ExploreFilterChange/") + run.name).c_str(),
                                     [&run](benchmark::State& state) { filterChange(state, run.from, run.to); })
            ->Arg(1000)
            ->Arg(1000000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
