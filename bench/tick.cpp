// The scheduler tick at scale: an idle tick (the next task lies ahead, so nothing is read), the due scan itself
// (a seek on the enabled-date key and one row read) and the due scan with the claim of a run, over 10^3 and 10^6
// tasks in real data files.

#include "data/QvFileSet.h"
#include "platform/FakeProcessLauncher.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/SchedulerTick.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// The fixed clock shows Today and Now for the whole run, so whether a task is due depends only on
// the offsets from these two that the code below gives it.
constexpr std::int32_t Today = 72768;
constexpr std::int32_t Now = 3600000;

// Title and status are kept, so a reader gets back what was last written. The other calls do
// nothing or give a fixed answer; askYesNo says yes at once, so no question can hold up a timed
// tick.
class NullFrame final : public engine::TickFrame {
public:
    std::string title() const override { return title_; }
    void setTitle(std::string_view t) override { title_ = t; }
    bool minimised() const override { return false; }
    bool unlocked() const override { return false; }
    void endUnlocked() override {}
    std::string statusText() const override { return status_; }
    void setStatusText(std::string_view t) override { status_ = t; }
    void setTrayTip(std::string_view) override {}
    void setAnimation(std::string_view) override {}
    void setScriptMarker(std::string_view, bool) override {}
    void clearScriptMarker() override {}
    void showIdleIcon() override {}
    void showBusyIcon() override {}
    void allowMinimize(bool) override {}
    void restore() override {}
    void bringToTop() override {}
    bool askYesNo(std::string_view, std::string_view) override { return true; }
    void warn(std::string_view, std::string_view) override {}

private:
    std::string title_, status_;
};

// One object fills all these roles with empty bodies, so the time measured holds no logging,
// drawing or sound. That is why Scheduler passes the same quiet several times over.
struct Quiet final : engine::EventLogSink,
                     engine::MessageSink,
                     engine::TaskRunnerHost,
                     engine::TaskMessageDisplay,
                     engine::AlarmSound,
                     engine::EventPoster,
                     engine::ChangeNotification,
                     ui::PopupMenu {
    void WriteLog(std::string_view, std::string_view) override {}
    void show(std::string_view, std::string_view) override {}
    void QueueTaskSteps(std::int32_t) override {}
    void showMessage(std::string_view, std::string_view) override {}
    void postCloseDown() override {}
    void DisplayTaskMessage(const data::SCHEDULE&, std::string_view) override {}
    void beep() override {}
    void play(std::string_view) override {}
    void post(std::int32_t, int) override {}
    bool signalled() override { return false; } // the data folder stays unchanged
    int Popup(std::string_view) override { return 0; }
};

// A data folder holding count future tasks, set up once per size.
struct Scheduler {
    // Each step relies on the one before: the folder exists and is current before the files are
    // opened, the files are filled before the store is made, and the tick is built on that store.
    explicit Scheduler(std::int64_t count) {
        char name[] = "/tmp/velmora-tick-XXXXXX";
        // mkdtemp writes the unique ending over the X's, so name has to be a writable array and
        // not a string literal.
        folder = mkdtemp(name);
        // No path is handed to the file set; the working directory is all that leads it to this
        // folder, so this comes before Init and Open.
        std::filesystem::current_path(folder);
        globals.StartUpActive = 1;
        files.Init();
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        // The inserts run as one stream, ended by the flush after the loop, which matters at 10^6
        // rows.
        file.stream();
        for (std::int64_t i = 0; i < count; ++i) {
            file.clear();
            data::SCHEDULE& sch = files.record<data::SCHEDULE>();
            runtime::setText(sch.Description, "Task " + std::to_string(i));
            runtime::setText(sch.TaskType, engine::kTypeDisplayMessage);
            runtime::setText(sch.ScheduleType, "Once");
            // Dates run from Today + 1 to Today + 3650, so no filled task is due. For example, i =
            // 0 and i = 3650 both fall on Today + 1, and i = 3649 on Today + 3650.
            sch.Date = Today + 1 + std::int32_t(i % 3650);
            sch.Time = 100 + std::int32_t(i % 8000000);
            // Tasks 0, 4, 8 and so on are disabled, a quarter of them, so the file also holds rows
            // that must not be run. Task 0 is one, so with 1000 tasks the earliest enabled date is
            // Today + 2, that of task 1.
            sch.Disabled = i % 4 == 0;
            access.TryInsert();
        }
        file.flush();
        store = std::make_unique<engine::QvScheduleStore>(files);
        tick = std::make_unique<engine::SchedulerTick>(engine::SchedulerServices{
            clock, files, *store, runner, quiet, scripts, frame, quiet, quiet, quiet, quiet, quiet, nullptr, &quiet});
    }
    // The tick uses the store and the store uses the files, so they go in that order. Left to the
    // members' own destructors, both would still be alive while the files are closed here.
    ~Scheduler() {
        tick.reset();
        store.reset();
        files.Access<data::SCHEDULE>().Close();
        files.Kill();
        // Stepping out first keeps the process from being left in a working directory that no
        // longer exists.
        std::filesystem::current_path("/");
        std::filesystem::remove_all(folder);
    }

