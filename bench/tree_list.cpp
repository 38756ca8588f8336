// The tree list over categories and their tasks: the first expansion of one category reads only that category's
// tasks (and one step seek each, to tell whether a task can be opened), so its cost follows the category's size,
// not the file's. BM_FirstExpansion keeps the opened category at 100 tasks and fills the other 99 categories up to
// 10^3, 10^5 or 10^6 tasks; BM_ExpandEvenCategory opens one of 100 equal categories of 10^5 tasks.

#include "data/QvFileSet.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/RelationManager.h"
#include "treelist/FileSection.h"
#include "treelist/TreeHost.h"
#include "treelist/UltraTreeClass.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int Categories = 100;

// ShowRows does nothing, so the timings cover the tree's reading and row building but no painting.
class QuietHost : public treelist::TreeHost {
public:
    void ShowRows() override {}
    int SelectedRow() const override { return 0; }
    void SelectRow(int) override {}
    int ScrollOffset() const override { return 0; }
    void SetScrollOffset(int) override {}
    bool Usable() const override { return true; }
    void Focus() override {}
    void PressKey(int) override {}
    bool RightClicked() const override { return false; }
    bool OnExpandBox() const override { return false; }
    void WaitCursor(bool) override {}
    void ShowProgress(bool) override {}
    void SetProgress(int) override {}
    void Yield() override {}
    void Message(std::string_view) override {}
    void Halt(std::string_view) override {}
    void Enable(QObject*, bool) override {}
};

// The zero padding makes text order the same as number order (Cat002 before Cat010), so Cat000
// comes first in the category key. The buffer holds the longest int with its sign: 3 + 11
// characters and the terminator make 15.
std::string categoryName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Cat%03d", n);
    return name;
}

