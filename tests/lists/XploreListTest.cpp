/*
 * Runs a real window over a file of 1000 people and works its list header as a user would: clicks,
 * right clicks, column moves, resizes and posted commands. Events go to Qt's header view, the
 * driver waits until the window is idle, and the tests then read the result from the list's model,
 * the browse's sort number and the format text. The fixture opens the window and replaces the
 * header menu with one that gives a prepared answer. Any message a test expects must be announced
 * before the action that raises it.
 */
#include "TestXploreList.h"
#include "lists/XploreEvents.h"
#include "runtime/FixedText.h"
#include "support/AnsweredMenu.h"
#include "support/TempDir.h"
#include "ui/ListView.h"
#include "ui/PopupMenu.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace browsetest;
using xploretest::TestXploreList;

namespace {

constexpr int Rows = 1000;
constexpr int NameColumn = 0;

using testsupport::AnsweredMenu;

class XploreListTest : public ::testing::Test {
protected:
    // The order matters: the people file must exist and its name be set before the window starts,
    // and the menu can be replaced only once the window is there. The fixed size keeps the layout
    // the same from test to test.
    XploreListTest() {
        createPeople(peopleIn(folder.path()), Rows);
        TestXploreList::FileName() = peopleIn(folder.path());
        driver.start("TestXploreList");
        window()->Xplore().SetHeaderMenu(menu);
        list()->window()->resize(560, 420);
        driver.waitIdle();
    }
    // Runs after every test of the fixture, so a dialog that no test announced fails that test
    // even when its own checks pass.
    ~XploreListTest() override { EXPECT_TRUE(driver.dialogs().unexpected().empty()); }