    // Members are built in the order declared: files takes errors, clock and globals, and runner
    // takes launcher and quiet, so those stand first. The store and the tick are pointers because
    // they are made only after the files are filled.
    std::filesystem::path folder;
    runtime::ErrorClass errors;
    runtime::FixedClock clock{Today, Now};
    data::QvGlobals globals;
    data::QvFileSet files{errors, clock, globals};
    platform::FakeProcessLauncher launcher;
    Quiet quiet;
    engine::TaskRunner runner{launcher, quiet, quiet};
    engine::ScriptQueue scripts;
    NullFrame frame;
    std::unique_ptr<engine::QvScheduleStore> store;
    std::unique_ptr<engine::SchedulerTick> tick;
};

// The library may call a benchmark function several times to settle its iteration count; the map
// keeps the costly fill to one per size. The benchmarks of one size therefore share a folder and
// see each other's changes. The folders go when the map is destroyed at program exit.
Scheduler& scheduler(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<Scheduler>> made;
    auto& s = made[count];
    if (!s)
        s = std::make_unique<Scheduler>(count);
    return *s;
}

void BM_IdleTick(benchmark::State& state) {
    Scheduler& s = scheduler(state.range(0));
    // Drops the moment cached by earlier use of this shared scheduler, so the untimed tick below
    // has to look it up afresh.
    s.tick->clearNextCheck();
    s.tick->Tick(); // caches the next task's moment
    for (auto _ : state)
        s.tick->Tick();
    state.counters["scanned_next"] = double(s.tick->nextCheck().date - Today);
}

// Calls the scan directly, past the cached next moment that lets an idle tick skip it. The filled
// tasks all lie after Today, so each pass repeats the same search.
void BM_DueScan(benchmark::State& state) {
    Scheduler& s = scheduler(state.range(0));
    for (auto _ : state)
        s.tick->RunDueTasks();
    benchmark::DoNotOptimize(s.tick->statusText());
}

// The due scan that finds a task due and claims its run: the conditional write of its next run and its history
// row in one transaction, then the run itself (a message, shown nowhere), within a whole tick. The task is made due
// again between runs.
void BM_DueScanAndClaim(benchmark::State& state) {
    Scheduler& s = scheduler(state.range(0));
    auto& access = s.files.Access<data::SCHEDULE>();
    runtime::DataFile& file = s.files.File<data::SCHEDULE>();
    data::SCHEDULE& sch = s.files.record<data::SCHEDULE>();
    file.clear();
    runtime::setText(sch.Description, "Due daily");
    runtime::setText(sch.TaskType, engine::kTypeDisplayMessage);
    runtime::setText(sch.ScheduleType, "Custom");
    sch.Every = 1;
    // Once a day, so a run claimed on Today moves the date to Today + 1, which the loop checks
    // for.
    runtime::setText(sch.EveryType, "day(s)");
    sch.Date = Today;
    sch.Time = Now - 100;
    access.TryInsert();
    // The ID is read back from the record after the insert, as this function sets none itself.
    // Each call adds a task of its own, and id tells it from those of earlier calls.
    const std::int32_t id = sch.ID;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The key field is set first, then get loads that row into the same buffer, so put changes
        // only the date and time and keeps the other fields as stored.
        sch.ID = id;
        file.get(data::SCHEDULE::KeyID);
        sch.Date = Today;
        sch.Time = Now - 100;
        file.put();
        // The row was changed behind the tick's back; without this it could go on waiting for the
        // moment it cached before.
        s.tick->clearNextCheck();
        state.ResumeTiming();
        s.tick->Tick();
        state.PauseTiming();
        sch.ID = id;
        file.get(data::SCHEDULE::KeyID);
        // Adds 1 when the stored date has moved on a day, so a claimed counter of 1 means that
        // every timed tick claimed its run.
        runs += sch.Date == Today + 1;
        state.ResumeTiming();
    }
    state.counters["claimed"] = double(runs) / double(state.iterations());
}

// Benchmarks run in the order registered by default; the one that adds a task to the shared
// folders comes last.
BENCHMARK(BM_IdleTick)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DueScan)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DueScanAndClaim)->Arg(1000)->Arg(1000000);

} // namespace
