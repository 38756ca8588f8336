// Where typing goes when a window or a wizard page opens, as the frame's menu starts the windows: the first field a
// person fills, never a control out of sight. A pick list is modal to the form that asked for it and chooses its
// highlighted row on Return, as on a double click.

#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FirstFieldTest : public datatest::QvFileSetTest {
protected:
    FirstFieldTest() {
        for (const char* name : {"General", "Work"}) {
            auto& access = files.Access<data::CATEGORIES>();
            access.Open();
            runtime::setText(files.record<data::CATEGORIES>().Category, name);
            files.File<data::CATEGORIES>().add();
            access.Close();
        }
    }
    ~FirstFieldTest() override {
        while (driver.window())
            if (!driver.closeWindow())
                break;
        for (const std::string& text : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected dialog: " << text;
    }

    // The window's control that typing would reach now.
    std::string focused() const {
        ui::WindowManager* window = driver.window();
        QWidget* focus = window && window->Window() ? window->Window()->focusWidget() : nullptr;
        return focus ? focus->objectName().toStdString() : std::string("(none)");
    }

    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(FirstFieldTest, EachWindowAndWizardPageOpensWithItsFirstFieldFocused) {
    // On each page: the control focused, then what is typed there before Next.
    struct Page {
        const char* focused;
        const char* entry = nullptr;
        const char* typed = nullptr;
    };
    struct Case {
        const char* procedure;
        const char* presetType; // GLO:PrimeTaskType, as the menu item sets it
        int request;
        std::vector<Page> pages;
    };
    const Case cases[] = {
        // The category is filled in already, so the description comes first.
        {"UpdateSchedule", "", 0, {{"DescriptionEntry"}}},
        {"UpdateSchedule",
         "Run Program",
         0,
         {{"DescriptionEntry", "DescriptionEntry", "Backup"},
          {"CommandEntry", "CommandEntry", "/bin/true"},
          {"StartDateEntry"}}},
        {"UpdateSchedule",
         "Display Message",
         0,
         {{"DescriptionEntry", "BasicsMessageText", "Lunch with Ada"}, {"StartDateEntry"}}},
        {"WizardNewBirthdays", "", 0, {{"NameEntry", "NameEntry", "Ann"}, {"DescriptionEntry"}, {"AlarmCheck"}}},
        {"UpdateContacts", "", 0, {{"LastNameEntry", "LastNameEntry", "Lovelace"}, {"DetailList"}, {"NotesText"}}},
        {"BrowseSchedule", "", 0, {{"List"}}},
        {"SelectCategories", "", ui::SelectRecord, {{"List"}}},
        {"SelectContactCategories", "", ui::SelectRecord, {{"List"}}},
        // The description, before the list of its steps.
        {"UpdateScriptTemplates", "", 0, {{"DescriptionEntry"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.presetType);
        runtime::setText(globals->GLO.PrimeTaskType, c.presetType);
        driver.start([procedure = c.procedure, request = c.request] {
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call(procedure);
        });
        ASSERT_NE(driver.window(), nullptr) << driver.problem();
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_EQ(focused(), c.pages[page].focused);
            if (c.pages[page].entry) {
                ASSERT_TRUE(driver.setEntry(c.pages[page].entry, c.pages[page].typed)) << driver.problem();
            }
            if (page + 1 < c.pages.size()) {
                ASSERT_TRUE(driver.press("NextButton")) << driver.problem();
            }
        }
        ASSERT_TRUE(driver.closeWindow());
        EXPECT_EQ(driver.window(), nullptr);
    }
}

// The contact picker of the task editor is a dialog of the editor to the window manager, which keeps it above the
// editor; the editor takes no input while it is open, and Escape closes the picker.
TEST_F(FirstFieldTest, APickListIsAModalDialogOfTheFormThatAskedForIt) {
    runtime::setText(globals->GLO.PrimeTaskType, "");
    ASSERT_GT(driver.start("UpdateSchedule"), 0);
    ASSERT_TRUE(driver.pickTab("Sheet", 3)) << driver.problem(); // Display Message
    ASSERT_TRUE(driver.press("ContactButton")) << driver.problem();
    ui::WindowManager* editor = driver.window("UpdateSchedule");
    ui::WindowManager* picker = driver.window("BrowseContacts");
    ASSERT_NE(picker, nullptr) << driver.problem();
    const QWidget& pickerWindow = *picker->Window();
    EXPECT_EQ(pickerWindow.windowType(), Qt::Dialog);
    EXPECT_EQ(pickerWindow.windowModality(), Qt::WindowModal);
    ASSERT_NE(pickerWindow.windowHandle(), nullptr);
    EXPECT_EQ(pickerWindow.windowHandle()->transientParent(), editor->Window()->windowHandle());
    EXPECT_EQ(focused(), "List");
    ASSERT_TRUE(driver.pressKey(27)); // Escape
    EXPECT_EQ(driver.window(), editor);
}

TEST_F(FirstFieldTest, ReturnInAPickListChoosesTheHighlightedRow) {
    int response = -1;
    std::string chosen;
    driver.start([&] {
        ui::GlobalRequest() = ui::SelectRecord;
        ui::ProcedureRegistry::global().call("SelectCategories");
        response = ui::GlobalResponse();
        chosen = runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category);
    });
    ASSERT_EQ(focused(), "List");
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.pressKey(13));
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_EQ(response, ui::RequestCompleted);
    EXPECT_EQ(chosen, "Work");
}

} // namespace
