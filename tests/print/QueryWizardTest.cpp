// The query dialog offscreen over a real SCHEDULE file: conditions picked and joined as a user does, the filter
// handed back filtering the stored rows, the same query opened again for editing, an expression typed by hand
// checked before it is used, and captions from the query texts.

#include "ScheduleQuery.h"

#include "print/QueryWizard.h"
#include "print/QueryWizardTexts.h"
#include "ui/WindowTestDriver.h"

#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace print;

// A test calls open(), works the controls by name through the driver, then reads filter and
// finished. The filter keeps its value between two open() calls, so a second dialog starts from
// the first one's result.
class QueryWizardTest : public printtest::ScheduleQueryTest {
protected:
    QueryWizardTest() { SetQueryWizardTexts(); }
    // A message box that no step of the test scripted fails the test here, even when the checks in
    // its body passed.
    ~QueryWizardTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    // The dialog runs inside the function given to the driver, so finished stays empty until
    // RunQueryWizard returns. Resetting it first keeps an earlier dialog's result from being read
    // as this one's.
    void open() {
        finished.reset();
        driver.start([this] { finished = RunQueryWizard(builder, bindings, filter); });
    }
    // Null when the driver has no window or one of another kind, which is how a test tells whether
    // the dialog is still open.
    QueryWizard* wizard() const { return dynamic_cast<QueryWizard*>(driver.window()); }
    std::vector<std::string> listed() const {
        std::vector<std::string> rows;
        auto* list = qobject_cast<QListWidget*>(driver.control("ConditionList"));
        for (int n = 0; list && n < list->count(); ++n)
            rows.push_back(list->item(n)->text().toStdString());
        return rows;
    }

    ui::WindowTestDriver driver{folder.path()};
    std::string filter;
    std::optional<bool> finished;
};

TEST_F(QueryWizardTest, ConditionsPickedInTheDialogFilterTheListAndOpenAgainForEditing) {
    open();
    ASSERT_NE(wizard(), nullptr) << driver.problem();
    EXPECT_EQ(wizard()->Window()->windowTitle().toStdString(), "Query Wizard");
    EXPECT_EQ(driver.shows("AndButton"), "&AND");
    EXPECT_EQ(driver.shows("OrButton"), "O&R");
    EXPECT_EQ(listed(), std::vector<std::string>{"All Records"});

    ASSERT_TRUE(driver.setEntry("FieldList", "Basic - Task Type (Message/Program/Both/Reminder)")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Is Equal To")) << driver.problem();
    // The user picks the caption, while the finished filter must hold the stored word, 'Run
    // Program'.
    ASSERT_TRUE(driver.setEntry("ValueEntry", "Start Program")) << driver.problem();
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("FieldList", "Option - Do not perform this task (True/False)")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Is NOT Checked")) << driver.problem();
    // A test for checked or not needs no value, so the entry is disabled once the operator is
    // chosen.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("ValueEntry"))->isEnabled());
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("FieldList", "Basic - Task Description/Title")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Contains")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ValueEntry", "DENTIST")) << driver.problem();
    // The button pressed decides the word that joins this condition to those above it. The first
    // condition shows no such word, though AND was pressed for it.
    ASSERT_TRUE(driver.press("OrButton")) << driver.problem();
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"Basic - Task Type (Message/Program/Both/Reminder) Is Equal To 'Start Program'",
                                        "AND Option - Do not perform this task (True/False) Is NOT Checked",
                                        "OR Basic - Task Description/Title Contains 'DENTIST'"}));

    const auto shot = std::filesystem::path(VELMORA_BINARY_DIR) / "query-wizard.png";
    wizard()->Window()->resize(wizard()->Window()->minimumSize());
    driver.waitIdle();
    EXPECT_TRUE(wizard()->Window()->grab().save(QString::fromStdString(shot.string())));

    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(filter, "(UPPER(SCH:TaskType) = UPPER('Run Program')) AND (SCH:Disabled = 0) OR "
                      "(INSTRING(UPPER('DENTIST'), UPPER(SCH:Description), 1, 1) > 0)");
    // "Backup the office" is a Run Program task with Disabled 0. "Reports" has the same type but
    // Disabled 1, so the AND part fails for it. "Dentist" is disabled too and passes through the
    // OR part alone.
    EXPECT_EQ(filtered(filter), (std::vector<std::string>{"Backup the office", "Dentist"}));

    // The list keeps the text; the dialog opens on it again: pick the last condition, change it, delete the second.
    open();
    ASSERT_EQ(listed().size(), 3u);
    // Rows count from 0, so 2 is the DENTIST condition; picking it loads its field and value back
    // into the entries.
    ASSERT_TRUE(driver.pickRow("ConditionList", 2)) << driver.problem();
    EXPECT_EQ(driver.shows("FieldList"), "Basic - Task Description/Title");
    EXPECT_EQ(driver.shows("ValueEntry"), "DENTIST");
    ASSERT_TRUE(driver.setEntry("ValueEntry", "office")) << driver.problem();
    ASSERT_TRUE(driver.press("ChangeButton")) << driver.problem();
    // Row 1 is the Disabled condition. Deleting it must leave the OR of the condition after it in
    // place.
    ASSERT_TRUE(driver.pickRow("ConditionList", 1)) << driver.problem();
    ASSERT_TRUE(driver.press("DeleteButton")) << driver.problem();
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    EXPECT_EQ(filter, "(UPPER(SCH:TaskType) = UPPER('Run Program')) OR "
                      "(INSTRING(UPPER('office'), UPPER(SCH:Description), 1, 1) > 0)");
    // Without the Disabled condition "Reports" passes by its type. "Call Anna's office" passes by
    // its description, and "Dentist" now matches neither part.
    EXPECT_EQ(filtered(filter), (std::vector<std::string>{"Backup the office", "Call Anna's office", "Reports"}));
}

