/*
 * Drives the main frame from start to exit against a fake tray, fake hot keys, a fake process
 * launcher and a fixed clock. A test puts its settings, files and hooks in place first, since the
 * frame takes them in as it starts, then chooses items, posts events or moves the clock.
 * Procedures the frame calls leave an entry in `started` with their name, thread and primed task
 * type, while counters such as `ticks`, `stopped` and `refreshed` show what reached the scheduler
 * side. Messages are answered by the driver from a script, so an answer is queued before the step
 * that raises the message.
 */
#include "app/Main.h"
#include "FrameFixture.h"

#include "app/FrameHooks.h"
#include "app/MainOptions.h"
#include "app/UserLock.h"
#include "common/FrameEvents.h"
#include "common/PasswordHash.h"
#include "data/QvFileSet.h"
#include "data/QvGlobals.h"
#include "desktop/FakeTrayIcon.h"
#include "desktop/SysHotKeyClass.h"
#include "platform/FakeHotKeys.h"
#include "platform/FakeProcessLauncher.h"
#include "platform/VirtualKeys.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "ui/KeyCodes.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

using desktop::TrayClick;

using namespace frametest;

namespace {

// The fixture is a base class here, so test bodies use its members (`driver`, `tray`, `clock`,
// `started` and so on) by plain name. GoogleTest builds a new object for each test, so counters
// and recorded starts do not carry over from one test to the next.
class MainTest : public ::testing::Test, protected FrameFixture {};

// A window called on the frame's own thread that stays open until it is closed, as the options window does.
class HeldOptions : public StandInWindow {
public:
    HeldOptions() : StandInWindow("Setup") {}
};

} // namespace

// The start goes through the driver directly instead of startFrame(), because the splash entry in
// `started` is wanted here. After startFrame() the list is empty:
// TheScheduleExplorerTakesTheListsPlaceWithAltFmt counts a single entry without clearing it first.
TEST_F(MainTest, StartsWithItsTitleTrayIconStatusZonesAndSplash) {
    frameThread = driver.start([this] { ui::CallProcedure<engine::Main>(services()); });
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frameWindow()->windowTitle().toStdString(), "Velmora 2000 2.2");
    EXPECT_EQ(engine::Main::Running(), frame());
    EXPECT_TRUE(tray.shown());
    EXPECT_EQ(tray.icon(), "tray_ico");
    EXPECT_EQ(tray.tip(), "Velmora 2000");
    EXPECT_EQ(driver.shows("StatusZone3"), "Wednesday, MAR 22,2000");
    // The time is compared with the same picture applied to the fixed clock's noon, so the test
    // follows the picture's own layout, while the date zone above is checked against literal text.
    EXPECT_EQ(driver.shows("StatusZone4"), runtime::Picture::parse("@t7").format(double(Noon)));
    const data::QvGlobals& globals = data::globals();
    EXPECT_EQ(globals.GLO.MainThread, frameThread);
    EXPECT_EQ(globals.GLO.StartupDate, Wednesday);
    EXPECT_EQ(globals.GLO.StartupTime, Noon);
    EXPECT_EQ(runtime::text(globals.ProductName), "Velmora 2000");
    EXPECT_EQ(runtime::text(globals.ININame), "qv98.INI");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].procedure, "Splash");
    // The splash has to run on a thread of its own, unlike Setup or About, which the frame calls
    // on its own thread and which hold its tick while they are open.
    EXPECT_NE(started[0].thread, frameThread);
    EXPECT_FALSE(item("ListUsers")->isEnabled());
    EXPECT_TRUE(item("NewHotKey")->isEnabled());
}

// The tick may wait as long as the scheduler lets it; while the frame shows, no later than its clock's next minute,
// with the busy animation moving meanwhile. On any event for the frame it comes every second again.
TEST_F(MainTest, TheTickWaitsAsTheSchedulerLetsItAndComesEverySecondAgainOnAnyEvent) {
    // The scheduler allows 20 seconds between ticks. The frame takes the smaller of this and the
    // seconds left to its clock's next minute: at noon 60 are left, so 20 stands; at 45 seconds
    // past, 15 are left, so 15 wins.
    engine::frameHooks().TickSeconds = [] { return 20; };
    // Pictures for the time until the next tick are what make AnimatesBetweenTicks() true while
    // the frame is in view.
    engine::frameHooks().AnimationAhead = [] { return std::vector<std::string>{"~wrkb.ico", "~wrkc.ico"}; };
    // As the real tick does, each tick takes in the data folder's changes (the frame's own writes among them).
    engine::frameHooks().SchedulerTick = [this] {
        ++ticks;
        frame()->DataFolderChanged();
    };
    startFrame();
    frame()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_EQ(frame()->TickSeconds(), 20) << "shown, at noon";
    EXPECT_TRUE(frame()->AnimatesBetweenTicks());
    clock.set(Wednesday, Noon + 45 * runtime::kSecond);
    frame()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_EQ(frame()->TickSeconds(), 15) << "the clock shows the next minute";
    // The clock still stands at 45 seconds past the minute, so a visible frame would wait 15. Once
    // minimised it has no clock to keep up to date, and the scheduler's 20 applies again.
    minimize();
    frame()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_EQ(frame()->TickSeconds(), 20);
    EXPECT_FALSE(frame()->AnimatesBetweenTicks()) << "nothing of it shows";
    // An event for the frame cuts the wait to one second at once, before another tick has run. The
    // tick posted next works the wait out afresh and brings it back to 20, which shows that the
    // short wait does not stick.
    post(engine::EVENT::ScheduleChanged);
    EXPECT_EQ(frame()->TickSeconds(), 1);
    frame()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_EQ(frame()->TickSeconds(), 20);
    post(engine::EVENT::TickWanted);
    EXPECT_EQ(frame()->TickSeconds(), 1);
}

