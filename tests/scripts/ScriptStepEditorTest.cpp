// The step editor over real data files: every action's step made in the editor, saved, written as text, read back
// the same and run by the interpreter; the form's rules for old and odd steps; its file dialogs, its owner check and
// its own copy of the step.

#include "scripts/ScriptStepForm.h"
#include "scripts/UpdateScripting.h"

#include "data/QvFileSetFixture.h"
#include "scripting/ActionHelpText.h"
#include "scripting/ScriptFixture.h"
#include "scripting/StartOptions.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"
#include "support/PackedField.h"
#include "support/WindowSystemInput.h"
#include "ui/PopupMenu.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace scripts {
namespace {

using testsupport::byValue;
// Non-zero on purpose: a schedule ID of 0 is the case in which the editor refuses to save, which
// has its own test below.
constexpr data::LONG TaskId = 7;

// Starts from a value-initialised record, so fields not set here are zero or blank. The fill runs
// last and can override what was set before it, as the Send Keys test does when it moves its
// second step to Sequence 2. The default fill is an empty function, which the test below skips;
// calling it would throw.
data::SCRIPTING stepOf(std::string_view act, const std::function<void(data::SCRIPTING&)>& fill = {}) {
    data::SCRIPTING s{};
    s.ID = TaskId;
    s.Sequence = 1;
    runtime::setText(s.Action, act);
    if (fill)
        fill(s);
    return s;
}

// Runs the real editor window over the data files of the base fixture. A test primes the buffer
// through open(), works the controls through the driver, and then checks three places: response
// for how the editor ended, saved for the buffer it left behind, and stored() for what reached the
// file. The window stays open between these calls, so a test must close it with OK, Cancel or
// closeWindow() before it looks at the first two.
class ScriptStepEditorTest : public datatest::QvFileSetTest {
protected:
    // The check is made in the destructor body because the driver member is still alive there. It
    // makes a message or dialog that no test step announced fail the test, even when every other
    // expectation held.
    ~ScriptStepEditorTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    // Opens the editor on the task's step in the thread's buffer, as the script list does.
    void open(int request, data::SCRIPTING step = {}, data::LONG task = TaskId) {
        // Stays -1 for as long as the editor is open, since the assignment in the lambda happens
        // only when CallProcedure returns. A response from an earlier open() in the same test
        // therefore cannot pass for this one.
        response = -1;
        // The step and the task are captured by value because the lambda is still running after
        // open() has returned: it ends when the editor closes. A reference to the parameters would
        // dangle by then.
        driver.start([this, request, step, task] {
            data::QvFileSet& own = data::ThreadFiles();
            own.record<data::SCHEDULE>().ID = task;
            own.record<data::SCRIPTING>() = step;
            ui::GlobalRequest() = request;
            response = ui::CallProcedure<UpdateScripting>();
            // Copied after the editor has returned and in the same call, so it shows what the
            // caller of the editor would find in its buffer.
            saved = own.record<data::SCRIPTING>();
        });
        // A failed ASSERT leaves only this helper, not the test that called it. Tests that must
        // not go on without the window wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr) << driver.problem();
    }
    // Looks the button up by its caption, since the tests name actions by their words, and then
    // presses it by its object name, which is what the driver takes. The caption must match
    // exactly. The "Action" prefix keeps other buttons with the same text out of the search, and a
    // name without a button fails the test.
    void chooseAction(std::string_view name) {
        for (QAbstractButton* radio : driver.window()->Window()->findChildren<QAbstractButton*>())
            if (radio->objectName().startsWith("Action") && radio->text().toStdString() == name) {
                ASSERT_TRUE(driver.press(radio->objectName().toStdString())) << driver.problem();
                return;
            }
        FAIL() << "no action " << name;
    }
    // The index is compared with int(StepPage::...), so the order of the pages in the stacked
    // widget has to follow the values of StepPage.
    int page() const { return qobject_cast<QStackedWidget*>(driver.control("Sheet"))->currentIndex(); }
    // Reads from the file each time, so a test sees the present state after every save. Only steps
    // of TaskId are returned; steps under another ID have to be looked for separately, as the
    // tests for the missing task and for the wizard do.
    std::vector<data::SCRIPTING> stored() {
        TaskScriptSteps steps(files);
        std::vector<data::SCRIPTING> out;
        steps.read(TaskId, out);
        return out;
    }
    void shot(std::string_view name) {
        QWidget* window = driver.window()->Window();
        // The resize happens whether or not a picture is saved. PagesFitTheWindowAtItsMinimumSize
        // relies on it: its widths are measured after this call.
        window->resize(window->minimumSize());
        if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString::fromStdString(std::string(folder) + "/" + std::string(name) + ".png"));
    }

    ui::WindowTestDriver driver{folder.path()};
    int response = -1;
    data::SCRIPTING saved{};
};

// What the interpreter is to have done with the step; a "Set Value" step DONE runs after it, then "...End If".
using Effect = std::function<void(enginetest::ScriptBench&)>;

// One row of the table below. The last two members have defaults, so a row names them only when
// the step stops the run or when the text gives the action another name. The views point at string
// literals and so outlive the table.
struct ActionCase {
    std::string_view action;
    // Typed in this order after the action is chosen, so the controls must belong to that action's
    // page.
    std::vector<std::pair<std::string_view, std::string_view>> entries; // control, text typed
    std::function<void(enginetest::ScriptBench&)> arrange;
    Effect effect;
    std::string_view done = "1";  // DONE after the run ("<none>": the step kept the rest from running)
    std::string_view readAs = {}; // the action the text gives back, when it names it the older way
};

