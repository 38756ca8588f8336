// The script list of a task and the script templates window over real data files: steps placed and renumbered
// around the highlighted one, moves, one list a task, the task's record left alone, the script as text through the
// clipboard, a template chosen and applied with its token prompts, the template form and the printed scripts.

#include "scripts/BrowseScriptTemplates.h"
#include "scripts/BrowseScripting.h"
#include "scripts/UpdateScriptTemplates.h"
#include "scripts/UpdateScripting.h"

#include "data/QvFileSetFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "lists/XploreClass.h"
#include "platform/FakeClipboard.h"
#include "scripting/StoredScriptSteps.h"
#include "support/AnsweredMenu.h"
#include "support/PackedField.h"
#include "support/PdfText.h"
#include "ui/ListView.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace scripts {
namespace {

using testsupport::byValue;
constexpr data::LONG TaskA = 7;
constexpr data::LONG TaskB = 8;

// Each test fills the data files, starts a window procedure through the driver, works it by the
// names of its controls, and then reads the steps back from the files. The stored script and the
// open list can thus be checked separately.
class ScriptListWindowsTest : public datatest::QvFileSetTest {
protected:
    ScriptListWindowsTest() {
        files.Access<data::SCRIPTING>().Open();
        files.Access<data::SCRIPTTEMPLATEDETAILS>().Open();
        files.Access<data::SCRIPTTEMPLATES>().Open();
    }
    // Runs after every test here: a message or dialog the test did not prepare an answer for makes
    // it fail, even when its own checks passed.
    ~ScriptListWindowsTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    // The task's script as the letters of its comments, each checked to stand at its number.
    std::string script(data::LONG task = TaskA) {
        // The steps are read through a store of its own and not from the open window, so the
        // answer is what was really saved.
        TaskScriptSteps steps(files);
        std::vector<data::SCRIPTING> rows;
        steps.read(task, rows);
        std::string letters;
        data::LONG expected = 1;
        for (const data::SCRIPTING& step : rows) {
            letters += std::string(runtime::text(step.Command));
            // Numbers have to run 1, 2, 3 without gaps. Steps stored as 1, 2 and 4 would fail at
            // the third one, where 3 is expected, and the letters read so far are shown.
            EXPECT_EQ(byValue(step.Sequence), expected++) << letters;
        }
        return letters;
    }
    void addComments(data::LONG owner, std::string_view letters, bool templateSteps = false) {
        std::unique_ptr<ScriptSteps> store;
        if (templateSteps)
            store = std::make_unique<TemplateScriptSteps>(files);
        else
            store = std::make_unique<TaskScriptSteps>(files);
        // New steps go behind the ones the owner already has: with none stored, "AB" becomes steps
        // 1 and 2.
        data::LONG sequence = store->lastSequence(owner);
        for (char letter : letters) {
            data::SCRIPTING step{};
            step.ID = owner;
            step.Sequence = ++sequence;
            runtime::setText(step.Action, "Comment");
            runtime::setText(step.Command, std::string(1, letter));
            // add answers an error text or nothing, so false means that the step was stored.
            ASSERT_FALSE(store->add(step));
        }
    }
    // Opens the task's list on a thread of its own, as the schedule list does; the task's record is kept to
    // compare with afterwards.
    int list(data::LONG task, std::string_view command = {}) {
        // The record is filled inside the started function because ThreadFiles answers for the
        // thread that calls it; filled by the test itself, it would not be the record the window
        // sees. The command is captured as a view, which is fine for the literals passed here but
        // would not be for a temporary string.
        return driver.start([this, task, command] {
            data::SCHEDULE& sch = data::ThreadFiles().record<data::SCHEDULE>();
            sch.ID = task;
            runtime::setText(sch.Category, "Work");
            runtime::setText(sch.Description, "");
            runtime::setText(sch.Command, command);
            ui::CallProcedure<BrowseScripting>(clipboard);
            // Reached when the window procedure returns, so "after" has a meaning only once the
            // list has been closed.
            after = data::ThreadFiles().record<data::SCHEDULE>();
        });
    }
    void shot(std::string_view name) {
        QWidget* window = driver.window()->Window();
        // The window is brought to its minimum size whether or not a picture is wanted, so a run
        // with pictures and one without go through the same steps.
        window->resize(window->minimumSize());
        if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString::fromStdString(std::string(folder) + "/" + std::string(name) + ".png"));
    }
    // A comment step through the editor.
    void typeComment(std::string_view text) {
        // A failed ASSERT leaves this helper but not the test that called it, so the driver's
        // problem is printed here, where it arises.
        ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr) << driver.problem();
        ASSERT_TRUE(driver.press("Action16")); // Comment
        ASSERT_TRUE(driver.setEntry("CommentEntry", text));
        ASSERT_TRUE(driver.press("OkButton"));
    }

    ui::WindowTestDriver driver{folder.path()};
    platform::FakeClipboard clipboard;
    data::SCHEDULE after{};
};

