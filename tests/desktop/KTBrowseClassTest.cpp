/*
 * Tests a list of people with View and Copy buttons beside the usual insert and change. open()
 * prepares a people file with the wanted number of rows and starts the list on it. Each person
 * form that opens leaves its request, name and copy flag in Openings(); the tests trigger an
 * opening by button, key or menu, then read the last entry and close the form. SelectRecord is the
 * request that stands for viewing.
 */
#include "TestKTList.h"
#include "runtime/FixedText.h"
#include "support/AnsweredMenu.h"
#include "support/PackedField.h"
#include "support/TempDir.h"
#include "ui/ListView.h"
#include "ui/PopupMenu.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using kttest::Openings;
using kttest::TestKTList;

namespace {

using testsupport::AnsweredMenu;
using testsupport::byValue;

class KTBrowseClassTest : public ::testing::Test {
protected:
    KTBrowseClassTest() {
        Openings().clear();
        // The list reaches the menu through a static pointer, which the destructor clears before
        // the menu member is destroyed.
        TestKTList::Menu() = &menu;
    }
    ~KTBrowseClassTest() override {
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        TestKTList::Menu() = nullptr;
    }
    void open(int rows) {
        const std::string name = browsetest::peopleIn(folder.path());
        // At least one row is created even when none is wanted; for 0 the file is then opened and
        // emptied, so the list still finds an existing file.
        browsetest::createPeople(name, std::max(rows, 1));
        if (rows == 0) {
            browsetest::PEOPLE record{};
            runtime::SqliteFile file(browsetest::People, &record);
            file.setName(name);
            ASSERT_EQ(file.open(), runtime::ErrorCode::NoError);
            ASSERT_EQ(file.empty(), runtime::ErrorCode::NoError);
        }
        // The list takes its file name from here, so it is set before the window starts.
        kttest::PeopleFileName() = name;
        driver.start("TestKTList");
        ASSERT_NE(window(), nullptr) << driver.problem();
    }
    TestKTList* window() const { return dynamic_cast<TestKTList*>(driver.window("TestKTList")); }
    bool enabled(std::string_view name) const {
        return qobject_cast<QAbstractButton*>(driver.control(name))->isEnabled();
    }
    // The form that opened last: its request and whether as a copy; then closes it with the button.
    kttest::FormOpening answerForm(std::string_view button) {
        // A function that returns a value cannot use ASSERT, so an empty list of openings is noted
        // as a failure and an empty entry stands in for it. The entry is copied before the button
        // closes the form.
        EXPECT_FALSE(Openings().empty());
        kttest::FormOpening last = Openings().empty() ? kttest::FormOpening{} : Openings().back();
        EXPECT_TRUE(driver.press(button)) << driver.problem();
        return last;
    }

