/*
 * Drives the category pick list, the category browse window and its edit form as a user would,
 * then checks both what the lists show and what the files hold. Each test starts a procedure
 * through the driver, presses controls by name and reads the list models or the records
 * afterwards. The fixture begins with the categories General, Home and Work, and added tasks go to
 * Work. The category list is in name order, so the row numbers used here shift whenever a category
 * is added, renamed or deleted.
 */
#include "support/Screenshot.h"
#include "tasks/BrowseScheduleCategories.h"
#include "tasks/SelectCategories.h"
#include "tasks/UpdateCategories.h"

#include "TaskEditorFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "lists/XploreEvents.h"
#include "runtime/IniFile.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Adds readers for the category records and for the open window's controls to the task editor
// fixture. The list readers go through the view's model, so rows and columns count from 0 and rows
// scrolled out of sight are included. A control name has to belong to the window that is open at
// the time, because the cast result is used without a check.
class CategoryWindowsTest : public taskstest::TaskEditorTest {
protected:
    // Reads the records in the order of the category key, so a test can compare the whole list and
    // catch a stray or misplaced entry as well as a missing one.
    std::vector<std::string> categories() {
        std::vector<std::string> names;
        for (const data::CATEGORIES& row : rows<data::CATEGORIES>(data::CATEGORIES::KeyCategory))
            names.emplace_back(runtime::text(row.Category));
        return names;
    }
    int rowsOf(const char* list) {
        auto* view = qobject_cast<QAbstractItemView*>(driver.control(list));
        return view->model()->rowCount();
    }
    std::string cell(const char* list, int row, int column) {
        auto* view = qobject_cast<QAbstractItemView*>(driver.control(list));
        return view->model()->index(row, column).data().toString().toStdString();
    }
    bool enabled(const char* name) { return qobject_cast<QWidget*>(driver.control(name))->isEnabled(); }
};

TEST_F(CategoryWindowsTest, ThePickListLeavesTheChosenCategoryInTheBuffer) {
    std::string chosen;
    int answer = 0;
    driver.start([&] {
        // The request is set right before the call, and again for the second run, so that the
        // procedure opens as a pick list.
        ui::GlobalRequest() = ui::SelectRecord;
        answer = ui::CallProcedure<tasks::SelectCategories>();
        // Copied as soon as the call returns, while the buffer still holds the row that was
        // picked.
        chosen = runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category);
    });
    ASSERT_NE(driver.window("SelectCategories"), nullptr) << driver.problem();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Select a Category");
    EXPECT_EQ(rowsOf("List"), 3);
    screenshot(driver.window(), "select-categories");
    // Row 1 is Home, between General and Work.
    ASSERT_TRUE(driver.pickRow("List", 1)) << driver.problem();
    ASSERT_TRUE(driver.press("SelectButton")) << driver.problem();
    EXPECT_EQ(answer, ui::RequestCompleted);
    EXPECT_EQ(chosen, "Home");

    driver.start([&] {
        ui::GlobalRequest() = ui::SelectRecord;
        answer = ui::CallProcedure<tasks::SelectCategories>();
    });
    ASSERT_TRUE(driver.press("CancelButton"));
    // Cancelling is reported through the return value, which is what a caller has to test before
    // it uses the buffer.
    EXPECT_EQ(answer, ui::RequestCancelled);
}

