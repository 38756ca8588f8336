/*
 * Runs SysTrayClass on a real widget and a fake tray icon that records what it is asked. The tests
 * call the tray's methods or change the window's state, then compare the window, the icon's
 * recorded calls and the events posted to the current logical thread. Init must come first, since
 * it ties the icon and the window to the tray, and Kill undoes it.
 */
#include "desktop/SysTrayClass.h"

#include "desktop/AppIcons.h"
#include "desktop/FakeTrayIcon.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

using desktop::FakeTrayIcon;
using desktop::SysTrayClass;
using desktop::TrayClick;

namespace {

class SysTrayClassTest : public ::testing::Test {
protected:
    SysTrayClassTest() {
        window.setWindowTitle("Owner");
        window.show();
        driver.waitIdle();
    }
    // Some tests have called Kill themselves by now, so a second Kill has to be harmless.
    ~SysTrayClassTest() override { tray.Kill(); }

    // Init itself talks to the icon, so the record is cleared afterwards: calls() then holds only
    // what the test's own steps caused.
    void init(bool minimizeToTaskbar = false, bool noSubclassing = false) {
        tray.Init(icon, &window, 99, "Velmora 2000 2.2", "tray.ico", minimizeToTaskbar, noSubclassing);
        icon.clearCalls();
    }
    // The state change is handled in the event loop, so the checks that follow need the driver
    // idle first.
    void minimize() {
        window.showMinimized();
        driver.waitIdle();
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    QWidget window;
    FakeTrayIcon icon;
    SysTrayClass tray;
};

} // namespace

TEST_F(SysTrayClassTest, InitShowsTheIconWithItsResourceNameAndTip) {
    tray.Init(icon, &window, 99, "Velmora 2000 2.2", "tray.ico", false, false);
    EXPECT_TRUE(icon.shown());
    EXPECT_EQ(icon.icon(), "tray_ico");
    EXPECT_EQ(icon.tip(), "Velmora 2000 2.2");
    EXPECT_EQ(tray.NID.uID, 99);
    tray.Kill();
    EXPECT_FALSE(icon.shown());
}

TEST_F(SysTrayClassTest, IconFileNamesBecomeResourceNames) {
    // The dot before the extension becomes an underscore, a name already in that form stays as it
    // is, and a name too short to have an extension, such as "ab", comes back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {{"tray.ico", "tray_ico"},
                                                                   {"tray_ico", "tray_ico"},
                                                                   {"traybus2.ico", "traybus2_ico"},
                                                                   {"ab", "ab"},
                                                                   {".ico", "_ico"}};
    for (const auto& [name, resource] : cases)
        EXPECT_EQ(desktop::IconResourceName(name), resource) << name;
}

TEST_F(SysTrayClassTest, EveryNamedPictureHasOneOfOurOwn) {
    for (std::string_view name : {desktop::icon::Tray, desktop::icon::TrayBusy, desktop::icon::TrayBusy2,
                                  desktop::icon::Restore, desktop::icon::Exit, desktop::icon::Messages})
        EXPECT_FALSE(desktop::OwnIcon(name).isNull()) << name;
    // AppIcon takes the file name form too, and answers an unknown name with a null icon, not with
    // a substitute.
    EXPECT_FALSE(desktop::AppIcon("stopscr.ico").isNull());
    EXPECT_TRUE(desktop::AppIcon("nothing_ico").isNull());
}

TEST_F(SysTrayClassTest, AnUnchangedValueAsksNothingOfTheTrayUnlessAlwaysRefresh) {
    init();
    EXPECT_TRUE(tray.ChangeTip("Velmora 2000 2.2"));
    // Init was given "tray.ico", so this is the same picture under its resource name and must
    // count as unchanged. Success is still returned although the icon is not asked.
    EXPECT_TRUE(tray.ChangeIcon("tray_ico"));
    EXPECT_TRUE(icon.calls().empty());

    EXPECT_TRUE(tray.ChangeIcon("traybusy.ico"));
    EXPECT_EQ(icon.icon(), "traybusy_ico");
    EXPECT_EQ(icon.calls(), std::vector<std::string>{"icon"});

    // With the flag set, the same unchanged tip is sent again, which shows as exactly one recorded
    // call.
    tray.AlwaysRefresh = true;
    icon.clearCalls();
    EXPECT_TRUE(tray.ChangeTip("Velmora 2000 2.2"));
    EXPECT_EQ(icon.calls(), std::vector<std::string>{"tip"});
}

