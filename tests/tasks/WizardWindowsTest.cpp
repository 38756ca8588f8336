#include "tasks/WizardNewBirthdays.h"
#include "tasks/WizardScript.h"

#include "TaskEditorFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "runtime/Date.h"
#include "runtime/Time.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/ScriptEditAsText.h"
#include "support/LayoutCheck.h"
#include "support/PackedField.h"
#include "support/Screenshot.h"
#include "tasks/ScheduleListServices.h"
#include "ui/ProcedureRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

// Tab indexes of the script wizard's sheet, in page order. They are compared with currentIndex(),
// which counts hidden tabs too, so CategoryPage is still 2 when WhenPage is hidden for a hot key.
enum ScriptPage { CommandPage, WhenPage, CategoryPage, AdvancedPage };

// Stands in for the step editor: a new step goes after the task's last one and is named by a letter; a delete takes
// the step in the buffer.
class StepEditor {
public:
    // exchange() hands back the procedure registered until now, which the destructor needs to put
    // back. The registered lambda holds this object's address, so the object must stay in place
    // for as long as the registration lasts.
    StepEditor() {
        previous_ = ui::ProcedureRegistry::global().exchange(tasks::UpdateScriptingProcedure, [this] { edit(); });
    }
    ~StepEditor() { ui::ProcedureRegistry::global().exchange(tasks::UpdateScriptingProcedure, previous_); }
    // Runs on for the whole test, across wizards and tasks. A copied step takes no letter from it:
    // after F was added and A copied, the next new step would be G.
    char next = 'A';

private:
    // Takes its orders as a registered procedure does: the request from GlobalRequest(), the step
    // from the SCRIPTING buffer of the calling thread's file set, and the result back through
    // GlobalResponse() and that same buffer.
    void edit() {
        data::QvFileSet& files = data::ThreadFiles();
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        runtime::DataFile& file = files.File<data::SCRIPTING>();
        // Set before the request is looked at, so the caller is told of completion even when a
        // delete finds no such step.
        ui::GlobalResponse() = ui::RequestCompleted;
        if (ui::GlobalRequest() == ui::InsertRecord) {
            // Taken before lastSequence() reads over the buffer. Text already in the buffer means
            // the caller wants a copy of a step; an empty one means a new step.
            const std::string copied(runtime::text(step.Keystrokes));
            // step is a reference to the record buffer, so the record is copied out, numbered and
            // written back. With steps 1 to 5 stored, the new one gets 6; putting it in its place
            // among the others is left to the wizard.
            data::SCRIPTING made = step;
            made.Sequence = scripts::TaskScriptSteps(files).lastSequence(made.ID) + 1; // reads into the buffer
            step = made;
            runtime::setText(step.Action, "Comment");
            // A new step is named "A", "B" and so on; a copy of "A" becomes "A'", so a test can
            // tell the copy from its source.
            runtime::setText(step.Keystrokes, copied.empty() ? std::string(1, next++) : copied + "'");
            file.add();
        } else if (ui::GlobalRequest() == ui::DeleteRecord) {
            // The row is fetched by the key values in the buffer, which makes it the current one
            // for the erase. When the fetch fails nothing is erased.
            if (file.get(data::SCRIPTING::KeyID) == runtime::ErrorCode::NoError)
                file.erase();
        }
    }
    ui::ProcedureRegistry::Procedure previous_;
};

