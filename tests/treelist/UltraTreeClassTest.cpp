/*
 * Exercises UltraTreeClass without a window: a MemoryHost holds the selection and collects
 * messages and keys, and the queue is read back as text rows. A tree is set up with sections,
 * links and optional update procedures, then filled by RefreshTree. After that, nodes are opened
 * and closed directly, or commands act on the row selected in the host. In the row texts two
 * spaces stand for one level, and a plus marks a closed node that is taken to have children. Read
 * counters on the sections show how much a step fetched.
 */
#include "TreeFixture.h"

#include "treelist/FooterSection.h"
#include "treelist/HeaderSection.h"
#include "treelist/QueueSection.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace treetest;
using treelist::UltraTreeClass;
using Rows = std::vector<std::string>;

namespace {

class UltraTreeTest : public datatest::QvFileSetTest {
protected:
    // The categories are added out of order on purpose: the expected rows start with Empty, which
    // shows that the key decides the order. Empty has no tasks and Water plants no steps, which
    // gives a childless node on each of the two upper levels.
    UltraTreeTest() {
        Fill(files, {"Home", "Work", "Empty"},
             {{"Home", "Backup", {"Start Program", "Wait"}},
              {"Home", "Water plants", {}},
              {"Work", "Report", {"Send Keys"}}});
    }
    MemoryHost host;
};

TEST_F(UltraTreeTest, LoadsLevelByLevelInKeyOrder) {
    struct Case {
        const char* name;
        int mode;
        int fill;
        Rows rows;
    };
    // A fill of 2 opens the tree down to its second level, while RefreshExpandAll goes to the
    // bottom with a fill of 0. Empty and Water plants never get a plus, since nothing lies below
    // them.
    const Case cases[] = {
        {"closed", 0, 0, {"Empty", "+Home", "+Work"}},
        {"first level open", 0, 2, {"Empty", "Home", "  +Backup", "  Water plants", "Work", "  +Report"}},
        {"all open",
         treelist::RefreshExpandAll,
         0,
         {"Empty", "Home", "  Backup", "    Start Program", "    Wait", "  Water plants", "Work", "  Report",
          "    Send Keys"}},
    };
    for (const Case& c : cases) {
        CategoryTree t(files, host);
        t.tree.RefreshTree(c.mode, c.fill);
        EXPECT_EQ(t.Rows(), c.rows) << c.name;
        // Nodes still waiting to be opened would be left in this queue, so it has to be empty once
        // the refresh is done.
        EXPECT_TRUE(t.tree.ExpQ().empty()) << c.name;
    }
}

TEST_F(UltraTreeTest, ChildrenAreReadOnlyWhenTheirNodeOpens) {
    CategoryTree t(files, host);
    t.tree.RefreshTree(0);
    // Three categories; one task read per category to tell whether it has children (for Empty, the first task past
    // it, which ends its range); no steps.
    EXPECT_EQ(t.categories.Reads, 3u);
    EXPECT_EQ(t.tasks.Reads, 3u);
    EXPECT_EQ(t.steps.Reads, 0u);

    // ExpandNode is followed by Redisplay here and below before the rows are compared, while
    // ContractNode is checked directly.
    t.tree.ExpandNode(t.RowOf("Home"), 0);
    t.tree.Redisplay();
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "Home", "  +Backup", "  Water plants", "+Work"}));
    // Home's two tasks and the one past them (no other of Work's), and one step each for Backup and Water plants to
    // tell whether they can be opened (Water plants': the first of the next task, which ends its range).
    EXPECT_EQ(t.tasks.Reads, 3u + 3u);
    EXPECT_EQ(t.steps.Reads, 2u);

    // A section that assumes children reads nothing to show a node closed.
    CategoryTree lazy(files, host);
    // Water plants gets a plus although it has no steps: the price of not looking.
    lazy.tasks.AssumeChildren = true;
    lazy.tree.RefreshTree(0, 2);
    EXPECT_EQ(lazy.Rows(), (Rows{"Empty", "Home", "  +Backup", "  +Water plants", "Work", "  +Report"}));
    EXPECT_EQ(lazy.steps.Reads, 0u);
}