// Takes each action through the whole chain: editor, file, text, reader and interpreter. What runs
// at the end is the step read back from the text, not the stored one, so a value lost in the
// writer or the reader also shows up as a wrong effect.
TEST_F(ScriptStepEditorTest, EveryActionIsSavedWrittenAsTextReadBackAndRun) {
    const std::vector<ActionCase> cases{
        {"Send Keys",
         {{"KeystrokesEntry", "abc"}},
         {},
         [](auto& b) {
             ASSERT_EQ(b.windows.keys.size(), 1u);
             EXPECT_EQ(b.windows.keys[0].keystrokes, "abc");
         }},
        {"Set Focus",
         {{"FocusWindowCombo", "Notes"}},
         [](auto& b) { b.windows.add("Notes"); },
         [](auto& b) { EXPECT_EQ(b.windows.activated.size(), 1u); }},
        {"Wait", {{"WaitSecondsSpin", "2"}}, {}, [](auto&) {}},
        {"Display Message",
         {{"MessageTitleEntry", "Hello title"},
          {"MessageTextEntry",
           std::string_view(
               "A message far longer than eighty characters, which the editor keeps whole when it saves the step.")}},
         {},
         [](auto& b) {
             // Title and text are typed into one page but end up in separate fields of the message
             // shown, so both are compared. The text is the longer of the two and must arrive
             // uncut after the file and the text form.
             ASSERT_EQ(b.host.displayed.size(), 1u);
             EXPECT_EQ(b.host.displayed[0].Description, "Hello title");
             EXPECT_EQ(b.host.displayed[0].Message, "A message far longer than eighty characters, which the editor "
                                                    "keeps whole when it saves the step.");
         }},
        {"If Window...", {{"IfWindowCombo", "Absent window"}}, {}, [](auto&) {}, "<none>"},
        {"If Time Elapsed...", {{"ElapsedSpin", "600"}}, {}, [](auto&) {}},
        {"If Value...",
         {{"IfValueNameEntry", "COLOUR"}, {"CompareToEntry", "red"}},
         [](auto& b) { b.variables.SetVariable("COLOUR", "red"); },
         [](auto&) {}},
        {"...End If", {}, {}, [](auto&) {}},
        {"Start Program",
         {{"CommandEntry", "editor notes.txt"}, {"StartInEntry", "/srv/notes"}},
         [](auto& b) { b.launcher.addProgram("editor"); },
         [](auto& b) {
             // The command typed as one line must arrive split: "editor notes.txt" becomes the
             // program's full path, as the bench's launcher resolves it, and one argument. The
             // start folder travels in a field of its own.
             ASSERT_EQ(b.launcher.spawned.size(), 1u);
             EXPECT_EQ(b.launcher.spawned[0].arguments, (std::vector<std::string>{"/fake/editor", "notes.txt"}));
             EXPECT_EQ(b.launcher.spawned[0].folder, std::filesystem::path("/srv/notes"));
         }},
        {"Close Program",
         {{"CloseCommandEntry", "Editor"}},
         [](auto& b) { b.windows.add("Editor"); },
         [](auto& b) { EXPECT_EQ(b.windows.closed.size(), 1u); }},
        {"Start Script",
         {{"ScriptFileEntry", "more.qvs"}, {"ScriptTypeCombo", "Append"}},
         [](auto& b) {
             data::EXPORT row{};
             runtime::setText(row.Type, "Comment");
             runtime::setText(row.Field1, "from the file");
             // The row is filed under the path in the bench's folder and again under the bare
             // name, so the script is found whichever of the two the interpreter asks for.
             b.scriptFiles.files[(b.dir / "more.qvs").string()].push_back(row);
             b.scriptFiles.files["more.qvs"].push_back(row);
         },
         [](auto&) {}},
        {"DDE",
         {{"DdeAppEntry", "Service"}, {"DdeTopicEntry", "Topic"}, {"DdeCommandEntry", "[Go]"}},
         {},
         [](auto&) {},
         "1",
         "DDE (Dynamic Data Exchange)"},
        {"File Actions",
         {{"FileActionCombo", "Copy"}, {"Param1Entry", "/tmp/a.txt"}, {"Param2Entry", "/tmp/b.txt"}},
         {},
         [](auto& b) {
             ASSERT_EQ(b.shell.requests.size(), 1u);
             EXPECT_EQ(b.shell.requests[0].sources, std::vector<std::string>{"/tmp/a.txt"});
         }},
        {"Send Email", {}, [](auto& b) { b.mail.rows[0] = {}; }, [](auto&) {}},
        {"Set Value",
         {{"SetNameEntry", "GREETING"}, {"SetValueEntry", "hello"}},
         {},
         [](auto& b) { EXPECT_EQ(b.variable("GREETING"), "hello"); }},
        {"Exit Script", {}, {}, [](auto&) {}, "<none>"},
        {"Comment", {{"CommentEntry", "a note"}}, {}, [](auto&) {}},
    };
    // Makes a newly added action fail here until it has a row in the table. Only the counts are
    // compared, so a row given twice could hide one that is absent.
    ASSERT_EQ(cases.size(), StepActions.size());
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(std::string(c.action));
        files.Access<data::SCRIPTING>().Open();
        // The steps of the previous round go first. Without this the new step would be added
        // behind them, and the checks for a single step and for Sequence 1 would fail from the
        // second action on.
        TaskScriptSteps(files).removeAll(TaskId);
        open(ui::InsertRecord);
        chooseAction(c.action);
        EXPECT_EQ(driver.control("HelpText")->property("plainText").toString().toStdString(), ActionHelpText(c.action));
        for (const auto& [control, text] : c.entries)
            ASSERT_TRUE(driver.setEntry(control, text)) << driver.problem();
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        // Still -1 if OK left the window open, so this also proves that the editor has closed
        // before the file is read.
        ASSERT_EQ(response, ui::RequestCompleted);
        const std::vector<data::SCRIPTING> steps = stored();
        ASSERT_EQ(steps.size(), 1u);
        const data::SCRIPTING& step = steps[0];
        EXPECT_EQ(runtime::text(step.Action), c.action);
        EXPECT_EQ(byValue(step.ID), TaskId);
        EXPECT_EQ(byValue(step.Sequence), 1);
        EXPECT_EQ(byValue(saved.Sequence), 1) << "the buffer holds the step as saved";

        // Written as text and read back, the step is the same.
        const std::string line = ScriptStepToText(step);
        ASSERT_FALSE(line.empty());
        data::SCRIPTING read{};
        // The record is zeroed first, so whatever it holds afterwards came from the line.
        ASSERT_TRUE(ReadScriptLine(line, read)) << line;
        // The two texts are compared rather than the two records, which limits the check to what
        // the text carries. The ID is not taken from it: it is set by hand before the step is
        // stored for the run.
        EXPECT_EQ(ScriptStepToText(read), line);
        // The text may name an action in its older words. For "DDE" the step read back carries
        // "DDE (Dynamic Data Exchange)", and it must still run under that name.
        EXPECT_EQ(runtime::text(read.Action), c.readAs.empty() ? c.action : c.readAs) << line;

        // The step read back runs.
        enginetest::ScriptBench bench;
        if (c.arrange)
            c.arrange(bench);
        data::SCRIPTING done = enginetest::step(action::SetValue);
        runtime::setText(done.Path, "DONE");
        runtime::setText(done.Command, "1");
        read.ID = TaskId;
        // The closing End If gives the If actions a block to skip. "If Window..." on an absent
        // window jumps over the probe, while "If Value..." with COLOUR equal to "red" enters the
        // block and sets DONE. The other actions must run past an End If that has no If before it.
        bench.storeTask(TaskId, {read, done, enginetest::step(action::EndIf)});
        bench.interpreter.QueueTaskSteps(TaskId);
        // The bound keeps a step that never finishes from hanging the test. A step that waits,
        // such as the two seconds of "Wait", has to be through within these 20 ticks, or DONE is
        // not set and the check below fails.
        for (int tick = 0; tick < 20 && !bench.queue.empty(); ++tick)
            bench.tick();
        c.effect(bench);
        EXPECT_EQ(bench.variable("DONE"), c.done) << line;
    }
}