TEST_F(ScriptListWindowsTest, StepsArePlacedAfterTheHighlightedOneAndNumberedWithoutGaps) {
    addComments(TaskA, "ABCDE");
    list(TaskA);
    ASSERT_NE(driver.window(BrowseScriptingProcedure), nullptr) << driver.problem();
    // The task has neither a description nor a command, and the title still shows texts in their
    // places. The end of the test checks that these were not put into the task's record.
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString(), "Scripting - Work: Script MAR 22,2000 N/A");
    shot("BrowseScripting");
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("CopyButton"))->isEnabled());

    struct Press {
        const char* button;
        int row;                  // highlighted before the press
        std::string_view comment; // typed into the editor a new step opens ("": Cancel); "-" answers no editor
        const char* order;
    };
    // Each row starts from the order the row before it left. For example, MoveTopButton with row 4
    // highlighted takes the D of ABFCDE and gives DABFCE. A row inserted or taken out therefore
    // changes the expected order of all rows after it.
    const Press presses[] = {
        {"NewButton", 1, "F", "ABFCDE"},        // new while step 2 is highlighted: it becomes step 3
        {"NewButton", 1, "", "ABFCDE"},         // cancelled: nothing moves
        {"CopyButton", 0, "-", "AABFCDE"},      // a copy of step 1 right after it
        {"DeleteButton", 1, "-", "ABFCDE"},     // step 2 deleted: the rest renumbered
        {"MoveTopButton", 4, "-", "DABFCE"},    // to the top
        {"MoveBottomButton", 0, "-", "ABFCED"}, // to the bottom
        {"MoveUpButton", 2, "-", "AFBCED"},     {"MoveDownButton", 0, "-", "FABCED"},
        {"MoveUpButton", 0, "-", "FABCED"}, // the first step up: nothing
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        ASSERT_TRUE(driver.pickRow("List", press.row)) << driver.problem();
        ASSERT_TRUE(driver.press(press.button)) << driver.problem();
        if (press.comment == "-") {
            // The move buttons open no editor, so for them the window is not found and nothing
            // more is pressed.
            if (driver.window(UpdateScriptingProcedure)) { // Copy and Delete ask the editor to confirm
                ASSERT_TRUE(driver.press("OkButton"));
            }
        } else if (press.comment.empty()) {
            ASSERT_TRUE(driver.press("CancelButton"));
        } else {
            typeComment(press.comment);
        }
        // Besides the order, script() checks the numbers again after each press, so a gap left by
        // one action shows up at that action and not later.
        EXPECT_EQ(script(), press.order);
    }
    // The list stands on the step moved last.
    EXPECT_EQ(static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->Steps().Current(), 0);
    ASSERT_TRUE(driver.press("CloseButton"));
    // The task's record was read, not written.
    EXPECT_EQ(runtime::text(after.Command), "");
    EXPECT_EQ(runtime::text(after.Description), "");
}

