/*
 * Runs several desktop helpers together on one form, first as a tabbed sheet and then as a wizard.
 * The fixture puts its clock, menu and people file into shared set-up before a test starts the
 * form; Openings(), SavedName() and the menu's record then tell what the form did. The driver
 * presses and reads controls by name, while raw Qt events supply typed keys, right clicks and
 * drops. In the long test the steps build on each other, since each starts from the tab and focus
 * left by the one before.
 */
#include "TestFormHelpers.h"
#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "support/AnsweredMenu.h"
#include "support/TempDir.h"
#include "ui/PopupMenu.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kttest;

namespace {

using testsupport::AnsweredMenu;

class FormHelpersWindowTest : public ::testing::Test {
protected:
    FormHelpersWindowTest() {
        Openings().clear();
        HelpersSetup() = FormHelpersSetup{};
        // The set-up outlives the fixture but holds pointers to its members, so the destructor
        // puts back an empty set-up before those members go.
        HelpersSetup().clock = &clock;
        HelpersSetup().menu = &menu;
        SavedName().clear();
        const std::string name = browsetest::peopleIn(folder.path());
        browsetest::createPeople(name, 4);
        PeopleFileName() = name;
    }
    ~FormHelpersWindowTest() override {
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        HelpersSetup() = FormHelpersSetup{};
    }
    TestFormHelpers* window() const { return dynamic_cast<TestFormHelpers*>(driver.window("TestFormHelpers")); }
    void key(QWidget* target, Qt::Key code, QString text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
        ASSERT_TRUE(driver.waitIdle());
    }
    // Types into the focused control key by key, as the keyboard would.
    void type(std::string_view text) {
        // The focus is read again for each character, because a key may move it. An ASSERT in
        // key() leaves that function alone, so this loop goes on after such a failure.
        for (char c : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            const QString character(QChar::fromLatin1(c));
            // Qt's key codes for letters are those of the capitals: 's' (115) is sent as 'S' (83),
            // which is Qt::Key_S, with the small letter as its text.
            key(target, Qt::Key(QChar::fromLatin1(c).toUpper().unicode()), character);
        }
    }
    void shoot(const char* name) {
        // Without the variable no picture is taken, so the screenshots have no part in whether a
        // test passes.
        if (const char* shots = std::getenv("VELMORA_SCREENSHOTS"))
            window()->Window()->grab().save(QString(shots) + "/" + name);
    }

    runtime::FixedClock clock{runtime::makeDate(7, 14, 2025), 100};
    AnsweredMenu menu;
    testsupport::TempDir folder;
    // Declared after the folder whose path it takes, and therefore destroyed before that folder,
    // the menu and the clock.
    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(FormHelpersWindowTest, EveryHelperWorksOnOneForm) {
    driver.start("TestFormHelpers");
    ASSERT_NE(window(), nullptr) << driver.problem();
    Ui::TestFormHelpers& form = window()->Form();

    // The smallest size is the task editor's, in dialog units of the window's font, and nothing is clipped there.
    QWidget* shown = window()->Window();
    const QFontMetrics metrics(shown->font());
    // A unit is a quarter of the average character width across and an eighth of the font height
    // down. At 8 pixels a character, 100 units across give 100 * 8 / 4 = 200 pixels. Multiplying
    // before dividing keeps the rounding below one pixel.
    EXPECT_EQ(shown->minimumSize(),
              QSize(FormHelpersWidth * metrics.averageCharWidth() / 4, FormHelpersHeight * metrics.height() / 8));
    shown->resize(shown->minimumSize());
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_GE(shown->minimumSize().width(), shown->layout()->minimumSize().width());
    EXPECT_GE(shown->minimumSize().height(), shown->layout()->minimumSize().height());
    shoot("form-helpers-minimum.png");

    // Date keys on the date entry.
    form.StartEntry->setFocus();
    form.StartEntry->setText("31/12/2025");
    // The step from 31/12/2025 crosses the year end, so the year has to change along with the
    // month.
    key(form.StartEntry, Qt::Key_H, "h");
    EXPECT_EQ(driver.shows("StartEntry"), "31/01/2026");

    // The tab menu, and the grey moving with the chosen tab.
    QTabBar* bar = form.Sheet->tabBar();
    EXPECT_EQ(desktop::ColourTabClass::LookOf(*form.Sheet, 1).tab, desktop::ColourTabClass::Grey);
    // The answer counts menu entries from 1 while the sheet counts tabs from 0, so 2 picks Lists,
    // which is index 1. In the text shown, the plus stands before Person, the tab open when the
    // menu appears.
    menu.answer = 2;
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(bar->tabRect(0).center()),
                      QPointF(bar->mapToGlobal(bar->tabRect(0).center())), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &right);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(menu.shown, std::vector<std::string>{"+&Person|&Lists|&Table|P&eople"});
    EXPECT_EQ(form.Sheet->currentIndex(), 1);
    EXPECT_EQ(desktop::ColourTabClass::LookOf(*form.Sheet, 1).tab, desktop::ColourTabClass::NoColour);
    EXPECT_EQ(desktop::ColourTabClass::LookOf(*form.Sheet, 0).tab, desktop::ColourTabClass::Grey);