// A menu that answers a chosen item and keeps what it offered.
class AnsweringMenu final : public ui::PopupMenu {
public:
    // Returns at once instead of waiting for a person, and keeps the item text so that a test can
    // check what was on offer.
    int Popup(std::string_view items) override {
        offered = std::string(items);
        return answer;
    }
    std::string offered;
    int answer = 0;
};

TEST_F(ScriptStepEditorTest, FileDialogsReplaceAFieldOnlyWhenAFileIsChosen) {
    open(ui::InsertRecord);
    chooseAction("File Actions");
    driver.setEntry("Param1Entry", "/srv/first.txt");
    driver.setEntry("Param2Entry", "/srv/second.txt");
    // The answer is given before the button is pressed, because the press opens the dialog and
    // needs the answer at that moment.
    driver.dialogs().answerFile("");
    driver.press("Param1Button");
    EXPECT_EQ(driver.value("Param1Entry"), "/srv/first.txt") << "a cancelled dialog keeps the field";
    driver.dialogs().answerFile("/srv/chosen.txt");
    // Both parameter fields have a button of their own. The second is tried with a chosen file, so
    // the two presses together cover the cancelled and the accepted dialog.
    driver.press("Param2Button");
    EXPECT_EQ(driver.value("Param2Entry"), "/srv/chosen.txt");
    EXPECT_EQ(driver.dialogs().shown().back().title, "Choose a File");

    chooseAction("Start Script");
    driver.setEntry("ScriptFileEntry", "kept.qvs");
    driver.dialogs().answerFile("");
    driver.press("ScriptFileButton");
    EXPECT_EQ(driver.value("ScriptFileEntry"), "kept.qvs");
    driver.press("CancelButton");
    EXPECT_EQ(response, ui::RequestCancelled);
    // Cancel must leave no trace: the step was edited on two pages, but nothing of it may be in
    // the file.
    EXPECT_TRUE(stored().empty());
}

TEST_F(ScriptStepEditorTest, WhatIsBeingTypedIsSavedHoweverOkIsPressed) {
    // OK by its mnemonic or a click leaves the focus in the entry; Return leaves the entry first.
    const std::function<bool()> oks[] = {[this] { return driver.pressMnemonic("OkButton"); },
                                         [this] { return driver.pressKey(13); },
                                         [this] { return driver.press("OkButton"); }};
    // The editor is opened afresh for each way of pressing OK. All three rounds type the same
    // text, so the text alone could not tell a new step from the one before; the count of three
    // after the loop proves that each round saved its own.
    for (const auto& ok : oks) {
        ASSERT_NO_FATAL_FAILURE(open(ui::InsertRecord, stepOf("")));
        ASSERT_NO_FATAL_FAILURE(chooseAction("Send Keys"));
        ASSERT_TRUE(driver.type("KeystrokesEntry", "echo hi[ENTER]")) << driver.problem();
        ASSERT_TRUE(ok()) << driver.problem();
        // The key and mnemonic presses go in as input, so the test waits for the window to be gone
        // before it reads the response and the file.
        ASSERT_TRUE(driver.waitUntil([this] { return driver.window(UpdateScriptingProcedure) == nullptr; }));
        EXPECT_EQ(response, ui::RequestCompleted);
        ASSERT_FALSE(stored().empty());
        EXPECT_EQ(runtime::text(stored().back().Keystrokes), "echo hi[ENTER]");
    }
    EXPECT_EQ(stored().size(), 3u);
}

