// The script text window and its command reference over real data files: a script written as text, stored, run by
// the interpreter and read back the same; a script far longer than 64K kept whole; line ends from any source; the
// clipboard left alone unless the reference built something; search and replace on the text.

#include "scripts/ScriptEditAsText.h"
#include "scripts/ScriptTextReference.h"
#include "scripts/ScriptTextSearchAndReplace.h"
#include "scripts/ScriptTextTransfer.h"
#include "support/Screenshot.h"

#include "common/LineEnds.h"
#include "data/QvFileSetFixture.h"
#include "platform/FakeClipboard.h"
#include "scripting/ScriptFixture.h"
#include "scripting/StoredScriptSteps.h"
#include "support/PackedField.h"
#include "ui/WindowTestDriver.h"

#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace scripts {
namespace {

// Drives the script text window, its search-and-replace and the command reference through their
// widgets, with the steps kept in the data files of the test's folder. Input goes in by entries
// and buttons, and the outcome is read from the widgets, from stored() and from the fake
// clipboard's list of writes. edit() has to come before editor(), shown() or type(), which look up
// a control of the open window. An expected message is announced before the press that raises it.
constexpr data::LONG TaskId = 7;

class ScriptTextWindowsTest : public datatest::QvFileSetTest {
protected:
    // Checked here so that it covers each test of the fixture without a line of its own: a dialog
    // that no test announced fails it.
    ~ScriptTextWindowsTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    // Opens the window on the task, as the schedule list does on its thread.
    void edit() {
        driver.start([this] {
            // The window is given no task ID as an argument. It is set in the record of the thread
            // that opens the window, so this must run inside the started function and before the
            // call.
            data::ThreadFiles().record<data::SCHEDULE>().ID = TaskId;
            TaskScriptSteps steps(data::ThreadFiles());
            ui::CallProcedure<ScriptEditAsText>(steps, clipboard);
        });
        ASSERT_NE(driver.window(ScriptEditAsTextProcedure), nullptr) << driver.problem();
    }
    QPlainTextEdit* editor() const { return qobject_cast<QPlainTextEdit*>(driver.control("ScriptText")); }
    // Qt joins the lines of plain text with LF, so expected texts here use LF whatever line ends
    // came in.
    std::string shown() const { return editor()->toPlainText().toStdString(); }
    void type(const std::string& text) { editor()->setPlainText(QString::fromStdString(text)); }
    std::vector<data::SCRIPTING> stored() {
        // Reads through a new step store over the fixture's files, so the result is what was saved
        // and not what a window still holds.
        TaskScriptSteps steps(files);
        std::vector<data::SCRIPTING> out;
        steps.read(TaskId, out);
        return out;
    }
    void shot(std::string_view name) {
        QWidget* window = driver.window()->Window();
        // The resize happens with or without a screenshot folder, so a test calls this once its
        // size no longer matters.
        window->resize(window->minimumSize());
        if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString::fromStdString(std::string(folder) + "/" + std::string(name) + ".png"));
    }

    ui::WindowTestDriver driver{folder.path()};
    platform::FakeClipboard clipboard;
};

TEST_F(ScriptTextWindowsTest, AScriptWrittenAsTextIsStoredRunAndReadBackTheSame) {
    const std::string script = "SET GREETING hello\n"
                               "IF GREETING = hello\n"
                               "   SET ANSWER yes\n"
                               "END\n"
                               "SET LAST done";
    edit();
    EXPECT_EQ(shown(), "") << "no steps yet";
    type(script);
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);
    std::vector<data::SCRIPTING> steps = stored();
    ASSERT_EQ(steps.size(), 5u) << "one step a line, LF ends taken as line ends";

    // The interpreter runs the stored steps.
    enginetest::ScriptBench bench;
    // The bench has a step store of its own; the interpreter finds the task there, not in the
    // fixture's files.
    enginetest::storeSteps(bench.steps, TaskId, steps);
    bench.interpreter.QueueTaskSteps(TaskId);
    // The limit of ten ticks turns a script that never ends into a failed check below instead of a
    // hanging test.
    for (int tick = 0; tick < 10 && !bench.queue.empty(); ++tick)
        bench.tick();
    EXPECT_EQ(bench.variable("ANSWER"), "yes");
    EXPECT_EQ(bench.variable("LAST"), "done");

    edit();
    // The last line was typed without a line end and comes back with one, and the step inside the
    // IF block keeps its indent of three blanks.
    EXPECT_EQ(shown(), script + "\n");
    shot("ScriptEditAsText");
    driver.press("CancelButton");
}