// Adds to the task editor fixture what both wizards need: finding a window by its procedure,
// reading the page and the stored script, and starting the script wizard with a given request.
class WizardWindowsTest : public taskstest::TaskEditorTest {
protected:
    ui::WindowManager* window(std::string_view procedure) { return driver.window(procedure); }
    // An empty title stands for a window that is not open, so a failed start shows up as a plain
    // mismatch and not as a null dereference.
    std::string title(std::string_view procedure) {
        return window(procedure) ? window(procedure)->Window()->windowTitle().toStdString() : std::string();
    }
    // Both wizards call their tab control "Sheet", so this serves either. The cast is not checked
    // for null: a wizard must be open.
    int page() { return qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(); }
    // The task's steps by their letters, in order, and their numbers.
    std::string script(std::int32_t task) {
        // Reads all steps in key order and keeps those of one task. The running number is compared
        // too, so each use of this helper also checks that the task's steps are numbered 1, 2, 3
        // without gap or duplicate; steps 1, 2, 4 would fail at the third with 4 against 3.
        std::string letters;
        std::int32_t expected = 1;
        for (const data::SCRIPTING& step : rows<data::SCRIPTING>(data::SCRIPTING::KeyID))
            if (step.ID == task) {
                // Appends the step's whole text, so a copy adds two characters: steps "A", "A'"
                // and "C" read as "AA'C".
                letters += std::string(runtime::text(step.Keystrokes));
                // The count goes up even after a mismatch, and the letters gathered so far are
                // printed to show which step is out of place.
                EXPECT_EQ(byValue(step.Sequence), expected++) << letters;
            }
        return letters;
    }
    // The defaults open the wizard for a new task. A task number in fetch loads that task into the
    // buffer first, as a caller does before asking to view or change it.
    void startScriptWizard(int request = 0, std::int32_t fetch = 0) {
        // Overwritten only when the wizard has returned, so -1 means it is still open.
        response = -1;
        driver.start([this, request, fetch] {
            // Asked for inside the lambda, so it is the file set of the thread that runs the
            // wizard, whichever thread that is.
            data::QvFileSet& own = data::ThreadFiles();
            own.Access<data::SCHEDULE>().Open();
            // The key value has to be in the buffer before get(), which searches by it. With 0 no
            // fetch follows.
            own.record<data::SCHEDULE>().ID = fetch;
            if (fetch) {
                EXPECT_EQ(own.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
            }
            // Set last, right before the call, so that nothing done while fetching comes between
            // the request and the wizard that reads it.
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call(tasks::WizardScriptProcedure);
            response = ui::GlobalResponse();
            // Balances the Open() above once the wizard is closed; until then the schedule file
            // stays open under it.
            own.Access<data::SCHEDULE>().Close();
        });
        // A failed ASSERT leaves only this helper. The calling test goes on and meets the missing
        // window at its next step.
        ASSERT_NE(window(tasks::WizardScriptProcedure), nullptr) << driver.problem();
    }
    std::int32_t wizardTask() { return data::ThreadFiles().record<data::SCHEDULE>().ID; }
    StepEditor editor;
};

// A birth date in another form than the user's date picture is refused with the form wanted, shown as the date
// typed where it reads as one.
TEST_F(WizardWindowsTest, TheBirthdayWizardSaysWhichFormOfDateItWants) {
    // Has to be in place before the wizard opens and uses the date picture.
    runtime::setText(globals->GLO.DateFormat, "d3"); // MMM d,yyyy
    driver.start(tasks::WizardNewBirthdaysProcedure);
    ASSERT_NE(window(tasks::WizardNewBirthdaysProcedure), nullptr) << driver.problem();
    // The first two are 15 March 1990 in other forms, and the message repeats that day in the
    // wanted one. The third names a day that does not exist and so cannot be repeated; its message
    // still shows MAR 15,1990.
    const std::pair<const char*, const char*> refused[] = {
        {"03/15/1990", "\"03/15/1990\" is not a valid date. Enter it as MAR 15,1990."},
        {"15.03.1990", "\"15.03.1990\" is not a valid date. Enter it as MAR 15,1990."},
        {"02/30/1990", "\"02/30/1990\" is not a valid date. Enter it as MAR 15,1990."},
    };
    for (const auto& [typed, message] : refused) {
        // Queued before the entry is made, because the message box opens while setEntry() is at
        // work and must find its answer waiting.
        driver.answerMessage(ui::button::Ok, message);
        ASSERT_TRUE(driver.setEntry("DateEntry", typed)) << driver.problem();
        // Calling back() on an empty list is undefined, so the test must stop here when no message
        // came up.
        ASSERT_FALSE(driver.dialogs().shown().empty());
        // Only the end is compared, so whatever the dialog puts before the message does not
        // matter.
        EXPECT_TRUE(driver.dialogs().shown().back().text.ends_with(message)) << driver.dialogs().shown().back().text;
    }
    ASSERT_TRUE(driver.setEntry("DateEntry", "MAR 15,1990"));
    // Each queued answer was used by its refused date, and the well-formed date after them went in
    // without needing one.
    EXPECT_EQ(driver.dialogs().pending(), 0u);
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
}

// Follows one birthday from the first page to the saved row, then opens a second wizard and
// cancels it to see that nothing is left over.
TEST_F(WizardWindowsTest, TheBirthdayWizardBuildsAYearlyReminderPageByPage) {
    driver.start(tasks::WizardNewBirthdaysProcedure);
    ASSERT_NE(window(tasks::WizardNewBirthdaysProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(tasks::WizardNewBirthdaysProcedure), "Birthday/Anniversary Wizard");
    // The row exists as soon as the wizard opens. OK fills this same row, so there is still one
    // afterwards, and Cancel takes it away again.
    EXPECT_EQ(tasks().size(), 1u); // the reserved number
    screenshot(window(tasks::WizardNewBirthdaysProcedure), "birthday-wizard-birthdate");

    // Next is refused while the name is empty: the message appears and the page stays at 0.
    driver.answerMessage(ui::button::Ok, "\"Birthday celebrant's name\" must be entered.");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 0);
    ASSERT_TRUE(driver.setEntry("NameEntry", "Ann"));
    ASSERT_TRUE(driver.setEntry("DateEntry", "03/03/1950"));
    ASSERT_TRUE(driver.press("WarnCheck"));
    // The seven days come back below as the warning date: 3 March 2001 less 7 is 24 February 2001.
    ASSERT_TRUE(driver.setEntry("DaysEntry", "7"));
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(driver.value("DescriptionEntry"), "Birthday: Ann");
    EXPECT_EQ(driver.value("OccasionGroup"), "Birthday");
    screenshot(window(tasks::WizardNewBirthdaysProcedure), "birthday-wizard-details");
    // Another occasion rebuilds what page 1 gave, over an edited description.
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Ann's day"));
    ASSERT_TRUE(driver.press("AnniversaryRadio"));
    EXPECT_EQ(driver.value("DescriptionEntry"), "Anniversary: Ann");
    // Back to the first occasion. The saved description is "Birthday: Ann", so the text is built
    // anew once more and the hand-edited "Ann's day" does not return.
    ASSERT_TRUE(driver.press("BirthdayRadio"));
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), 2);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("AlarmFileEntry"))->isEnabled());
    screenshot(window(tasks::WizardNewBirthdaysProcedure), "birthday-wizard-alarm");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(window(tasks::WizardNewBirthdaysProcedure), nullptr);

    const std::vector<data::SCHEDULE> saved = tasks();
    ASSERT_EQ(saved.size(), 1u);
    const data::SCHEDULE& row = saved[0];
    EXPECT_EQ(runtime::text(row.Description), "Birthday: Ann");
    EXPECT_EQ(runtime::text(row.ScheduleType), "Yearly");
    EXPECT_EQ(runtime::text(row.TaskType), "Display Message");
    EXPECT_EQ(runtime::text(row.Category), "Reminders");
    // The first 3 March still to come, not the year of birth; 1950 lives on only in the message,
    // as an argument of AGE().
    EXPECT_EQ(byValue(row.Date), runtime::makeDate(3, 3, 2001)); // 3 March is past on 22 March 2000
    // Shown as 06:00 in lists and reports, not a hundredth before.
    EXPECT_EQ(runtime::clockTime(byValue(row.Time)), (runtime::ClockTime{6, 0, 0, 0}));
    EXPECT_EQ(byValue(row.AdvanceWarnDate), byValue(row.Date) - 7);
    EXPECT_EQ(row.Disabled, 0);
    // As the message box hands it back: line feeds.
    EXPECT_EQ(messageOf(row.ID), "It's Ann's birthday today!\n\nAge: [= AGE(DATE(3,3,1950),TODAY())]");
    // Kept for the second wizard below, whose run must leave the number of categories as it is
    // here.
    const std::vector<data::CATEGORIES> categories = rows<data::CATEGORIES>(data::CATEGORIES::KeyCategory);
    EXPECT_EQ(std::count_if(categories.begin(), categories.end(),
                            [](const data::CATEGORIES& c) { return runtime::text(c.Category) == "Reminders"; }),
              1);

    // A second wizard cancelled gives its number back; "Reminders" is not added twice.
    driver.start(tasks::WizardNewBirthdaysProcedure);
    ASSERT_NE(window(tasks::WizardNewBirthdaysProcedure), nullptr);
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(tasks().size(), 1u);
    EXPECT_EQ(rows<data::CATEGORIES>(data::CATEGORIES::KeyCategory).size(), categories.size());
}

