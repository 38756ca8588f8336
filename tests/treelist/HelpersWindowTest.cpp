/*
 * Tests the helpers that windows are given: date keys in entries, a tab menu on the right button,
 * dragging between lists, editing table cells in place, and sizing a window to a frame. The test
 * windows take their clock, menu and frame from NextSetup() when they open, so it must be filled
 * before the driver starts them, and they report to WindowLog(), which the fixtures clear first.
 * Input goes in as Qt events or driver calls, followed by a wait until the window is idle; results
 * are read from the controls and the log.
 */
#include "TestHelpers.h"
#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "support/AnsweredMenu.h"
#include "support/TempDir.h"
#include "ui/PopupMenu.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace helperstest;
using treelist::EditAction;

namespace {

using testsupport::AnsweredMenu;

// One window with all the helpers in it, opened by each test itself so that the setup can still be
// changed before.
class HelpersWindowTest : public ::testing::Test {
protected:
    // Log and setup are shared by all tests in the program, so both start afresh here. The setup
    // holds pointers to this fixture's clock and menu.
    HelpersWindowTest() {
        WindowLog() = Log{};
        NextSetup() = helperstest::Setup{&clock, &menu, nullptr, {}, {}};
    }
    ~HelpersWindowTest() override {
        // A dialog that a test did not announce fails it here, at its end, even when its other
        // checks passed.
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        // Drops the pointers to this fixture's members before those are destroyed.
        NextSetup() = helperstest::Setup{};
    }
    void open() {
        driver.start("TestHelpers");
        ASSERT_NE(window(), nullptr) << driver.problem();
    }
    // Null when the window is closed or is of another class, so open() can test for it.
    TestHelpers* window() const { return dynamic_cast<TestHelpers*>(driver.window("TestHelpers")); }
    template <class W> W* widget(std::string_view name) const { return qobject_cast<W*>(driver.control(name)); }
    // A key as the keyboard sends it to the control with the focus.
    bool key(QWidget* target, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {}) {
        // Press and release go straight to the target and are handled before sendEvent() returns.
        // The text matters for entries: it is what a key types when no helper takes it.
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
        return driver.waitIdle();
    }
    void rightClick(QWidget* on, QPoint at) {
        // Only the press is sent, so the menu has to open on the button going down and not on its
        // release.
        QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(on, &press);
        ASSERT_TRUE(driver.waitIdle());
    }
    // Drops what a drag carries on a control's surface; true when the drop was taken.
    bool drop(QListWidget* on, const QMimeData& data) {
        // Qt's item views receive drag events on their viewport, not on the list widget around it.
        QWidget* surface = on->viewport();
        const QPoint at(10, 10);
        // A drop follows an enter, as in a real drag. The drop is sent even when the enter was
        // refused, so a refusal has to hold in both places, and only both being accepted counts as
        // taken.
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &dropped);
        EXPECT_TRUE(driver.waitIdle());
        return enter.isAccepted() && dropped.isAccepted();
    }
    static std::vector<std::string> items(QListWidget* list) {
        std::vector<std::string> out;
        for (int row = 0; row < list->count(); ++row)
            out.push_back(list->item(row)->text().toStdString());
        return out;
    }
    // The line edit now open over a cell, or null when nothing is being edited or the cell uses
    // another kind of control, such as a check box.
    QLineEdit* cellEntry() const {
        return window() && window()->Edit() ? qobject_cast<QLineEdit*>(window()->Edit()->Control()) : nullptr;
    }