TEST_F(UltraTreeTest, ContractingRemembersOpenDescendantsOnlyWithFlagZero) {
    CategoryTree t(files, host);
    t.tree.RefreshTree(treelist::RefreshExpandAll);
    const Rows all = t.Rows();
    // Flag 0 keeps in mind that Backup was open, so opening Home again brings its two steps back
    // and the rows equal the full list.
    t.tree.ContractNode(t.RowOf("Home"), 0);
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "+Home", "Work", "  Report", "    Send Keys"}));
    t.tree.ExpandNode(t.RowOf("Home"), 0);
    t.tree.Redisplay();
    EXPECT_EQ(t.Rows(), all);

    // With flag 1 the open state below Home is dropped, and Backup comes back closed. Work is not
    // touched by either call.
    t.tree.ContractNode(t.RowOf("Home"), 1);
    t.tree.ExpandNode(t.RowOf("Home"), 0);
    t.tree.Redisplay();
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "Home", "  +Backup", "  Water plants", "Work", "  Report", "    Send Keys"}));

    // A refresh keeps what is open; contracting everything forgets it.
    t.tree.RefreshTree(0);
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "Home", "  +Backup", "  Water plants", "Work", "  Report", "    Send Keys"}));
    t.tree.RefreshTree(treelist::RefreshContractAll);
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "+Home", "+Work"}));
}

// The update procedure of a window, answering as a form would after doing what the test asks.
class UpdatingWindow : public ui::WindowManager {
public:
    UpdatingWindow() : WindowManager("TreeUpdates") {}
    // The call is noted before anything is decided, so a cancelled request is counted too. Without
    // an act the answer is a cancel, and otherwise the result of act chooses between completed and
    // cancelled.
    int Run(int number, int request) override {
        calls.push_back({number, request});
        if (!act)
            return ui::RequestCancelled;
        return act(number, request) ? ui::RequestCompleted : ui::RequestCancelled;
    }
    std::function<bool(int, int)> act;
    std::vector<std::pair<int, int>> calls;
};

TEST_F(UltraTreeTest, UpdatesGoThroughTheSectionsProcedures) {
    constexpr int UpdateTask = 7, UpdateCategory = 8;
    struct Case {
        const char* name;
        const char* node;
        int request;
        std::function<void(data::QvFileSet&)> change;
        std::pair<int, int> call;
        Rows rows;
    };
    // Each case starts from the files the one before left behind, so the order matters: Audit from
    // the first case is still there in the last, and Feed cat is the renamed Water plants. Audit
    // stands above Report despite its higher ID, so the new row is placed by key order and not
    // appended.
    const Case cases[] = {
        {"insert a task below a category",
         "Work",
         ui::InsertRecord,
         [](data::QvFileSet& f) {
             auto& sch = f.record<data::SCHEDULE>();
             // The linking field came in from the category.
             EXPECT_EQ(runtime::fieldText(sch.Category, sizeof(sch.Category)), "Work");
             sch.ID = 99;
             runtime::setText(sch.Description, "Audit");
             f.File<data::SCHEDULE>().add();
         },
         {UpdateTask, ui::InsertRecord},
         {"Empty", "Home", "  +Backup", "  Water plants", "Work", "  Audit", "  +Report"}},
        {"change a task",
         "Water plants",
         ui::ChangeRecord,
         [](data::QvFileSet& f) {
             // Nothing is fetched here: the change works on the record buffer as the tree left it,
             // so the tree must have loaded the selected task before calling the procedure.
             runtime::setText(f.record<data::SCHEDULE>().Description, "Feed cat");
             f.File<data::SCHEDULE>().put();
         },
         {UpdateTask, ui::ChangeRecord},
         {"Empty", "Home", "  +Backup", "  Feed cat", "Work", "  Audit", "  +Report"}},
        {"delete a task",
         "Backup",
         ui::DeleteRecord,
         [](data::QvFileSet& f) { f.File<data::SCHEDULE>().erase(); },
         {UpdateTask, ui::DeleteRecord},
         {"Empty", "Home", "  Feed cat", "Work", "  Audit", "  +Report"}},
        {"delete a category",
         "Empty",
         ui::DeleteRecord,
         [](data::QvFileSet& f) { f.File<data::CATEGORIES>().erase(); },
         {UpdateCategory, ui::DeleteRecord},
         {"Home", "  Feed cat", "Work", "  Audit", "  +Report"}},
    };
    // One after another on the same files.
    for (const Case& c : cases) {
        // A new window for each case, so that its list of calls holds just the one from this case.
        UpdatingWindow window;
        data::QvFileSet& set = files;
        window.act = [&](int, int) {
            c.change(set);
            return true;
        };
        CategoryTree t(files, host, &window);
        // The three flags allow insert, change and delete. Categories allow only delete, so
        // inserting on the category Work goes to the task procedure and makes a child.
        t.tasks.AddUpdate(UpdateTask, true, true, true);
        t.categories.AddUpdate(UpdateCategory, false, false, true);
        t.tree.RefreshTree(0, 2);
        // Stands in for a click: the host's selection moves first, then the tree is told about it.
        host.selected = t.RowOf(c.node);
        t.tree.NewSelection();
        if (c.request == ui::InsertRecord)
            t.tree.Insert();
        else if (c.request == ui::ChangeRecord)
            t.tree.Change();
        else
            t.tree.Delete();
        // Has to stop the test on failure, because the next line reads the first call.
        ASSERT_EQ(window.calls.size(), 1u) << c.name;
        EXPECT_EQ(window.calls[0], c.call) << c.name;
        EXPECT_EQ(t.Rows(), c.rows) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name << ": " << (host.messages.empty() ? "" : host.messages[0]);
        host.messages.clear();
    }
}

