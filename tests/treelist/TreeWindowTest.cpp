/*
 * Runs the TestTree window on real files through a test driver and compares the rows on screen
 * with the filled data. A test opens the window, acts on the view, a toolbar action or a named
 * button, and lets the driver reach idle where it reads rows after a direct view or toolbar
 * action. Rows are then collected from the view's model, so the checks cover the path from file
 * through tree to display. The second test also replaces the registered task editor, to see the
 * record passed to it and the tree's answer to a change.
 */
#include "TestTree.h"

#include "data/QvFileSetFixture.h"
#include "treelist/UltraTreeModel.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowTestDriver.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace treetest;

namespace {

class TreeWindowTest : public datatest::QvFileSetTest {
protected:
    // Makes two categories, three tasks and four steps, so the fully open tree has 2 + 3 + 4 = 9
    // rows.
    TreeWindowTest() {
        Fill(files, {"Home", "Work"},
             {{"Home", "Backup documents", {"Start Program", "Wait For Window", "Send Keys"}},
              {"Home", "Water plants", {}},
              {"Work", "Weekly report", {"Start Program"}}});
    }
    // A dialog that no test announced fails the test here, whatever its body checked. The driver
    // is a member, so it still exists while this body runs.
    ~TreeWindowTest() override { EXPECT_TRUE(driver.dialogs().unexpected().empty()); }
    // Gives null when the window did not open or has another type, so callers assert on the result
    // before using it.
    TestTree* open() {
        driver.start("TestTree");
        EXPECT_TRUE(driver.waitIdle());
        return dynamic_cast<TestTree*>(driver.window("TestTree"));
    }
    treelist::UltraTreeView* view() const { return qobject_cast<treelist::UltraTreeView*>(driver.control("Tree")); }
    // The rows the view shows, in display order, indented by depth.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        auto* model = view()->Model();
        // A std::function, because the lambda has to call itself by name for the next level.
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex index = model->index(r, 0, parent);
                out.push_back(std::string(std::size_t(2 * depth), ' ') + model->data(index).toString().toStdString());
                // Children of a closed row are skipped even if the model holds them, so the result
                // matches what a user sees.
                if (view()->isExpanded(index))
                    walk(index, depth + 1);
            }
        };
        walk({}, 0);
        return out;
    }

    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(TreeWindowTest, OpensLevelsFromTheViewAndShowsThem) {
    TestTree* window = open();
    ASSERT_NE(window, nullptr) << driver.problem();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Home", "Work"}));
    // The view offers to open a closed category before its tasks were read.
    EXPECT_TRUE(view()->Model()->hasChildren(view()->Model()->IndexOfRow(1)));
    EXPECT_EQ(window->Sections().steps.Reads, 0u);

    view()->expand(view()->Model()->IndexOfRow(1));
    ASSERT_TRUE(driver.waitIdle());
    // Row 2 is Backup documents only once Home's children are in, hence the wait before this step.
    view()->expand(view()->Model()->IndexOfRow(2));
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Home", "  Backup documents", "    Start Program",
                                                 "    Wait For Window", "    Send Keys", "  Water plants", "Work"}));

    // Takes the larger of hint and fixed minimum in each direction, so the picture shows the
    // smallest layout allowed.
    view()->window()->resize(view()->window()->minimumSizeHint().expandedTo(view()->window()->minimumSize()));
    const QImage shot = view()->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const char* where = std::getenv("VELMORA_SCREENSHOTS");
    if (where)
        shot.save(QString::fromUtf8(where) + "/TestTree.png");

    // Closing a node from the view takes its rows out of the queue.
    view()->collapse(view()->Model()->IndexOfRow(1));
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Home", "Work"}));
    EXPECT_EQ(window->Tree().Records(), 2);
}

TEST_F(TreeWindowTest, ToolbarAndButtonsRunTheTreeCommands) {
    TestTree* window = open();
    ASSERT_NE(window, nullptr) << driver.problem();
    QAction* expandAll = window->Toolbar().Button(treelist::toolbar::ExpandAll);
    QAction* contractAll = window->Toolbar().Button(treelist::toolbar::ContractAll);
    ASSERT_TRUE(expandAll && contractAll);
    EXPECT_TRUE(expandAll->isVisible());
    EXPECT_FALSE(contractAll->isVisible());
    expandAll->trigger();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown().size(), 9u);
    // The pair shows its other button now.
    EXPECT_FALSE(expandAll->isVisible());
    EXPECT_TRUE(contractAll->isVisible());
    ASSERT_TRUE(driver.press("ContractButton"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Home", "Work"}));

    // Change on a task goes to the task editor's procedure with the task in the buffer.
    std::string edited;
    // The lambda refers to locals of this test, so the previous procedure is kept and put back
    // before they go out of scope.
    auto previous = ui::ProcedureRegistry::global().exchange("UpdateSchedule", [&] {
        auto& sch = data::ThreadFiles().record<data::SCHEDULE>();
        edited = runtime::fieldText(sch.Description, sizeof(sch.Description));
        EXPECT_EQ(ui::GlobalRequest(), ui::ChangeRecord);
        runtime::setText(sch.Description, "Water the plants");
        data::ThreadFiles().File<data::SCHEDULE>().put();
        ui::GlobalResponse() = ui::RequestCompleted;
    });
    ASSERT_TRUE(driver.press("ExpandButton"));
    // Rows count from 1: Home 1, Backup documents 2, its steps 3 to 5, Water plants 6. The same
    // row is shown()[5] below.
    view()->SelectRow(6); // Water plants
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(driver.press("ChangeButton"));
    ui::ProcedureRegistry::global().exchange("UpdateSchedule", previous);
    EXPECT_EQ(edited, "Water plants");
    EXPECT_EQ(shown()[5], "  Water the plants");

    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window("TestTree"), nullptr);
}

} // namespace