TEST_F(ScriptListWindowsTest, OneListATaskAnotherTasksListOpensBesideIt) {
    addComments(TaskA, "AB");
    addComments(TaskB, "XYZ");
    list(TaskA, "run");
    list(TaskB);
    int lists = 0;
    for (ui::WindowManager* window : ui::WindowManager::OpenWindows())
        lists += window->ProcedureName() == BrowseScriptingProcedure;
    EXPECT_EQ(lists, 2) << "task B's list opens while task A's is open";
    // Both windows have the same procedure name, and the driver answers with the one opened last,
    // which has to be task B's with its three steps.
    EXPECT_EQ(static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->TaskId(), TaskB);
    EXPECT_EQ(static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->Steps().Records(), 3u);
    list(TaskA, "run");
    lists = 0;
    for (ui::WindowManager* window : ui::WindowManager::OpenWindows())
        lists += window->ProcedureName() == BrowseScriptingProcedure;
    EXPECT_EQ(lists, 2) << "task A's list is brought forward, not opened twice";
    // The list in front is now task A's. Closing it must leave task B's list open, which the title
    // below tells.
    ASSERT_TRUE(driver.press("CloseButton"));
    // Task B has no command, so its title goes on with "Script" as in the first test. The 22
    // characters end at "Scri" and leave the date out of the comparison.
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString().substr(0, 22), "Scripting - Work: Scri");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ScriptListWindowsTest, TheScriptGoesToAndComesFromTheClipboardAsText) {
    addComments(TaskA, "AB");
    list(TaskA);
    ASSERT_TRUE(driver.press("ScriptToClipboardButton"));
    ASSERT_EQ(clipboard.written().size(), 1u);
    // Each step becomes a line of its action in capitals and its command, and the last line ends
    // with a line break too.
    EXPECT_EQ(clipboard.written()[0], "COMMENT A\nCOMMENT B\n");

    // The last line has no line break here and still has to become a step.
    clipboard.set("COMMENT X\nCOMMENT Y\nCOMMENT Z");
    // The answer is laid down before the press, because the question comes up while the button is
    // being handled.
    driver.answerMessage(ui::button::No, "Replace all script items");
    ASSERT_TRUE(driver.press("ClipboardToScriptButton"));
    EXPECT_EQ(script(), "AB") << "No keeps the script";
    driver.answerMessage(ui::button::Yes, "Replace all script items");
    ASSERT_TRUE(driver.press("ClipboardToScriptButton"));
    EXPECT_EQ(script(), "XYZ");
    // The files are right already; this checks that the open list was filled again and does not go
    // on showing the two old steps.
    EXPECT_EQ(static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->Steps().Records(), 3u);

    // Blanks alone count as an empty clipboard. The script must not be replaced by nothing, so
    // there is a message and XYZ stays.
    clipboard.set("  ");
    driver.answerMessage(ui::button::Ok, "Nothing to save.");
    ASSERT_TRUE(driver.press("ClipboardToScriptButton"));
    EXPECT_EQ(script(), "XYZ");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ScriptListWindowsTest, ATemplateIsChosenAndAppliedWithItsTokenPrompts) {
    data::SCRIPTTEMPLATES& t = files.record<data::SCRIPTTEMPLATES>();
    // The record is cleared first, so nothing left in it from earlier use gets into the new
    // template.
    t = {};
    // The template's steps are stored with this number as their ID; it is what ties the steps
    // added below to the template.
    t.Wiz_ID = 3;
    runtime::setText(t.Description, "Greet");
    ASSERT_EQ(files.File<data::SCRIPTTEMPLATES>().add(), runtime::ErrorCode::NoError);
    // The last argument sends the step to the template store and not to a task's script; it
    // becomes step 1, so the one below takes 2.
    addComments(3, "G", true);
    {
        TemplateScriptSteps steps(files);
        data::SCRIPTING step{};
        step.ID = 3;
        step.Sequence = 2;
        runtime::setText(step.Action, "Comment");
        // The bracketed token is not meant as text: when the template is applied, it is replaced
        // by what the user answers.
        runtime::setText(step.Command, "[?Your name]");
        ASSERT_FALSE(steps.add(step));
    }
    addComments(TaskA, "A");
    list(TaskA);

    // Closed without choosing: nothing is inserted.
    ASSERT_TRUE(driver.press("TemplateButton"));
    ASSERT_NE(driver.window(BrowseScriptTemplatesProcedure), nullptr) << driver.problem();
    // Opened from a script, the templates window offers to select. Started on its own, in the next
    // test, it hides the button.
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("SelectButton"))->isVisible());
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(script(), "A");
    // The mode has to be back at 0 after closing without a choice, so that the next opening of the
    // templates is not affected by this one.
    EXPECT_EQ(globals->GLO.ScriptWizardMode, 0);

    ASSERT_TRUE(driver.press("TemplateButton"));
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("SelectButton"));
    ASSERT_NE(driver.control("AnswerEntry"), nullptr) << "the token asks for its value";
    ASSERT_TRUE(driver.setEntry("AnswerEntry", "Ann"));
    ASSERT_TRUE(driver.press("OkButton"));
    // The template's steps go behind A, the highlighted step: G as it was stored, and then "Ann"
    // in place of the token.
    EXPECT_EQ(script(), "AGAnn");
    EXPECT_EQ(static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->Steps().Records(), 3u);
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ScriptListWindowsTest, TemplatesAreMadeCopiedEditedAndDeletedWithTheirSteps) {
    ASSERT_GT(driver.start(BrowseScriptTemplatesProcedure), 0);
    ASSERT_NE(driver.window(BrowseScriptTemplatesProcedure), nullptr) << driver.problem();
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("CopyButton"))->isEnabled()) << "nothing to copy";
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("SelectButton"))->isVisible());
    shot("BrowseScriptTemplates");

    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_NE(driver.window(UpdateScriptTemplatesProcedure), nullptr) << driver.problem();
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Morning"));
    // Steps can be added while the new template itself is not saved yet, which is why cancelling
    // has to clean up after itself further down.
    ASSERT_TRUE(driver.press("NewStepButton"));
    typeComment("M");
    ASSERT_TRUE(driver.press("NewStepButton"));
    typeComment("N");
    shot("UpdateScriptTemplates");
    ASSERT_TRUE(driver.press("OkButton"));
    // The form must be gone after OkButton. If it refused to close, the driver's problem says why,
    // and the checks below would have no stored template to look at.
    ASSERT_EQ(driver.window(UpdateScriptTemplatesProcedure), nullptr) << driver.problem();

    // Like script(), but over the template store and without the check of the numbers.
    auto templateSteps = [this](data::LONG id) {
        TemplateScriptSteps steps(files);
        std::vector<data::SCRIPTING> rows;
        steps.read(id, rows);
        std::string letters;
        for (const data::SCRIPTING& step : rows)
            letters += std::string(runtime::text(step.Command));
        return letters;
    };
    // The file was empty, so the first template has the number 1; the copy below gets 2.
    EXPECT_EQ(templateSteps(1), "MN");
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("CopyButton"))->isEnabled());

    // A copy starts with the steps; a new template cancelled leaves no steps behind.
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("CopyButton"));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Morning too"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(templateSteps(2), "MN");
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Dropped"));
    ASSERT_TRUE(driver.press("NewStepButton"));
    typeComment("X");
    ASSERT_TRUE(driver.press("CancelButton"));
    // 3 is the number the cancelled template would have had. A step left under it would turn up in
    // the next template that gets this number.
    EXPECT_EQ(templateSteps(3), "");

    // Deleting a template deletes its steps.
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.press("DeleteButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(templateSteps(2), "");
    // The original keeps its steps, which shows that the copy had steps of its own and did not
    // share them.
    EXPECT_EQ(templateSteps(1), "MN");
    ASSERT_TRUE(driver.press("CloseButton"));
}