TEST_F(ScriptTextWindowsTest, AScriptOfAHundredThousandCharactersIsKeptWhole) {
    std::string script;
    for (int line = 0; script.size() < 100000; ++line)
        script += "KEYS line " + std::to_string(line) + " " + std::string(60, 'k') + "\n";
    edit();
    type(script);
    driver.press("OkButton");
    const std::size_t lines = std::count(script.begin(), script.end(), '\n');
    EXPECT_EQ(stored().size(), lines);
    edit();
    EXPECT_EQ(shown(), script);
    // OK again with the text unchanged stores the same script, not a cut one.
    driver.press("OkButton");
    EXPECT_EQ(stored().size(), lines);
    // ScriptToText ends lines with CR LF while the box shows LF, so the expected text is converted
    // first.
    EXPECT_EQ(ScriptToText(*std::make_unique<TaskScriptSteps>(files), driver.dialogs(), TaskId),
              engine::CrLfLineEnds(script));
}

TEST_F(ScriptTextWindowsTest, ClipboardTextIsTakenWithAnyLineEndsAndCopiedWithout) {
    edit();
    // One text with CR LF, a lone CR, a lone LF and a last line without an end. The CR LF pair
    // must count as one line end, or an empty line would appear after the first.
    clipboard.set("SET A 1\r\nSET B 2\rSET C 3\nEXIT");
    driver.press("ReplaceButton");
    EXPECT_EQ(shown(), "SET A 1\nSET B 2\nSET C 3\nEXIT");
    driver.press("CopyButton");
    // A single write also shows that Replace reads the clipboard without writing to it.
    ASSERT_EQ(clipboard.written().size(), 1u);
    EXPECT_EQ(clipboard.written()[0], "SET A 1\nSET B 2\nSET C 3\nEXIT");
    driver.press("OkButton");
    EXPECT_EQ(stored().size(), 4u);

    // An empty clipboard empties the box; OK then stores nothing and says so.
    edit();
    clipboard.set("");
    driver.press("ReplaceButton");
    EXPECT_EQ(shown(), "");
    driver.answerMessage(ui::button::Ok, "Nothing to save.");
    driver.press("OkButton");
    // These are the four steps saved by the first OK; emptying the box did not delete them.
    EXPECT_EQ(stored().size(), 4u);
}

TEST_F(ScriptTextWindowsTest, OkOnABoxThatShowsNothingSavesNothing) {
    edit();
    EXPECT_EQ(shown(), "") << "a task without steps";
    testsupport::saveScreenshot(driver.window()->Window(), "ScriptEditAsText-empty");
    driver.answerMessage(ui::button::Ok, "Nothing to save.");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);

    // Line ends and blanks alone are nothing to save either, and leave the stored steps as they were.
    edit();
    type("SET A 1");
    driver.press("OkButton");
    edit();
    // The box is not empty here, so the check has to look past blanks and line ends, not just at
    // the length.
    type("\n  \n\n");
    driver.answerMessage(ui::button::Ok, "Nothing to save.");
    driver.press("OkButton");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(ScriptTextWindowsTest, SearchAndReplaceWorksOnTheTextInTheBox) {
    edit();
    type("SET name Ann\nDISPLAY \"Hello NAME\"\nSET other x");
    // The search works on the editor of the window below, which therefore has to stay open until
    // the search window is closed.
    driver.start([this] { ui::CallProcedure<ScriptTextSearchAndReplace>(*editor()); });
    driver.setEntry("FindEntry", "name");
    driver.setEntry("ReplaceEntry", "person");
    driver.press("ReplaceAllButton");
    // NAME in capitals is replaced as well, so the search ignores case.
    EXPECT_EQ(shown(), "SET person Ann\nDISPLAY \"Hello person\"\nSET other x");
    EXPECT_EQ(driver.shows("StatusText"), "2 replacements.");
    driver.setEntry("FindEntry", "other");
    driver.press("FindNextButton");
    EXPECT_EQ(editor()->textCursor().selectedText().toStdString(), "other");
    shot("ScriptTextSearchAndReplace");
    // The search window lies on top and goes first; the Cancel after it then reaches the script
    // window.
    driver.press("CloseButton");
    driver.press("CancelButton");
    EXPECT_TRUE(stored().empty()) << "Cancel stores nothing";
}

