// Trees over a view: tasks below the task they were made from (a recursive link of the view to itself), and
// opened nodes known again by where their record stands.

#include "TreeFixture.h"

#include "runtime/SqliteFile.h"
#include "support/PackedField.h"
#include "treelist/HeaderSection.h"
#include "treelist/ViewManager.h"
#include "treelist/ViewSection.h"

#include <gtest/gtest.h>

using namespace treetest;
using treelist::UltraTreeClass;
using Rows = std::vector<std::string>;
using testsupport::byValue;

namespace {

using TaskViewSection = TaskDescriptions<treelist::ViewSection>;

// Tasks made from no other task are the roots, by description; below a task, the tasks made from it.
struct TaskTree {
    TaskTree(data::QvFileSet& files, treelist::TreeHost& host, treelist::HeaderSection* header = nullptr,
             UltraTreeClass::TreeQueue* headerRows = nullptr)
        : view(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>())), tasks(files) {
        ui::ListFormatError error;
        tree.Init(nullptr, host, queue, *ui::ListFormat::parse(Format, error), nullptr, nullptr);
        tree.PrepareField(1, Name, 0);
        for (int kind = treelist::LevelField; kind <= treelist::OrderField; ++kind)
            tree.PrepareField(0, kind + 1, kind);
        const int roots = view.AddSortOrder(
            "UPPER(SCH:Description)", 0, [&files] { return byValue(files.record<data::SCHEDULE>().OriginalID) == 0; });
        const int madeFrom = view.AddSortOrder(data::SCHEDULE::KeyOriginalID, 1);
        id = tree.AddSection(tasks, files.Relate<data::SCHEDULE>(), data::SCHEDULE::KeyID, true, view, roots);
        tasks.RecurOrder = madeFrom;
        if (header)
            tree.AddHeader(*header, id, *headerRows);
        // Before reading below a task its number goes where the made-from order ranges.
        const runtime::RecordBuffer task = files.File<data::SCHEDULE>().buffer();
        treelist::FieldPairsClass link, setup;
        link.AddPair(task, "OriginalID", task, "ID");
        setup.AddPair(task, "OriginalID", task, "ID");
        tree.AddLink(id, id, link, setup);
    }

    Rows Shown() const { return treetest::ShownRows(queue); }
    int RowOf(std::string_view name) const { return treetest::RowOf(queue, name); }

    treelist::ViewManager view;
    UltraTreeClass::TreeQueue queue;
    UltraTreeClass tree;
    TaskViewSection tasks;
    int id = 0;
};

class ViewSectionTest : public datatest::QvFileSetTest {
protected:
    ViewSectionTest() {
        files.Access<data::SCHEDULE>().UseFile();
        struct Task {
            std::int32_t id, from;
            const char* description;
        };
        for (const Task& t : {Task{1, 0, "Beta"}, Task{2, 0, "Alpha"}, Task{3, 2, "Alpha one"}, Task{4, 2, "Alpha two"},
                              Task{5, 3, "Alpha one deep"}})
            add(t.id, t.from, t.description);
    }
    void add(std::int32_t id, std::int32_t from, const char* description) {
        auto& sch = files.record<data::SCHEDULE>();
        sch = {};
        sch.ID = id;
        sch.OriginalID = from;
        runtime::setText(sch.Description, description);
        files.File<data::SCHEDULE>().add();
    }
    // Gives a task another number where it stands, and moves the task made from it along.
    void renumber(std::int32_t from, std::int32_t to, std::int32_t child) {
        auto& sch = files.record<data::SCHEDULE>();
        sch.ID = from;
        ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        sch.ID = to;
        ASSERT_EQ(files.File<data::SCHEDULE>().put(), runtime::ErrorCode::NoError);
        sch.ID = child;
        ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        sch.OriginalID = to;
        ASSERT_EQ(files.File<data::SCHEDULE>().put(), runtime::ErrorCode::NoError);
    }
    MemoryHost host;
};

