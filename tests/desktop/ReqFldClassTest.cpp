/*
 * Checks how empty required fields are found and reported, first the text functions alone and then
 * a whole form. The form's list of required entries is built in tab order with the prompt of each
 * one; pressing OK or Next looks for the first empty entry, shows one message, puts the cursor
 * there and turns to its page. OK looks at all visible pages and Next at its own page, unless the
 * setup turns that check off. Pages count from 1 here, while the tabs of the sheet count from 0.
 */
#include "desktop/ReqFldClass.h"
#include "desktop/ReqFldText.h"

#include "HelperFixture.h"
#include "ui/Controls.h"

using desktoptest::FormSetup;
using desktoptest::HelperFixture;
using desktoptest::Log;

TEST(ReqFldTextTest, FillsThePlaceholders) {
    // The blanks after "Last Name" are there to be clipped: the message must read "Last Name" in
    // quotes with none inside them.
    const desktop::ReqFldNames names{"Last Name  ", "Family name", "Last name of the contact", "C_:LastName"};
    struct Case {
        const char* text;
        const char* expected;
    };
    // Placeholders match in any letter case. The prompt and the field name are put in with quotes
    // around them, the message and the tip without. An incomplete @PROMP or a lone @ stays as it
    // is.
    const Case cases[] = {
        {"@PROMPT must be entered.", "\"Last Name\" must be entered."},
        {"@prompt / @Msg / @TIP / @field", "\"Last Name\" / Family name / Last name of the contact / \"C_:LastName\""},
        {"Fill in @PROMPT, then @PROMPT again.", "Fill in \"Last Name\", then \"Last Name\" again."},
        {"Nothing to put in.", "Nothing to put in."},
        {"@PROMP and @ alone", "@PROMP and @ alone"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::ReqFldMessage(c.text, names), c.expected) << c.text;
    // A prompt that holds a placeholder is put in once, not expanded again and again.
    EXPECT_EQ(desktop::ReqFldMessage("@PROMPT must be entered.", {"@PROMPT", "", "", ""}),
              "\"@PROMPT\" must be entered.");
    EXPECT_EQ(desktop::PromptText("&Last Name:"), "Last Name");
    // Ampersands are dropped, even a doubled one, and so is the colon, but the blank between them
    // stays: PromptText does not clip.
    EXPECT_EQ(desktop::PromptText("Co&mpany: &&"), "Company ");
}

namespace {
class ReqFldClassTest : public HelperFixture {
protected:
    // OK (or Next) answers a message; the text it showed and where the cursor went.
    struct Told {
        std::string text;
        // The object name of the focused widget, or empty when nothing has the focus.
        std::string focus;
        int page;
    };
    // Presses the button, checks that the message has the usual title, icon and button, and
    // returns the parts that differ from test to test. The answer has to be scripted before the
    // press, because the message opens while the press is being handled.
    Told pressExpectingMessage(const char* button) {
        driver.answerMessage(ui::button::Ok);
        EXPECT_TRUE(driver.press(button)) << driver.problem();
        const auto& shown = driver.dialogs().shown();
        EXPECT_FALSE(shown.empty());
        // A fatal assertion can't be used in a function that returns a value, so this check keeps
        // back() from being called on an empty list.
        if (shown.empty())
            return {};
        EXPECT_EQ(shown.back().title, "Missing Information");
        EXPECT_EQ(shown.back().icon, ui::Icon::Exclamation);
        EXPECT_EQ(shown.back().buttons, ui::button::Ok);
        return {shown.back().text, focused() ? focused()->objectName().toStdString() : std::string(), page()};
    }
};
} // namespace

TEST_F(ReqFldClassTest, ListsTheRequiredEntriesInTabOrderWithTheirPrompts) {
    desktoptest::HelperForm& f = start();
    std::vector<std::string> listed;
    for (const auto& entry : f.required.Fields())
        listed.push_back(entry.FldName + "=" + entry.PPrompt);
    // Two prompts before the company entry: the second one names it.
    EXPECT_EQ(listed, (std::vector<std::string>{"LastNameEntry=Last Name", "CompanyEntry=Company", "PhoneEntry=Phone",
                                                "NoteEntry=Note"}));
    EXPECT_EQ(f.required.Fields()[0].PMsg, "Family name");
    EXPECT_EQ(f.required.Fields()[0].PTip, "Last name of the contact");

    // A later tab order is the list's order.
    QWidget::setTabOrder(f.form.CompanyEntry, f.form.LastNameEntry);
    // Init reads the form anew, so the changed tab order shows in the list only as it is rebuilt
    // here.
    f.required.Init(f, "Missing Information", "@PROMPT must be entered.");
    EXPECT_EQ(f.required.Fields()[0].FldName, "CompanyEntry");
    f.required.RemoveField(f.form.CompanyEntry);
    // The new entry takes its place by tab order, which is the front of the list, and its prompt
    // "C&ategory:" is cleaned to "Category".
    f.required.AddField(f.form.CategoryEntry, "C&ategory:", "Kind of contact", "", "C_:ContactCategory");
    // The entry is already listed. With false as the last argument the second call changes
    // nothing; with true, further down, it replaces the prompt.
    f.required.AddField(f.form.CategoryEntry, "Ignored", "", "", "", false);
    std::vector<std::string> after;
    for (const auto& entry : f.required.Fields())
        after.push_back(entry.PPrompt);
    EXPECT_EQ(after, (std::vector<std::string>{"Category", "Last Name", "Phone", "Note"}));
    f.required.AddField(f.form.CategoryEntry, "Group", "", "", "", true);
    EXPECT_EQ(f.required.Fields()[0].PPrompt, "Group");
}

TEST_F(ReqFldClassTest, OkNamesTheFirstEmptyFieldInTabOrderAndPutsTheCursorThere) {
    // The setup is shared through FormSetup(), so it is filled in before start() brings the form
    // up.
    FormSetup().mode = 2; // a plain sheet: OK looks at every page
    FormSetup().hideDetails = true;
    desktoptest::HelperForm& f = start();
    struct Step {
        const char* fill; // the entry filled before OK
        const char* text;
        const char* focus;
        int page;
    };
    const Step steps[] = {
        {nullptr, "\"Last Name\" must be entered.", "LastNameEntry", 1},
        {"LastNameEntry", "\"Company\" must be entered.", "CompanyEntry", 1},
        // The Details page is hidden, so its phone is not asked for; the note on another page is.
        {"CompanyEntry", "\"Note\" must be entered.", "NoteEntry", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.fill) {
            // The message before may have left another page in front, so the sheet goes back to
            // its first page, where both entries to be filled lie.
            ASSERT_TRUE(driver.pickTab("Sheet", 0));
            ASSERT_TRUE(driver.setEntry(step.fill, "x")) << driver.problem();
        }
        const Told told = pressExpectingMessage("OkButton");
        EXPECT_EQ(told.text, step.text);
        EXPECT_EQ(told.focus, step.focus);
        EXPECT_EQ(told.page, step.page);
        // A press that ends in a message must not save.
        EXPECT_EQ(Log().saves, 0);
    }
    // Shown again and still empty, the phone is asked for.
    f.form.Sheet->setTabVisible(1, true);
    // With the note filled, the phone on page 2, tab index 1, is the only entry still empty.
    ASSERT_TRUE(driver.setEntry("NoteEntry", "a note"));
    EXPECT_EQ(pressExpectingMessage("OkButton").text, "\"Phone\" must be entered.");
    ASSERT_TRUE(driver.setEntry("PhoneEntry", "555"));
    // The list of shown messages keeps the earlier ones, so silence is proved by its size staying
    // the same.
    const std::size_t messages = driver.dialogs().shown().size();
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.dialogs().shown().size(), messages); // all filled: nothing said
    EXPECT_EQ(Log().saves, 1);
    EXPECT_EQ(Log().saved.Phone, "555");
}