    // The cast gives null for a window of another type. The other helpers use the result
    // unchecked, so the first test asserts it before anything else.
    TestXploreList* window() const { return dynamic_cast<TestXploreList*>(driver.window("TestXploreList")); }
    ui::ListView* list() const { return qobject_cast<ui::ListView*>(driver.control("List")); }
    QHeaderView* header() const { return list()->horizontalHeader(); }
    std::string headerText(int section) const {
        return list()->model()->headerData(section, Qt::Horizontal).toString().toStdString();
    }
    std::string cell(int row, int column) const {
        return list()->model()->index(row, column).data().toString().toStdString();
    }
    // Takes as many rows as the model reports, in the order shown. No rows give an empty vector,
    // which passes both order checks below.
    std::vector<std::string> column(int section) const {
        std::vector<std::string> out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out.push_back(cell(row, section));
        return out;
    }
    // The middle of the section keeps the point away from its edges, where a press would start a
    // resize instead of a click. The position is relative to the viewport, so it allows for
    // sideways scrolling.
    QPoint centreOf(int section) const {
        return {header()->sectionViewportPosition(section) + header()->sectionSize(section) / 2,
                header()->height() / 2};
    }
    // A click on a header as the mouse gives it.
    void clickHeader(int section) {
        const QPoint at = centreOf(section);
        QMouseEvent press(QEvent::MouseButtonPress, at, header()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // On release the button is no longer among those held down, hence NoButton, while the
        // press names it twice.
        QMouseEvent release(QEvent::MouseButtonRelease, at, header()->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // A header view takes its mouse events through its viewport, so they are sent there and
        // not to the header itself.
        QApplication::sendEvent(header()->viewport(), &press);
        QApplication::sendEvent(header()->viewport(), &release);
        driver.waitIdle();
    }
    void rightClickHeader(int section, int answer) {
        // Set before the event is sent, since the menu may ask for its answer while the event is
        // still being handled. Answers count from 1 in the order of the menu's items.
        menu.answer = answer;
        const QPoint at = centreOf(section);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header()->viewport(), &event);
        driver.waitIdle();
    }
    std::string format() const { return window()->Xplore().FormatText(); }

    // Must stay ahead of the driver: the driver is built from this folder's path, and since
    // members are destroyed in reverse order, the folder outlives it.
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    AnsweredMenu menu;
};

// Equal neighbours pass here and in the descending check, so people who share a value do not break
// the order. The descending check is the same test read from the last row to the first.
bool ascending(const std::vector<std::string>& values) {
    return std::is_sorted(values.begin(), values.end());
}
bool descending(const std::vector<std::string>& values) {
    return std::is_sorted(values.rbegin(), values.rend());
}

} // namespace

TEST_F(XploreListTest, HeaderClicksSortAscendingThenDescendingWithTheMarkInTheHeaderOnly) {
    ASSERT_NE(window(), nullptr);
    const std::string declared = format();
    EXPECT_EQ(cell(0, NameColumn), person(1).name); // the window's own order: by ID
    EXPECT_EQ(headerText(NameColumn), "Name");

    clickHeader(NameColumn);
    EXPECT_EQ(headerText(NameColumn), ">Name");
    EXPECT_TRUE(ascending(column(NameColumn)));
    EXPECT_EQ(cell(0, NameColumn), person(1).name); // the highlighted row stays where it was
    clickHeader(NameColumn);
    EXPECT_EQ(headerText(NameColumn), "<Name");
    EXPECT_TRUE(descending(column(NameColumn)));

    // Another column starts ascending; the mark moves with the sort.
    clickHeader(2);
    EXPECT_EQ(headerText(NameColumn), "Name");
    EXPECT_EQ(headerText(2), ">Joined");
    EXPECT_EQ(format(), declared); // the mark is drawn, not kept in the header text

    // A column without a sort order says so, and the sort stays.
    driver.answerMessage(ui::button::Ok, "Data cannot be ordered on column: Score(PEO:Score)");
    // The answer above has to be ready before this click, because the message opens while the
    // click is handled; unannounced, it would also fail the fixture's closing check.
    clickHeader(3);
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Re-Order Option");
    EXPECT_EQ(headerText(2), ">Joined");
}

TEST_F(XploreListTest, TheHeaderMenuGoesBackToTheWindowsOrderOrTheFiles) {
    clickHeader(NameColumn);
    clickHeader(NameColumn);
    rightClickHeader(NameColumn, 1); // Cancel
    EXPECT_EQ(menu.shown, (std::vector<std::string>{"Cancel|Key Sequence|File Sequence"}));
    EXPECT_EQ(headerText(NameColumn), "<Name");
    // Clicked on column 1 while column 0 holds the sort: going back to the window's order does not
    // depend on which header was clicked.
    rightClickHeader(1, 2); // Key Sequence
    EXPECT_EQ(headerText(NameColumn), "Name");
    EXPECT_EQ(window()->Browse().CurrentSort(), 1);
    // The change of order need not leave the first record on the first row, so the list goes to
    // its top before the cell is compared.
    window()->Browse().ScrollTop();
    EXPECT_EQ(cell(0, NameColumn), person(1).name);
    rightClickHeader(1, 3); // File Sequence
    EXPECT_EQ(window()->Browse().CurrentSort(), window()->Xplore().Order());
    // Keeps the comparison above from passing merely because both numbers are 0.
    EXPECT_NE(window()->Xplore().Order(), 0);
}

TEST_F(XploreListTest, DraggedColumnsMoveOnePlaceAndSizedOnesKeepTheirWidthInTheFormat) {
    clickHeader(NameColumn);
    // Dropped two places to the right: the column moves one place, its sort mark with it.
    header()->moveSection(0, 2);
    driver.waitIdle();
    EXPECT_EQ(headerText(0), "Team");
    EXPECT_EQ(headerText(1), ">Name");
    EXPECT_EQ(header()->visualIndex(1), 1); // Qt's own order is not left out of step with ours
    // The numbers #2# and #1# travel with their columns, so a moved column still shows its own
    // field.
    EXPECT_TRUE(format().starts_with("40LM|~Team~L@s8@#2#80LM|~Name~L@s16@#1#"));
    // Dropped left of the first column: nothing to move.
    header()->moveSection(0, 0);
    driver.waitIdle();
    EXPECT_EQ(headerText(0), "Team");

    // Wider than a byte holds.
    const double unit = list()->UnitWidth();
    // 300 is in the format's units, which SectionWidth turns into pixels; the format must then
    // show 300 again.
    header()->resizeSection(1, list()->SectionWidth(300));
    driver.waitIdle();
    EXPECT_TRUE(format().starts_with("40LM|~Team~L@s8@#2#300LM|~Name~L@s16@#1#")) << format();
    // A double click on its edge fits the column to the rows shown.
    emit header()->sectionHandleDoubleClicked(1);
    driver.waitIdle();
    // Columns count from 1 here and header sections from 0, so At(2) is section 1, the Name
    // column.
    const int fitted = window()->Xplore().Columns().At(2)->look.width;
    EXPECT_LT(fitted, 100);
    EXPECT_GE(fitted * unit, list()->fontMetrics().horizontalAdvance(QString::fromStdString(person(1).name)));
    // The cell's margins come on top: the widest value shows whole.
    for (const auto& row : window()->Browse().Page())
        EXPECT_GE(header()->sectionSize(1), list()->fontMetrics().horizontalAdvance(QString::fromStdString(
                                                row.queue.show(window()->Xplore().Columns().At(2)->look))) +
                                                list()->CellPadding());

    // Hidden by its command; the last column stays.
    window()->Post(lists::event::HideColumn, list(), 1);
    driver.waitIdle();
    // Commands also count columns from 1, so hiding column 1 removed Team and moved Name into
    // section 0.
    EXPECT_EQ(headerText(0), ">Name");
    for (int i = 0; i < 4; ++i)
        window()->Post(lists::event::HideColumn, list(), 1);
    driver.waitIdle();
    EXPECT_EQ(header()->count(), 1);
}

TEST_F(XploreListTest, AListWithTheEnhancementShowsItsColumnsAndSortMark) {
    clickHeader(2);
    clickHeader(2);
    const QImage shot = list()->window()->grab().toImage();
    const std::string path = (std::filesystem::temp_directory_path() / "velmora-xplore-list.png").string();
    // Saved in the system's temporary folder rather than the fixture's, under a fixed name, so
    // each run replaces the last picture. Only the saving is checked, not what the picture shows.
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    EXPECT_EQ(headerText(2), "<Joined");
}