TEST_F(MainTest, EveryItemStartsItsProcedureOnTheThreadItBelongsTo) {
    struct Case {
        std::string_view item;
        std::string_view procedure;
        bool frameThread;
    };
    // The last column says whether the procedure runs on the frame's own thread. Setup, About and
    // Housekeeping do; the other procedures get a thread of their own and leave the frame free.
    // Where a menu item and a toolbar button lead to the same procedure, both are listed, so that
    // they cannot drift apart.
    const Case cases[] = {{"SetupOptions", "Setup", true},
                          {"OptionsButton", "Setup", true},
                          {"HelpAbout", "About", true},
                          {"SetupHousekeeping", "Housekeeping", true},
                          {"SetupTaskCategories", "BrowseScheduleCategories", false},
                          {"ListTaskCategories", "BrowseScheduleCategories", false},
                          {"SetupHolidays", "BrowseHolidays", false},
                          {"ViewLog", "ViewAsciiLog", false},
                          {"ListScheduledTasks", "BrowseSchedule", false},
                          {"ViewScheduleButton", "BrowseSchedule", false},
                          {"ListToDoItems", "BrowseToDoList", false},
                          {"ToDoListButton", "BrowseToDoList", false},
                          {"ListContacts", "BrowseContacts", false},
                          {"ContactsButton", "BrowseContacts", false},
                          {"ListEmailMessages", "BrowseMessages", false},
                          {"EmailMessagesButton", "BrowseMessages", false},
                          {"ListClipboardSaver", "BrowseClipboard", false},
                          {"ClipboardSaverButton", "BrowseClipboard", false},
                          {"NewScript", "WizardScript", false},
                          {"ScriptWizardButton", "WizardScript", false},
                          {"EnterBirthdays", "WizardNewBirthdays", false},
                          {"NewHotKey", "UpdateHotKeys", false},
                          {"AllInDateOrder", "PrintSCHAllDateOrder", false},
                          {"CustomReports", "PrintSchedule", false},
                          {"SupportExploreSchedule", "ExploreSchedule", false}};
    startFrame();
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one below stands for this choice alone and a
        // second start by the same item would be caught.
        started.clear();
        choose(c.item);
        ASSERT_EQ(started.size(), 1u) << c.item;
        EXPECT_EQ(started[0].procedure, c.procedure) << c.item;
        // Comparing the two truth values checks both directions: a procedure meant for its own
        // thread fails here if it runs on the frame's, and the other way round.
        EXPECT_EQ(started[0].thread == frameThread, c.frameThread) << c.item;
    }
}

TEST_F(MainTest, MenuShortcutsStartTheirItemsThroughTheFrame) {
    using namespace ui::keycode;
    const std::pair<int, std::string_view> cases[] = {{Ctrl | 'K', "BrowseHotKeys"},
                                                      {Ctrl | 'T', "BrowseToDoList"},
                                                      {Ctrl | Shift | 'H', "UpdateHotKeys"},
                                                      {119, "ViewAsciiLog"}}; // F8
    // BrowseHotKeys has no procedure in the fixture; choosing its item would raise the message
    // that AProcedureNotBuiltIsReportedByName expects. It is added here with a recorder that
    // leaves thread and task type blank, as the cases look at the name alone.
    procedures.add("BrowseHotKeys", [this] { started.push_back({"BrowseHotKeys", 0, {}}); });
    startFrame();
    for (const auto& [key, procedure] : cases) {
        started.clear();
        ASSERT_TRUE(driver.pressKey(key)) << procedure;
        ASSERT_EQ(started.size(), 1u) << procedure;
        EXPECT_EQ(started[0].procedure, procedure);
    }
    EXPECT_EQ(item("ViewLog")->statusTip().toStdString(), "Browse the Usage Log");
    EXPECT_EQ(item("HelpAbout")->statusTip().toStdString(), "About this program");
    for (const char* name : {"FileMenu", "ListsMenu", "ActionsMenu"})
        if (auto* menu = qobject_cast<QMenu*>(driver.control(name))) {
            // The menu has not been popped up, so it is given its natural size before the picture
            // is taken.
            menu->adjustSize();
            testsupport::saveScreenshot(menu, std::string("Main-") + name);
        }
}