// A click on "Either" while the cursor is still in "Wait seconds": the seconds are taken as the field is left, and the
// choice clicked stays made (not put back to "Both" by the seconds' own reaction).
TEST_F(ScriptStepEditorTest, AWaitModeClickedOutOfTheSecondsIsKept) {
    files.Access<data::SCRIPTING>().Open();
    const data::SCRIPTING wait = stepOf("Wait", [](data::SCRIPTING& s) {
        s.SecondsToWait = 5;
        runtime::setText(s.WaitForWindow, "Notes");
        // For a Wait step this field holds the mode. The same field holds the option digits of a
        // Start Program step and the text of a Display Message step, so its meaning depends on the
        // Action.
        runtime::setText(s.DDEApplicationName, "Both");
    });
    // The result of add is false when the step was stored, hence ASSERT_FALSE.
    ASSERT_FALSE(TaskScriptSteps(files).add(wait));
    ASSERT_NO_FATAL_FAILURE(open(ui::ChangeRecord, wait));
    EXPECT_EQ(driver.value("WaitModeGroup"), "Both");
    auto* seconds = qobject_cast<QWidget*>(driver.control("WaitSecondsSpin"));
    // Focus and mouse are driven directly here because the order of events is what is tested: the
    // seconds must lose the focus through the click on the radio button itself.
    seconds->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(driver.waitIdle());
    auto* text = seconds->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    text->selectAll();
    // Replaces the selected 5 with 12 inside the spin box's own line edit and leaves the focus
    // there, as if the user had just typed it.
    text->insert("12");
    auto* either = qobject_cast<QWidget*>(driver.control("EitherRadio"));
    testsupport::mouseButton(either, true);
    testsupport::mouseButton(either, false);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.value("WaitModeGroup"), "Either");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_TRUE(driver.waitUntil([this] { return driver.window(UpdateScriptingProcedure) == nullptr; }));
    ASSERT_FALSE(stored().empty());
    // Both halves matter. 12 shows that the seconds typed last were taken when the field was left,
    // and "Either" shows that taking them did not undo the click.
    EXPECT_EQ(byValue(stored().back().SecondsToWait), 12);
    EXPECT_EQ(runtime::text(stored().back().DDEApplicationName), "Either");
}

// An action picked with the mouse shows its page with the keyboard in the page's first field, so what is typed next
// is the step's; picked with the arrow keys, the keyboard stays on the actions for the next arrow.
TEST_F(ScriptStepEditorTest, AnActionPickedWithTheMouseTakesTheTypingIntoItsPage) {
    const std::pair<const char*, const char*> cases[] = {
        {"Send Keys", "KeystrokesEntry"},       {"Display Message", "MessageTitleEntry"},
        {"Close Program", "CloseCommandEntry"}, {"If Value...", "IfValueNameEntry"},
        {"Set Value", "SetNameEntry"},          {"Comment", "CommentEntry"},
    };
    ASSERT_NO_FATAL_FAILURE(open(ui::InsertRecord, stepOf("")));
    QWidget* window = driver.window()->Window();
    // Finds the button by its caption, as chooseAction does, but returns it, because this test
    // needs the widget itself for raw mouse and focus events.
    const auto radio = [window](std::string_view action) -> QAbstractButton* {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->objectName().startsWith("Action") && button->text().toStdString() == action)
                return button;
        return nullptr;
    };
    for (const auto& [action, entry] : cases) {
        SCOPED_TRACE(action);
        QAbstractButton* button = radio(action);
        ASSERT_NE(button, nullptr);
        testsupport::mouseButton(button, true);
        testsupport::mouseButton(button, false);
        ASSERT_TRUE(driver.waitIdle());
        ASSERT_TRUE(button->isChecked());
        // The keys are sent to the window and not to the entry, so they land wherever the focus
        // is. Sending them to the entry would pass even if the click had left the focus on the
        // action.
        testsupport::typeText(window, "abc");
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(driver.shows(entry), "abc");
    }
    // Up from the checked action chooses the one before; the keyboard stays on the actions.
    radio("Comment")->setFocus(Qt::TabFocusReason);
    // Two steps up from "Comment" pass "Exit Script" and end on "Set Value". The second arrow
    // works only if the first one left the focus on the actions, which is why one step would not
    // be enough.
    for (int up = 0; up < 2; ++up) {
        testsupport::keyStroke(window, Qt::Key_Up);
        ASSERT_TRUE(driver.waitIdle());
    }
    EXPECT_TRUE(radio("Set Value")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), radio("Set Value"));
    ASSERT_TRUE(driver.closeWindow());
}

// Tab from the action just chosen goes on down the window into the action's page: from "Comment" to the comment.
TEST_F(ScriptStepEditorTest, TabFromTheChosenActionReachesItsPage) {
    ASSERT_NO_FATAL_FAILURE(open(ui::InsertRecord, stepOf("")));
    QWidget* window = driver.window()->Window();
    // Qt reports a focus widget only for the active window, so the checks on
    // QApplication::focusWidget() below need this window to be active.
    QApplication::setActiveWindow(window);
    QAbstractButton* exitScript = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == "Exit Script")
            exitScript = button;
    ASSERT_NE(exitScript, nullptr);
    exitScript->click();
    ASSERT_TRUE(driver.waitIdle());
    // Set again after the click, since choosing an action may move the focus into its page. The
    // Down key must start from the radio button.
    exitScript->setFocus(Qt::TabFocusReason);
    testsupport::keyStroke(window, Qt::Key_Down);
    ASSERT_TRUE(driver.waitIdle());
    // Proves that Down moved the choice from "Exit Script" to "Comment" before Tab is tried.
    // Otherwise a wrong page could be blamed on the tab order.
    ASSERT_EQ(driver.value("ActionGroup"), "Comment");
    testsupport::keyStroke(window, Qt::Key_Tab);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(QApplication::focusWidget(), driver.control("CommentEntry"))
        << QApplication::focusWidget()->objectName().toStdString();
    testsupport::typeText(window, "note");
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.shows("CommentEntry"), "note");
    ASSERT_TRUE(driver.closeWindow());
}

