// The window pickers fed by a real X window: the child windows of the window a step's title matched, offered in the
// picker's list; a picked or typed text goes into the step's field on Close.

#include "scripts/ScriptWindowServices.h"
#include "scripts/UpdateScriptingGetChild.h"

#include "data/QvFileSet.h"
#include "data/ScriptedAsker.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/StorageFixture.h"
#include "support/X11Desktop.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowTestDriver.h"

#include <QComboBox>

namespace scripts {
namespace {

class WindowPickersX11Test : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::filesystem::current_path(folder.path());
        errors.SetDisplay(&display);
        files.Init();
        source = std::make_unique<data::ThreadFileSource>(files, [this] {
            auto own = std::make_unique<data::QvFileSet>(errors, clock, *globals);
            own->Init();
            return own;
        });
        driver = std::make_unique<ui::WindowTestDriver>(folder.path());
        scriptWindowServices().finder = finder.get();
    }
    void TearDown() override {
        scriptWindowServices() = ScriptWindowServices{};
        driver.reset();
        source.reset();
        X11DesktopTest::TearDown();
    }

    datatest::CurrentFolderGuard guard;
    testsupport::TempDir folder;
    storagetest::ScriptedDisplay display;
    runtime::ErrorClass errors;
    runtime::FixedClock clock{72768, 3600000};
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();
    data::QvFileSet files{errors, clock, *globals};
    std::unique_ptr<data::ThreadFileSource> source;
    std::unique_ptr<ui::WindowTestDriver> driver;
};

TEST_F(WindowPickersX11Test, TheMatchedWindowsChildTextsAreOfferedAndThePickGoesIntoTheStep) {
    auto setup = startWindow({"--title", "Setup Wizard", "--child", "Cancel", "--child", "Install now"});
    ASSERT_TRUE(setup->ready());
    ASSERT_EQ(finder->MatchWindowTitle("Setup*", ""), setup->window());
    EXPECT_EQ(ChildWindowTexts(finder.get()), (std::vector<std::string>{"Install now", "Cancel"}));

    std::string chosen;
    driver->start([&chosen] {
        // As the step editor calls it for a Wait step: the text goes into FocusOnWindow.
        ui::ProcedureRegistry::global().call(UpdateScriptingGetChildProcedure);
        chosen = runtime::text(data::ThreadFiles().record<data::SCRIPTING>().FocusOnWindow);
    });
    ASSERT_NE(driver->window(UpdateScriptingGetChildProcedure), nullptr) << driver->problem();
    auto* list = qobject_cast<QComboBox*>(driver->control("ChildCombo"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0).toStdString(), "Install now");
    list->setCurrentIndex(1);
    driver->press("CloseButton");
    EXPECT_EQ(chosen, "Cancel");

    // A typed text is kept as typed.
    driver->start([&chosen] {
        ui::ProcedureRegistry::global().call(UpdateScriptingGetChildFocusProcedure);
        chosen = runtime::text(data::ThreadFiles().record<data::SCRIPTING>().WaitForWindow);
    });
    qobject_cast<QComboBox*>(driver->control("ChildCombo"))->setEditText("Not listed");
    driver->press("CloseButton");
    EXPECT_EQ(chosen, "Not listed");
}

} // namespace
} // namespace scripts