TEST_F(SysTrayClassTest, ALongTipIsCutForTheTrayButKeptWhole) {
    init();
    // Two limits apply: of 100 characters the icon gets 63 while GetTip returns all 100, and of
    // 300 characters GetTip itself keeps 255.
    const std::string tip(100, 't');
    tray.ChangeTip(tip);
    EXPECT_EQ(tray.GetTip(), tip);
    EXPECT_EQ(icon.tip(), std::string(63, 't'));
    tray.ChangeTip(std::string(300, 'u'));
    EXPECT_EQ(tray.GetTip().size(), 255u);
}

TEST_F(SysTrayClassTest, MinimisingHidesTheWindowInTheTray) {
    init();
    minimize();
    EXPECT_FALSE(window.isVisible());
    // Still minimised while hidden: clearing the state would map the window again on X11.
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(icon.shown());

    // Restore has to undo both halves, the hiding and the minimised state.
    tray.Restore();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(SysTrayClassTest, WithMinimiseLeftToTheTaskBarTheWindowStaysThere) {
    // Either flag alone must keep the window out of the tray, so each round sets just one of them.
    for (const auto& [toTaskbar, noSubclassing] : {std::pair{true, false}, std::pair{false, true}}) {
        init(toTaskbar, noSubclassing);
        minimize();
        EXPECT_TRUE(window.isVisible()) << toTaskbar << noSubclassing;
        EXPECT_TRUE(window.isMinimized()) << toTaskbar << noSubclassing;
        // The next round calls Init again on the same window, so the tray is ended first and the
        // window brought back to normal; a window still minimised would have no change to react
        // to.
        tray.Kill();
        window.showNormal();
        driver.waitIdle();
    }
}

TEST_F(SysTrayClassTest, AllowAndDisallowMinimizeSwitchTheHandlers) {
    init();
    // Allowing means the window may minimise in the ordinary way, so MinimizeToTaskbar becomes
    // true; disallowing sends the next minimise to the tray again.
    tray.AllowMinimize();
    EXPECT_TRUE(tray.MinimizeToTaskbar);
    minimize();
    EXPECT_TRUE(window.isMinimized());

    window.showNormal();
    driver.waitIdle();
    tray.DisallowMinimize();
    EXPECT_FALSE(tray.MinimizeToTaskbar);
    minimize();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SysTrayClassTest, HideAndUnhide) {
    init();
    tray.Hide();
    EXPECT_FALSE(window.isVisible());
    tray.Unhide();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SysTrayClassTest, MouseActionsBecomeTrayEvents) {
    EXPECT_EQ(desktop::TrayClickEvent(TrayClick::LeftUp), 1089);
    EXPECT_EQ(desktop::TrayClickEvent(TrayClick::RightUp), 1090);
    EXPECT_EQ(desktop::TrayClickEvent(TrayClick::LeftDoubleClick), 1091);
    EXPECT_EQ(desktop::TrayClickEvent(TrayClick::RightDoubleClick), 1092);
}

TEST_F(SysTrayClassTest, TheBaseClickOperationsPostTheirEventsToTheCurrentThread) {
    init();
    // Events go to the logical thread that makes the calls, so the test reads its own queue.
    // Taking until nothing is left also proves that each click posted one event, in the order of
    // the calls.
    ui::LogicalThread& self = ui::LogicalThreads::instance().current();
    tray.TakeTrayLeftClick();
    tray.TakeTrayRightClick();
    tray.TakeTrayLeftDoubleClick();
    std::vector<int> events;
    while (auto event = self.take(0))
        events.push_back(event->number);
    EXPECT_EQ(events, (std::vector<int>{1089, 1090, 1091}));
}