TEST_F(MainTest, AProcedureNotBuiltIsReportedByName) {
    startFrame();
    // Each item is paired with the procedure it asks for, because the message names the procedure
    // and not the item: ImportSchedule is reported as ImportScheduleCSV.
    const std::pair<std::string_view, std::string_view> cases[] = {{"ImportSchedule", "ImportScheduleCSV"},
                                                                   {"ExportToDo", "ExportTodoCSV"},
                                                                   {"ReportBug", "BugReport"},
                                                                   {"ListHotKeys", "BrowseHotKeys"},
                                                                   {"CategoriesReport", "PrintCATKeyCategory"}};
    for (const auto& [name, procedure] : cases) {
        // The answer is queued before the item is chosen, as the message comes up while the choice
        // is being handled.
        driver.answerMessage(ui::button::Ok, "The Procedure " + std::string(procedure) + " has not been defined.");
        choose(name);
        EXPECT_EQ(driver.dialogs().shown().back().title, "Procedure not defined") << name;
    }
    EXPECT_TRUE(frameRuns());
}

TEST_F(MainTest, NewTaskItemsPrimeTheTaskType) {
    startFrame();
    // All five items start UpdateSchedule, so the primed task type is what tells them apart. The
    // menu item and the wizard button for the same kind of task have to prime the same type.
    const std::pair<std::string_view, std::string_view> cases[] = {{"NewMessage", "Display Message"},
                                                                   {"MessageWizardButton", "Display Message"},
                                                                   {"NewProgram", "Run Program"},
                                                                   {"ProgramWizardButton", "Run Program"},
                                                                   {"NewTask", ""}};
    for (const auto& [name, type] : cases) {
        started.clear();
        choose(name);
        ASSERT_EQ(started.size(), 1u) << name;
        EXPECT_EQ(started[0].procedure, "UpdateSchedule") << name;
        EXPECT_EQ(started[0].primeTaskType, type) << name;
    }
}

TEST_F(MainTest, TheScheduleExplorerTakesTheListsPlaceWithAltFmt) {
    // Without this setting the same item starts BrowseSchedule, as the table in
    // EveryItemStartsItsProcedureOnTheThreadItBelongsTo has it.
    setting("AltFmt", "1");
    startFrame();
    choose("ListScheduledTasks");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].procedure, "ExploreSchedule");
}

TEST_F(MainTest, StartingASingleInstanceListTwiceBringsTheFirstForward) {
    procedures.add("BrowseHotKeys", &ui::WindowProcedure<OnceList>);
    startFrame();
    choose("ListHotKeys");
    choose("ListHotKeys");
    // Open windows are counted by procedure name, each match adding one. A second instance would
    // make it 2, and a second choice that closed the first without opening another would make it
    // 0.
    int open = 0;
    for (const ui::WindowManager* window : ui::WindowManager::OpenWindows())
        open += window->ProcedureName() == "BrowseHotKeys";
    EXPECT_EQ(open, 1);
}

// With the option unset, Exit closes without a question and takes the icon out of the tray. The
// next test is its counterpart with the option set.
TEST_F(MainTest, ExitClosesAtOnceWithoutTheMinimiseOption) {
    startFrame();
    choose("FileExit");
    EXPECT_FALSE(frameRuns());
    EXPECT_TRUE(driver.dialogs().shown().empty());
    EXPECT_FALSE(tray.shown());
}

TEST_F(MainTest, WithTheMinimiseOptionExitAsksAndOnlyYesCloses) {
    setting("MinimizeOnCloseRequest", "1");
    startFrame();
    // The wording is checked on this first question; the second answer further down leaves it out
    // and merely says Yes.
    driver.answerMessage(ui::button::No, "No tasks will execute while Velmora is not active.  Are you sure you "
                                         "want to close Velmora?");
    choose("FileExit");
    EXPECT_TRUE(frameRuns());
    const auto& question = driver.dialogs().shown().back();
    EXPECT_EQ(question.title, "Warning");
    EXPECT_EQ(question.buttons, ui::button::Yes | ui::button::No);
    // No is the default button, so a user who just presses Enter keeps the scheduler running.
    EXPECT_EQ(question.defaultButton, ui::button::No);

    // The close box puts the frame away instead.
    ASSERT_TRUE(driver.closeWindow("Main"));
    EXPECT_TRUE(frameRuns());
    EXPECT_FALSE(frameWindow()->isVisible());

    // The frame is hidden by now, yet Exit still asks and still works: the close box put it away
    // without ending it.
    driver.answerMessage(ui::button::Yes);
    choose("FileExit");
    EXPECT_FALSE(frameRuns());
}

