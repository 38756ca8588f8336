/*
 * Checks that a window's place, size and maximised state are saved and come back. Some tests run
 * whole procedures through the driver, starting them by name and pressing their buttons; others
 * call SaveWindowState and the store's fetch directly on plain widgets. Either way the result
 * lands in POSITION.INI in the test's own folder, and most expectations read that file instead of
 * asking the store.
 */
#include "support/TempDir.h"
#include "ui/SaveWindowState.h"
#include "ui/WindowManager.h"
#include "ui/WindowPositionIni.h"
#include "ui/WindowTestDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {
class WindowPositionTest : public ::testing::Test {
protected:
    // Answers -1 for a key that is not there, which the tests take as "nothing was saved"; no test
    // expects -1 as a stored value.
    long saved(std::string_view section, std::string_view key) const {
        return runtime::IniFile(folder / "POSITION.INI").getLong(section, key, -1);
    }

    testsupport::TempDir folder;
    // Declared after folder because members are built in this order and the driver needs the path;
    // it is also destroyed first, while the folder still exists.
    ui::WindowTestDriver driver{folder.path()};
    ui::WindowPositionIni& store = ui::WindowPositionIni::global();
};
} // namespace

TEST_F(WindowPositionTest, AWindowOpensWhereItWasClosed) {
    driver.start("TestList");
    QWidget* window = driver.window("TestList")->Window();
    window->move(40, 50);
    window->resize(640, 300);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(saved("TestList", "XPos"), 40);
    EXPECT_EQ(saved("TestList", "YPos"), 50);
    EXPECT_EQ(saved("TestList", "Width"), 640);
    EXPECT_EQ(saved("TestList", "Height"), 300);
    EXPECT_EQ(saved("TestList", "Maximized"), 0);

    driver.start("TestList");
    // Asked for again: the earlier pointer belongs to the window that was closed.
    window = driver.window("TestList")->Window();
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(640, 300));
}

TEST_F(WindowPositionTest, EachProcedureHasItsOwnSectionAndOtherKeysStay) {
    runtime::IniFile ini(folder / "POSITION.INI");
    // A key that is no part of the window's position, in the section the closing window writes to;
    // it must survive that write.
    ini.put("TestList", "?Browse:1", "layout");
    driver.start("TestList");
    ASSERT_TRUE(driver.press("NewButton"));
    driver.window("TestForm")->Window()->move(7, 8);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(driver.press("CancelButton"));
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(saved("TestForm", "XPos"), 7);
    EXPECT_EQ(saved("TestForm", "YPos"), 8);
    EXPECT_NE(saved("TestList", "Width"), -1);
    EXPECT_EQ(ini.get("TestList", "?Browse:1"), "layout");
}

TEST_F(WindowPositionTest, SaveWindowStateSkipsHiddenMinimisedAndOffScreenWindows) {
    QWidget window;
    window.resize(200, 100);
    window.move(10, 20);
    ui::SaveWindowState(store, window, "Hidden");
    EXPECT_EQ(saved("Hidden", "XPos"), -1);

    window.show();
    ui::SaveWindowState(store, window, "Shown");
    EXPECT_EQ(saved("Shown", "XPos"), 10);

    // Minimised: the state saved at the last move or resize stays.
    window.move(60, 70);
    // The move to 60 came first, so a save made here by mistake would show as 60 instead of 10.
    window.showMinimized();
    ui::SaveWindowState(store, window, "Shown");
    EXPECT_EQ(saved("Shown", "XPos"), 10);

    window.showNormal();
    // One negative coordinate is enough to skip the save, though 30 is a valid height.
    window.move(-5, 30);
    ui::SaveWindowState(store, window, "Shown");
    EXPECT_EQ(saved("Shown", "XPos"), 10);
}

TEST_F(WindowPositionTest, AMaximisedWindowKeepsItsNormalPlaceAndComesBackMaximised) {
    QWidget window;
    window.resize(200, 100);
    window.move(30, 40);
    window.show();
    window.showMaximized();
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(window.isMaximized());
    ui::SaveWindowState(store, window, "Big");
    EXPECT_EQ(saved("Big", "Maximized"), 1);
    // 200 is the width before maximising, not the screen's.
    EXPECT_EQ(saved("Big", "Width"), 200);

    QWidget again;
    EXPECT_TRUE(store.fetch("Big", again));
    again.show();
    EXPECT_TRUE(again.isMaximized());
}

TEST_F(WindowPositionTest, NothingSavedOrGarbageRestoresNothing) {
    QWidget window;
    window.resize(120, 80);
    EXPECT_FALSE(store.fetch("Unknown", window));
    runtime::IniFile(folder / "POSITION.INI").put("Broken", "Width", "wide");
    EXPECT_FALSE(store.fetch("Broken", window));
    EXPECT_EQ(window.size(), QSize(120, 80));
}

TEST_F(WindowPositionTest, TheStoreKeepsItsFileWhenTheCurrentFolderChanges) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    ui::WindowPositionIni relative("POSITION.INI");
    std::filesystem::create_directory(folder / "elsewhere");
    // A name resolved only now would give elsewhere/POSITION.INI.
    std::filesystem::current_path(folder / "elsewhere");
    EXPECT_EQ(relative.path(), folder / "POSITION.INI");
    // The current folder belongs to the whole process, so it is put back for later tests.
    std::filesystem::current_path(before);
}