TEST_F(WizardWindowsTest, TheBirthdayWizardsFirstPageShowsItsTextsWholeAtItsUsualSize) {
    driver.start(tasks::WizardNewBirthdaysProcedure);
    ui::WindowManager* wizard = window(tasks::WizardNewBirthdaysProcedure);
    ASSERT_NE(wizard, nullptr) << driver.problem();
    QWidget* shown = wizard->Window();
    // Both sizes are read when the list is built, before the first resize, so the second turn uses
    // the minimum size the window had at the start.
    for (const QSize size : {shown->size(), shown->minimumSize()}) {
        shown->resize(size);
        // Lets the layout settle at the new size before anything is measured.
        driver.waitIdle();
        // Picks the controls to check and returns how many there were.
        const std::size_t checked = testsupport::checkLayout(shown, [](QWidget* control) {
            // A spin box holds a line edit of its own. That inner one is left out, as the spin box
            // itself is already checked.
            const bool insideSpin = qobject_cast<QAbstractSpinBox*>(control->parentWidget()) != nullptr;
            return qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                   (qobject_cast<QLineEdit*>(control) && !insideSpin) || qobject_cast<QSpinBox*>(control);
        });
        // Guards against a check that passes only because it found next to nothing to look at.
        EXPECT_GT(checked, 8u);
        // The controls with longer texts are also compared with their size hint, the width they
        // ask for to show their text whole.
        for (const char* name : {"WarnCheck", "DaysPrompt", "DatePrompt", "ExactRadio", "MonthDayRadio"}) {
            auto* control = qobject_cast<QWidget*>(driver.control(name));
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << " at " << size.width();
        }
    }
    // Taken after the loop, so the picture shows the window at its minimum size, the tighter of
    // the two.
    testsupport::saveScreenshot(shown, "WizardNewBirthdays");
    driver.press("CancelButton");
}