TEST_F(UltraTreeTest, UpdatesThatASectionRefusesCallNothing) {
    UpdatingWindow window;
    CategoryTree t(files, host, &window);
    t.tasks.AddUpdate(7, false, false, false); // tasks: nothing allowed
    t.tree.RefreshTree(0, 2);
    // Backup belongs to a section whose procedure allows nothing, and Home to one that was given
    // no procedure. The six attempts must leave no call behind.
    for (const char* node : {"Backup", "Home"}) {
        host.selected = t.RowOf(node);
        t.tree.NewSelection();
        t.tree.Change();
        t.tree.Delete();
        t.tree.Insert();
    }
    // A cancelled form changes nothing either.
    t.tasks.AddUpdate(7, true, true, true);
    host.selected = t.RowOf("Backup");
    t.tree.NewSelection();
    const Rows before = t.Rows();
    t.tree.Delete();
    // The single call is the delete just made, which also proves that the loop above reached no
    // procedure.
    EXPECT_EQ(window.calls, (std::vector<std::pair<int, int>>{{7, ui::DeleteRecord}}));
    EXPECT_EQ(t.Rows(), before);
}

// A refresh whose last root section is empty still shows the tree, opens what waits and finishes.
TEST_F(UltraTreeTest, AnEmptyLastRootSectionStillRedisplays) {
    // Counts how often the tree reports the end of a refresh: an early finish and a repeated one
    // would both show.
    struct Counting : UltraTreeClass {
        void TakeRefreshComplete() override { ++completed; }
        int completed = 0;
    };
    struct Case {
        const char* name;
        bool emptyLast;
    };
    for (const Case& c : {Case{"queue last", true}, Case{"no queue", false}}) {
        Counting counting;
        ui::ListFormatError error;
        UltraTreeClass::TreeQueue queue;
        counting.Init(nullptr, host, queue, *ui::ListFormat::parse(Format, error), nullptr, nullptr);
        // Relies on the queue's fields having the same order as the kinds, each one place further
        // on.
        for (int kind = treelist::LevelField; kind <= treelist::OrderField; ++kind)
            counting.PrepareField(0, kind + 1, kind);
        CategorySection categories(files);
        TaskSection tasks(files);
        const int cat =
            counting.AddSection(categories, files.Relate<data::CATEGORIES>(), data::CATEGORIES::KeyCategory);
        const int task = counting.AddSection(tasks, files.Relate<data::SCHEDULE>(), data::SCHEDULE::KeyCategory);
        treelist::FieldPairsClass link;
        // The first side is the child's field and the second the parent's: a task belongs to the
        // category whose name it carries.
        link.AddPair(files.File<data::SCHEDULE>().buffer(), "Category", files.File<data::CATEGORIES>().buffer(),
                     "Category");
        counting.AddLink(task, cat, link);
        // Declared outside the if, so that both outlive the refresh below when they are used.
        treelist::QueueSection notes;
        UltraTreeClass::TreeQueue none;
        if (c.emptyLast)
            counting.AddSection(notes, none);
        counting.SelectAfterRefresh = true;
        // The host is shared by both cases, so selection and display count are cleared first.
        // Otherwise the second case could pass on what the first one left.
        host.selected = 0;
        host.shown = 0;
        counting.RefreshTree(treelist::RefreshExpandAll);
        EXPECT_EQ(counting.completed, 1) << c.name;
        EXPECT_GT(host.shown, 0) << c.name;
        EXPECT_EQ(host.selected, 1) << c.name;
        EXPECT_TRUE(counting.ExpQ().empty()) << c.name;
        // The flag for opening everything must not stay set, or a later plain refresh would open
        // the whole tree as well.
        EXPECT_FALSE(counting.Explode) << c.name;
        EXPECT_EQ(queue.size(), 6u) << c.name; // three categories, three tasks, all open
    }
}

