// The window pickers fed by a real X window: the child windows of the window a step's title matched, offered in the
// picker's list; a picked or typed text goes into the step's field on Close. And the step editor's display of what
// is under the mouse as it moves over real windows.

#include "scripts/ScriptWindowServices.h"
#include "scripts/UpdateScripting.h"
#include "scripts/UpdateScriptingGetChild.h"

#include "data/QvFileSet.h"
#include "data/ScriptedAsker.h"
#include "data/ThreadFiles.h"
#include "platform/AtspiControlTexts.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/StorageFixture.h"
#include "support/ChildProcess.h"
#include "support/SessionBus.h"
#include "support/X11Desktop.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include <X11/Xlib.h>

#include <cstdlib>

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

// A toolkit's window, whose controls are no X windows: its texts come from the accessibility bus, which the session
// bus (the test's own) starts once the control texts ask for it.
TEST_F(WindowPickersX11Test, TheTextsOfAToolkitWindowsControlsAreOfferedFromTheAccessibilityBus) {
    testsupport::SessionBus bus(server->display());
    ASSERT_TRUE(bus.started());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    platform::AtspiControlTexts controls(session);
    platform::WindowFinder reader(*windows, &controls);
    scriptWindowServices().finder = &reader;
    // The first look for a text finds the bus and says a reader wants texts; Qt programs started from then on join.
    auto bare = startWindow({"--title", "Bare Window"});
    ASSERT_TRUE(bare->ready());
    EXPECT_EQ(reader.MatchWindowTitle("Bare Window", "OK"), 0u);
    ASSERT_TRUE(watch->until([&] { return bus.accessibilityEnabled(); }));
    testsupport::ChildProcess dialog({VELMORA_ACCESSIBLE_WINDOW, "Reminders Due", "Three reminders are due"},
                                     {{"DISPLAY", server->display()}, {"QT_QPA_PLATFORM", "xcb"}});
    ASSERT_TRUE(dialog.waitForLineStartingWith("window 0x")) << "the toolkit window did not come up";
    const std::vector<std::string> both{"Three reminders are due", "OK"};
    std::vector<std::string> listed;
    EXPECT_TRUE(watch->until([&] {
        reader.MatchWindowTitle("Reminders Due", "");
        listed = ChildWindowTexts(&reader);
        return listed == both;
    })) << testing::PrintToString(listed);

    driver->start([] { ui::ProcedureRegistry::global().call(UpdateScriptingGetChildProcedure); });
    ASSERT_NE(driver->window(UpdateScriptingGetChildProcedure), nullptr) << driver->problem();
    auto* list = qobject_cast<QComboBox*>(driver->control("ChildCombo"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0).toStdString(), both[0]);
    EXPECT_EQ(list->itemText(1).toStdString(), both[1]);
    if (const char* shots = std::getenv("VELMORA_SCREENSHOTS")) {
        list->showPopup();
        driver->window(UpdateScriptingGetChildProcedure)
            ->Window()
            ->grab()
            .save(QString(shots) + "/UpdateScriptingGetChild.png");
        list->view()->window()->grab().save(QString(shots) + "/UpdateScriptingGetChildList.png");
        list->hidePopup();
    }
    driver->press("CloseButton");
}

TEST_F(WindowPickersX11Test, TheEditorShowsTheWindowAndChildWindowUnderTheMouseOnTheFocusAndIfWindowPages) {
    auto program = startWindow(
        {"--title", "Pointed At", "--class", "Tool", "--child", "Install now", "--geometry", "320x240+50+60"});
    ASSERT_TRUE(program->ready());
    driver->start([] {
        data::QvFileSet& own = data::ThreadFiles();
        own.record<data::SCHEDULE>().ID = 5;
        own.record<data::SCRIPTING>() = {};
        data::SCRIPTING& step = own.record<data::SCRIPTING>();
        step.ID = 5;
        step.Sequence = 1;
        runtime::setText(step.Action, "Set Focus");
        ui::GlobalRequest() = ui::ChangeRecord;
        ui::ProcedureRegistry::global().call(UpdateScriptingProcedure);
    });
    ASSERT_NE(driver->window(UpdateScriptingProcedure), nullptr) << driver->problem();
    auto text = [this](std::string_view name) {
        if (auto* group = qobject_cast<QGroupBox*>(driver->control(name)))
            return group->title().toStdString();
        return qobject_cast<QLabel*>(driver->control(name))->text().toStdString();
    };
    // The mouse moves, then the window's timer ticks.
    auto moveTo = [this](int x, int y) {
        XWarpPointer(session->display(), None, session->root(), 0, 0, 0, 0, x, y);
        XSync(session->display(), False);
        driver->window(UpdateScriptingProcedure)->Post(ui::event::Timer);
        return driver->waitIdle();
    };
    ASSERT_TRUE(moveTo(80, 80));
    EXPECT_EQ(text("MouseGroup"), "The mouse (X=80, Y=80) is currently over...");
    EXPECT_EQ(text("MouseWindowText"), "Pointed At");
    EXPECT_EQ(text("MouseWindowClass"), "Tool");
    EXPECT_EQ(text("MouseControlText"), "Install now");
    QWidget* window = driver->window(UpdateScriptingProcedure)->Window();
    window->resize(window->minimumSize());
    if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"))
        window->grab().save(QString(folder) + "/UpdateScriptingMouseOver.png");

    // On the If Window page the same; off the child window its line is empty, and on the desktop both are.
    ASSERT_TRUE(driver->press("Action4"));
    ASSERT_TRUE(moveTo(300, 280));
    EXPECT_EQ(text("IfWindowMouseGroup"), "The mouse (X=300, Y=280) is currently over...");
    EXPECT_EQ(text("IfWindowMouseWindowText"), "Pointed At");
    EXPECT_EQ(text("IfWindowMouseControlText"), "");
    EXPECT_EQ(text("MouseGroup"), "The mouse (X=80, Y=80) is currently over...") << "the Focus page is left alone";
    ASSERT_TRUE(moveTo(10, 10));
    EXPECT_EQ(text("IfWindowMouseWindowText"), "");
    EXPECT_EQ(text("IfWindowMouseWindowClass"), "");

    // Another action shows nothing of the mouse.
    ASSERT_TRUE(driver->press("Action16"));
    ASSERT_TRUE(moveTo(80, 80));
    EXPECT_EQ(text("IfWindowMouseGroup"), "The mouse (X=10, Y=10) is currently over...");
    ASSERT_TRUE(driver->press("CancelButton"));
}

} // namespace
} // namespace scripts