TEST_F(WizardWindowsTest, TheBirthdayWizardShowsItsPictureBesideEveryPage) {
    driver.start(tasks::WizardNewBirthdaysProcedure);
    ASSERT_NE(window(tasks::WizardNewBirthdaysProcedure), nullptr) << driver.problem();
    auto* picture = qobject_cast<QLabel*>(driver.control("HandPicture"));
    ASSERT_NE(picture, nullptr);
    // A copy, so the natural size stays at hand for comparison while the pages change.
    const QPixmap pixmap = picture->pixmap();
    ASSERT_FALSE(pixmap.isNull()) << "the picture is not in the program";
    // The first page does not let Next through without a name.
    ASSERT_TRUE(driver.setEntry("NameEntry", "Ann"));
    auto* sheet = qobject_cast<QWidget*>(driver.control("Sheet"));
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(picture->isVisible()) << "page " << page();
        // Whole, at the left of the pages and level with their top.
        EXPECT_GE(picture->width(), pixmap.width());
        EXPECT_GE(picture->height(), pixmap.height());
        // QRect::right() is left plus width less 1: a picture 100 wide at 0 ends at 99 and passes
        // beside a sheet that starts at 100. Both rectangles are relative to the parent, so the
        // comparison needs the two controls to share one.
        EXPECT_LE(picture->geometry().right(), sheet->geometry().left());
        EXPECT_EQ(picture->geometry().top(), sheet->geometry().top());
        // Three pages take two presses; on the last turn there is no page to go on to.
        if (turn < 2) {
            ASSERT_TRUE(driver.press("NextButton"));
        }
    }
    EXPECT_EQ(page(), 2);
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
}