TEST_F(ScriptStepEditorTest, AStepIsNeverSavedWithoutATask) {
    // The answers are prepared before the actions that raise the messages: the first comes up when
    // the form opens without a task, the second, with the shorter text, when OK is refused.
    driver.answerMessage(ui::button::Ok, "Unable to attach script to scheduled item.  Schedule ID is 0.");
    open(ui::InsertRecord, {}, 0);
    driver.setEntry("KeystrokesEntry", "orphan");
    driver.answerMessage(ui::button::Ok, "Unable to attach script to scheduled item.");
    driver.press("OkButton");
    ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr) << "the form stays open";
    driver.press("CancelButton");
    files.Access<data::SCRIPTING>().Open();
    std::vector<data::SCRIPTING> orphans;
    // Reads under ID 0, where a step saved without a task would be. stored() would not find it, as
    // it asks for TaskId only.
    TaskScriptSteps(files).read(0, orphans);
    EXPECT_TRUE(orphans.empty());
}

TEST_F(ScriptStepEditorTest, ChangeDeleteViewAndCopyWorkOnTheStepInTheBuffer) {
    files.Access<data::SCRIPTING>().Open();
    TaskScriptSteps store(files);
    data::SCRIPTING first = stepOf("Comment", [](data::SCRIPTING& s) { runtime::setText(s.Command, "first"); });
    ASSERT_FALSE(store.add(first));

    open(ui::ChangeRecord, first);
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString(), "Edit Script Action");
    EXPECT_EQ(page(), int(StepPage::Comment));
    driver.setEntry("CommentEntry", "changed");
    driver.press("OkButton");
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(runtime::text(stored()[0].Command), "changed");
    EXPECT_EQ(byValue(stored()[0].LastChangeDate), Today);
    // The step was built without an OriginalID, so the value found here was filled in when the
    // change was saved.
    EXPECT_EQ(byValue(stored()[0].OriginalID), TaskId);

    // A copy keeps the values of the step in the buffer and is added after the last step.
    globals->GLO.CopyMode = 1;
    open(ui::InsertRecord, stored()[0]);
    globals->GLO.CopyMode = 0;
    EXPECT_EQ(driver.value("CommentEntry"), "changed");
    driver.press("OkButton");
    ASSERT_EQ(stored().size(), 2u);
    // The buffer came in with Sequence 1, the number of the step copied. The copy gets the next
    // free place and does not keep that number.
    EXPECT_EQ(byValue(stored()[1].Sequence), 2);
    EXPECT_EQ(runtime::text(stored()[1].Command), "changed");

    open(ui::SelectRecord, stored()[1]);
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString(), "View Script Action");
    // Looked up with findChild because the button still exists in the view mode and is only
    // hidden.
    EXPECT_FALSE(driver.window()->Window()->findChild<QAbstractButton*>("OkButton")->isVisible());
    driver.press("CancelButton");

    open(ui::DeleteRecord, stored()[1]);
    driver.press("OkButton");
    EXPECT_EQ(response, ui::RequestCompleted);
    ASSERT_EQ(stored().size(), 1u);
    // Only the copy was deleted. The step with Sequence 1 remains, so the delete went by the step
    // in the buffer and not by the task as a whole.
    EXPECT_EQ(byValue(stored()[0].Sequence), 1);
}

TEST_F(ScriptStepEditorTest, TheWaitCheckBoxWritesOnlyTheFirstStartOption) {
    files.Access<data::SCRIPTING>().Open();
    data::SCRIPTING start = stepOf("Start Program", [](data::SCRIPTING& s) {
        runtime::setText(s.Command, "editor");
        // The options are one character each, and the check box stands for the first. Ticking it
        // must turn "0371" into "1371"; the other three digits have no part in that and must come
        // through unchanged.
        runtime::setText(s.DDEApplicationName, "0371");
    });
    ASSERT_FALSE(TaskScriptSteps(files).add(start));
    open(ui::ChangeRecord, start);
    EXPECT_EQ(driver.value("WaitForEndCheck"), "0");
    driver.press("WaitForEndCheck");
    driver.press("OkButton");
    EXPECT_EQ(runtime::text(stored()[0].DDEApplicationName), "1371");
    EXPECT_EQ(engine::StartOptionAt(stored()[0], engine::StartOptionWait), '1');
}

TEST_F(ScriptStepEditorTest, TheValueMenuOffersTheReservedWordsButTheClipboard) {
    AnsweringMenu menu;
    // Puts the test's menu in place of the editor's and keeps the old one. The menu is a local
    // object, so the pointer has to be put back at the end of the test. The body uses only EXPECT
    // for this reason: a failed ASSERT would return early and leave the pointer aimed at a
    // destroyed menu.
    ui::PopupMenu* const previous = std::exchange(UpdateScripting::WordMenu(), &menu);
    open(ui::InsertRecord);
    chooseAction("If Value...");
    EXPECT_EQ(driver.value("IfValueNameEntry"), "FILEEXISTS");
    menu.answer = 3;
    driver.press("IfValueWordsButton");
    EXPECT_EQ(driver.value("IfValueNameEntry"), "NOW");
    // The bars stand between the items, so 17 of them make 18 words.
    EXPECT_EQ(std::count(menu.offered.begin(), menu.offered.end(), '|'), 17);
    EXPECT_EQ(menu.offered.find("CLIPBOARD"), std::string::npos);
    driver.press("OkButton");
    EXPECT_EQ(runtime::text(stored()[0].Command), "NOW");
    UpdateScripting::WordMenu() = previous;
}

