/*
 * Shows popup menus from a logical thread, drives them with keys and checks the number they
 * answer. Popup() holds the asking thread while the test body goes on, so the test can find the
 * open menu, send it keys and wait until idle before it reads the answer. In the menu's text "|"
 * parts the items, "-" alone is a separator and a leading "+" ticks an item.
 */
#include "ui/QtPopupMenu.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class QtPopupMenuTest : public ::testing::Test {
protected:
    // Null when no popup is open or when it is not a menu, so each test asserts the result before
    // using it.
    static QMenu* shownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // The events are sent, not posted, so the menu has handled both when this returns.
    static void press(QWidget* widget, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QApplication::sendEvent(widget, &up);
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    ui::QtPopupMenu popup;
};

TEST_F(QtPopupMenuTest, ShowsTheItemsAtTheMouseAndAnswersTheOneChosenCountingNoSeparators) {
    struct Case {
        int downs;  // presses of the Down key before Enter
        int answer; // the item's number
    };
    // Three presses of Down reach Cancel, as the separator is passed over; it is the fourth entry
    // but answers 3.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.downs);
        int chosen = -1;
        driver.start([&] { chosen = popup.Popup("5 minutes|10 minutes|-|Cancel"); });
        QMenu* menu = shownMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->pos(), QCursor::pos());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(texts, (QStringList{"5 minutes", "10 minutes", "-", "Cancel"}));
        EXPECT_EQ(chosen, -1); // the asking thread waits

        for (int i = 0; i < c.downs; ++i)
            press(menu, Qt::Key_Down);
        press(menu, Qt::Key_Return);
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(chosen, c.answer);
        EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
    }
}

TEST_F(QtPopupMenuTest, AMenuClosedWithoutAChoiceAnswersNothing) {
    int chosen = -1;
    driver.start([&] { chosen = popup.Popup("5 minutes|-|Cancel"); });
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    press(menu, Qt::Key_Escape);
    ASSERT_TRUE(driver.waitIdle());
    // Items count from 1, so 0 is free to mean that nothing was chosen; the -1 set before shows
    // that the answer did arrive.
    EXPECT_EQ(chosen, 0);
}

} // namespace

namespace {

TEST_F(QtPopupMenuTest, ALeadingPlusShowsTheItemTicked) {
    int chosen = -1;
    driver.start([&] { chosen = popup.Popup("General|+Timing|Users"); });
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    // The plus is only a mark and is not part of the text shown.
    EXPECT_EQ(actions[1]->text(), "Timing");
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[0]->isChecked());
    press(menu, Qt::Key_Escape);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(chosen, 0);
}

} // namespace