// The script wizard's picture shows below its last two pages only, whole, and its room stays on the others.
TEST_F(WizardWindowsTest, TheScriptWizardShowsItsPictureOnItsLastTwoPages) {
    startScriptWizard();
    auto* picture = qobject_cast<QLabel*>(driver.control("ScriptingPicture"));
    ASSERT_NE(picture, nullptr);
    // Loaded here from the program's resources, independently of the wizard, so the label can be
    // compared with the real image and not just tested for having one.
    const QPixmap drawn(":/velmora/images/scripting.jpg");
    ASSERT_FALSE(drawn.isNull()) << "the picture is not in the program";
    // Compared as images, pixel by pixel, since QPixmap offers no comparison of contents.
    EXPECT_EQ(picture->pixmap().toImage(), drawn.toImage());
    auto* sheet = qobject_cast<QWidget*>(driver.control("Sheet"));
    // Taken on the first page, while the picture is hidden. The sheet must keep exactly this
    // rectangle on the later pages, which shows that the picture's room is reserved and not made
    // when it appears.
    const QRect pages = sheet->geometry();
    for (int at = CommandPage; at <= AdvancedPage; ++at) {
        EXPECT_EQ(page(), at);
        EXPECT_EQ(picture->isVisible(), at == CategoryPage || at == AdvancedPage) << "page " << at;
        EXPECT_EQ(sheet->geometry(), pages) << "page " << at;
        // Measured on the first page that shows the picture: at least its natural size, and
        // starting no higher than the sheet's lower edge.
        if (at == CategoryPage) {
            ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Nightly copy"));
            EXPECT_GE(picture->width(), drawn.width());
            EXPECT_GE(picture->height(), drawn.height());
            EXPECT_GE(picture->geometry().top(), sheet->geometry().bottom());
        }
        if (at < AdvancedPage) {
            ASSERT_TRUE(driver.press("NextButton")) << driver.problem();
        }
    }
    // Going back must undo it as well: from the last page to CategoryPage the picture stays, and
    // one page further back it goes.
    ASSERT_TRUE(driver.press("BackButton"));
    EXPECT_TRUE(picture->isVisible());
    ASSERT_TRUE(driver.press("BackButton"));
    EXPECT_FALSE(picture->isVisible());
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
}

TEST_F(WizardWindowsTest, TheScriptWizardWalksItsFourPagesAndSavesAScriptTask) {
    startScriptWizard();
    EXPECT_EQ(title(tasks::WizardScriptProcedure), "New Script Task Wizard");
    EXPECT_EQ(page(), CommandPage);
    // There is nothing to copy until a step exists; two added steps turn the button on.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("CopyStepButton"))->isEnabled());
    ASSERT_TRUE(driver.press("AddStepButton"));
    ASSERT_TRUE(driver.press("AddStepButton"));
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("CopyStepButton"))->isEnabled());
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-command");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), WhenPage);
    // A new task starts as a weekly one, which is why the day check boxes can be seen before
    // anything is chosen.
    EXPECT_EQ(driver.value("ScheduleTypeGroup"), "Day of Week");
    // isVisibleTo() asks whether the box would show if the window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("SundayCheck"))
                    ->isVisibleTo(window(tasks::WizardScriptProcedure)->Window()));
    // Every two hours: No History is ticked.
    ASSERT_TRUE(driver.press("EveryRadio"));
    ASSERT_TRUE(driver.setEntry("EveryEntry", "2"));
    ASSERT_TRUE(driver.setEntry("EveryTypeCombo", "hour(s)"));
    // The test never presses this box: choosing an interval of hours ticked it.
    EXPECT_EQ(driver.value("NoHistoryCheck"), "1");
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-when");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), CategoryPage);
    EXPECT_EQ(driver.value("CategoryCombo"), "General");
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Back up the books"));
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-category");
    // For a normal task OK is off on this page and comes on only at the last one, so the user
    // passes the advanced page before saving.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("OkButton"))->isEnabled());
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(page(), AdvancedPage);
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("OkButton"))->isEnabled());
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-advanced");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(window(tasks::WizardScriptProcedure), nullptr);
    // Written after the wizard's procedure returned, so this also proves that the call came to its
    // end.
    EXPECT_EQ(response, ui::RequestCompleted);

    const std::vector<data::SCHEDULE> saved = tasks();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(runtime::text(saved[0].TaskType), "Run Program");
    // The work is in the steps, so the command holds only a placeholder, although the task type is
    // "Run Program".
    EXPECT_EQ(runtime::text(saved[0].Command), "N/A");
    // Choosing "every 2 hours" replaces the weekly default: the type is stored as "Custom" and the
    // 2 goes to Every.
    EXPECT_EQ(runtime::text(saved[0].ScheduleType), "Custom");
    EXPECT_EQ(byValue(saved[0].Every), 2);
    EXPECT_EQ(runtime::text(saved[0].Description), "Back up the books");
    EXPECT_EQ(saved[0].Disabled, 0);
    EXPECT_EQ(script(saved[0].ID), "AB");
}