TEST_F(MainTest, TheTrayMenuOffersItsItemsAsTheFrameStands) {
    startFrame();
    // Releasing the right button is what opens the menu. TrayClicks checks that a right double
    // click does not.
    click(TrayClick::RightUp);
    ASSERT_NE(trayMenu(), nullptr);
    EXPECT_TRUE(trayMenu()->isVisible());
    std::vector<std::string> texts;
    // Separators are written as a dash, so the comparison covers the grouping of the items as well
    // as their texts and order.
    for (QAction* action : trayMenu()->actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Restore", "-", "&Program Wizard", "&Message Wizard",
                                               "&Scripting Wizard", "-", "Stop Active Scripts", "-", "&Hot Keys",
                                               "&Options", "&About", "-", "E&xit Velmora"}));
    EXPECT_FALSE(item("StopScript")->isEnabled());
    EXPECT_FALSE(item("Restore")->isEnabled()); // the frame is in view
    trayMenu()->hide();

    // The menu is closed and opened again after the frame is minimised and a script is queued,
    // because its items are judged as the frame stands when the menu opens. StopScript and Restore
    // both turn from disabled to enabled.
    minimize();
    scriptsQueued = true;
    click(TrayClick::RightUp);
    EXPECT_TRUE(item("StopScript")->isEnabled());
    EXPECT_TRUE(item("Restore")->isEnabled());
    choose("StopScript");
    EXPECT_EQ(stopped, 1);

    choose("Restore");
    EXPECT_TRUE(frameWindow()->isVisible());
    // Coming back from the tray refreshes the frame's contents exactly once.
    EXPECT_EQ(refreshed, 1);
}

TEST_F(MainTest, TrayItemsRestoreTheFrameBeforeTheirAction) {
    startFrame();
    // The two flags say whether the procedure runs on the frame's thread and whether the frame is
    // in view afterwards. The three Add items bring the frame back; Options and About open with
    // the frame still hidden.
    const std::tuple<std::string_view, std::string_view, bool, bool> cases[] = {
        {"AddScript", "WizardScript", false, true},
        {"AddProgram", "UpdateSchedule", false, true},
        {"AddMessage", "UpdateSchedule", false, true},
        {"Options", "Setup", true, false},
        {"About", "About", true, false}};
    for (const auto& [choice, procedure, onFrameThread, restores] : cases) {
        minimize();
        click(TrayClick::RightUp);
        started.clear();
        choose(choice);
        ASSERT_EQ(started.size(), 1u) << choice;
        EXPECT_EQ(started[0].procedure, procedure) << choice;
        EXPECT_EQ(started[0].thread == frameThread, onFrameThread) << choice;
        EXPECT_EQ(frameWindow()->isVisible(), restores) << choice;
        // Puts the frame back in view before the next round, so that each minimize() starts from a
        // visible window even after Options or About, which leave it hidden.
        frameWindow()->showNormal();
        driver.waitIdle();
    }
    click(TrayClick::RightUp);
    choose("Exit");
    EXPECT_FALSE(frameRuns());
}

TEST_F(MainTest, TrayClicks) {
    startFrame();
    minimize();
    // Neither a single left click nor a right double click may restore the frame or open the menu.
    // The left double click that follows is the one that restores.
    click(TrayClick::LeftUp);
    click(TrayClick::RightDoubleClick);
    EXPECT_FALSE(frameWindow()->isVisible());
    EXPECT_FALSE(trayMenu()->isVisible());
    click(TrayClick::LeftDoubleClick);
    EXPECT_TRUE(frameWindow()->isVisible());
    EXPECT_EQ(refreshed, 1);
}

TEST_F(MainTest, MinimisingHidesTheFrameInTheTrayAndLocksAgain) {
    startFrame();
    // Set after the start, because starting loads the lock from the options and would overwrite
    // it. The lock is on and has been opened for this run; minimising has to take that back, so
    // that the password is needed again.
    engine::userLock() = {true, "pw", true};
    minimize();
    EXPECT_FALSE(frameWindow()->isVisible());
    EXPECT_FALSE(engine::userLock().UnlockedForRun);
    EXPECT_TRUE(frameRuns());
}

TEST_F(MainTest, WithoutTheTrayOptionMinimisingLeavesTheFrameOnTheTaskBar) {
    setting("NoTray", "1");
    startFrame();
    engine::userLock() = {true, "pw", true};
    minimize();
    // Qt still counts a minimised window as visible, so both checks are needed to tell a frame on
    // the task bar from one hidden in the tray, where isVisible() is false.
    EXPECT_TRUE(frameWindow()->isVisible());
    EXPECT_TRUE(frameWindow()->isMinimized());
    EXPECT_FALSE(engine::userLock().UnlockedForRun);
}

TEST_F(MainTest, WithoutATrayOnTheDesktopMinimisingLeavesTheFrameOnTheTaskBar) {
    // The same outcome as with NoTray, but for want of a tray on the desktop: a hidden frame would
    // then have no icon to bring it back.
    tray.hasTray = false;
    startFrame();
    minimize();
    EXPECT_TRUE(frameWindow()->isVisible());
    EXPECT_TRUE(frameWindow()->isMinimized());
}

TEST_F(MainTest, TheTimerRunsTheTickAndKeepsTheStatusZones) {
    startFrame();
    // Date and time move before the event is posted, so that the tick finds the new values. Dates
    // count in days, so adding one to Wednesday gives Thursday, and both zones have to change.
    clock.set(Wednesday + 1, Noon + 6000);
    post(ui::event::Timer);
    // At least the one posted: the frame's own one-second timer runs too and may have come first on a busy machine.
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(driver.shows("StatusZone3"), "Thursday, MAR 23,2000");
    EXPECT_EQ(driver.shows("StatusZone4"), runtime::Picture::parse("@t7").format(double(Noon + 6000)));
}