TEST_F(ViewSectionTest, ARecursiveLinkReadsEachLevelInItsOwnOrder) {
    struct Case {
        const char* name;
        int mode;
        int fill;
        int header; // 0 none, 1 above the roots only, 2 above every level
        Rows rows;
    };
    const Case cases[] = {
        {"closed", 0, 0, 0, {"+Alpha", "Beta"}},
        {"first level open", 0, 2, 0, {"Alpha", "  +Alpha one", "  Alpha two", "Beta"}},
        {"all open",
         treelist::RefreshExpandAll,
         0,
         0,
         {"Alpha", "  Alpha one", "    Alpha one deep", "  Alpha two", "Beta"}},
        {"header above the roots",
         treelist::RefreshExpandAll,
         0,
         1,
         {"Tasks", "Alpha", "  Alpha one", "    Alpha one deep", "  Alpha two", "Beta"}},
        // Below every task, even one that no task was made from.
        {"header above every level",
         treelist::RefreshExpandAll,
         0,
         2,
         {"Tasks", "Alpha", "  Tasks", "    Alpha one", "      Tasks", "        Alpha one deep", "          Tasks",
          "    Alpha two", "      Tasks", "Beta", "  Tasks"}},
    };
    for (const Case& c : cases) {
        treelist::HeaderSection header;
        header.Recur = c.header == 2;
        UltraTreeClass::TreeQueue headerRows(1);
        headerRows[0].setField(Name, ui::ListValue::Text("Tasks"));
        TaskTree t(files, host, c.header ? &header : nullptr, &headerRows);
        t.tree.RefreshTree(c.mode, c.fill);
        EXPECT_EQ(t.Shown(), c.rows) << c.name;
        EXPECT_TRUE(t.tree.ExpQ().empty()) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name << ": " << (host.messages.empty() ? "" : host.messages[0]);
        // Each node brings its own record back, however deep the recursion went.
        for (const char* name : {"Alpha one deep", "Beta"})
            if (const int row = t.RowOf(name)) {
                host.selected = row;
                t.tree.NewSelection();
                EXPECT_EQ(
                    runtime::fieldText(files.record<data::SCHEDULE>().Description, sizeof(data::SCHEDULE::Description)),
                    name)
                    << c.name;
            }
    }
}

// An opened view node is known again only when every file of its view stands where it stood: the same row with
// another key is another node.
TEST_F(ViewSectionTest, OpenedNodesAreKnownAgainByTheirPositionSet) {
    enum How { Refresh, ReopenParent };
    struct Case {
        const char* name;
        How how;
        bool renumbered;
        Rows rows;
    };
    const Case cases[] = {
        {"refresh", Refresh, false, {"Alpha", "  Alpha one", "    Alpha one deep", "  Alpha two", "Beta"}},
        {"refresh after renumbering", Refresh, true, {"Alpha", "  +Alpha one", "  Alpha two", "Beta"}},
        {"parent reopened", ReopenParent, false, {"Alpha", "  Alpha one", "    Alpha one deep", "  Alpha two", "Beta"}},
        {"parent reopened after renumbering", ReopenParent, true, {"Alpha", "  +Alpha one", "  Alpha two", "Beta"}},
    };
    std::int32_t number = 3;
    for (const Case& c : cases) {
        TaskTree t(files, host);
        t.tree.RefreshTree(0);
        t.tree.ExpandNode(t.RowOf("Alpha"), 0);
        t.tree.ExpandNode(t.RowOf("Alpha one"), 0);
        t.tree.Redisplay();
        ASSERT_EQ(t.Shown(), (Rows{"Alpha", "  Alpha one", "    Alpha one deep", "  Alpha two", "Beta"})) << c.name;
        if (c.how == ReopenParent)
            t.tree.ContractNode(t.RowOf("Alpha"), 0); // the open child is kept with where its record stood
        if (c.renumbered) {
            renumber(number, number + 10, 5);
            number += 10;
        }
        if (c.how == Refresh) {
            t.tree.RefreshTree(0);
        } else {
            t.tree.ExpandNode(t.RowOf("Alpha"), 0);
            t.tree.Redisplay();
        }
        EXPECT_EQ(t.Shown(), c.rows) << c.name;
    }
}

} // namespace