TEST_F(WizardWindowsTest, TheScriptWizardOrdersItsSteps) {
    startScriptWizard();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(driver.press("AddStepButton"));
    // The number reserved when the wizard opened. The steps hang on it before the task itself is
    // saved.
    const std::int32_t id = tasks()[0].ID;
    EXPECT_EQ(script(id), "ABCDE");
    // One press and the script expected after it. The moves run on from each other, so each order
    // is the result of all the presses up to there, and a new entry in the middle changes those
    // that follow.
    struct Move {
        const char* button;
        int row; // highlighted before the press
        const char* order;
    };
    // Rows count from 0. Top on row 3 takes D out of ABCDE and puts it first: DABCE. Bottom on row
    // 0 then sends that D to the end: ABCED. Down on row 1 swaps B with C: ACBED.
    const Move moves[] = {
        {"MoveUpButton", 0, "ABCDE"},   // the first step up: nothing
        {"MoveDownButton", 4, "ABCDE"}, // the last step down: nothing
        {"MoveTopButton", 3, "DABCE"},  // no gaps, no step left parked
        {"MoveBottomButton", 0, "ABCED"},   {"MoveDownButton", 1, "ACBED"},
        {"MoveUpButton", 4, "ACBDE"},       {"AddStepButton", 2, "ACBFDE"}, // a new step after the highlighted third
        {"CopyStepButton", 0, "AA'CBFDE"},                                  // a copy of the first, right after it
        {"DeleteStepButton", 0, "A'CBFDE"},                                 // the first deleted: renumbered from 1
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.button);
        // Highlighted afresh for each move, so the result does not depend on where the previous
        // command left the highlight.
        ASSERT_TRUE(driver.pickRow("StepList", move.row)) << driver.problem();
        ASSERT_TRUE(driver.press(move.button)) << driver.problem();
        // Besides the order this checks the numbers 1 to n, so a move that leaves a gap or a
        // duplicate fails here even when the letters are right.
        EXPECT_EQ(script(id), move.order);
    }
    // Cancel: a new task leaves neither its steps nor its number behind.
    ASSERT_TRUE(driver.press("CancelButton"));
    // The response must say cancelled, since a caller has no other sign that the number it was
    // given is gone.
    EXPECT_EQ(response, ui::RequestCancelled);
    EXPECT_TRUE(tasks().empty());
    EXPECT_TRUE(stepOwners().empty());
}

// A template whose steps are comments named by the letters given.
class TemplateWizardTest : public WizardWindowsTest {
protected:
    // Stores the template before a test opens the wizard, so the template list has its row from
    // the start.
    TemplateWizardTest() {
        files.Access<data::SCRIPTTEMPLATES>().Open();
        auto& tpl = files.record<data::SCRIPTTEMPLATES>();
        // The buffer is shared, so it is emptied first to keep earlier contents out of the new
        // row.
        tpl = {};
        // The same 7 goes into the detail rows below and is what ties them to this template.
        tpl.Wiz_ID = 7;
        runtime::setText(tpl.Description, "Greeting");
        EXPECT_EQ(files.File<data::SCRIPTTEMPLATES>().add(), runtime::ErrorCode::NoError);
        files.Access<data::SCRIPTTEMPLATES>().Close();
        files.Access<data::SCRIPTTEMPLATEDETAILS>().Open();
        data::LONG sequence = 0;
        for (const char* letter : {"X", "Y"}) {
            auto& step = files.record<data::SCRIPTTEMPLATEDETAILS>();
            step = {};
            step.Wiz_ID = 7;
            // Counts up before use: X gets 1 and Y gets 2, the order in which the wizard is
            // expected to add them.
            step.Sequence = ++sequence;
            runtime::setText(step.Action, "Comment");
            runtime::setText(step.Keystrokes, letter);
            EXPECT_EQ(files.File<data::SCRIPTTEMPLATEDETAILS>().add(), runtime::ErrorCode::NoError);
        }
        files.Access<data::SCRIPTTEMPLATEDETAILS>().Close();
        // Puts the answering menu in and keeps the one that was there. The service holds only a
        // pointer to a member of this fixture, so it must be replaced before the fixture goes.
        previousPopup_ = std::exchange(tasks::scheduleListServices().popup, &menu);
    }
    // Runs before the members are destroyed, so the service does not point at a menu that no
    // longer exists.
    ~TemplateWizardTest() override { tasks::scheduleListServices().popup = previousPopup_; }
    // A right click on the step list, answered with the item of that name.
    void stepMenu(const char* answer) {
        // Set before the signal is emitted, because the menu asks for its answer while it is being
        // shown.
        menu.answer = answer;
        auto* list = qobject_cast<QAbstractItemView*>(driver.control("StepList"));
        // Emits the signal Qt sends for a custom context menu, so no mouse event has to find its
        // way to the list.
        emit list->customContextMenuRequested(QPoint(2, 2));
        ASSERT_TRUE(driver.waitIdle()) << driver.problem();
    }
    // Picks the item by its control name and keeps what was offered. An empty answer closes the
    // menu without a choice.
    xploretest::AnsweredTreeMenu menu;

private:
    ui::TreeMenu* previousPopup_ = nullptr;
};