TEST_F(MainTest, AWindowOnTheFramesThreadHoldsTheTickUntilItCloses) {
    // Replaces the procedure that records its start with a window that stays open, so that the
    // frame can be examined while its own thread is taken up by that window.
    procedures.add("Setup", &ui::WindowProcedure<HeldOptions>);
    startFrame();
    choose("SetupOptions");
    ui::WindowManager* options = driver.window("Setup");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(frame()->TickHeld());
    // The frame's timer fires while the window is open: no tick, so nothing due is started underneath it. (Its own
    // timer may have ticked before the window opened on a busy machine.)
    const int ticksBefore = ticks;
    clock.set(Wednesday, Noon + 6000);
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(ticks, ticksBefore);

    // The close goes to the window's own event queue, so it ends through its normal closing path
    // and the frame gets the chance to let its tick go.
    options->Post(ui::event::CloseWindow);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window("Setup"), nullptr);
    EXPECT_FALSE(frame()->TickHeld());
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_GT(ticks, ticksBefore) << "the frame's own timer may tick too";
}

// The real windows the frame calls on its own thread, each closed as a user closes it.
enum class Closing { Button, Escape, CloseBox };
// The procedure name serves three ends: it is what gets registered, what the driver finds the
// window by, and the first part of the test case's name.
struct HeldWindow {
    const char* item;
    const char* procedure;
};
// MainTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MainHeldWindowTest : public MainTest, public ::testing::WithParamInterface<std::tuple<HeldWindow, Closing>> {};

TEST_P(MainHeldWindowTest, HoldsTheTickOnlyWhileOpenAndOpensAgainAfterItCloses) {
    const auto& [held, closing] = GetParam();
    const std::string procedure = held.procedure;
    // Passes the frame's call on to the program-wide registry, so that the real window opens in
    // place of the fixture's own procedure. The name is captured by value, which keeps it valid
    // for as long as the registration holds it.
    procedures.add(procedure, [procedure] { ui::ProcedureRegistry::global().call(procedure); });
    startFrame();
    choose(held.item);
    ui::WindowManager* window = driver.window(procedure);
    ASSERT_NE(window, nullptr) << driver.problem();
    EXPECT_TRUE(frame()->TickHeld());
    const int ticksBefore = ticks; // the frame's own timer may have ticked before the window opened
    clock.set(Wednesday, Noon + 6000);
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(ticks, ticksBefore);

    // Finds the first visible, enabled button captioned Cancel or Close, or null if there is none.
    // The mnemonic mark is taken out first, so "&Close" matches "Close". `window` is captured by
    // reference: after the window is opened a second time, the same lambda searches the new one.
    auto closeButton = [&] {
        for (QAbstractButton* button : window->Window()->findChildren<QAbstractButton*>()) {
            const QString caption = button->text().remove('&');
            if (button->isVisible() && button->isEnabled() && (caption == "Cancel" || caption == "Close"))
                return button;
        }
        // The cast gives both returns the same type, which the lambda needs to deduce its result.
        return static_cast<QAbstractButton*>(nullptr);
    };
    switch (closing) {
    case Closing::Button:
        ASSERT_NE(closeButton(), nullptr);
        closeButton()->click();
        break;
    case Closing::Escape:
        ASSERT_TRUE(driver.pressKey(27)) << driver.problem();
        break;
    case Closing::CloseBox:
        ASSERT_TRUE(driver.closeWindow(procedure)) << driver.problem();
        break;
    }
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window(procedure), nullptr) << "still open";
    EXPECT_FALSE(frame()->TickHeld());
    // What fell due while the window was open runs at the next tick.
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_GT(ticks, ticksBefore) << "the frame's own timer may tick too";

    // Opening the window a second time shows that closing it left nothing behind that blocks it,
    // whichever way it was closed. This time it goes by its button in each case.
    choose(held.item);
    window = driver.window(procedure);
    ASSERT_NE(window, nullptr) << "does not open again";
    ASSERT_NE(closeButton(), nullptr);
    closeButton()->click();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window(procedure), nullptr);
    EXPECT_FALSE(frame()->TickHeld());
}

// Makes readable, unique case names, as GoogleTest requires, by joining procedure and way of
// closing: Setup with Closing::Escape, whose value is 1, gives "SetupEscape". The entries of
// `ways` must stay in the order of the Closing enumerators.
std::string heldCaseName(const ::testing::TestParamInfo<std::tuple<HeldWindow, Closing>>& info) {
    static const char* const ways[] = {"Button", "Escape", "CloseBox"};
    return std::string(std::get<0>(info.param).procedure) + ways[int(std::get<1>(info.param))];
}