TEST_F(UltraTreeTest, HeadersFootersAndQueueRows) {
    CategoryTree t(files, host);
    // A header above each category's tasks: its queue has no row for it, so its last row is used.
    treelist::HeaderSection header;
    // The first row carries a section number that no section here has, so picking it would show up
    // as Other header in the rows.
    UltraTreeClass::TreeQueue headerRows(2);
    headerRows[0].setField(Name, ui::ListValue::Text("Other header"));
    headerRows[0].setField(SectionID, ui::ListValue::Number(99));
    headerRows[1].setField(Name, ui::ListValue::Text("Tasks"));
    t.tree.AddHeader(header, t.taskID, headerRows);
    // A footer under the categories, and notes from a queue after them.
    struct Footer : treelist::FooterSection {
        // The footer has no record to take a text from, so it writes its name into the tree's row
        // buffer when it is formatted.
        void TakeFormat(int, bool, bool, bool) override { TM->Buffer().setField(Name, ui::ListValue::Text("End")); }
    } footer;
    t.tree.AddFooter(footer, t.categoryID);
    treelist::QueueSection notes;
    UltraTreeClass::TreeQueue source(1);
    source[0].setField(Name, ui::ListValue::Text("A note"));
    t.tree.AddSection(notes, source);

    t.tree.RefreshTree(0, 2);
    // A category without tasks still shows the header of its tasks.
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "  Tasks", "Home", "  Tasks", "    +Backup", "    Water plants", "Work",
                              "  Tasks", "    +Report", "End", "A note"}));
    // The tree takes the rows out of the caller's queue, so a caller that needs them again must
    // fill it anew.
    EXPECT_TRUE(source.empty());
    // Queue rows are placed under their parent's position.
    EXPECT_EQ(t.tree.GetPosition(t.RowOf("A note")), "0.1");
    // Opening a node below a header finds its record through its parents.
    t.tree.ExpandNode(t.RowOf("Backup"), 0);
    t.tree.Redisplay();
    // RowOf counts from 1 and the vector from 0, so this index gives the row after Backup. Backup
    // is row 5, and index 5 holds the sixth row, its first step.
    EXPECT_EQ(t.Rows()[std::size_t(t.RowOf("Backup"))], "      Start Program");
}

TEST_F(UltraTreeTest, ChildlessNodesCanBeLeftOut) {
    CategoryTree t(files, host);
    // Empty is dropped altogether, where otherwise it would stand in the list without a plus.
    t.categories.ExcludeChildless = true;
    t.tree.RefreshTree(0);
    EXPECT_EQ(t.Rows(), (Rows{"+Home", "+Work"}));
}

TEST_F(UltraTreeTest, ALoadErrorNamesTheFileAndStops) {
    struct Failing : TaskSection {
        using TaskSection::TaskSection;
        // Any status other than success from the read must end the load, and this one comes back
        // on the first attempt.
        int P_Next() override { return 90; }
    };
    // Supplies the category section; the tree under test is the separate one below, where the
    // failing section takes the place of the tasks.
    CategoryTree t(files, host);
    Failing failing(files);
    UltraTreeClass::TreeQueue queue;
    UltraTreeClass tree;
    ui::ListFormatError error;
    tree.Init(nullptr, host, queue, *ui::ListFormat::parse(Format, error), nullptr, nullptr);
    for (int kind = treelist::LevelField; kind <= treelist::OrderField; ++kind)
        tree.PrepareField(0, kind + 1, kind);
    tree.AddSection(t.categories, files.Relate<data::CATEGORIES>(), data::CATEGORIES::KeyCategory);
    tree.AddSection(failing, files.Relate<data::SCHEDULE>(), data::SCHEDULE::KeyCategory);
    // Sections are numbered from 1 in the order they were added, so this puts the tasks below the
    // categories.
    tree.AddLink(2, 1);
    // Even a refresh that opens nothing reaches the failing section, because a closed category
    // looks for a first task to decide on its plus.
    tree.RefreshTree(0);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Status 90 attempting to load SCHEDULE",
                                                       std::string(treelist::ClosingWindowText)}));
    // A recursive link on a file section is a programming error.
    tree.AddLink(2, 2, treelist::FieldPairsClass{}, true);
    EXPECT_EQ(host.halted, (std::vector<std::string>{std::string(treelist::RecursionError)}));
}

