/*
 * Lets the tree class run in tests with or without a window. Fill writes the records, CategoryTree
 * joins the three sections to a tree and its queue, and ShownRows and RowOf turn that queue into
 * values a test can compare. The sections read the record buffers of the same file set that Fill
 * writes through, so the tree and the data must be given the same QvFileSet. MemoryHost stands in
 * for the list on the screen and keeps what the tree asked of it.
 */
#pragma once
// A data folder with categories, tasks and script steps, and the three sections of a category -> task -> step tree
// over its files, shown through a host in memory.

#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "runtime/RelationManager.h"
#include "treelist/FileSection.h"
#include "treelist/TreeHost.h"
#include "treelist/UltraTreeClass.h"
#include "ui/ListFormat.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace treetest {

// The tree queue's fields: the name shown, then the bookkeeping.
enum Field { Name = 1, Level = 2, Position = 3, PosQ = 4, SectionID = 5, Order = 6 };
// Describes a single column, for Name; the bookkeeping fields travel in the queue without being
// shown.
inline constexpr std::string_view Format = "160L(2)|M~Name~@s60@";

// The list in memory: what the tree showed, selected and said.
class MemoryHost : public treelist::TreeHost {
public:
    // Counts the calls instead of drawing, so a test can tell whether the tree showed its rows
    // again.
    void ShowRows() override { ++shown; }
    // Gives back the row last set, whether by the tree through SelectRow or by a test that writes
    // the public field.
    int SelectedRow() const override { return selected; }
    void SelectRow(int row) override { selected = row; }
    int ScrollOffset() const override { return offset; }
    void SetScrollOffset(int value) override { offset = value; }
    bool Usable() const override { return true; }
    void Focus() override {}
    // The key is recorded and goes no further, so a test checks which keys were passed on and not
    // what they would do.
    void PressKey(int keycode) override { keys.push_back(keycode); }
    bool RightClicked() const override { return false; }
    bool OnExpandBox() const override { return false; }
    void WaitCursor(bool) override {}
    // Counts how often progress was switched on: on, off, on gives 2.
    void ShowProgress(bool on) override { progress += on ? 1 : 0; }
    void SetProgress(int) override {}
    void Yield() override {}
    void Message(std::string_view text) override { messages.emplace_back(text); }
    // Records the text and returns, so a halt does not end the test run and the caller carries on
    // after it.
    void Halt(std::string_view text) override { halted.emplace_back(text); }
    void Enable(QObject*, bool) override {}

    int shown = 0;
    int selected = 0;
    int offset = 0;
    int progress = 0;
    std::vector<int> keys;
    std::vector<std::string> messages;
    std::vector<std::string> halted;
};

class CategorySection : public treelist::FileSection {
public:
    // Keeps a reference, so the file set must outlive the section. The same holds for the other
    // two section classes.
    explicit CategorySection(data::QvFileSet& files) : files_(files) {}
    // Reads whatever category is in the record buffer at that moment, so the record must be loaded
    // before the call. The field has a fixed length, which is why its size is passed along with
    // it.
    void TakeFormat(int, bool, bool, bool) override {
        TM->Buffer().setField(Name, ui::ListValue::Text(runtime::fieldText(files_.record<data::CATEGORIES>().Category,
                                                                           sizeof(data::CATEGORIES::Category))));
    }

private:
    data::QvFileSet& files_;
};

// Shows each task by its description, read through a file or a view section.
template <class Kind> class TaskDescriptions : public Kind {
public:
    explicit TaskDescriptions(data::QvFileSet& files) : files_(files) {}
    void TakeFormat(int, bool, bool, bool) override {
        // TM comes from a base class that depends on the template parameter, so it is found only
        // through this->.
        this->TM->Buffer().setField(Name,
                                    ui::ListValue::Text(runtime::fieldText(files_.record<data::SCHEDULE>().Description,
                                                                           sizeof(data::SCHEDULE::Description))));
    }

private:
    data::QvFileSet& files_;
};
using TaskSection = TaskDescriptions<treelist::FileSection>;

class StepSection : public treelist::FileSection {
public:
    explicit StepSection(data::QvFileSet& files) : files_(files) {}
    void TakeFormat(int, bool, bool, bool) override {
        TM->Buffer().setField(Name, ui::ListValue::Text(runtime::fieldText(files_.record<data::SCRIPTING>().Action,
                                                                           sizeof(data::SCRIPTING::Action))));
    }

private:
    data::QvFileSet& files_;
};