    AnsweredMenu menu;
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(KTBrowseClassTest, ViewAndCopyFollowWhetherTheListHoldsRows) {
    open(0);
    EXPECT_FALSE(enabled("ViewButton"));
    EXPECT_FALSE(enabled("CopyButton"));
    EXPECT_TRUE(enabled("InsertButton"));
    // The first row arrives through the form itself, so the buttons have to follow the change
    // without the list being opened again.
    ASSERT_TRUE(driver.press("InsertButton"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Mira"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.shows("List"), "Mira");
    EXPECT_TRUE(enabled("ViewButton"));
    EXPECT_TRUE(enabled("CopyButton"));
}

TEST_F(KTBrowseClassTest, EnterPressesTheDefaultButtonAmongViewAndChange) {
    open(5);
    ASSERT_TRUE(driver.activateRow("List", 1));
    EXPECT_EQ(answerForm("CancelButton").request, ui::ChangeRecord); // Change is the default button
    // Only the default button changes here; the same key on a row now has to open the form for
    // viewing.
    window()->Form().ViewButton->setDefault(true);
    ASSERT_TRUE(driver.activateRow("List", 2));
    const kttest::FormOpening viewed = answerForm("CancelButton");
    EXPECT_EQ(viewed.request, ui::SelectRecord);
    EXPECT_EQ(viewed.name, driver.shows("List"));
    // Neither is the default: Enter changes the row, as on any list.
    window()->Form().ViewButton->setDefault(false);
    // Both defaults are cleared, so the choice can no longer come from either button.
    window()->Form().ChangeButton->setDefault(false);
    ASSERT_TRUE(driver.activateRow("List", 0));
    EXPECT_EQ(answerForm("CancelButton").request, ui::ChangeRecord);
}

TEST_F(KTBrowseClassTest, ShiftEnterCtrlAltEnterAndThePopUpItemView) {
    open(5);
    ASSERT_TRUE(driver.pickRow("List", 3));
    // Keys go to the focused control, so the list gets the focus again before each of them, also
    // after a form was closed.
    window()->Form().List->setFocus();
    ASSERT_TRUE(driver.pressKey(desktop::KTBrowseClass::ShiftEnter)) << driver.problem();
    EXPECT_EQ(answerForm("CancelButton").request, ui::SelectRecord);
    window()->Form().List->setFocus();
    ASSERT_TRUE(driver.pressKey(desktop::KTBrowseClass::CtrlAltEnter)) << driver.problem();
    EXPECT_EQ(answerForm("CancelButton").request, ui::SelectRecord);

    QWidget* viewport = window()->Form().List->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
    menu.answer = 0; // closed without a choice
    QCoreApplication::sendEvent(viewport, &click);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(menu.shown, std::vector<std::string>{"&View"});
    // The two openings are those of the two keys above; a menu closed without a choice must not
    // add a third.
    EXPECT_EQ(Openings().size(), 2u);
    menu.answer = 1;
    // The same click is sent again, now with the answer 1, which picks the only entry.
    QCoreApplication::sendEvent(viewport, &click);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(answerForm("CancelButton").request, ui::SelectRecord);
}

TEST_F(KTBrowseClassTest, CopyInsertsANewRecordStartingFromTheHighlightedOne) {
    open(3);
    ASSERT_TRUE(driver.pickRow("List", 1));
    const std::string original = driver.shows("List");
    ASSERT_TRUE(driver.press("CopyButton"));
    ASSERT_NE(driver.window("TestPersonForm"), nullptr);
    EXPECT_EQ(driver.shows("NameEntry"), original);
    // A copy is an ordinary insert with the copy flag set, so saving it adds a row and leaves the
    // original as it was.
    EXPECT_EQ(Openings().back().request, ui::InsertRecord);
    EXPECT_TRUE(Openings().back().copy);
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("TestPersonForm"), nullptr);

    // Two rows of that name now, each its own record; the next insert starts cleared again.
    browsetest::PEOPLE probe{};
    // A second file object with a record of its own reads what was stored, independently of the
    // list and its form.
    runtime::SqliteFile reader(browsetest::People, &probe);
    reader.setName(kttest::PeopleFileName());
    ASSERT_EQ(reader.open(), runtime::ErrorCode::NoError);
    std::set<int> ids;
    for (reader.set(browsetest::ByID); reader.next() == runtime::ErrorCode::NoError;)
        if (runtime::clip(runtime::text(probe.Name)) == original)
            ids.insert(byValue(probe.ID));
    // A set keeps equal numbers once, so a size of 2 shows two rows with different IDs and not one
    // row saved over or an ID used twice.
    EXPECT_EQ(ids.size(), 2u);
    // A plain insert right after the copy shows that neither the flag nor the copied name is
    // carried over.
    ASSERT_TRUE(driver.press("InsertButton"));
    EXPECT_FALSE(Openings().back().copy);
    EXPECT_EQ(driver.shows("NameEntry"), "");
    ASSERT_TRUE(driver.press("CancelButton"));
}

} // namespace