TEST_F(QueryWizardTest, AValueOrAnExpressionThatCannotFilterIsRefusedWithItsReason) {
    filter = "(SCH:Every > 10)";
    open();
    ASSERT_TRUE(driver.setEntry("FieldList", "Every - Number of seconds/minutes/hours/etc.")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ValueEntry", "ten")) << driver.problem();
    // The answer is scripted before the press, because the message comes up while the press is
    // being handled.
    driver.answerMessage(ui::button::Ok, "'ten' is not a number");
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    // The refused condition was not added: the one row is the filter the dialog opened with.
    EXPECT_EQ(listed().size(), 1u);

    ASSERT_TRUE(driver.press("ManualButton")) << driver.problem();
    // The form of the expression is right, but SCH:Nonsense is no field of the file, so it cannot
    // be used as a filter.
    ASSERT_TRUE(driver.setEntry("ExpressionEntry", "SCH:Every > 10 AND SCH:Nonsense = 1")) << driver.problem();
    driver.answerMessage(ui::button::Ok, "The query you have designed is invalid.\nPlease review your query");
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    ASSERT_NE(wizard(), nullptr) << "the dialog stays open";
    EXPECT_NE(driver.dialogs().shown().back().text.find("Nonsense"), std::string::npos);
    EXPECT_EQ(driver.dialogs().shown().back().title, "Invalid Query");
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    EXPECT_EQ(finished, false);
    EXPECT_EQ(filter, "(SCH:Every > 10)") << "a cancelled dialog keeps the list's filter";

    // A valid expression typed by hand is kept as typed and opens by hand again.
    open();
    ASSERT_TRUE(driver.press("ManualButton")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ExpressionEntry", "SCH:Date = 72768 OR SCH:Every = 2")) << driver.problem();
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(filter, "SCH:Date = 72768 OR SCH:Every = 2");
    // Date 72768 finds "Backup the office" and "Reports"; Every = 2 adds "Call Anna's office".
    EXPECT_EQ(filtered(filter), (std::vector<std::string>{"Backup the office", "Call Anna's office", "Reports"}));
    open();
    // ManualButton is not pressed this time: the dialog itself comes up with the typed expression
    // in its entry.
    EXPECT_EQ(driver.shows("ExpressionEntry"), filter);
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
}

} // namespace