// The list enhancement on both lists: a header click sorts within the task's steps only, the sort is kept for the
// next opening, and the pop-up menu leads with the window's buttons, each doing what its button does.
TEST_F(ScriptListWindowsTest, ColumnsSortWithinTheTaskTheLayoutIsKeptAndThePopUpPressesButtons) {
    auto add = [this](data::LONG task, data::LONG sequence, std::string_view action, std::string_view command) {
        data::SCRIPTING step{};
        step.ID = task;
        step.Sequence = sequence;
        runtime::setText(step.Action, action);
        runtime::setText(step.Command, command);
        ASSERT_FALSE(TaskScriptSteps(files).add(step));
    };
    // The actions are chosen so that the sequence differs from both sort directions: the dots of
    // "...End If" sort before the letters, so it comes first upwards and last downwards.
    add(TaskA, 1, "Comment", "Z");
    add(TaskA, 2, "Exit Script", "");
    add(TaskA, 3, "...End If", "");
    // A step of another task, which would appear in the list if sorting by the column lost the
    // limit to task A.
    add(TaskB, 1, "Close Program", "other task");
    // The list is looked up on each call and not kept, because the test closes windows and opens
    // new ones, and a kept pointer would be left dangling.
    auto view = [this] { return qobject_cast<ui::ListView*>(driver.control("List")); };
    auto actions = [&view] {
        std::vector<std::string> out;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            out.push_back(view()->model()->index(row, 0).data().toString().toStdString());
        return out;
    };
    auto header = [&view] { return view()->model()->headerData(0, Qt::Horizontal).toString().toStdString(); };
    auto clickHeader = [&] {
        // Sends the signal that a click on the first column header would send, then lets the
        // window finish before the rows are read.
        emit view()->horizontalHeader()->sectionClicked(0);
        return driver.waitIdle();
    };
    testsupport::AnsweredMenu headerMenu;
    auto headerMenuChoice = [&](int choice) {
        // The fake menu is set on the list that is open now, each time it is used, since a list
        // opened again is a new window with its own enhancement.
        static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))
            ->ListEnhancement()
            .SetHeaderMenu(headerMenu);
        headerMenu.answer = choice;
        emit view()->horizontalHeader()->customContextMenuRequested({5, 5});
        return driver.waitIdle();
    };
    const std::vector<std::string> sequence{"Comment", "Exit Script", "...End If"};

    list(TaskA);
    ASSERT_NE(driver.window(BrowseScriptingProcedure), nullptr) << driver.problem();
    EXPECT_EQ(actions(), sequence);
    ASSERT_TRUE(clickHeader());
    // The mark before the column's name shows the direction: ">" for rising and, after the second
    // click, "<" for falling.
    EXPECT_EQ(header(), ">Action");
    EXPECT_EQ(actions(), (std::vector<std::string>{"...End If", "Comment", "Exit Script"}));
    ASSERT_TRUE(clickHeader());
    EXPECT_EQ(actions(), (std::vector<std::string>{"Exit Script", "Comment", "...End If"}));
    shot("BrowseScriptingSorted");
    ASSERT_TRUE(driver.press("CloseButton"));

    // Opened again, the list sorts as it was left; the file's sequence and the key sequence keep to the task too.
    list(TaskA);
    // No click came before this check, so the falling order can come only from what was kept when
    // the list was closed.
    EXPECT_EQ(header(), "<Action");
    EXPECT_EQ(actions(), (std::vector<std::string>{"Exit Script", "Comment", "...End If"}));
    ASSERT_TRUE(headerMenuChoice(3)); // File Sequence
    EXPECT_EQ(actions(), sequence);
    ASSERT_TRUE(headerMenuChoice(2)); // Key Sequence
    // Back in key sequence, the column is no longer the sorted one and its header loses the mark.
    EXPECT_EQ(header(), "Action");
    EXPECT_EQ(actions(), sequence);

    // The pop-up menu: the browse's own items, then the buttons the list stands for; a chosen one is pressed.
    xploretest::AnsweredTreeMenu popup;
    static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->ListEnhancement().SetPopupMenu(popup);
    // Keeps the part of the menu that stands before the separator and the "OUT" item. If these
    // were not there, find would answer npos and the whole menu would be compared.
    auto ownItems = [&popup] { return popup.shown.substr(0, popup.shown.find("-\nOUT ")); };
    ASSERT_TRUE(driver.pickRow("List", 0));
    // The fake menu answers with a control's name, so choosing an item must have the same effect
    // as pressing that button.
    popup.answer = "CopyButton";
    emit view()->customContextMenuRequested({2, 2});
    ASSERT_TRUE(driver.waitIdle());
    // A menu line is the control's name followed by the text shown, and a line with just "-" is a
    // separator.
    EXPECT_EQ(ownItems(), "NewButton &New\nEditButton &Edit\nDeleteButton &Delete\n-\nTemplateButton &Template\n-\n"
                          "EditTextButton Edit as &Text\n-\nPrintButton &Print\n-\nImportButton &Import\n"
                          "ExportButton E&xport\nCopyButton Cop&y\n");
    ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr) << "Copy asks the editor";
    ASSERT_TRUE(driver.press("OkButton"));
    // The copy of the first step stands right after it, so the menu item did what CopyButton does
    // in the first test.
    EXPECT_EQ(actions(), (std::vector<std::string>{"Comment", "Comment", "Exit Script", "...End If"}));
    ASSERT_TRUE(driver.press("CloseButton"));

    // With no step, Copy is offered disabled.
    list(9);
    static_cast<BrowseScripting*>(driver.window(BrowseScriptingProcedure))->ListEnhancement().SetPopupMenu(popup);
    // The answer still says CopyButton from before. It is emptied so that the menu is shown
    // without anything being chosen.
    popup.answer.clear();
    emit view()->customContextMenuRequested({2, 2});
    ASSERT_TRUE(driver.waitIdle());
    // The "~" before the name marks an item as disabled; it is still listed.
    EXPECT_NE(ownItems().find("~CopyButton Cop&y\n"), std::string::npos) << ownItems();
    ASSERT_TRUE(driver.press("CloseButton"));

    // The templates list: its column sorts both ways, and its menu offers its buttons (Select when selecting).
    data::SCRIPTTEMPLATES& t = files.record<data::SCRIPTTEMPLATES>();
    // The numbers run against the alphabet, with Evening as 2, so the first check shows that the
    // list goes by description and not by number.
    for (const auto& [id, description] : {std::pair{1, "Morning"}, {2, "Evening"}, {3, "Noon"}}) {
        t = {};
        t.Wiz_ID = id;
        runtime::setText(t.Description, description);
        ASSERT_EQ(files.File<data::SCRIPTTEMPLATES>().add(), runtime::ErrorCode::NoError);
    }
    ASSERT_GT(driver.start(BrowseScriptTemplatesProcedure), 0);
    ASSERT_NE(driver.window(BrowseScriptTemplatesProcedure), nullptr) << driver.problem();
    EXPECT_EQ(actions(), (std::vector<std::string>{"Evening", "Morning", "Noon"}));
    // Two clicks are needed for the falling order, as the first one sorts upwards.
    ASSERT_TRUE(clickHeader());
    ASSERT_TRUE(clickHeader());
    EXPECT_EQ(actions(), (std::vector<std::string>{"Noon", "Morning", "Evening"}));
    static_cast<BrowseScriptTemplates*>(driver.window(BrowseScriptTemplatesProcedure))
        ->ListEnhancement()
        .SetPopupMenu(popup);
    emit view()->customContextMenuRequested({2, 2});
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(ownItems(), "NewButton &New\nEditButton &Edit\nDeleteButton &Delete\n-\nCopyButton Cop&y\n");
    shot("BrowseScriptTemplatesSorted");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ScriptListWindowsTest, TheScriptAndATemplatesStepsArePrintedThroughThePreview) {
    addComments(TaskA, "AB");
    data::SCRIPTTEMPLATES& t = files.record<data::SCRIPTTEMPLATES>();
    t = {};
    t.Wiz_ID = 4;
    runtime::setText(t.Description, "Evening");
    ASSERT_EQ(files.File<data::SCRIPTTEMPLATES>().add(), runtime::ErrorCode::NoError);
    addComments(4, "EF", true);

    // Saves the previewed report and answers its text. The checks are EXPECT and not ASSERT,
    // because ASSERT returns without a value and cannot be used in a function that answers one.
    auto saved = [this](const std::string& name) {
        const std::filesystem::path pdf = folder.path() / name;
        EXPECT_NE(driver.control("SaveButton"), nullptr) << "the report is previewed";
        // The file name is laid down before SaveButton is pressed, as the question for it comes up
        // during the press.
        driver.dialogs().answerFile(pdf.string());
        EXPECT_TRUE(driver.press("SaveButton")) << driver.problem();
        // Closes the preview, so that the next CloseButton pressed by the test reaches the list
        // again.
        EXPECT_TRUE(driver.press("CloseButton")) << driver.problem();
        return testsupport::pdfText(pdf);
    };
    // The list is started here without the helper, which leaves the description blank; "Backup" is
    // needed as a word to find again in the printed text.
    driver.start([this] {
        data::SCHEDULE& sch = data::ThreadFiles().record<data::SCHEDULE>();
        sch.ID = TaskA;
        runtime::setText(sch.Description, "Backup");
        ui::CallProcedure<BrowseScripting>(clipboard);
    });
    ASSERT_TRUE(driver.press("PrintButton"));
    const std::string script = saved("script.pdf");
    EXPECT_NE(script.find("Script"), std::string::npos) << script;
    EXPECT_NE(script.find("Backup"), std::string::npos) << script;
    EXPECT_NE(script.find("Comment"), std::string::npos) << script;
    ASSERT_TRUE(driver.press("CloseButton"));

    driver.start(BrowseScriptTemplatesProcedure);
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("PrintButton"));
    const std::string details = saved("template.pdf");
    EXPECT_NE(details.find("Comment"), std::string::npos) << details;
    // The task's description must not appear in the template's report, though the script printed
    // just before carried it.
    EXPECT_EQ(details.find("Backup"), std::string::npos) << details;
    ASSERT_TRUE(driver.press("CloseButton"));
}

} // namespace
} // namespace scripts