TEST_F(TemplateWizardTest, ADoubleClickOnATemplateAddsItsSteps) {
    startScriptWizard();
    const std::int32_t id = tasks()[0].ID;
    ASSERT_TRUE(driver.activateRow("TemplateList", 0)) << driver.problem();
    EXPECT_EQ(script(id), "XY");
    // Again: numbered on after the steps there are.
    ASSERT_TRUE(driver.activateRow("TemplateList", 0)) << driver.problem();
    // The second pair must get the numbers 3 and 4; numbering it from 1 again would trip the
    // number check inside script().
    EXPECT_EQ(script(id), "XYXY");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_TRUE(stepOwners().empty());
}

TEST_F(TemplateWizardTest, TheStepListsPopupMenuRunsTheStepCommands) {
    startScriptWizard();
    const std::int32_t id = tasks()[0].ID;
    // No steps yet: Copy is offered greyed and does nothing.
    stepMenu("CopyStepButton");
    // One line for each item, the control's name and then its caption; "-" is a separator and "~"
    // marks a greyed item.
    EXPECT_EQ(menu.shown, "AddTemplateButton &Add template to script\n-\nEditTextButton Edit as &Text\n-\n"
                          "ImportButton Import\nExportButton E&xport\n~CopyStepButton Cop&y\n");
    EXPECT_EQ(script(id), "");
    // The highlighted template's steps.
    ASSERT_TRUE(driver.pickRow("TemplateList", 0));
    stepMenu("AddTemplateButton");
    EXPECT_EQ(script(id), "XY");
    // A copy of the highlighted step, right after it; with steps there Copy is offered.
    ASSERT_TRUE(driver.pickRow("StepList", 0));
    stepMenu("CopyStepButton");
    EXPECT_EQ(menu.shown.find('~'), std::string::npos);
    EXPECT_EQ(script(id), "XX'Y");
    // The text editor, asked to change the task's script: the one the program registers.
    EXPECT_TRUE(ui::ProcedureRegistry::global().has(scripts::ScriptEditAsTextProcedure));
    int edits = 0;
    // A counter takes the editor's place, so the test sees the call and its request without a
    // window opening. It refers to a local variable, so the old procedure has to be put back
    // before the test ends.
    const auto previous = ui::ProcedureRegistry::global().exchange(scripts::ScriptEditAsTextProcedure, [&edits] {
        ++edits;
        EXPECT_EQ(ui::GlobalRequest(), ui::ChangeRecord);
    });
    stepMenu("EditTextButton");
    ui::ProcedureRegistry::global().exchange(scripts::ScriptEditAsTextProcedure, previous);
    EXPECT_EQ(edits, 1);
    // Closed without a choice: nothing.
    stepMenu("");
    EXPECT_EQ(script(id), "XX'Y");
    // Copy while greyed, the template, Copy again, the text editor and the empty choice: showing
    // the menu counts even when nothing comes of it.
    EXPECT_EQ(menu.shows, 5);
    ASSERT_TRUE(driver.press("CancelButton"));
}