TEST_F(ScriptTextWindowsTest, TheReferenceBuildsACommandAndOnlyThenWritesTheClipboard) {
    const std::string longText(5000, 'x');
    clipboard.set(longText);
    driver.start([this] { ui::CallProcedure<ScriptTextReference>(clipboard); });
    ASSERT_NE(driver.window(ScriptTextReferenceProcedure), nullptr);
    driver.press("CloseButton");
    EXPECT_TRUE(clipboard.written().empty()) << "nothing changed, nothing written";

    // Each part is taken without its trailing blanks.
    clipboard.set("KEYS ");
    driver.start([this] { ui::CallProcedure<ScriptTextReference>(clipboard); });
    driver.setEntry("KeyList", "ENTER");
    driver.press("AppendKeyButton");
    driver.setEntry("ModifierList", "Ctrl");
    driver.setEntry("KeyList", "v");
    driver.press("AppendKeyButton");
    driver.setEntry("ValueList", "TODAY");
    // The trailing blank of "KEYS " is dropped. ENTER has no modifier and stands alone, v is
    // joined to Ctrl by a hyphen, and the value gets brackets of its own.
    driver.press("AppendValueButton");
    EXPECT_EQ(driver.shows("ClipboardEntry"), "KEYS[ENTER][Ctrl-v][TODAY]");
    shot("ScriptTextReference");
    driver.press("CloseButton");
    // Three parts were appended but there is one write, made when the window closes.
    EXPECT_EQ(clipboard.written(), std::vector<std::string>{"KEYS[ENTER][Ctrl-v][TODAY]"});
}

TEST_F(ScriptTextWindowsTest, EveryCommandTemplateFitsAndReadsBackAsTheCommandItShows) {
    for (std::string_view line : CommandTemplates) {
        SCOPED_TRACE(std::string(line));
        EXPECT_LE(line.size(), CommandTemplateSize);
        TaskScriptSteps steps(files);
        TextToScript(steps, driver.dialogs(), TaskId, line);
        // One step in each round shows that storing a text replaces the steps of the round before.
        std::vector<data::SCRIPTING> read = stored();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NE(runtime::clip(runtime::text(read[0].Action)), "");
        const std::string back = ScriptToText(steps, driver.dialogs(), TaskId);
        TextToScript(steps, driver.dialogs(), TaskId, back);
        std::vector<data::SCRIPTING> again = stored();
        ASSERT_EQ(again.size(), 1u);
        // The second text is compared with the first and not with the template, so a template may
        // be spelled differently from what ScriptToText writes.
        EXPECT_EQ(ScriptToText(steps, driver.dialogs(), TaskId), back);
    }
    // The waits keep their condition and their seconds and window.
    TaskScriptSteps steps(files);
    // The template is taken by its place in the table, so moving entries there calls for a new
    // index here.
    TextToScript(steps, driver.dialogs(), TaskId, CommandTemplates[2]);
    const data::SCRIPTING wait = stored().at(0);
    EXPECT_EQ(runtime::text(wait.DDEApplicationName), "Or");
    EXPECT_EQ(testsupport::byValue(wait.SecondsToWait), 999);
    EXPECT_EQ(runtime::text(wait.WaitForWindow), "window_title");
}

} // namespace
} // namespace scripts