    // Drag and drop between the lists.
    form.LeftList->setCurrentRow(0);
    QMimeData carried;
    // The carried data names no row, so the row made current in the left list is what tells which
    // one to move.
    carried.setData(treelist::SDDDragAndDropClass::MimeType, "Names");
    // Item views take drag events through their viewport, so both events go there. The enter event
    // has to be accepted first, as in a real drag, where a refusal means no drop follows.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.RightList->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.RightList->viewport(), &dropped);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(form.RightList->count(), 1);
    EXPECT_EQ(form.LeftList->count(), 2);
    shoot("form-helpers-lists.png");

    // In-place edit of the table.
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    form.Table->setFocus();
    form.Table->setCurrentCell(1, 1);
    ASSERT_TRUE(driver.pressKey(EditKey));
    // The in-place editor is a line edit created inside the table's viewport once the edit key is
    // pressed. After Return the text is read from the table item and not from this pointer, as the
    // editor may be gone by then.
    auto* cell = form.Table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(cell, nullptr);
    cell->setText("monthly");
    key(cell, Qt::Key_Return);
    EXPECT_EQ(form.Table->item(1, 1)->text().toStdString(), "monthly");

    // The people list: View and Copy.
    ASSERT_TRUE(driver.pickTab("Sheet", 3));
    ASSERT_TRUE(driver.pickRow("List", 1)) << driver.problem();
    shoot("form-helpers-people.png");
    ASSERT_TRUE(driver.press("CopyButton"));
    ASSERT_FALSE(Openings().empty());
    EXPECT_TRUE(Openings().back().copy);
    // The opening must carry the name of the row highlighted in the list, to which the test is
    // back only after Cancel.
    EXPECT_EQ(Openings().back().name, driver.shows("List"));
    ASSERT_TRUE(driver.press("CancelButton"));
    ASSERT_TRUE(driver.press("ViewButton"));
    EXPECT_EQ(Openings().back().request, ui::SelectRecord);
    ASSERT_TRUE(driver.press("CancelButton"));
    // The two Cancel presses must have closed the person forms and left this one open.
    ASSERT_NE(window(), nullptr);

    // The name: completed from the known names, and required before OK saves.
    ASSERT_TRUE(driver.pickTab("Sheet", 0));
    form.NameEntry->setFocus();
    ASSERT_TRUE(driver.waitIdle());
    type("sm");
    EXPECT_EQ(driver.shows("NameEntry"), "Smith");
    // The two typed letters stay outside the selection, so the next key would replace "ith" and
    // keep "Sm".
    EXPECT_EQ(form.NameEntry->selectedText().toStdString(), "ith");
    form.NameEntry->clear();
    // The answer is set before the press, because the message comes up while the press is being
    // handled.
    driver.answerMessage(ui::button::Ok, "\"Name\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.NameEntry);
    ASSERT_TRUE(driver.setEntry("NameEntry", "Jones"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(SavedName(), "Jones");
}

TEST_F(FormHelpersWindowTest, AsAWizardTheSheetKeepsItsOwnLookAndNextChecksThePage) {
    HelpersSetup().mode = 1;
    driver.start("TestFormHelpers");
    ASSERT_NE(window(), nullptr) << driver.problem();
    Ui::TestFormHelpers& form = window()->Form();
    EXPECT_TRUE(form.Sheet->tabBar()->isHidden());
    // A default Look means that no colours were set, unlike the grey tab in the test of the plain
    // sheet.
    EXPECT_EQ(desktop::ColourTabClass::LookOf(*form.Sheet, 1), desktop::ColourTabClass::Look{});
    // No tab menu over a sheet without tabs.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(form.Sheet->mapToGlobal(QPoint(10, 5))),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Sheet, &right);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_TRUE(menu.shown.empty());

    driver.answerMessage(ui::button::Ok, "\"Name\" must be entered.");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(form.Sheet->currentIndex(), 0);
    ASSERT_TRUE(driver.setEntry("NameEntry", "Ada"));
    form.StartEntry->setFocus();
    key(form.StartEntry, Qt::Key_T, "t");
    // T gives today's date by the fixture's fixed clock, not by the computer's.
    EXPECT_EQ(driver.shows("StartEntry"), "14/07/2025");
    shoot("form-helpers-wizard.png");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(form.Sheet->currentIndex(), 1);
    EXPECT_TRUE(form.BackButton->isEnabled());
}

} // namespace