// Three windows times three ways of closing give nine cases.
INSTANTIATE_TEST_SUITE_P(FramesOwnThread, MainHeldWindowTest,
                         ::testing::Combine(::testing::Values(HeldWindow{"SetupOptions", "Setup"},
                                                              HeldWindow{"HelpAbout", "About"},
                                                              HeldWindow{"SetupHousekeeping", "Housekeeping"}),
                                            ::testing::Values(Closing::Button, Closing::Escape, Closing::CloseBox)),
                         heldCaseName);

// Escape closes the windows the frame calls, as MainHeldWindowTest shows, but on the frame itself
// it must neither close nor minimise.
TEST_F(MainTest, EscapeLeavesTheFrameOpen) {
    startFrame();
    ASSERT_TRUE(driver.pressKey(27));
    EXPECT_NE(frame(), nullptr);
    EXPECT_TRUE(frameWindow()->isVisible());
    EXPECT_FALSE(frameWindow()->isMinimized());
}

TEST_F(MainTest, FrameEventsReachTheScheduler) {
    startFrame();
    post(engine::EVENT::ScheduleChanged);
    // The event stops scripts even with none queued, whereas the toolbar button further down first
    // looks whether anything is queued.
    post(engine::EVENT::StopScripts);
    EXPECT_EQ(forgotten, 1);
    EXPECT_EQ(stopped, 1);
    frame()->SetScriptMarker("*", true);
    choose("StopScriptsButton");
    EXPECT_EQ(stopped, 1); // nothing queued
    scriptsQueued = true;
    choose("StopScriptsButton");
    EXPECT_EQ(stopped, 2);
}

TEST_F(MainTest, TheBuiltInHotKeyBringsTheFrameBack) {
    startFrame();
    ASSERT_FALSE(fakeHotKeys.registered().empty());
    minimize();
    // Letters follow one another in the key codes, so W is A plus 22. No row is added for this
    // key; the frame registers it by itself.
    ASSERT_TRUE(fakeHotKeys.press(platform::hotkeymod::Win, platform::vk::A + ('W' - 'A')));
    driver.waitIdle();
    EXPECT_TRUE(frameWindow()->isVisible());
}