TEST_F(UltraTreeTest, RefreshKeepsTheSelectedNodeOrSaysItIsGone) {
    CategoryTree t(files, host);
    t.tree.RefreshTree(0, 2);
    // Report is row 6: Empty, Home, Backup, Water plants and Work come before it.
    host.selected = t.RowOf("Report");
    host.offset = 2;
    t.tree.RefreshTree(treelist::RefreshKeepPlace);
    EXPECT_EQ(host.selected, t.RowOf("Report"));
    EXPECT_EQ(host.offset, 2); // at the same place on the page
    EXPECT_TRUE(host.messages.empty());

    // The task goes behind the tree's back.
    auto& sch = files.record<data::SCHEDULE>();
    sch.ID = 3;
    // The record must be found before erase, which acts on the record just read. Number 3 is
    // Report, the selected task.
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    files.File<data::SCHEDULE>().erase();
    // The tree still remembers Report but cannot find it again, so it tells the user and falls
    // back to the first row.
    t.tree.RefreshTree(treelist::RefreshKeepPlace);
    EXPECT_EQ(host.messages, (std::vector<std::string>{std::string(treelist::LostNodeText)}));
    EXPECT_EQ(host.selected, 1);
}

TEST_F(UltraTreeTest, KeysAndPopupCommandsDriveTheTree) {
    CategoryTree t(files, host);
    t.tree.EnableTreeExplode = true;
    t.tree.PrepareTree();
    t.tree.RefreshTree(0);
    using namespace treelist::treekey;
    struct Step {
        int key;
        const char* on;
        Rows rows;
    };
    // The steps share one tree, so each starts with what the last one left open. Ctrl with Down or
    // Up opens or closes a single node, Ctrl with Right opens a node with everything below it, and
    // Shift applies to the whole tree.
    const Step steps[] = {
        {Ctrl + Down, "Home", {"Empty", "Home", "  +Backup", "  Water plants", "+Work"}},
        {Ctrl + Up, "Home", {"Empty", "+Home", "+Work"}},
        {Ctrl + Right, "Work", {"Empty", "+Home", "Work", "  Report", "    Send Keys"}},
        {Shift + Down,
         "Work",
         {"Empty", "Home", "  Backup", "    Start Program", "    Wait", "  Water plants", "Work", "  Report",
          "    Send Keys"}},
        {Shift + Up, "Work", {"Empty", "+Home", "+Work"}},
    };
    for (const Step& step : steps) {
        host.selected = t.RowOf(step.on);
        t.tree.NewSelection();
        t.tree.TakeAlert(step.key);
        EXPECT_EQ(t.Rows(), step.rows) << step.key;
    }
    // Ctrl+PgDn walks to the next node on the same level; on the first level it is the list's Down.
    t.tree.RefreshTree(treelist::RefreshExpandAll);
    host.selected = t.RowOf("Backup");
    t.tree.TakeAlert(Ctrl + PgDn);
    EXPECT_EQ(host.selected, t.RowOf("Water plants"));
    t.tree.TakeAlert(Ctrl + PgDn); // the last task of Home: nowhere further
    EXPECT_EQ(host.selected, t.RowOf("Water plants"));
    // The tree does not move the selection itself here but sends the key on, so the host's key
    // list is checked instead of its row.
    host.selected = t.RowOf("Home");
    t.tree.TakeAlert(Ctrl + PgDn);
    EXPECT_EQ(host.keys, (std::vector<int>{Down}));

    // Popup commands arrive as names. This one closes the tree fully, so the steps that show up
    // after the next command were opened by it and not remembered.
    t.tree.TakePopupAction("ContractAll");
    EXPECT_EQ(t.Rows(), (Rows{"Empty", "+Home", "+Work"}));
    host.selected = t.RowOf("Home");
    t.tree.NewSelection();
    t.tree.TakePopupAction("ExpandNode"); // with everything below it
    EXPECT_EQ(t.Rows(),
              (Rows{"Empty", "Home", "  Backup", "    Start Program", "    Wait", "  Water plants", "+Work"}));
}

} // namespace