    // Fixes today at 14 July 2025, the date the "T" key is expected to give.
    runtime::FixedClock clock{runtime::makeDate(7, 14, 2025), 100};
    AnsweredMenu menu;
    testsupport::TempDir folder;
    // Declared last and so destroyed first, while the clock, the menu and the folder used by its
    // windows still exist.
    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(HelpersWindowTest, DateKeysFromAGivenDayAcrossMonthAndYearEnds) {
    open();
    auto* entry = widget<QLineEdit>("StartEntry");
    entry->setFocus();
    struct Case {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    // Dates read day, month, year. "M" goes to the first of the month, or from there to the first
    // of the month before: 15/03 gives 1/03, and 1/01/2026 gives 1/12/2025. "H" does the same
    // forward with month ends, so 31/01/2025 gives 28/02/2025. "Y" and "R" step by year starts and
    // year ends.
    const Case cases[] = {
        {"31/01/2025", Qt::Key_Plus, Qt::KeypadModifier, "1/02/2025"},
        {"1/03/2024", Qt::Key_Minus, Qt::KeypadModifier, "29/02/2024"},
        {"31/12/2025", Qt::Key_Plus, Qt::KeypadModifier, "1/01/2026"},
        {"15/03/2025", Qt::Key_M, Qt::NoModifier, "1/03/2025"},
        {"1/01/2026", Qt::Key_M, Qt::NoModifier, "1/12/2025"},
        {"31/01/2025", Qt::Key_H, Qt::NoModifier, "28/02/2025"},
        {"31/12/2025", Qt::Key_H, Qt::NoModifier, "31/01/2026"},
        {"1/01/2025", Qt::Key_Y, Qt::NoModifier, "1/01/2024"},
        {"31/12/2025", Qt::Key_R, Qt::NoModifier, "31/12/2026"},
        {"3/02/1999", Qt::Key_T, Qt::NoModifier, "14/07/2025"},
        {"", Qt::Key_T, Qt::NoModifier, "14/07/2025"},
        {"", Qt::Key_Plus, Qt::KeypadModifier, ""},                  // no date to step from
        {"31/12/2025", Qt::Key_Plus, Qt::NoModifier, "31/12/2025+"}, // the main keyboard's plus types
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
        // Sets the whole text anew, so the cases do not build on each other. It also leaves the
        // cursor at the end, which is why the main keyboard's plus lands behind the year.
        entry->setText(c.from);
        const QString text = c.modifiers == Qt::NoModifier ? QKeySequence(c.key).toString().toLower() : QString("+");
        ASSERT_TRUE(key(entry, c.key, c.modifiers, c.key == Qt::Key_Plus ? QString("+") : text));
        EXPECT_EQ(entry->text().toStdString(), c.expected);
    }
    // A date key's date is accepted like typed input when the entry is left.
    entry->setText("31/12/2025");
    // Clears what the cases above may have logged, so the single name expected below can only come
    // from leaving the entry now.
    WindowLog().accepted.clear();
    ASSERT_TRUE(key(entry, Qt::Key_H));
    widget<QLineEdit>("NameEntry")->setFocus();
    ASSERT_TRUE(driver.waitIdle());
    // Exactly one entry: accepted once, on losing the focus and not already on the key.
    EXPECT_EQ(WindowLog().accepted, std::vector<std::string>{"StartEntry"});

    // The date spin box takes the keys too; a read-only date and a plain entry do not.
    auto* spin = widget<QDateEdit>("EndSpin");
    spin->setDate(QDate(2025, 12, 31));
    ASSERT_TRUE(key(spin, Qt::Key_Plus, Qt::KeypadModifier, "+"));
    EXPECT_EQ(spin->date(), QDate(2026, 1, 1));
    auto* fixed = widget<QLineEdit>("FixedEntry");
    fixed->setText("5/05/2025");
    ASSERT_TRUE(key(fixed, Qt::Key_T, Qt::NoModifier, "t"));
    // Neither stepped nor typed into: the read-only entry refuses both the date key and its
    // letter.
    EXPECT_EQ(fixed->text().toStdString(), "5/05/2025");
    auto* name = widget<QLineEdit>("NameEntry");
    // In an entry that holds no date the letter must be typed as usual, or names with a "T" could
    // not be entered.
    ASSERT_TRUE(key(name, Qt::Key_T, Qt::ShiftModifier, "T"));
    EXPECT_EQ(name->text().toStdString(), "T");
}

TEST_F(HelpersWindowTest, TheTabMenuSwitchesTabsFromTheTabArea) {
    open();
    auto* sheet = widget<QTabWidget>("Sheet");
    QTabBar* bar = sheet->tabBar();
    // Answers count from 1, so 3 picks the third item, which is tab index 2; 0 closes the menu
    // without a choice.
    menu.answer = 3;
    rightClick(bar, bar->tabRect(0).center());
    // The items are joined by "|" and "+" marks the tab that is open. The mark moves to the third
    // item once that tab is chosen.
    EXPECT_EQ(menu.shown, std::vector<std::string>{"+&Dates|&Lists|&Table"});
    EXPECT_EQ(sheet->currentIndex(), 2);
    // Reading the flag also clears it: the first call tells of the new tab and the second finds
    // nothing.
    EXPECT_TRUE(window()->TabMenu().TakeBrowseNewSelection());
    EXPECT_FALSE(window()->TabMenu().TakeBrowseNewSelection());
    // The chosen tab again, or no choice: nothing changes.
    menu.answer = 3;
    rightClick(bar, bar->tabRect(1).center());
    EXPECT_EQ(menu.shown.back(), "&Dates|&Lists|+&Table");
    // Choosing the tab that is already open is no new selection, so the flag stays down.
    EXPECT_FALSE(window()->TabMenu().TakeBrowseNewSelection());
    menu.answer = 0;
    rightClick(bar, bar->tabRect(1).center());
    EXPECT_EQ(sheet->currentIndex(), 2);
    // Below the tab area the sheet's pages keep their own right clicks.
    const std::size_t shown = menu.shown.size();
    // Ten pixels above the sheet's lower edge is well inside the page, so the press must not add
    // another menu to those shown.
    rightClick(sheet, QPoint(20, sheet->height() - 10));
    EXPECT_EQ(menu.shown.size(), shown);
}

TEST_F(HelpersWindowTest, DragAndDropBetweenTwoLists) {
    open();
    auto* left = widget<QListWidget>("LeftList");
    auto* right = widget<QListWidget>("RightList");
    EXPECT_EQ(window()->Dragging().Id(), "Names"); // trailing blanks dropped
    // Row 1 is "Beta", and the drag carries the highlighted row.
    left->setCurrentRow(1);
    // Kept for the whole test, as the last drop offers the same data to the wrong list.
    const auto carried = window()->Dragging().DragData();
    EXPECT_TRUE(drop(right, *carried));
    EXPECT_EQ(items(left), (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(items(right), std::vector<std::string>{"Beta"});
    EXPECT_EQ(WindowLog().drags, 1);

    // A drag of another pairing, or of nothing the class knows, is refused.
    QMimeData other;
    // The right format with another pairing's name in it; the text below has the right name
    // without the format. Both parts are needed for a drop to be taken.
    other.setData(treelist::SDDDragAndDropClass::MimeType, "Contacts");
    EXPECT_FALSE(drop(right, other));
    QMimeData text;
    text.setText("Names");
    EXPECT_FALSE(drop(right, text));
    // Nor does the left list take a drop: it only starts drags.
    EXPECT_FALSE(drop(left, *carried));
    EXPECT_EQ(items(right), std::vector<std::string>{"Beta"});
    // Still 1, so none of the three refused drops reached the window.
    EXPECT_EQ(WindowLog().drags, 1);
}

TEST_F(HelpersWindowTest, InPlaceEditOfATable) {
    open();
    // The table is on the third tab and has to be showing before it can hold the focus and the
    // current cell.
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    auto* table = widget<QTableWidget>("Table");
    table->setFocus();
    table->setCurrentCell(0, NameColumn);
    ASSERT_TRUE(driver.pressKey(EditKey)) << driver.problem();
    QLineEdit* edit = cellEntry();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "Ada");
    // The entry must cover the cell exactly; visualRect() gives the cell's place within the
    // table's viewport.
    EXPECT_EQ(edit->geometry(), table->visualRect(table->model()->index(0, NameColumn)));
    edit->setText("Ida");
    ASSERT_TRUE(key(edit, Qt::Key_Return));
    EXPECT_EQ(table->item(0, NameColumn)->text().toStdString(), "Ida");
    // Enter wrote the text to the cell and closed the entry, leaving no control behind.
    EXPECT_EQ(window()->Edit()->Control(), nullptr);

    // Esc leaves the cell as it was; Down writes and edits the row below; Tab the next column.
    EXPECT_EQ(QApplication::focusWidget(), table);
    ASSERT_TRUE(driver.pressKey(EditKey));
    ASSERT_NE(cellEntry(), nullptr);
    cellEntry()->setText("Xavier");
    ASSERT_TRUE(key(cellEntry(), Qt::Key_Escape));
    EXPECT_EQ(table->item(0, NameColumn)->text().toStdString(), "Ida");
    // The focus must be back on the table, or the next press of the edit key would go elsewhere.
    EXPECT_EQ(QApplication::focusWidget(), table);
    ASSERT_TRUE(driver.pressKey(EditKey));
    ASSERT_NE(cellEntry(), nullptr);
    cellEntry()->setText("Ola");
    ASSERT_TRUE(key(cellEntry(), Qt::Key_Down));
    EXPECT_EQ(table->item(0, NameColumn)->text().toStdString(), "Ola");
    ASSERT_NE(cellEntry(), nullptr);
    // Down saved "Ola" in row 0 and opened row 1 in the same column, so the entry now holds that
    // row's own name, "Bo".
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(cellEntry()->text().toStdString(), "Bo");
    ASSERT_TRUE(key(cellEntry(), Qt::Key_Tab));
    ASSERT_NE(cellEntry(), nullptr);
    // Tab moves one column to the right within the row and opens the next cell at once.
    EXPECT_EQ(window()->Edit()->Column(), JoinedColumn);
    // The date cell takes the date keys: "H" then Enter.
    ASSERT_TRUE(key(cellEntry(), Qt::Key_H, Qt::NoModifier, "h"));
    EXPECT_EQ(cellEntry()->text().toStdString(), "31/03/2025");
    // Leaving the cell with Tab also writes it; the stored 31/03/2025 is checked below, once the
    // row is done.
    ASSERT_TRUE(key(cellEntry(), Qt::Key_Tab));
    // The check box of the last column: captioned with its header, ticked with the value.
    auto* check = qobject_cast<QCheckBox*>(window()->Edit()->Control());
    // The helper cellEntry() would give null here, as this column is edited with a check box and
    // not with a line edit.
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text().toStdString(), "Active");
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    // Up saves the tick as "1" in row 1 and goes on with row 0.
    ASSERT_TRUE(key(check, Qt::Key_Up));
    EXPECT_EQ(table->item(1, ActiveColumn)->text().toStdString(), "1");
    EXPECT_EQ(table->item(1, JoinedColumn)->text().toStdString(), "31/03/2025");
    EXPECT_EQ(table->currentRow(), 0);
    // One action for each key that ended an edit: Enter, Esc, Down, Tab, Tab, Up. Opening an edit
    // and the "H" inside the date cell are not logged.
    EXPECT_EQ(WindowLog().actions,
              (std::vector<EditAction>{EditAction::Complete, EditAction::Cancel, EditAction::NextRow,
                                       EditAction::Forward, EditAction::Forward, EditAction::PreviousRow}));
}

// The sizing classes: a window placed in a frame's client area, never below its minimum size.
class SizingTest : public ::testing::Test {
protected:
    // Makes the frame with a client area of known size but does not measure it, since one test
    // needs a frame that was never measured.
    SizingTest() {
        WindowLog() = Log{};
        // No delete is needed: setCentralWidget() gives the widget to the frame window.
        auto* client = new QWidget;
        // Within the test's screen (800 by 600), as a window sized to the frame is kept inside the screen.
        client->setFixedSize(600, 300);
        frameWindow.setCentralWidget(client);
        frameWindow.move(0, 0);
        frameWindow.show();
        frame.Init(frameWindow);
    }
    ~SizingTest() override { NextSetup() = helperstest::Setup{}; }
    // The two words choose how the window is sized in each direction. They and the frame must be
    // in the setup before the start, because the window takes them while opening.
    TestSizing* open(const char* horizontal, const char* vertical) {
        NextSetup() = helperstest::Setup{nullptr, nullptr, &frame, horizontal, vertical};
        driver.start("TestSizing");
        return dynamic_cast<TestSizing*>(driver.window("TestSizing"));
    }
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    QMainWindow frameWindow;
    treelist::RQResizeFrameClass frame;
};

TEST_F(SizingTest, InitNeedsAMeasuredFrameOfTheSameFont) {
    TestSizing* window = open("Full", "Full");
    ASSERT_NE(window, nullptr);
    // The window opens all the same; the refusal is only reported in the log.
    EXPECT_EQ(WindowLog().resizeProblem, treelist::RQResizeWindowClass::NotMeasured);
    driver.closeWindow("TestSizing");
    // Only the frame's font is changed, so it no longer matches that of the test window. The frame
    // is then measured, which leaves the font as the one reason for a refusal.
    QFont other = frameWindow.font();
    other.setFamily(other.family() + " Other");
    frameWindow.setFont(other);
    frame.Measure();
    ASSERT_NE(open("Full", "Full"), nullptr);
    EXPECT_EQ(WindowLog().resizeProblem, treelist::RQResizeWindowClass::FontMismatch);
}

TEST_F(SizingTest, FullFillsTheFrameAndTheCornerFollows) {
    frame.Measure();
    TestSizing* window = open("Full", "Full");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowLog().resizeProblem, "");
    const treelist::Placement placed = window->Resizer().Present();
    const treelist::Placement designed = window->Resizer().Designed();
    // Full: the frame's width and height less the margins, moved left and up by half the growth.
    const int d = (frame.GetW() - 4 - designed.width) / 2, e = (frame.GetH() - 4 - designed.height) / 2;
    // Twice the half may miss the full growth by one, as the division drops the remainder; the
    // tolerance allows for it. For a frame 600 wide and a window designed 300 wide, d is (600 - 4
    // - 300) / 2 = 148 and the width 300 + 296 = 596.
    EXPECT_NEAR(placed.width, designed.width + 2 * d, 2);
    EXPECT_NEAR(placed.height, designed.height + 2 * e, 2);
    EXPECT_NEAR(placed.x, designed.x - d, 3);
    EXPECT_NEAR(placed.y, designed.y - e, 3);
    // Opened in the middle, it now fills the client area up to half the margins on each side.
    EXPECT_NEAR(placed.x, 2, 3);
    EXPECT_NEAR(placed.y, 2, 3);
    QWidget* shown = window->Window();
    QLabel* corner = window->Corner();
    // The corner keeps its distance from the lower right: its left edge 20 from the window's right
    // side and its top 16 from the bottom.
    EXPECT_NEAR(shown->width() - corner->geometry().left(), 20, 3);
    EXPECT_NEAR(shown->height() - corner->geometry().top(), 16, 3);
    // A later resize by the user: the corner follows again.
    shown->resize(shown->width() - 100, shown->height() - 50);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_NEAR(shown->width() - corner->geometry().left(), 20, 3);
    EXPECT_NEAR(shown->height() - corner->geometry().top(), 16, 3);
    // A picture is written only when this variable names a folder; a normal run leaves no file.
    const char* shots = std::getenv("VELMORA_SCREENSHOTS");
    if (shots)
        shown->grab().save(QString(shots) + "/sizing.png");
}

TEST_F(SizingTest, AFrameSmallerThanTheWindowKeepsItsMinimumSize) {
    // Smaller than the test window's minimum in width, so filling the frame would push the window
    // below it.
    frameWindow.centralWidget()->setFixedSize(120, 90);
    ASSERT_TRUE(driver.waitIdle());
    // Has to come after the shrinking, as the frame works with the size it last measured.
    frame.Measure();
    TestSizing* window = open("Full", "Full");
    ASSERT_NE(window, nullptr);
    const QSize minimum = window->Window()->minimumSize();
    // Checks the test's own premise: with a minimum of 120 or less the frame would not be too
    // narrow and the checks below would prove nothing.
    EXPECT_GT(minimum.width(), 120);
    EXPECT_GE(window->Window()->width(), minimum.width());
    EXPECT_GE(window->Window()->height(), minimum.height());
}

} // namespace