// Opens the wizard twice for one hot key: first with no task, which builds one, then with that
// task's number, which edits it.
TEST_F(WizardWindowsTest, HotKeyModeBuildsAndEditsTheHotKeysTask) {
    bool saved = false;
    std::int32_t hotId = -1;
    auto forHotKey = [&](std::int32_t id) {
        // The start returns while the wizard is still open, so id is captured by value; saved and
        // hotId are written only after the wizard closes and live in the test itself.
        driver.start([&, id] {
            data::SYSHOTKEYS& hot = data::ThreadFiles().record<data::SYSHOTKEYS>();
            hot = {};
            // 0 means the hot key has no task yet. After OK the wizard leaves the new task's
            // number in this field.
            hot.ID = id;
            runtime::setText(hot.HotKey, "CtrlShiftK");
            saved = tasks::WizardScriptForHotKey();
            hotId = data::ThreadFiles().record<data::SYSHOTKEYS>().ID;
        });
        ASSERT_NE(window(tasks::WizardScriptProcedure), nullptr) << driver.problem();
    };
    forHotKey(0);
    EXPECT_EQ(title(tasks::WizardScriptProcedure), "Hot Key Script Wizard");
    // The steps and the category only; OK from the start.
    auto* sheet = qobject_cast<QTabWidget*>(driver.control("Sheet"));
    EXPECT_FALSE(sheet->isTabVisible(WhenPage));
    EXPECT_FALSE(sheet->isTabVisible(AdvancedPage));
    // With the advanced page hidden there is no last page to wait for, unlike in a normal task.
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("OkButton"))->isEnabled());
    ASSERT_TRUE(driver.press("AddStepButton"));
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-hotkey-command");
    ASSERT_TRUE(driver.press("NextButton"));
    // One press goes from index 0 to index 2, over the hidden tab between them.
    EXPECT_EQ(page(), CategoryPage);
    EXPECT_EQ(driver.value("DescriptionEntry"), "Hot Key CtrlShiftK");
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-hotkey-category");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_TRUE(saved);
    std::vector<data::SCHEDULE> rows = tasks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(hotId, byValue(rows[0].ID));
    EXPECT_EQ(runtime::text(rows[0].TaskType), "Hot Key");
    EXPECT_EQ(runtime::text(rows[0].Category), "Hot Key");
    // A hot key's task is started by its key, so it carries no date, no time, no days and no shift
    // type.
    EXPECT_EQ(byValue(rows[0].Date), 0);
    EXPECT_EQ(byValue(rows[0].Time), 0);
    EXPECT_EQ(rows[0].Monday + rows[0].Sunday + rows[0].Saturday, 0);
    EXPECT_EQ(runtime::text(rows[0].ShiftType), "");
    EXPECT_EQ(script(hotId), "A");

    // Again: the task is edited; a step added and then Cancel keeps the script as it now is.
    forHotKey(hotId);
    EXPECT_EQ(title(tasks::WizardScriptProcedure), "Hot Key Script Wizard");
    EXPECT_EQ(driver.value("DescriptionEntry"), "Hot Key CtrlShiftK");
    ASSERT_TRUE(driver.press("AddStepButton"));
    ASSERT_TRUE(driver.press("CancelButton"));
    // True since the first wizard, so a false here can only come from the second call.
    EXPECT_FALSE(saved);
    EXPECT_EQ(tasks().size(), 1u);
    EXPECT_EQ(script(hotId), "AB");
}

TEST_F(WizardWindowsTest, ViewModeShowsTheTaskReadOnly) {
    const std::int32_t id = addTask("Weekly books", "Run Program");
    addStep(id, 1);
    // The only use here of a select request with a fetched task: the wizard must find the row in
    // the buffer and show it unchanged.
    startScriptWizard(ui::SelectRecord, id);
    EXPECT_EQ(title(tasks::WizardScriptProcedure), "View Script Task Wizard");
    EXPECT_EQ(driver.value("DescriptionEntry"), "Weekly books");
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("OkButton"))->isVisible());
    // With nothing to save there is nothing to cancel, so the same button is captioned as a close
    // button.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(driver.control("CancelButton"))->text(), "Cl&ose");
    screenshot(window(tasks::WizardScriptProcedure), "script-wizard-view");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(tasks().size(), 1u);
}

} // namespace