// Fills the files: categories, tasks by category and description, steps by task.
struct TaskRow {
    // Must be the same text as one of the categories given to Fill, since the tree links tasks to
    // categories by this field.
    const char* category;
    const char* description;
    std::vector<const char*> steps;
};
inline void Fill(data::QvFileSet& files, const std::vector<const char*>& categories,
                 const std::vector<TaskRow>& tasks) {
    auto& cat = files.record<data::CATEGORIES>();
    // The files are put in use before the first record is added to them.
    files.Access<data::CATEGORIES>().UseFile();
    for (const char* name : categories) {
        // The same buffer serves every record, so it is cleared first; otherwise fields not set
        // here would carry over from the record before.
        cat = {};
        runtime::setText(cat.Category, name);
        files.File<data::CATEGORIES>().add();
    }
    files.Access<data::SCHEDULE>().UseFile();
    files.Access<data::SCRIPTING>().UseFile();
    // Tasks are numbered from 1 in the order given, and the numbering starts again with each call,
    // so a second call on the same files would repeat the IDs.
    int id = 0;
    for (const TaskRow& task : tasks) {
        auto& sch = files.record<data::SCHEDULE>();
        sch = {};
        sch.ID = ++id;
        runtime::setText(sch.Category, task.category);
        runtime::setText(sch.Description, task.description);
        files.File<data::SCHEDULE>().add();
        int sequence = 0;
        for (const char* action : task.steps) {
            auto& scr = files.record<data::SCRIPTING>();
            scr = {};
            // A step carries the ID of its task and a Sequence that starts at 1 for each task. If
            // the second task has two steps, they are stored as 2/1 and 2/2.
            scr.ID = id;
            scr.Sequence = ++sequence;
            runtime::setText(scr.Action, action);
            files.File<data::SCRIPTING>().add();
        }
    }
}

// The rows as "name" indented two blanks a level below the first (a header row on level 0 is not indented), "+"
// before a closed node that has children.
inline std::vector<std::string> ShownRows(const treelist::UltraTreeClass::TreeQueue& queue) {
    std::vector<std::string> out;
    for (const ui::ListRow& row : queue) {
        const int level = int(row.field(Level).number);
        // The sign of the level marks a closed node and its size gives the depth. Level -2 gives 2
        // * (2 - 1) = 2 blanks and a "+", and level 1 gives the bare name. For level 0 the max
        // turns -1 into 0 before the cast, which would otherwise make it a huge unsigned length.
        out.push_back(std::string(std::size_t(2 * std::max(0, std::abs(level) - 1)), ' ') + (level < 0 ? "+" : "") +
                      row.field(Name).text);
    }
    return out;
}
// Rows count from 1, so 0 can mean that the name was not found. When a name occurs more than once,
// the first row wins.
inline int RowOf(const treelist::UltraTreeClass::TreeQueue& queue, std::string_view name) {
    for (std::size_t i = 0; i < queue.size(); ++i)
        if (queue[i].field(Name).text == name)
            return int(i) + 1;
    return 0;
}

// The three-level tree over a set of files.
struct CategoryTree {
    explicit CategoryTree(data::QvFileSet& files, treelist::TreeHost& host, ui::WindowManager* window = nullptr)
        : categories(files), tasks(files), steps(files) {
        ui::ListFormatError error;
        // The parsed format is used without a check, so Format must remain text that the parser
        // accepts.
        tree.Init(nullptr, host, queue, *ui::ListFormat::parse(Format, error), window, nullptr);
        // Name alone is tied to column 1. The other fields get column 0 and a kind that tells the
        // tree which of its own values belongs in them.
        tree.PrepareField(1, Name, 0);
        tree.PrepareField(0, Level, treelist::LevelField);
        tree.PrepareField(0, Position, treelist::PositionField);
        tree.PrepareField(0, PosQ, treelist::PosQField);
        tree.PrepareField(0, SectionID, treelist::SectionIDField);
        tree.PrepareField(0, Order, treelist::OrderField);
        // The sections have to be added before they are linked, because AddSection returns the IDs
        // that AddLink takes.
        categoryID = tree.AddSection(categories, files.Relate<data::CATEGORIES>(), data::CATEGORIES::KeyCategory);
        taskID = tree.AddSection(tasks, files.Relate<data::SCHEDULE>(), data::SCHEDULE::KeyCategory);
        stepID = tree.AddSection(steps, files.Relate<data::SCRIPTING>(), data::SCRIPTING::KeyID);
        // In the pair and in the link the child comes first and the parent second: a task belongs
        // to the category with the same Category text.
        treelist::FieldPairsClass byCategory;
        byCategory.AddPair(files.File<data::SCHEDULE>().buffer(), "Category", files.File<data::CATEGORIES>().buffer(),
                           "Category");
        tree.AddLink(taskID, categoryID, byCategory);
        // Steps hang on their task by ID, the number that Fill writes into both records.
        treelist::FieldPairsClass byTask;
        byTask.AddPair(files.File<data::SCRIPTING>().buffer(), "ID", files.File<data::SCHEDULE>().buffer(), "ID");
        tree.AddLink(stepID, taskID, byTask);
    }

    std::vector<std::string> Rows() const { return treetest::ShownRows(queue); }
    int RowOf(std::string_view name) const { return treetest::RowOf(queue, name); }

    // Declared ahead of the tree, so it is constructed before the tree that works on it and
    // destroyed after it.
    treelist::UltraTreeClass::TreeQueue queue;
    treelist::UltraTreeClass tree;
    CategorySection categories;
    TaskSection tasks;
    StepSection steps;
    int categoryID = 0, taskID = 0, stepID = 0;
};

} // namespace treetest