TEST_F(MainTest, TheEndOfTheSessionClosesTheFrameEvenWhenItWouldMinimise) {
    setting("MinimizeOnCloseRequest", "1");
    startFrame();
    // A real signal is raised in the test's own process. The frame has to have its handler in
    // place by then, since the default action of SIGTERM would end the whole test run. The option
    // set above would make an ordinary close ask or hide; the end of the session does neither.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    driver.waitIdle();
    EXPECT_FALSE(frameRuns());
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

TEST_F(MainTest, AFramePutOffTheScreenComesBackAndKeepsItsPlace) {
    startFrame();
    frameWindow()->move(-50, -20);
    driver.waitIdle();
    // A place off the upper left edge is brought back to 1,1, and the frame's place is written
    // under its own section of the position file.
    EXPECT_EQ(frameWindow()->pos(), QPoint(1, 1));
    runtime::IniFile positions(folder / "POSITION.INI");
    EXPECT_FALSE(positions.keys("Main").empty());
}

TEST_F(MainTest, StartUpSettingsOpenTheirWindowsAndMinimise) {
    for (std::string_view option :
         {"StartUpContacts", "StartUpClipboardSaver", "StartUpToDo", "StartUpMinimized", "AltFmt"})
        setting(option, "1");
    // Even with 0 here the schedule is among the windows expected below, so the value must not be
    // read as a plain off switch. AltFmt turns it into ExploreSchedule.
    setting("StartUpSchedule", "0");
    // Started through the driver, as in the first test, so that the windows opened during the
    // start are still in `started`. They are compared in order, with the splash last.
    frameThread = driver.start([this] { ui::CallProcedure<engine::Main>(services()); });
    std::vector<std::string> names;
    for (const Started& s : started)
        names.push_back(s.procedure);
    EXPECT_EQ(names, (std::vector<std::string>{"BrowseContacts", "BrowseClipboard", "BrowseToDoList", "ExploreSchedule",
                                               "Splash"}));
    EXPECT_FALSE(frameWindow()->isVisible());
    EXPECT_TRUE(frameRuns());
}

TEST_F(MainTest, CompanionProgramsAndSupportItems) {
    // The companion programs are made known to the launcher before their items are chosen.
    // Programs started end up in `spawned`, while the web and mail targets end up in `opened`.
    launcher.addProgram("KZBBACK.EXE");
    launcher.addProgram("QV_DBASE.EXE");
    startFrame();
    choose("BackupRestore");
    choose("FileManager");
    ASSERT_EQ(launcher.spawned.size(), 2u);
    EXPECT_EQ(launcher.spawned[0].arguments.back(), "QV97.TPS");
    EXPECT_TRUE(frameRuns()); // the database tool does not end the scheduler
    choose("WebSite");
    choose("EmailForSupport");
    ASSERT_EQ(launcher.opened.size(), 2u);
    // Searching backwards from position 0 can match at the very beginning alone, so this checks
    // that the target starts with the mail scheme.
    EXPECT_EQ(launcher.opened[1].target.rfind("mailto:", 0), 0u);
}

TEST_F(MainTest, WithTheServiceCompanionTheFramesPlaceIsTheUsersOwn) {
    // An empty file is enough: its presence in the folder marks the service companion. Together
    // with the User argument it makes the frame keep its place in a position file of that user's
    // own, so both are set before the start.
    std::ofstream(folder / "QVNT.EXE") << "";
    engine::SetProgramArguments({"User=ann"});
    runtime::IniFile userPositions(folder / "ann POSITION.INI");
    startFrame();
    frameWindow()->move(40, 30);
    driver.waitIdle();
    choose("FileExit");
    const std::string saved = userPositions.get("Main", "XPos");
    EXPECT_FALSE(saved.empty());

    // The next start reads the frame's place from the same file.
    startFrame();
    // The place was moved to 40 before the exit, so finding 40 again shows that the second start
    // read what the first one saved.
    EXPECT_EQ(frameWindow()->pos().x(), 40);
}

namespace {
// Modifiers and key in the form grabbed() returns them. Win+W appears in each expected list
// although no test adds a row for it, because it is built in.
constexpr std::pair<unsigned, int> WinW{platform::hotkeymod::Win, 'W'};
constexpr std::pair<unsigned, int> CtrlAltK{platform::hotkeymod::Ctrl | platform::hotkeymod::Alt, 'K'};
// The function keys follow one another, so F1 plus 8 is F9.
constexpr std::pair<unsigned, int> ShiftF9{platform::hotkeymod::Shift, platform::vk::F1 + 8};
} // namespace

TEST_F(MainTest, OnlyActiveHotKeysWithAKeyAreRegistered) {
    addHotKey("Ctrl-Alt-K", true);
    addHotKey("Shift-F9", false);
    addHotKey("CtrlShift", true); // modifiers without a key
    startFrame();
    // Of the three rows one is left: Shift-F9 is inactive, and CtrlShift names modifiers without a
    // key to register.
    EXPECT_EQ(grabbed(), (std::vector<std::pair<unsigned, int>>{CtrlAltK, WinW}));
}

TEST_F(MainTest, ADeactivatedOrDeletedHotKeyIsForgottenWhenTheKeysReload) {
    addHotKey("Ctrl-Alt-K", true);
    addHotKey("Shift-F9", true);
    startFrame();
    // Two rows and the built-in key make three.
    ASSERT_EQ(grabbed().size(), 3u);

    // A reference to the file's one record buffer. Setting HotKey fills in the search key, Fetch
    // then loads the matching row into the same buffer, and Update or Delete acts on the row so
    // loaded. Leaving out the Fetch would leave them without the intended row.
    data::SYSHOTKEYS& row = files.record<data::SYSHOTKEYS>();
    runtime::setText(row.HotKey, "Ctrl-Alt-K");
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
    row.Active = 0;
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Update(), runtime::Level::Benign);
    // Changing the row does not release the key by itself; the frame compares its registered keys
    // with the file when this event arrives.
    post(engine::EVENT::ReloadHotKeys);
    EXPECT_EQ(grabbed(), (std::vector<std::pair<unsigned, int>>{ShiftF9, WinW}));

    runtime::setText(row.HotKey, "Shift-F9");
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
    ASSERT_EQ(files.Relate<data::SYSHOTKEYS>().Delete(false), runtime::Level::Benign);
    post(engine::EVENT::ReloadHotKeys);
    EXPECT_EQ(grabbed(), (std::vector<std::pair<unsigned, int>>{WinW}));
}

TEST_F(MainTest, APressedHotKeyActsOnItsRowOrIsReportedWhenTheRowWent) {
    addHotKey("Ctrl-Alt-K", true);
    std::vector<std::string> acted;
    // The hook reads the key's name from the record buffer, which shows that the frame has loaded
    // the pressed key's row before it calls the hook.
    engine::frameHooks().TakeHotKey = [&] {
        acted.push_back(std::string(runtime::text(files.record<data::SYSHOTKEYS>().HotKey)));
    };
    startFrame();
    ASSERT_TRUE(fakeHotKeys.press(CtrlAltK.first, CtrlAltK.second));
    driver.waitIdle();
    EXPECT_EQ(acted, std::vector<std::string>{"Ctrl-Alt-K"});

    // The row goes while the key is still registered.
    runtime::setText(files.record<data::SYSHOTKEYS>().HotKey, "Ctrl-Alt-K");
    // The row is deleted without a reload event, so the key stays registered and can still be
    // pressed. The frame then finds no row, reports it under the key's name, leaves the hook alone
    // and releases the key on its own.
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
    ASSERT_EQ(files.Relate<data::SYSHOTKEYS>().Delete(false), runtime::Level::Benign);
    driver.answerMessage(ui::button::Ok, "Error retrieving hot key.");
    ASSERT_TRUE(fakeHotKeys.press(CtrlAltK.first, CtrlAltK.second));
    driver.waitIdle();
    EXPECT_EQ(driver.dialogs().shown().back().title, "Ctrl-Alt-K");
    EXPECT_EQ(acted.size(), 1u);
    EXPECT_EQ(grabbed(), (std::vector<std::pair<unsigned, int>>{WinW}));
}