// A stored Send Keys step opens with its Value list on a word as a new one does, so Append adds that word; a step
// turned into Send Keys from another action does too.
TEST_F(ScriptStepEditorTest, AStoredSendKeysStepAppendsAValueWordNeverAnEmptyOne) {
    files.Access<data::SCRIPTING>().Open();
    const data::SCRIPTING keys = stepOf("Send Keys", [](data::SCRIPTING& s) { runtime::setText(s.Keystrokes, "abc"); });
    const data::SCRIPTING set = stepOf("Set Value", [](data::SCRIPTING& s) {
        // Places this step behind the Send Keys step, so that stored()[0] and stored()[1] below
        // are known to be the two in this order.
        s.Sequence = 2;
        runtime::setText(s.DDEType, "Set value");
        runtime::setText(s.Command, "x");
    });
    ASSERT_FALSE(TaskScriptSteps(files).add(keys));
    ASSERT_FALSE(TaskScriptSteps(files).add(set));

    open(ui::ChangeRecord, keys);
    EXPECT_EQ(page(), int(StepPage::Keys));
    EXPECT_EQ(driver.value("KeyWordCombo"), "TODAY");
    ASSERT_TRUE(driver.setEntry("KeyWordCombo", "TIME")) << driver.problem();
    driver.press("AppendWordButton");
    driver.press("OkButton");

    open(ui::ChangeRecord, set);
    ASSERT_NO_FATAL_FAILURE(chooseAction("Send Keys"));
    // The page was not in use when the form opened on a "Set Value" step, so the list has to be
    // given its word at the moment the action changes.
    EXPECT_EQ(driver.value("KeyWordCombo"), "TODAY");
    driver.press("AppendWordButton");
    driver.press("OkButton");
    ASSERT_EQ(stored().size(), 2u);
    // The word is added in brackets behind the keystrokes already there: "abc" and TIME give
    // "abc[TIME]". The second step had no keystrokes, so its text is the word alone.
    EXPECT_EQ(runtime::text(stored()[0].Keystrokes), "abc[TIME]");
    EXPECT_EQ(runtime::text(stored()[1].Keystrokes), "[TODAY]");

    ScriptStepForm form;
    form.AppendWord("");
    form.AppendWord("  ");
    EXPECT_EQ(runtime::text(form.step.Keystrokes), "") << "no word, nothing appended";
}

TEST_F(ScriptStepEditorTest, PagesFitTheWindowAtItsMinimumSize) {
    open(ui::InsertRecord);
    for (std::string_view act : {"Send Keys", "Wait", "Set Focus", "File Actions", "Set Value", "Start Program",
                                 "Display Message", "Close Program"}) {
        chooseAction(act);
        shot("UpdateScripting-" + std::string(act));
        for (QWidget* control : driver.window()->Window()->findChildren<QWidget*>()) {
            // Only controls of the page on show are visible, which is why the loop goes through
            // the pages one by one. The inherits test also takes in subclasses of QLineEdit and
            // the line edits inside other controls.
            if (control->isVisible() && control->inherits("QLineEdit")) {
                EXPECT_GE(control->width(), 60) << act << " " << control->objectName().toStdString();
            }
        }
    }
    driver.press("CancelButton");
}

TEST_F(ScriptStepEditorTest, TheScriptWizardAddsAndEditsStepsThroughTheEditor) {
    ASSERT_GT(driver.start("WizardScript"), 0);
    ASSERT_NE(driver.window("WizardScript"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("AddStepButton"));
    ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr) << "the wizard opens the real editor";
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString(), "New Script Action");
    // No action is chosen first: a new step starts as "Send Keys", so its entry is already on
    // show.
    driver.setEntry("KeystrokesEntry", "hello[ENTER]");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(driver.window(UpdateScriptingProcedure), nullptr);

    files.Access<data::SCRIPTING>().Open();
    std::vector<data::SCRIPTING> all;
    runtime::DataFile& file = files.File<data::SCRIPTING>();
    // Walks the whole file in ID order, because the ID of the wizard's task is not known here.
    // Each successful next() fills the shared record buffer, so the record is copied out before
    // the next call overwrites it.
    file.set(data::SCRIPTING::KeyID);
    while (file.next() == runtime::ErrorCode::NoError)
        all.push_back(files.record<data::SCRIPTING>());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(byValue(all[0].ID), 0) << "the step belongs to the wizard's task";
    EXPECT_EQ(runtime::text(all[0].Keystrokes), "hello[ENTER]");

    ASSERT_TRUE(driver.pickRow("StepList", 0));
    ASSERT_TRUE(driver.press("EditStepButton"));
    ASSERT_NE(driver.window(UpdateScriptingProcedure), nullptr);
    EXPECT_EQ(driver.value("KeystrokesEntry"), "hello[ENTER]");
    // The first Cancel closes the editor, the second the wizard beneath it.
    driver.press("CancelButton");
    driver.press("CancelButton");
}

