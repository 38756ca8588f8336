// Housekeeping over a large schedule: rescheduling every task after a moment, and deleting the script steps whose
// task is gone, at 10^4 tasks with 10^5 steps and at 10^5 tasks with 10^6 steps. Both read each row once (the link
// check as one anti-join), so ten times the rows should cost about ten times as much (the ratio column).

#include "common/MessageSink.h"
#include "data/QvFileSet.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/Transaction.h"
#include "tasks/HousekeepingActions.h"
#include "tasks/RescheduleAllTasks.h"
#include "ui/ScriptedDialogs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr std::int32_t Today = 72768;
constexpr std::int32_t Hour = 360000;
constexpr int StepsPerTask = 10;

class Silent final : public engine::MessageSink {
public:
    void show(std::string_view, std::string_view) override {}
};

// A data folder of tasks of every kind of rule, each with its steps, and one task in ten deleted without its steps.
class HousekeepingFolder {
public:
    explicit HousekeepingFolder(int tasks)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-bench-housekeeping-" + std::to_string(getpid()) + "-" + std::to_string(tasks))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        files_.Init();
        files_.Access<data::SCHEDULE>().Open();
        files_.Access<data::SCRIPTING>().Open();
        runtime::DataFile& schedule = files_.File<data::SCHEDULE>();
        runtime::DataFile& steps = files_.File<data::SCRIPTING>();
        data::SCHEDULE& sch = files_.record<data::SCHEDULE>();
        data::SCRIPTING& step = files_.record<data::SCRIPTING>();
        const char* rules[] = {"Day of Week", "Monthly", "Yearly", "Custom", "Custom", "Custom"};
        const char* units[] = {"minute(s)", "hour(s)", "day(s)", "week(s)"};
        runtime::Transaction transaction;
        transaction.begin({&schedule, &steps}, 5);
        for (int i = 0; i < tasks; ++i) {
            sch = {};
            sch.ID = i + 1;
            sch.Date = Today - 500 + i % 1000;
            sch.Time = (i % 96) * (Hour / 4) + 1;
            runtime::setText(sch.TaskType, "Run Program");
            runtime::setText(sch.ScheduleType, rules[i % 6]);
            sch.Monday = sch.Thursday = 1;
            sch.Every = 1 + i % 3;
            runtime::setText(sch.EveryType, units[i % 4]);
            runtime::setText(sch.Description, "Task " + std::to_string(i));
            schedule.add();
            for (int s = 1; s <= StepsPerTask; ++s) {
                step = {};
                step.ID = (i % 10 == 9) ? tasks + i : i + 1; // one task in ten is gone
                step.Sequence = s;
                runtime::setText(step.Action, "Comment");
                steps.add();
            }
        }
        transaction.commit();
        files_.Access<data::SCRIPTING>().Close();
        files_.Access<data::SCHEDULE>().Close();
    }
    ~HousekeepingFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    data::QvFileSet& files() { return files_; }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
    runtime::ErrorClass errors_;
    runtime::FixedClock clock_{Today, 10 * Hour};
    std::unique_ptr<data::QvGlobals> globals_ = std::make_unique<data::QvGlobals>();
    data::QvFileSet files_{errors_, clock_, *globals_};
};

HousekeepingFolder& folderOf(int tasks) {
    static std::map<int, std::unique_ptr<HousekeepingFolder>> made;
    auto& folder = made[tasks];
    if (!folder)
        folder = std::make_unique<HousekeepingFolder>(tasks);
    std::filesystem::current_path(folder->path());
    return *folder;
}

void BM_RescheduleAllTasks(benchmark::State& state) {
    HousekeepingFolder& folder = folderOf(int(state.range(0)));
    ui::ScriptedDialogs dialogs;
    Silent silent;
    std::int32_t day = Today + 30;
    for (auto _ : state) {
        // A later moment each time, so every pass moves the tasks again.
        const tasks::RescheduleCount count =
            tasks::RescheduleAllTasks(folder.files(), {day, 12 * Hour}, dialogs, silent);
        if (count.failed || count.moved == 0)
            state.SkipWithError("the tasks were not moved");
        day += 40;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(std::to_string(state.range(0)) + " tasks");
}

void BM_VerifyLinks(benchmark::State& state) {
    HousekeepingFolder& folder = folderOf(int(state.range(0)));
    ui::ScriptedDialogs dialogs;
    std::int64_t erased = 0;
    for (auto _ : state)
        erased += tasks::VerifyLinks(folder.files(), dialogs); // the first pass deletes, the later ones only check
    state.counters["erased"] = double(erased);
    state.SetItemsProcessed(state.iterations() * state.range(0) * StepsPerTask);
    state.SetLabel(std::to_string(state.range(0) * StepsPerTask) + " steps");
}

} // namespace

BENCHMARK(BM_RescheduleAllTasks)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyLinks)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