// A data folder with the categories and tasks, filled once per shape and kept for the run.
class TreeFolder {
public:
    // With inFirst above 0, that many tasks go to Cat000 and the others are shared among the
    // remaining categories; with 0, all categories share evenly. The process number and the shape
    // in the folder name keep runs and shapes apart.
    TreeFolder(int tasks, int inFirst)
        : folder_(std::filesystem::temp_directory_path() / ("velmora-bench-tree-" + std::to_string(getpid()) + "-" +
                                                            std::to_string(tasks) + "-" + std::to_string(inFirst))) {
        std::filesystem::create_directories(folder_);
        // The file set is given no path, so the folder has to be current before the files are
        // opened.
        std::filesystem::current_path(folder_);
        files.Init();
        files.Access<data::CATEGORIES>().UseFile();
        for (int c = 0; c < Categories; ++c) {
            auto& cat = files.record<data::CATEGORIES>();
            cat = {};
            runtime::setText(cat.Category, categoryName(c));
            files.File<data::CATEGORIES>().add();
        }
        files.Access<data::SCHEDULE>().UseFile();
        // No step is ever added, but the tree's third section seeks in this file for each task, so
        // it has to be open.
        files.Access<data::SCRIPTING>().UseFile();
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        file.stream();
        for (int i = 0; i < tasks; ++i) {
            auto& sch = files.record<data::SCHEDULE>();
            sch = {};
            sch.ID = i + 1;
            // With inFirst = 100, tasks 0 to 99 go to Cat000, task 100 to Cat001, task 198 to
            // Cat099 and task 199 to Cat001 again. With inFirst = 0 this value is not used: the
            // next line takes i % 100 instead.
            const int category = i < inFirst ? 0 : 1 + (i - inFirst) % (Categories - 1);
            runtime::setText(sch.Category, categoryName(inFirst ? category : i % Categories));
            runtime::setText(sch.Description, "Task " + std::to_string(i));
            file.add();
        }
        file.flush();
    }
    ~TreeFolder() {
        files.Kill();
        // Taking an error code makes a failed removal go unreported instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    runtime::ErrorClass errors_;
    runtime::FixedClock clock_{72768, 0};

public:
    // These stand after the private members because files is built from errors_, clock_ and
    // globals, and members are built in the order declared.
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();
    data::QvFileSet files{errors_, clock_, *globals};
};

// Both numbers make the key: 10^5 tasks with 100 in the first category and 10^5 spread evenly are
// two folders. Each is filled on first request only, however often the library calls the
// benchmark.
TreeFolder& folderOf(int tasks, int inFirst) {
    static std::map<std::pair<int, int>, std::unique_ptr<TreeFolder>> folders;
    auto& folder = folders[{tasks, inFirst}];
    if (!folder)
        folder = std::make_unique<TreeFolder>(tasks, inFirst);
    return *folder;
}

// Categories, their tasks, and the tasks' steps (the steps are only asked whether there are any).
struct Tree {
    explicit Tree(data::QvFileSet& files) {
        ui::ListFormatError error;
        tree.Init(nullptr, host, queue, *ui::ListFormat::parse("160L(2)|M~Name~@s60@", error), nullptr, nullptr);
        for (int kind = treelist::LevelField; kind <= treelist::OrderField; ++kind)
            tree.PrepareField(0, kind + 1, kind);
        // AddSection returns the number by which AddLink names a section, so all three are added
        // before they are linked. Each is read by the key that starts with its link field, so the
        // rows under a parent are found by a seek.
        const int cat = tree.AddSection(categories, files.Relate<data::CATEGORIES>(), data::CATEGORIES::KeyCategory);
        const int task = tree.AddSection(tasks, files.Relate<data::SCHEDULE>(), data::SCHEDULE::KeyCategory);
        const int step = tree.AddSection(steps, files.Relate<data::SCRIPTING>(), data::SCRIPTING::KeyID);
        treelist::FieldPairsClass byCategory;
        // The child's field comes first and the parent's second, as in AddLink: a task belongs
        // under the category whose Category equals its own. The steps below are tied to their task
        // by ID in the same way.
        byCategory.AddPair(files.File<data::SCHEDULE>().buffer(), "Category", files.File<data::CATEGORIES>().buffer(),
                           "Category");
        tree.AddLink(task, cat, byCategory);
        treelist::FieldPairsClass byTask;
        byTask.AddPair(files.File<data::SCRIPTING>().buffer(), "ID", files.File<data::SCHEDULE>().buffer(), "ID");
        tree.AddLink(step, task, byTask);
    }
    // Init hands host and queue to the tree, so they are declared before it and outlive it.
    QuietHost host;
    treelist::UltraTreeClass::TreeQueue queue;
    treelist::UltraTreeClass tree;
    treelist::FileSection categories, tasks, steps;
};

// An expanded tree would no longer show the cost of a first expansion, so each pass builds a new
// one. Building, the first refresh and the destruction happen while the timer is paused.
void expandFirst(benchmark::State& state, TreeFolder& folder) {
    std::uint64_t reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<Tree>(folder.files);
        tree->tree.RefreshTree(0);
        // Task reads made by the refresh are subtracted, so only those of the expansion and
        // redisplay count.
        const std::uint64_t before = tree->tasks.Reads;
        state.ResumeTiming();
        // Row 1 is the first category in key order, Cat000, the one that inFirst fills.
        tree->tree.ExpandNode(1, 0);
        tree->tree.Redisplay();
        state.PauseTiming();
        // Assigned, not added up: the counter gives the reads of the last expansion alone, not a
        // total over the passes.
        reads = tree->tasks.Reads - before;
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["task_reads"] = double(reads);
}

void BM_FirstExpansion(benchmark::State& state) {
    expandFirst(state, folderOf(int(state.range(0)), 100));
    state.SetLabel(std::to_string(state.range(0)) + " tasks, 100 in the category opened");
}

void BM_ExpandEvenCategory(benchmark::State& state) {
    // With 0 for inFirst, 10^5 tasks over 100 categories put 1000 in the one opened, ten times
    // what BM_FirstExpansion opens.
    expandFirst(state, folderOf(int(state.range(0)), 0));
    state.SetLabel(std::to_string(state.range(0)) + " tasks in 100 equal categories");
}

} // namespace

// The opened category stays at 100 tasks while each other one grows from 9 or 10 to 10,100, so a
// time that climbs with the argument would show the cost following the file's size.
BENCHMARK(BM_FirstExpansion)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandEvenCategory)->Arg(100000)->Unit(benchmark::kMillisecond);
