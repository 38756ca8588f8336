// The script list's moves on long scripts: a step taken from the end to the top renumbers every step, in one
// transaction, at 10^3 and 10^4 steps; so does a new step placed after the first. Ten times the steps should cost
// about ten times as much (the ratio column).

#include "data/QvFileSet.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/Transaction.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/MoveScriptStep.h"
#include "ui/ScriptedDialogs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr data::LONG TaskId = 1;

// A data folder with one task's script of so many steps.
class ScriptFolder {
public:
    explicit ScriptFolder(int steps)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-bench-script-moves-" + std::to_string(getpid()) + "-" + std::to_string(steps))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        files_.Init();
        files_.Access<data::SCRIPTING>().Open();
        runtime::DataFile& file = files_.File<data::SCRIPTING>();
        data::SCRIPTING& step = files_.record<data::SCRIPTING>();
        runtime::Transaction transaction;
        transaction.begin({&file}, 5);
        for (int s = 1; s <= steps; ++s) {
            step = {};
            step.ID = TaskId;
            step.Sequence = s;
            runtime::setText(step.Action, "Comment");
            runtime::setText(step.Command, "step " + std::to_string(s));
            file.add();
        }
        transaction.commit();
    }
    ~ScriptFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    data::QvFileSet& files() { return files_; }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
    runtime::ErrorClass errors_;
    runtime::FixedClock clock_{72768, 3600000};
    std::unique_ptr<data::QvGlobals> globals_ = std::make_unique<data::QvGlobals>();
    data::QvFileSet files_{errors_, clock_, *globals_};
};

ScriptFolder& folderOf(int steps) {
    static std::map<int, std::unique_ptr<ScriptFolder>> made;
    auto& folder = made[steps];
    if (!folder)
        folder = std::make_unique<ScriptFolder>(steps);
    std::filesystem::current_path(folder->path());
    return *folder;
}

// The last step to the top: every step moves down one.
void BM_MoveLastStepToTop(benchmark::State& state) {
    const int steps = int(state.range(0));
    ScriptFolder& folder = folderOf(steps);
    scripts::TaskScriptSteps store(folder.files());
    ui::ScriptedDialogs dialogs;
    for (auto _ : state) {
        const data::LONG landed = scripts::MoveScriptStep(store, dialogs, TaskId, steps, scripts::MoveMode::Top);
        if (landed != 1)
            state.SkipWithError("the step did not reach the top");
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.SetLabel(std::to_string(steps) + " steps");
}

// A step added at the end and placed after the first, as New does with the first step highlighted; the step is
// then moved back to the end so each pass starts alike.
void BM_PlaceNewStepAfterFirst(benchmark::State& state) {
    const int steps = int(state.range(0));
    ScriptFolder& folder = folderOf(steps);
    scripts::TaskScriptSteps store(folder.files());
    ui::ScriptedDialogs dialogs;
    for (auto _ : state) {
        const data::LONG landed =
            scripts::MoveScriptStep(store, dialogs, TaskId, steps, scripts::MoveMode::AfterInsert, 1);
        if (landed != 2)
            state.SkipWithError("the step did not land after the first");
        state.PauseTiming();
        scripts::MoveScriptStep(store, dialogs, TaskId, 2, scripts::MoveMode::Bottom);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.SetLabel(std::to_string(steps) + " steps");
}

} // namespace

BENCHMARK(BM_MoveLastStepToTop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceNewStepAfterFirst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