TEST_F(ScriptStepEditorTest, AMessageAndAContactArePickedFromTheirLists) {
    files.Access<data::MESSAGES>().Open();
    // A reference to the file's record buffer, not a separate record: the assignments fill the
    // buffer that add() then writes. It is cleared first so that nothing of an earlier record goes
    // along.
    data::MESSAGES& m = files.record<data::MESSAGES>();
    m = {};
    m.EmailID = 5;
    runtime::setText(m.EmailTo, "ann@example.org");
    runtime::setText(m.Subject, "Weekly figures");
    ASSERT_EQ(files.File<data::MESSAGES>().add(), runtime::ErrorCode::NoError);
    files.Access<data::CONTACT>().Open();
    data::CONTACT& c = files.record<data::CONTACT>();
    c = {};
    c.ClientID = 12;
    runtime::setText(c.LastName, "Smith");
    ASSERT_EQ(files.File<data::CONTACT>().add(), runtime::ErrorCode::NoError);

    open(ui::InsertRecord);
    chooseAction("Send Email");
    ASSERT_TRUE(driver.press("SelectMessageButton"));
    ASSERT_NE(driver.window("BrowseMessages"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("SelectButton"));
    EXPECT_EQ(driver.shows("SendToText"), "ann@example.org");
    EXPECT_EQ(driver.shows("SubjectText"), "Weekly figures");

    // The action changes on purpose after the message was picked. The last check of the test shows
    // that EmailID 5 survives the change of page.
    chooseAction("Display Message");
    driver.setEntry("MessageTextEntry", "Call");
    ASSERT_TRUE(driver.press("ContactButton"));
    ASSERT_NE(driver.window("BrowseContacts"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("SelectButton"));
    // A blank is put between the text and the reference, so "Call" becomes "Call [CONTACT 12]".
    EXPECT_EQ(driver.value("MessageTextEntry"), "Call [CONTACT 12]");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(runtime::text(stored()[0].DDEApplicationName), "Call [CONTACT 12]");
    EXPECT_EQ(byValue(stored()[0].EmailID), 5) << "the message picked earlier stays with the step";
}

// Works on the form object alone, without window or files. Each case opens a stored step, checks
// the page, may edit the form, packs it and checks the step that would be saved.
TEST(ScriptStepFormTest, OldAndOddStepsOpenOnTheirPageAndSaveInTheCurrentWords) {
    struct Case {
        std::string_view name;
        data::SCRIPTING stored;
        StepPage page;
        // Runs between Open and Pack, for cases that need input in the form. An empty one means
        // that opening and saving alone must bring the step into the current words.
        std::function<void(ScriptStepForm&)> edit;
        std::function<void(const ScriptStepForm&)> check;
    };
    // Longer than the 80 characters named in the case that uses it. The lambdas there hold it by
    // reference, so it has to live as long as the table.
    const std::string longText(200, 'm');
    const std::vector<Case> cases{
        {"older keystroke name",
         stepOf("Send Keystrokes"),
         StepPage::Keys,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.Action), "Send Keys"); }},
        {"wait AND with seconds and window",
         stepOf("Wait",
                [](data::SCRIPTING& s) {
                    s.SecondsToWait = 5;
                    runtime::setText(s.WaitForWindow, "Notes");
                    runtime::setText(s.DDEApplicationName, "AND");
                }),
         StepPage::Wait,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.DDEApplicationName), "Both"); }},
        {"wait with a window only saves no mode",
         stepOf("Wait", [](data::SCRIPTING& s) { runtime::setText(s.WaitForWindow, "Notes"); }),
         StepPage::Wait,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.DDEApplicationName), ""); }},
        {"exit script on the Other page",
         stepOf("Exit Script"),
         StepPage::Other,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.Action), "Exit Script"); }},
        {"start script J",
         stepOf("Start Script", [](data::SCRIPTING& s) { runtime::setText(s.Path, "J"); }),
         StepPage::StartScript,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.Path), "Jump to (Execute and skip)"); }},
        {"FTP password cut to 127",
         stepOf("File Actions", [](data::SCRIPTING& s) { runtime::setText(s.DDEType, "FTP Upload"); }),
         StepPage::FileActions,
         [](ScriptStepForm& f) {
             f.ftpUser = "ann";
             f.ftpPassword = std::string(200, 'p');
         },
         [](const ScriptStepForm& f) {
             ScriptStepForm again;
             // The packed step is opened in a second form, since only that shows what can be got
             // back from it. Of the 200 characters put in, 127 return, and the user name beside
             // them is whole.
             again.Open(f.step);
             EXPECT_EQ(again.ftpUser, "ann");
             EXPECT_EQ(again.ftpPassword, std::string(127, 'p'));
         }},
        {"blank existence shows and saves as it runs",
         stepOf("If Window..."),
         StepPage::IfWindow,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.WindowExistance), "Does not exist"); }},
        {"message text and title past 80 kept",
         stepOf("Display Message",
                [&](data::SCRIPTING& s) {
                    runtime::setText(s.DDEApplicationName, longText);
                    runtime::setText(s.DDEApplicationTopic, longText);
                }),
         StepPage::DisplayMessage,
         {},
         [&](const ScriptStepForm& f) {
             EXPECT_EQ(runtime::text(f.step.DDEApplicationName), longText);
             EXPECT_EQ(runtime::text(f.step.DDEApplicationTopic), longText);
         }},
        {"contact reference kept to the field's width",
         stepOf("Display Message",
                [&](data::SCRIPTING& s) { runtime::setText(s.DDEApplicationName, std::string(250, 'c')); }),
         StepPage::DisplayMessage, [](ScriptStepForm& f) { f.AppendContact(42); },
         [](const ScriptStepForm& f) {
             // The text has 250 characters and the reference " [CONTACT 42]" has 13, but the field
             // holds 255. Five characters still fit, so the result ends in " [CON"; the text
             // before it is never shortened to make room.
             EXPECT_EQ(runtime::text(f.step.DDEApplicationName), std::string(250, 'c') + " [CON");
         }},
        {"if value defaults",
         stepOf("If Value..."),
         StepPage::IfVar,
         {},
         [](const ScriptStepForm& f) {
             EXPECT_EQ(runtime::text(f.step.Command), "FILEEXISTS");
             EXPECT_EQ(runtime::text(f.step.WindowTitleToCheckFor), "=");
             EXPECT_EQ(runtime::text(f.step.WaitForWindow), "1");
         }},
        {"unknown set type",
         stepOf("Set Value",
                [](data::SCRIPTING& s) {
                    // A type that is not known falls back to "Set value". The file name goes with
                    // it, as it belongs to the INI type and would be left over in the saved step.
                    runtime::setText(s.DDEType, "Bogus");
                    runtime::setText(s.DDEApplicationName, "x.ini");
                }),
         StepPage::SetVar,
         {},
         [](const ScriptStepForm& f) {
             EXPECT_EQ(runtime::text(f.step.DDEType), "Set value");
             EXPECT_EQ(runtime::text(f.step.DDEApplicationName), "");
         }},
        {"an action no button carries",
         stepOf("Old Thing"),
         StepPage::Other,
         {},
         [](const ScriptStepForm& f) { EXPECT_EQ(runtime::text(f.step.Action), "Old Thing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ScriptStepForm form;
        form.Open(c.stored);
        EXPECT_EQ(form.page, c.page);
        if (c.edit)
            c.edit(form);
        // The date given here, 100, must come back as LastChangeDate, and OriginalID is filled
        // from the step's own ID.
        EXPECT_TRUE(form.Pack("ann", 100, 200));
        EXPECT_EQ(byValue(form.step.LastChangeDate), 100);
        EXPECT_EQ(byValue(form.step.OriginalID), TaskId);
        c.check(form);
    }
}

TEST(ScriptStepFormTest, NewStepDefaultsKeyBuilderAndPageLayouts) {
    data::SCRIPTING fresh{};
    fresh.ID = TaskId; // the list primes the task before the form opens
    ScriptStepForm::PrimeNew(fresh, TaskId);
    EXPECT_EQ(runtime::text(fresh.Action), "Send Keys");
    EXPECT_EQ(runtime::text(fresh.WindowExistance), "Window Exists");
    EXPECT_EQ(runtime::text(fresh.IfTimeElapsed), "Greater Than");
    EXPECT_EQ(byValue(fresh.TimeElapsed), 86400);

    ScriptStepForm form;
    form.Open(fresh);
    EXPECT_EQ(form.page, StepPage::Keys);
    runtime::setText(form.step.Action, "If Window...");
    EXPECT_EQ(form.SelectPage(), StepPage::IfWindow);
    // PrimeNew wrote "Window Exists". SelectPage turns it into "Exists" when the If Window page
    // comes up, so the change is made in the step itself and not just on the screen.
    EXPECT_EQ(runtime::text(form.step.WindowExistance), "Exists") << "the older words show as they run";

    runtime::setText(form.step.Keystrokes, "abc  ");
    form.AppendKey("CtrlShift", "F5");
    form.AppendWord("TODAY");
    // The two blanks after "abc" are gone: each append starts right behind the last visible
    // character. A key with a modifier is joined by a dash, and without one, as with ENTER below,
    // the dash is left out too.
    EXPECT_EQ(runtime::text(form.step.Keystrokes), "abc[CtrlShift-F5][TODAY]");
    form.AppendKey("", "ENTER");
    EXPECT_EQ(runtime::text(form.step.Keystrokes), "abc[CtrlShift-F5][TODAY][ENTER]");

    // Wait: "Both" offered once seconds and a window are both given.
    runtime::setText(form.step.Action, "Wait");
    form.SelectPage();
    // Neither seconds nor a window are given yet, so there is nothing to combine: the rule answers
    // false and the mode stays blank. With 3 seconds and "Notes" it answers true and picks "Both"
    // by itself.
    EXPECT_FALSE(form.ApplyWaitModeRule());
    EXPECT_EQ(form.waitMode, "");
    form.step.SecondsToWait = 3;
    runtime::setText(form.step.WaitForWindow, "Notes");
    EXPECT_TRUE(form.ApplyWaitModeRule());
    EXPECT_EQ(form.waitMode, "Both");

    struct Layout {
        std::string_view type, first;
        bool second, firstButton, secondButton, transfer;
    };
    for (const Layout& l :
         {Layout{"Recycle", "&From:", true, true, true, false}, Layout{"Delete", "&File:", false, true, false, false},
          Layout{"Make Directory", "&Directory:", false, true, false, false},
          Layout{"Log Windows", "To &File:", false, true, false, false},
          Layout{"FTP Upload", "&Local file:", true, true, false, true},
          Layout{"FTP Download", "&Path/Filename:", true, false, true, true},
          Layout{"HTTP Download", "&URL:", true, false, true, false}}) {
        // The step's Action is still "Wait" at this point, so the layout is worked out from
        // DDEType alone. One form serves all rows because FileLayout is asked anew for each type.
        runtime::setText(form.step.DDEType, l.type);
        const FileActionLayout got = form.FileLayout();
        EXPECT_EQ(got.first, l.first) << l.type;
        EXPECT_EQ(got.secondShown, l.second) << l.type;
        EXPECT_EQ(got.firstButton, l.firstButton) << l.type;
        // The button counts only together with its field, so for types without a second field the
        // table says false whatever the flag on its own holds.
        EXPECT_EQ(got.secondButton && got.secondShown, l.secondButton) << l.type;
        EXPECT_EQ(got.transferShown, l.transfer) << l.type;
    }
    runtime::setText(form.step.DDEType, "Set reserved value");
    EXPECT_TRUE(form.SetLayout().reservedList);
    EXPECT_FALSE(form.SetLayout().iniShown);
    runtime::setText(form.step.DDEType, "Set value from INI");
    EXPECT_TRUE(form.SetLayout().iniShown);
    EXPECT_FALSE(form.SetLayout().reservedList);

    // A step left as "Other" is reported.
    ScriptStepForm other;
    // Unlike "Old Thing" above, which packs as it stands, the bare word "Other" names no action,
    // so Pack must answer false.
    other.Open(stepOf("Other"));
    EXPECT_FALSE(other.Pack("ann", 1, 1));
}

} // namespace
} // namespace scripts
