/*
 * Tests page stepping twice: as plain arithmetic on WizardPages, and through the real buttons of
 * HelperForm. The fixture leaves the required-field check out of Next, so pages may stay empty
 * while the tests walk them. Choices made in FormSetup() must come before start(), because the
 * form hands them to its helpers as it opens; the answer of Validate is the exception, being read
 * at each call. Further tests cover hidden pages, keys typed ahead of a page turn, resizing, and a
 * layout in which nothing is cut off or overlaps.
 */
#include "desktop/FormWizardClass.h"
#include "desktop/WizardPages.h"

#include "HelperFixture.h"

#include "ui/Controls.h"
#include "ui/WindowEvents.h"
#include <QImage>
#include <QSizeGrip>

#include <set>
#include <vector>

using desktoptest::FormSetup;
using desktoptest::HelperFixture;

TEST(WizardPagesTest, StepsOverTheReachableTabs) {
    struct Case {
        const char* name;
        std::vector<bool> hidden;
        bool skipHidden;
        std::string steps;         // N next, B back
        std::vector<int> expected; // the tab after each step
        int min, max;
    };
    // Tabs count from 1, and a step beyond either end stays where it is. In the run of hidden
    // tabs, 1 and 4 are visible, so the range is 1 to 4: N jumps from 1 over 2 and 3 to 4, B
    // returns to 1. With every tab hidden the full range is kept and steps go one by one, as
    // nothing visible is left to jump to.
    const Case cases[] = {
        {"three visible tabs", {false, false, false}, true, "NNNBBB", {2, 3, 3, 2, 1, 1}, 1, 3},
        {"second hidden, skipped", {false, true, false}, true, "NNBB", {3, 3, 1, 1}, 1, 3},
        {"second hidden, not skipped", {false, true, false}, false, "NNBB", {2, 3, 2, 1}, 1, 3},
        {"first and last hidden", {true, false, false, true}, true, "NNBB", {3, 3, 2, 2}, 2, 3},
        {"a run of hidden tabs", {false, true, true, false, true}, true, "NBN", {4, 1, 4}, 1, 4},
        {"every tab hidden", {true, true}, true, "NB", {2, 1}, 1, 2},
        {"one tab", {false}, true, "NB", {1, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop::WizardPages pages;
        pages.hidden = c.hidden;
        pages.SkipHidden = c.skipHidden;
        // The range is worked out from the hidden flags and SkipHidden, so both are set first; the
        // start tab is then taken from the new minimum.
        pages.ResetRange();
        pages.CurTabNum = pages.MinTab;
        EXPECT_EQ(pages.MinTab, c.min);
        EXPECT_EQ(pages.MaxTab, c.max);
        std::vector<int> seen;
        for (char step : c.steps) {
            step == 'N' ? pages.StepNext() : pages.StepBack();
            seen.push_back(pages.CurTabNum);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

namespace {
class FormWizardTest : public HelperFixture {
protected:
    // The base constructor has already reset the set-up, so this change holds for the test to
    // come.
    FormWizardTest() { FormSetup().checkPageOnNext = false; }

    // The state of the buttons as one value, so that a single comparison covers enabling and the
    // default button together.
    struct Buttons {
        bool backEnabled, nextEnabled, okDefault, nextDefault;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        const auto& f = form()->form;
        return {f.BackButton->isEnabled(), f.NextButton->isEnabled(), f.OkButton->isDefault(),
                f.NextButton->isDefault()};
    }
};
} // namespace

TEST_F(FormWizardTest, NextAndBackWalkThePagesAndOkTakesOverOnTheLast) {
    desktoptest::HelperForm& wizardForm = start();
    EXPECT_FALSE(wizardForm.form.Sheet->tabBar()->isVisible()); // pages without headers
    EXPECT_TRUE(wizardForm.form.BackButton->isVisible());
    struct Step {
        const char* press;
        int page;
        Buttons buttons;
    };
    // The first row presses nothing and describes the form as opened. The flags follow the order
    // in Buttons: on page 3 Back is enabled, Next is not, and OK has become the default in its
    // place.
    const Step steps[] = {
        {nullptr, 1, {false, true, false, true}},      {"NextButton", 2, {true, true, false, true}},
        {"NextButton", 3, {true, false, true, false}}, {"BackButton", 2, {true, true, false, true}},
        {"BackButton", 1, {false, true, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press ? step.press : "opened");
        if (step.press) {
            ASSERT_TRUE(driver.press(step.press)) << driver.problem();
        }
        EXPECT_EQ(page(), step.page);
        EXPECT_EQ(wizardForm.wizard.CurTab(), step.page);
        EXPECT_EQ(buttons(), step.buttons);
    }
}

TEST_F(FormWizardTest, AHiddenPageIsSkippedBothWays) {
    // This hides the tab at index 1, which is page 2, so one Next leads from page 1 to page 3 and
    // already arrives at the end.
    FormSetup().hideDetails = true;
    desktoptest::HelperForm& wizardForm = start();
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(wizardForm.form.OkButton->isDefault());
    EXPECT_FALSE(wizardForm.form.NextButton->isEnabled());
    ASSERT_TRUE(driver.press("BackButton"));
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(wizardForm.form.BackButton->isEnabled());
    // Shown again, the page is reachable again.
    wizardForm.form.Sheet->setTabVisible(1, true);
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 2);
}

TEST_F(FormWizardTest, APageThatDoesNotValidateKeepsNextFromMoving) {
    FormSetup().validateOnNext = true;
    // HelperForm's Validate returns this number: 1 keeps the page and disables Next, 0 lets it
    // turn.
    FormSetup().validateAnswer = 1;
    desktoptest::HelperForm& wizardForm = start();
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(wizardForm.form.NextButton->isEnabled());
    FormSetup().validateAnswer = 0;
    // Changing the answer calls nothing in the wizard, so the test enables Next itself before
    // pressing it again.
    wizardForm.form.NextButton->setEnabled(true);
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 2);
}

TEST_F(FormWizardTest, OkTakesNextsPlaceWhenTheyCoexist) {
    FormSetup().coexistOkNext = true;
    desktoptest::HelperForm& wizardForm = start();
    const auto& f = wizardForm.form;
    EXPECT_FALSE(f.OkButton->isVisible());
    EXPECT_TRUE(f.NextButton->isVisible());
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_TRUE(f.OkButton->isVisible());
    EXPECT_FALSE(f.NextButton->isVisible());
    // OK sits directly after Next in the row, and a hidden button takes no room in a layout, so OK
    // appears where Next was.
    EXPECT_EQ(f.buttonRow->indexOf(f.OkButton), f.buttonRow->indexOf(f.NextButton) + 1);
    ASSERT_TRUE(driver.press("BackButton"));
    EXPECT_FALSE(f.OkButton->isVisible());
}

TEST_F(FormWizardTest, KeysTypedWhileThePageTurnWaitsGoToTheNewPage) {
    // The page turns when the form's thread next runs; keys typed before that follow the press and belong to the
    // new page's first field, not to the button pressed nor to the field left.
    for (const bool byMnemonic : {false, true}) {
        SCOPED_TRACE(byMnemonic ? "Alt+N from a field" : "Space on Next");
        desktoptest::HelperForm& wizardForm = start();
        const auto& f = wizardForm.form;
        // The cast gives both branches one type, as a line edit and a push button pointer have
        // none in common without it.
        focus(byMnemonic ? static_cast<QWidget*>(f.LastNameEntry) : f.NextButton);
        const QString left = f.LastNameEntry->text();
        if (byMnemonic) {
            // This Qt call looks the key up among the shortcuts, which a key event sent straight
            // to the field would bypass.
            qt_sendShortcutOverrideEvent(focused(), 0, Qt::Key_N, Qt::AltModifier);
        } else {
            // A Qt button clicks when Space is released, so the press alone would not ask for the
            // next page. Nothing waits for idle here, which leaves the page turn pending when
            // typing begins.
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(focused(), &space);
            }
        }
        type("abc");
        // Waits for the turned page and the text together, since either could otherwise be looked
        // at too early.
        EXPECT_TRUE(driver.waitUntil([&] { return page() == 2 && f.PhoneEntry->text() == QLatin1String("abc"); }))
            << "page " << page() << ", phone [" << f.PhoneEntry->text().toStdString() << "]";
        EXPECT_EQ(f.LastNameEntry->text(), left);
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    }
}

TEST_F(FormWizardTest, OutsideWizardModeTheSheetKeepsItsTabs) {
    FormSetup().mode = 2;
    desktoptest::HelperForm& plain = start();
    const auto& f = plain.form;
    EXPECT_TRUE(f.Sheet->tabBar()->isVisible());
    EXPECT_FALSE(f.BackButton->isVisible());
    EXPECT_FALSE(f.NextButton->isVisible());
    EXPECT_TRUE(f.OkButton->isVisible());
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    plain.wizard.TakeNewSelection(); // nothing to do outside wizard mode
    EXPECT_EQ(page(), 3);
    // Taken before both calls below, so one comparison shows that neither resized the window
    // outside wizard mode.
    const QSize before = plain.Window()->size();
    plain.wizard.ShrinkSheet(30);
    // Hidden by the test first, so that a call which showed the hint again would be noticed.
    f.CompanyHint->hide();
    plain.wizard.InitMultiUseForm(f.CompanyHint, nullptr);
    EXPECT_EQ(plain.Window()->size(), before);
    EXPECT_TRUE(f.CompanyHint->isHidden());
}

TEST_F(FormWizardTest, ShrinkSheetClosesUpButNeverBelowWhatTheControlsNeed) {
    desktoptest::HelperForm& wizardForm = start();
    QWidget* window = wizardForm.Window();
    // The fixed start height makes the result exact: 400 less 30 is 370. The second call asks for
    // far more than is left, and the height stops at the layout's minimum instead of falling to
    // zero or below.
    window->resize(window->width(), 400);
    wizardForm.wizard.ShrinkSheet(30);
    EXPECT_EQ(window->height(), 370);
    wizardForm.wizard.ShrinkSheet(10000);
    EXPECT_EQ(window->height(), window->layout()->minimumSize().height());
    EXPECT_GT(window->height(), 0);
}

TEST_F(FormWizardTest, TheWizardShowsOnePageAtItsMinimumSizeWithNothingCoveredOrCut) {
    // With the middle page hidden two pages remain, so a single Next leads from the first picture
    // to the last.
    FormSetup().hideDetails = true;
    desktoptest::HelperForm& wizardForm = start();
    QWidget* window = wizardForm.Window();
    window->resize(window->minimumSizeHint());
    ASSERT_TRUE(driver.waitIdle());
    const char* shots[] = {"helper-wizard-first.png", "helper-wizard-last.png"};
    for (const char* shotName : shots) {
        SCOPED_TRACE(shotName);
        const QImage shot = window->grab().toImage();
        ASSERT_TRUE(shot.save(QString::fromStdString(std::string(VELMORA_BINARY_DIR) + "/" + shotName)));
        std::vector<QWidget*> shown;
        // Controls on the pages not shown report themselves as not visible, which keeps them out
        // of the comparison; they would share the same area with those of the current page.
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
                                   qobject_cast<QLabel*>(w) || qobject_cast<QSizeGrip*>(w)))
                shown.push_back(w);
        for (QWidget* a : shown) {
            // The controls have different parents, so their positions are brought into the
            // window's coordinates before they are compared.
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
            EXPECT_TRUE(window->rect().contains(ra)) << a->objectName().toStdString();
            // The ampersand marks the mnemonic and is not drawn, so it must not count towards the
            // width needed.
            const QString text = QString::fromStdString(ui::WithoutFirstAmpersand(ui::ControlText(a)));
            EXPECT_GE(a->width(), a->fontMetrics().horizontalAdvance(text)) << a->objectName().toStdString();
            for (QWidget* b : shown) {
                // A control always lies over its own ancestors, so such pairs are left out.
                if (a != b && !a->isAncestorOf(b) && !b->isAncestorOf(a)) {
                    EXPECT_FALSE(ra.intersects(QRect(b->mapTo(window, QPoint(0, 0)), b->size())))
                        << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
                }
            }
        }
        // Comparing pointers is enough, as shotName is copied from an element of this same array.
        if (shotName != shots[1]) {
            ASSERT_TRUE(driver.press("NextButton"));
        }
    }
}