TEST_F(MainTest, TheStartIsRecordedInTheStoreAndTheLogAndTheExitInTheLog) {
    setting("LogEvents", "1");
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the frame reads it at its start.
    std::ofstream(folder / "qv98.INI") << "[Settings]\nDebug=1\nCloseHandle=3\n";
    startFrame();
    EXPECT_EQ(configuration.GetConfiguration("QVV"), "QV");
    EXPECT_EQ(configuration.GetConfiguration("Version"), "2.2");
    EXPECT_EQ(data::globals().DebugMode, 1);
    EXPECT_EQ(engine::mainOptions().CloseHandle, 3);
    choose("FileExit");
    using Line = std::pair<std::string, std::string>;
    // The order matters: the debug line comes before the start line because the INI file is read
    // first, and it is there because Debug is 1.
    EXPECT_EQ(logLines(), (std::vector<Line>{
                              {"Debugging Active", "Debug"}, {"Started", "Velmora 2000 2.2"}, {"Exit Velmora", ""}}));
}

TEST_F(MainTest, TheLockComesFromTheOptionsAndItsPasswordNeverReachesTheLog) {
    setting("LogEvents", "1");
    setting("SysLock", "1");
    // The password equals the text the start would log, so even that line must come out without
    // it.
    setting("SysPwd", "Velmora 2000 2.2"); // also the text of the start's log line
    startFrame();
    EXPECT_TRUE(engine::userLock().LockOn);
    // The match is tried in lower case, so it shows both that case does not count and that the
    // stored hash still recognises the password.
    EXPECT_TRUE(engine::LockPasswordMatches("velmora 2000 2.2", engine::userLock().LockPassword));
    EXPECT_EQ(configuration.GetConfiguration("SysPwd"), engine::userLock().LockPassword) << "kept as its hash";
    // The log text is turned to upper case before the search, so the password would be found in
    // whatever case it was written.
    for (const auto& [label, text] : logLines())
        EXPECT_EQ(runtime::upper(text).find("VELMORA 2000 2.2"), std::string::npos) << label;
}

TEST_F(MainTest, AnEmptyClipboardGetsTheNewestSavedEntry) {
    runtime::DataFile& clips = files.File<data::CLIPBOARD>();
    const std::size_t contents = std::size_t(clips.declaration().memoIndex("ClipContents"));
    ASSERT_EQ(files.Access<data::CLIPBOARD>().UseFile(), runtime::Level::Benign);
    // The newest entry goes in second of three, so taking the first or the last row added would
    // fail; the date has to decide.
    for (const auto& [date, text] :
         {std::pair{Wednesday - 2, "older"}, std::pair{Wednesday, "newest"}, std::pair{Wednesday - 1, "middle"}}) {
        // The record is emptied for each row, so that nothing of the previous one is carried over.
        // The memo is set after that and before Insert, which writes both.
        files.record<data::CLIPBOARD>() = {};
        files.record<data::CLIPBOARD>().ClipDate = date;
        clips.setMemo(contents, text);
        ASSERT_EQ(files.Access<data::CLIPBOARD>().Insert(), runtime::Level::Benign);
    }
    // Closed before the start, so that the frame opens the file for itself.
    files.Access<data::CLIPBOARD>().Close();
    QGuiApplication::clipboard()->clear();
    startFrame();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "newest");

    // A clipboard that holds text keeps it.
    choose("FileExit");
    QGuiApplication::clipboard()->setText("mine");
    startFrame();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "mine");
}

TEST_F(MainTest, TheBusyTrayPictureCyclesAndTheIdleOneReturns) {
    startFrame();
    std::vector<std::string> pictures;
    for (int i = 0; i < 5; ++i) {
        frame()->ShowBusyIcon();
        pictures.push_back(tray.icon());
    }
    // The sequence is no plain alternation: of the five calls the second alone shows traybusy_ico.
    // Five calls are therefore recorded and compared in order.
    EXPECT_EQ(pictures, (std::vector<std::string>{"traybus2_ico", "traybusy_ico", "traybus2_ico", "traybus2_ico",
                                                  "traybus2_ico"}));
    frame()->ShowIdleIcon();
    EXPECT_EQ(tray.icon(), "tray_ico");
}

TEST_F(MainTest, AWriteInTheDataFolderIsNoticed) {
    startFrame();
    // Each call reports changes since the previous one and takes them in, so this first result is
    // ignored and the next call has to find nothing.
    frame()->DataFolderChanged(); // the frame's own writes at start
    EXPECT_FALSE(frame()->DataFolderChanged());
    // The write happens one folder down, so the watch has to cover subfolders too. The new folder
    // and the new file are both taken in by a single call, after which nothing is left to report.
    std::filesystem::create_directory(folder / "below");
    std::ofstream(folder / "below" / "other.txt") << "written by another program";
    EXPECT_TRUE(frame()->DataFolderChanged());
    EXPECT_FALSE(frame()->DataFolderChanged());
}