TEST_F(CategoryWindowsTest, CategoriesAreAddedRenamedAndDeletedUnlessTasksUseThem) {
    addTask("Payroll"); // in "Work"
    driver.start("BrowseScheduleCategories");
    ASSERT_NE(driver.window("BrowseScheduleCategories"), nullptr) << driver.problem();
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Task Categories");

    ASSERT_TRUE(driver.press("CategoryNewButton")) << driver.problem();
    ASSERT_NE(driver.window("UpdateCategories"), nullptr);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "New Category");
    screenshot(driver.window(), "update-category");
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Garden"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(categories(), (std::vector<std::string>{"Garden", "General", "Home", "Work"}));

    // "Work" holds a task: renaming or deleting it is refused.
    ASSERT_TRUE(driver.pickRow("CategoryList", 3));
    // Garden now sorts first, which moves Work from row 2 to row 3. Its one task is Payroll.
    EXPECT_EQ(rowsOf("List"), 1);
    ASSERT_TRUE(driver.press("CategoryDeleteButton"));
    ASSERT_NE(driver.window("UpdateCategories"), nullptr);
    // In a delete the form shows the name but does not let it be changed; OK serves as the
    // confirmation.
    EXPECT_FALSE(driver.setEntry("CategoryEntry", "x"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_NE(driver.window("UpdateCategories"), nullptr); // refused
    EXPECT_FALSE(display.shown.empty());
    // The refused form stays open and has to be cancelled before the browse window can be used
    // again.
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(categories().size(), 4u);

    // Row 0 is Garden. Renamed to Allotment it still sorts first, so the delete below picks row 0
    // again.
    ASSERT_TRUE(driver.pickRow("CategoryList", 0));
    ASSERT_TRUE(driver.press("CategoryEditButton"));
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Edit Category");
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Allotment"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_TRUE(driver.pickRow("CategoryList", 0));
    ASSERT_TRUE(driver.press("CategoryDeleteButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(categories(), (std::vector<std::string>{"General", "Home", "Work"}));
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(CategoryWindowsTest, AfterAFreeCategoryIsDeletedTheOneLeftShowsItsTasksWhenClicked) {
    addTask("Payroll"); // in "Work"
    {
        // Two categories: one free, one in use.
        auto& access = files.Access<data::CATEGORIES>();
        access.Open();
        for (const char* name : {"General", "Home"}) {
            runtime::setText(files.record<data::CATEGORIES>().Category, name);
            // The name in the buffer is the key to look up, and erase() then removes the record
            // that get() found. Without a successful get() there would be no current record to
            // delete.
            ASSERT_EQ(files.File<data::CATEGORIES>().get(data::CATEGORIES::KeyCategory), runtime::ErrorCode::NoError);
            ASSERT_EQ(files.File<data::CATEGORIES>().erase(), runtime::ErrorCode::NoError);
        }
        access.Close();
    }
    addCategory("FreeCat");
    driver.start("BrowseScheduleCategories");
    ASSERT_NE(driver.window("BrowseScheduleCategories"), nullptr) << driver.problem();
    // FreeCat and Work, in that order.
    ASSERT_EQ(rowsOf("CategoryList"), 2);
    ASSERT_TRUE(driver.pickRow("CategoryList", 0)); // FreeCat
    EXPECT_EQ(rowsOf("List"), 0);
    ASSERT_TRUE(driver.press("CategoryDeleteButton"));
    ASSERT_NE(driver.window("UpdateCategories"), nullptr);
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(categories(), std::vector<std::string>{"Work"});

    ASSERT_TRUE(driver.pickRow("CategoryList", 0)); // Work, the one left
    // Work has moved up to row 0, the row FreeCat had when the task list was last filled with
    // nothing. The click therefore lands on the same row number as before, and the list must still
    // be refilled for the new category.
    ASSERT_EQ(rowsOf("List"), 1) << "the tasks of the category left do not show";
    EXPECT_EQ(cell("List", 0, 2), "Payroll");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(CategoryWindowsTest, TheTaskListSortsByHeaderKeepsItsLayoutAndCopiesFromItsPopUp) {
    addTask("Payroll");
    addTask("Audit");
    addTask("Backup", "Run Program");
    driver.start("BrowseScheduleCategories");
    // The concrete type is needed to reach the task list's enhancement, where the scripted pop-up
    // takes the place of the real menu.
    auto* window = dynamic_cast<tasks::BrowseScheduleCategories*>(driver.window("BrowseScheduleCategories"));
    ASSERT_NE(window, nullptr) << driver.problem();
    xploretest::AnsweredTreeMenu popup;
    window->TaskListEnhancement().SetPopupMenu(popup);
    ASSERT_TRUE(driver.pickRow("CategoryList", 2)); // Work
    auto descriptions = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < rowsOf("List"); ++row)
            shown.push_back(cell("List", row, 2));
        return shown;
    };
    // Before any sorting the tasks stand in the order they were added.
    ASSERT_EQ(descriptions(), (std::vector<std::string>{"Payroll", "Audit", "Backup"}));
    testsupport::saveScreenshot(window->Window(), "BrowseScheduleCategories");
    // A click on the description's header sorts by it, within the category; again for descending.
    window->Post(lists::event::LeftButtonUp, driver.control("List"), 3);
    // The header click is posted and not handled at once, so the order can be checked after the
    // window has gone idle. Its column number 3 counts from 1 and is the column that cell() reads
    // as 2.
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Audit", "Backup", "Payroll"}));
    ASSERT_TRUE(driver.pickRow("CategoryList", 0)); // General: none of them
    EXPECT_EQ(rowsOf("List"), 0);
    ASSERT_TRUE(driver.pickRow("CategoryList", 2));
    EXPECT_EQ(rowsOf("List"), 3);

    // The pop-up carries Cop&y, which copies the highlighted task.
    ASSERT_TRUE(driver.pickRow("List", 0));
    // The reply is set before the menu is asked for. Row 0 is Audit because the header sort has
    // survived the visit to General; in the order of adding it would be Payroll, and the editor's
    // title below would differ.
    popup.answer = "TaskCopyButton";
    emit qobject_cast<QWidget*>(driver.control("List"))->customContextMenuRequested({});
    ASSERT_TRUE(driver.waitIdle());
    // Compares the first line of the menu, up to the first line break, so entries after it do not
    // matter.
    EXPECT_EQ(popup.shown.substr(0, popup.shown.find('\n')), "TaskCopyButton Cop&y");
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "New Task  (Audit)");
    ASSERT_TRUE(driver.press("CancelButton"));

    // A column made wider is kept for the next opening.
    auto* view = qobject_cast<QTableView*>(driver.control("List"));
    // Taken relative to the current width, so the new value is sure to differ from the one the
    // window opened with.
    const int wider = view->columnWidth(2) + 40;
    view->horizontalHeader()->resizeSection(2, wider);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(driver.press("CloseButton"));
    // Read after the window has closed, from the section that carries the window's name. The
    // search accepts any key containing the list's name, so the rest of the key may change.
    const std::vector<std::string> kept =
        runtime::IniFile(folder.path() / "POSITION.INI").keys("BrowseScheduleCategories");
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const std::string& key) {
        return key.find("?List") != std::string::npos;
    })) << "the layout is kept under the list's name";
    driver.start("BrowseScheduleCategories");
    ASSERT_NE(driver.window("BrowseScheduleCategories"), nullptr);
    // The control is looked up again, since the earlier view belonged to the window that was
    // closed.
    EXPECT_EQ(qobject_cast<QTableView*>(driver.control("List"))->columnWidth(2), wider);
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(CategoryWindowsTest, TheTaskListShowsEnabledTasksOfTheCategoryAndCopiesThem) {
    const std::int32_t payroll = addTask("Payroll");
    addStep(payroll, 1);
    const std::int32_t old = addTask("Old invoice run");
    {
        // Disabled: never listed.
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        sch().ID = old;
        // The record is read before the flag is set, because get() fills the buffer from the file
        // and would overwrite a change made earlier. put() then writes the whole record back.
        ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        sch().Disabled = 1;
        ASSERT_EQ(files.File<data::SCHEDULE>().put(), runtime::ErrorCode::NoError);
        access.Close();
    }
    driver.start("BrowseScheduleCategories");
    ASSERT_NE(driver.window("BrowseScheduleCategories"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.pickRow("CategoryList", 0)); // General
    EXPECT_EQ(rowsOf("List"), 0);
    // With no task highlighted there is nothing to copy, so the button is disabled.
    EXPECT_FALSE(enabled("TaskCopyButton"));
    ASSERT_TRUE(driver.pickRow("CategoryList", 2)); // Work
    ASSERT_EQ(rowsOf("List"), 1);
    EXPECT_EQ(cell("List", 0, 0), "27/03/2000");
    EXPECT_EQ(cell("List", 0, 2), "Payroll");
    EXPECT_TRUE(enabled("TaskCopyButton"));
    screenshot(driver.window(), "browse-schedule-categories");

    // Copy opens the editor as an insert of the highlighted task.
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("TaskCopyButton")) << driver.problem();
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "New Task  (Payroll)");
    EXPECT_EQ(driver.value("CategoryCombo"), "Work");
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Payroll (copy)"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    // Two are listed but three are stored: the disabled task is in the file and not in the list.
    EXPECT_EQ(rowsOf("List"), 2);
    const std::vector<data::SCHEDULE> saved = tasks();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(runtime::text(saved[2].Description), "Payroll (copy)");
    EXPECT_EQ(runtime::text(saved[0].Description), "Payroll"); // the source is untouched
    // The step is duplicated along with the task: one stays with Payroll and its copy belongs to
    // the new ID.
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{payroll, saved[2].ID}));

    // A new task starts in the highlighted category.
    ASSERT_TRUE(driver.press("TaskNewButton"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(driver.value("CategoryCombo"), "Work");
    // An empty description tells a new task from a copy, which would have brought the highlighted
    // task's text along.
    EXPECT_EQ(driver.value("DescriptionEntry"), "");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(tasks().size(), 3u);

    // A second start brings the open window forward.
    const std::size_t open = ui::WindowManager::OpenWindows().size();
    driver.start("BrowseScheduleCategories");
    // The count taken before the second start must not grow, which shows that no second copy of
    // the window was opened.
    EXPECT_EQ(ui::WindowManager::OpenWindows().size(), open);
    ASSERT_TRUE(driver.press("CloseButton"));
}

} // namespace