TEST_F(ReqFldClassTest, NextAsksOnlyForTheFieldsOfItsPage) {
    desktoptest::HelperForm& f = start();
    const Told first = pressExpectingMessage("NextButton");
    EXPECT_EQ(first.text, "\"Last Name\" must be entered.");
    EXPECT_EQ(first.page, 1);
    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Smith"));
    ASSERT_TRUE(driver.setEntry("CompanyEntry", "Velmora"));
    ASSERT_TRUE(driver.press("NextButton"));
    // Page 1 is complete, and that is enough for Next.
    EXPECT_EQ(page(), 2); // the phone and note on later pages did not stop it
    // Disabled and no-longer-required fields are passed over.
    f.form.PhoneEntry->setEnabled(false);
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 3);
    // No Init follows this change, yet OK must already pass the note over.
    ui::SetRequired(f.form.NoteEntry, false);
    const std::size_t messages = driver.dialogs().shown().size();
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.dialogs().shown().size(), messages);
    EXPECT_EQ(Log().saves, 1);
}

TEST_F(ReqFldClassTest, OkOnTheLastPageBringsTheWizardBackToTheMissingField) {
    // With the check on Next turned off, two presses walk past the empty pages 1 and 2 to page 3,
    // which leaves the finding to OK.
    FormSetup().checkPageOnNext = false;
    desktoptest::HelperForm& f = start();
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.setEntry("NoteEntry", "n"));
    const Told told = pressExpectingMessage("OkButton");
    // The phone on page 2 is empty too, but the last name comes first in tab order, so the wizard
    // goes back two pages and not one.
    EXPECT_EQ(told.text, "\"Last Name\" must be entered.");
    EXPECT_EQ(told.page, 1);
    EXPECT_EQ(f.wizard.CurTab(), 1); // the wizard followed the sheet
    // Back being disabled shows that the buttons were brought in line with page 1 as well.
    EXPECT_FALSE(f.form.BackButton->isEnabled());
}
