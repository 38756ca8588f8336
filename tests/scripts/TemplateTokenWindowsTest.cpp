// The three prompt windows of template tokens, driven as a user would: what they show, what OK and Cancel answer,
// the key, value and file helpers, the desktop's windows offered, and a template copied into a task over real data
// files with every token answered in the windows.

#include "scripts/TemplateTokenWindows.h"
#include "support/Screenshot.h"

#include "scripting/StoredScriptSteps.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/TemplateTokenAsk.h"
#include "scripts/TokenQueueAnswers.h"

#include "data/QvFileSetFixture.h"
#include "platform/FakeWindowSystem.h"
#include "runtime/IniFile.h"
#include "scripting/StepFixture.h"
#include "support/PackedField.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using testsupport::byValue;

namespace scripts {
namespace {

using test::StepBuilder;

// Opens the prompts that ask for a text, a file or a window, one at a time, and answers them
// through their widgets. ask() starts the prompt on a logical thread and returns while it is open;
// result and answered are filled in when the prompt closes, so they are read after OK, Cancel or
// closing. The copy tests at the end run a whole template copy on one such thread: each answer
// lets it go on to the next token that needs a prompt, so answers must be given in token order.
// Steps and remembered answers are then read back.
constexpr std::string_view ProcedureOf[] = {"TemplateTokenAskText", "TemplateTokenAskFile", "TemplateTokenAskWindow"};
constexpr TokenKind Kinds[] = {TokenKind::Text, TokenKind::File, TokenKind::Window};

std::string_view procedureOf(TokenKind kind) {
    // The table is indexed by the kind's numeric value, so its order has to follow that of
    // TokenKind.
    return ProcedureOf[static_cast<int>(kind)];
}

// Holds what the prompts need, a fake desktop included, and the place where their answers arrive.
class TemplateTokenWindowsTest : public datatest::QvFileSetTest {
protected:
    ~TemplateTokenWindowsTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    // Asks on a logical thread of its own, as the copy does on its thread; the prompt is then open.
    void ask(TokenKind kind, std::string prompt, std::string answer) {
        // Empty means that the prompt has not returned yet, which keeps an open prompt apart from
        // a cancelled one, whose result is false.
        result.reset();
        answered = std::move(answer);
        // The kind and the prompt are captured by copy because ask() is over before the prompt is.
        // The answer is a member for the same reason: it is both the text shown first and the
        // place of the reply.
        driver.start([this, kind, prompt] { result = prompts.ask(kind, prompt, answered); });
    }
    // Null when no window is open, and also when the open window is not a token prompt.
    TemplateTokenAsk* prompt() const { return dynamic_cast<TemplateTokenAsk*>(driver.window()); }
    QComboBox* list(std::string_view name) const { return qobject_cast<QComboBox*>(driver.control(name)); }
    static std::vector<std::string> items(const QComboBox* list) {
        std::vector<std::string> texts;
        // A control that is missing or is no combo box arrives as null and gives an empty list, so
        // the comparison fails instead of crashing.
        for (int n = 0; list && n < list->count(); ++n)
            texts.push_back(list->itemText(n).toStdString());
        return texts;
    }

    ui::WindowTestDriver driver{folder.path()};
    platform::FakeWindowSystem desktop;
    // Built from the desktop, so it has to be declared after it.
    TemplateTokenWindows prompts{desktop, errors, *globals};
    std::optional<bool> result;
    std::string answered;
};

TEST_F(TemplateTokenWindowsTest, ThePromptReadsTheTokensPromptUnlessItOnlyNamesTheKind) {
    struct Case {
        TokenKind kind;
        std::string prompt;
        std::string label;
    };
    // A prompt that is just the word of its own kind, whatever its case or trailing blanks, gives
    // the general label. Other prompts are shown as they stand, with a colon added.
    const Case cases[] = {
        {TokenKind::Text, "Name", "Name:"},
        {TokenKind::Text, "", "Enter text:"},
        {TokenKind::Text, "text", "Enter text:"},
        {TokenKind::Text, "Text  ", "Enter text:"},
        {TokenKind::Text, "FILE", "FILE:"}, // another kind's word is a prompt like any other
        {TokenKind::File, "FILE", "Enter file path and name:"},
        {TokenKind::File, "Log file", "Log file:"},
        {TokenKind::Window, "Window", "Enter window title:"},
        {TokenKind::Window, "Editor", "Editor:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(procedureOf(c.kind)) + " '" + c.prompt + "'");
        ask(c.kind, c.prompt, "");
        ASSERT_NE(prompt(), nullptr) << driver.problem();
        EXPECT_EQ(prompt()->ProcedureName(), procedureOf(c.kind));
        EXPECT_EQ(prompt()->Window()->windowTitle().toStdString(), "More Information Required");
        EXPECT_EQ(driver.shows("PromptLabel"), c.label);
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
        // Each prompt has to be gone before the next round, or the following checks would look at
        // the old one.
        EXPECT_EQ(prompt(), nullptr);
    }
}

TEST_F(TemplateTokenWindowsTest, TheAnswerOpensFilledInAndOkAnswersWhatWasEntered) {
    for (TokenKind kind : Kinds) {
        SCOPED_TRACE(procedureOf(kind));
        ask(kind, "Something", "remembered");
        EXPECT_EQ(driver.shows("AnswerEntry"), "remembered");
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        // An empty result does not equal true, so this also fails if the prompt never returned.
        EXPECT_EQ(result, true);
        EXPECT_EQ(answered, "remembered");

        ask(kind, "Something", "remembered");
        ASSERT_TRUE(driver.setEntry("AnswerEntry", "typed over")) << driver.problem();
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(result, true);
        EXPECT_EQ(answered, "typed over");

        ask(kind, "Something", "");
        // 300 characters go in and the first 255 come out; the rest is cut without a message.
        ASSERT_TRUE(driver.setEntry("AnswerEntry", std::string(300, 'x'))) << driver.problem();
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(answered, std::string(255, 'x')) << "the answer holds 255 characters";
    }
}

TEST_F(TemplateTokenWindowsTest, TheAnswerHasTheFocusSoWhatIsTypedGoesThere) {
    for (TokenKind kind : Kinds) {
        SCOPED_TRACE(procedureOf(kind));
        ask(kind, "Something", "");
        ASSERT_NE(prompt(), nullptr) << driver.problem();
        auto* answer = qobject_cast<QWidget*>(driver.control("AnswerEntry"));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // In a combo box that can be typed into, the focus may sit on the inner line edit, so a
        // child of the answer control counts too.
        EXPECT_TRUE(focused == answer || answer->isAncestorOf(focused)) << focused->objectName().toStdString();
        testsupport::saveScreenshot(prompt()->Window(), std::string(procedureOf(kind)));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The key goes to whatever has the focus and not to the answer by name, so it arrives
        // there only if the focus was right.
        QApplication::sendEvent(focused, &press);
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(answered, "a");
    }
}

TEST_F(TemplateTokenWindowsTest, CancelOrTheCloseBoxAnswersNothingAndKeepsTheAnswer) {
    for (TokenKind kind : Kinds) {
        SCOPED_TRACE(procedureOf(kind));
        ask(kind, "Something", "remembered");
        // Something is typed first, to show that Cancel throws away a changed entry and not just
        // an untouched one.
        ASSERT_TRUE(driver.setEntry("AnswerEntry", "typed over")) << driver.problem();
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
        EXPECT_EQ(result, false);
        EXPECT_EQ(answered, "remembered");

        ask(kind, "Something", "remembered");
        ASSERT_TRUE(driver.setEntry("AnswerEntry", "typed over")) << driver.problem();
        ASSERT_TRUE(driver.closeWindow()) << driver.problem();
        // False and not empty: closing the window ends the call just as Cancel does.
        EXPECT_EQ(result, false);
        EXPECT_EQ(answered, "remembered");
    }
}

TEST_F(TemplateTokenWindowsTest, EachPromptNamesItselfOnTheErrorObjectWhileOpenAndKeepsItsPlace) {
    for (TokenKind kind : Kinds) {
        SCOPED_TRACE(procedureOf(kind));
        // Stands for the caller's name, which the prompt replaces while it is open and has to put
        // back.
        errors.SetProcedureName("CopyScriptTemplateToScript");
        ask(kind, "Something", "");
        EXPECT_EQ(errors.Context().procedure, procedureOf(kind));
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
        EXPECT_EQ(errors.Context().procedure, "CopyScriptTemplateToScript") << "the caller's name comes back";
        // The saved place is found in a section named after the procedure, so the three prompts do
        // not share one.
        EXPECT_FALSE(runtime::IniFile(folder / "POSITION.INI").keys(procedureOf(kind)).empty());
    }
}

TEST_F(TemplateTokenWindowsTest, TheTextPromptAppendsKeysAndReservedValues) {
    ask(TokenKind::Text, "Keys", "abc");
    // The first entry is blank and stands for no modifier.
    EXPECT_EQ(items(list("ModifierList")),
              (std::vector<std::string>{"", "Ctrl", "Alt", "Shift", "CtrlAlt", "CtrlShift", "AltShift"}));
    const std::vector<std::string> keys = items(list("KeyList"));
    ASSERT_EQ(keys.size(), 56u);
    EXPECT_EQ(keys.front(), "a");
    // Twenty-six entries, starting with a, come before BS; together with the total this catches a
    // key lost or added in the middle.
    EXPECT_EQ(keys[26], "BS");
    EXPECT_EQ(keys.back(), "UP");
    const std::vector<std::string> values = items(list("ValueList"));
    ASSERT_EQ(values.size(), 18u);
    EXPECT_EQ(values.front(), "TODAY");
    EXPECT_EQ(values.back(), "MAILERROR");

    ASSERT_TRUE(driver.setEntry("ModifierList", "CtrlShift")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("KeyList", "F5")) << driver.problem();
    ASSERT_TRUE(driver.press("AppendKeyButton")) << driver.problem();
    // The modifier and the key are joined by a hyphen in one pair of brackets and put after the
    // text already there.
    EXPECT_EQ(driver.shows("AnswerEntry"), "abc[CtrlShift-F5]");
    ASSERT_TRUE(driver.setEntry("ValueList", "TODAY")) << driver.problem();
    ASSERT_TRUE(driver.press("AppendValueButton")) << driver.problem();
    EXPECT_EQ(driver.shows("AnswerEntry"), "abc[CtrlShift-F5][TODAY]");
    // Typed text stays; without a modifier the key stands alone.
    ASSERT_TRUE(driver.setEntry("AnswerEntry", "Hello")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ModifierList", "")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("KeyList", "ENTER")) << driver.problem();
    // The blank modifier leaves out the hyphen as well, which gives [ENTER].
    ASSERT_TRUE(driver.press("AppendKeyButton")) << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(answered, "Hello[ENTER]");
}

TEST_F(TemplateTokenWindowsTest, TheFilePromptTakesThePathChosenInTheFileDialog) {
    ask(TokenKind::File, "Program", "/usr/bin/old");
    // The reply is set before the press because the file dialog is answered while the button is
    // being handled.
    driver.dialogs().answerFile("/opt/tool/run");
    ASSERT_TRUE(driver.press("SelectFileButton")) << driver.problem();
    // Refers to the entry last recorded, so it is used before the next dialog adds another.
    const ui::ScriptedDialogs::Shown& picker = driver.dialogs().shown().back();
    EXPECT_EQ(picker.kind, ui::ScriptedDialogs::Kind::File);
    EXPECT_EQ(picker.title, "Choose a File");
    EXPECT_EQ(picker.text, "/usr/bin/old") << "the dialog starts on the answer";
    EXPECT_EQ(driver.shows("AnswerEntry"), "/opt/tool/run");

    driver.dialogs().answerFile(""); // cancelled
    ASSERT_TRUE(driver.press("SelectFileButton")) << driver.problem();
    // An empty path means that nothing was chosen, and the answer from the first dialog stays.
    EXPECT_EQ(driver.shows("AnswerEntry"), "/opt/tool/run");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(answered, "/opt/tool/run");
}

TEST_F(TemplateTokenWindowsTest, TheWindowPromptOffersTheDesktopsWindowsAsTheyStandWhenItOpens) {
    desktop.addWindow("Untitled - Editor");
    desktop.addWindow("Inbox - Mail");
    // Added as a hidden window: it is offered at first and drops out once hidden windows are
    // excluded.
    desktop.addWindow("Tray helper", "", false);
    // The child window Apply is missing from the expected lists; just its parent is offered.
    desktop.addChild(desktop.addWindow("Settings"), "Apply");

    ask(TokenKind::Window, "Editor", "Unt*");
    EXPECT_EQ(items(list("AnswerEntry")),
              (std::vector<std::string>{"Untitled - Editor", "Inbox - Mail", "Tray helper", "Settings"}));
    EXPECT_EQ(driver.shows("AnswerEntry"), "Unt*") << "the remembered answer, not the first window";
    // Choosing from the list replaces the remembered text, so OK answers the title of row 1.
    list("AnswerEntry")->setCurrentIndex(1);
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(answered, "Inbox - Mail");

    // Changed between two prompts, as is the desktop, to show that both are read anew each time a
    // prompt opens.
    globals->GLO.ExcludeHiddenWindows = 1;
    desktop.addWindow("Opened since");
    ask(TokenKind::Window, "Editor", "");
    EXPECT_EQ(items(list("AnswerEntry")),
              (std::vector<std::string>{"Untitled - Editor", "Inbox - Mail", "Settings", "Opened since"}));
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
}

// A template copied into a task through the real prompts, the steps kept in the data files.
class TemplateCopyThroughWindowsTest : public TemplateTokenWindowsTest {
protected:
    static constexpr data::LONG Task = 21;
    static constexpr data::LONG Template = 3;

    // The open prompt is the expected one; it is answered with the text (typed over what it shows) and OK.
    void answer(std::string_view procedure, std::string_view label, const std::optional<std::string>& text) {
        ASSERT_NE(prompt(), nullptr) << "no prompt open; " << driver.problem();
        EXPECT_EQ(prompt()->ProcedureName(), procedure);
        EXPECT_EQ(driver.shows("PromptLabel"), label);
        // No text means that the prompt is confirmed with what it already shows, such as a path or
        // window chosen before.
        if (text) {
            ASSERT_TRUE(driver.setEntry("AnswerEntry", *text)) << driver.problem();
        }
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    }
    std::string remembered(std::string_view prompt) {
        return TokenQueueAnswers(globals->TokenQueue).find(prompt).value_or("<none>");
    }
    std::vector<data::SCRIPTING> taskSteps() {
        std::vector<data::SCRIPTING> steps;
        // An empty return from read means success, so a failed read is reported here and not taken
        // for a task without steps.
        EXPECT_EQ(tasks.read(Task, steps), std::nullopt);
        return steps;
    }

    TaskScriptSteps tasks{files};
    TemplateScriptSteps templates{files};
    TokenQueueAnswers answers{globals->TokenQueue};
};

TEST_F(TemplateCopyThroughWindowsTest, RepeatedAndNestedTokensAreAnsweredInTheirWindows) {
    // The task already has two steps, so the copied ones have to be numbered from 3.
    for (data::LONG n = 1; n <= 2; ++n)
        ASSERT_EQ(tasks.add(StepBuilder("Comment", Task, n).command("before")), std::nullopt);
    // Between them the steps hold a token used twice in different case, a kind word before the
    // prompt, a bare [?], and a token asked for again in a later step. The last step lies behind
    // the prompt that is cancelled.
    const data::SCRIPTING details[] = {
        StepBuilder("Start Program", Template, 1).command("[?FILE Program]"),
        StepBuilder("Send Keys", Template, 2).keys("[?Greeting], [?greeting]![Enter]"),
        StepBuilder("Wait", Template, 3).waitFor("[?WINDOW Editor]"),
        StepBuilder("Set Value", Template, 4).path("TITLE").command("[?]"),
        StepBuilder("Start Program", Template, 5).command("[?FILE Program]").path("[?Greeting]"),
        StepBuilder("Comment", Template, 6).command("[?TEXT Last words] and more"),
        StepBuilder("Comment", Template, 7).command("never copied"),
    };
    for (const data::SCRIPTING& detail : details)
        ASSERT_EQ(templates.add(detail), std::nullopt);
    desktop.addWindow("Untitled - Editor");
    desktop.addWindow("Inbox - Mail");

    bool copied = false;
    // The copy waits inside each prompt while the test goes on here, so copied and the members it
    // uses are captured by reference and must outlast it.
    driver.start([&] {
        CopyScriptTemplateToScript(tasks, templates, prompts, answers, driver.dialogs(), Task, Template);
        copied = true;
    });

    driver.dialogs().answerFile("/opt/tool/run");
    ASSERT_TRUE(driver.press("SelectFileButton")) << driver.problem();
    // The word FILE in the token chooses the window and is left out of the label.
    answer("TemplateTokenAskFile", "Program:", std::nullopt);
    // The greeting's answer holds a token of its own, asked for at once; the second greeting is filled in silently.
    answer("TemplateTokenAskText", "Greeting:", "Hello [?Name]");
    answer("TemplateTokenAskText", "Name:", "Bob");
    ASSERT_NE(list("AnswerEntry"), nullptr);
    // Row 0 is "Untitled - Editor". The next step's [?] takes over this title without a prompt, so
    // the window after this one is already the file prompt of step 5.
    list("AnswerEntry")->setCurrentIndex(0);
    answer("TemplateTokenAskWindow", "Editor:", std::nullopt);
    // A FILE token asks again, showing the answer it was given before.
    EXPECT_EQ(driver.shows("AnswerEntry"), "/opt/tool/run");
    answer("TemplateTokenAskFile", "Program:", "/opt/tool/run2");
    // The last prompt is cancelled: its step is added as it stands and the copy ends.
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(driver.shows("PromptLabel"), "Last words:");
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    EXPECT_EQ(prompt(), nullptr);
    ASSERT_TRUE(copied);

    const std::vector<data::SCRIPTING> steps = taskSteps();
    // Two steps from before and six copied ones; the seventh template step is missing because the
    // copy ended at the cancelled prompt.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(byValue(steps[2].Sequence), 3);
    EXPECT_EQ(runtime::text(steps[2].Command), "/opt/tool/run");
    // This step had no path of its own, so the folder of /opt/tool/run was filled in; the later
    // program step has one and keeps it.
    EXPECT_EQ(runtime::text(steps[2].Path), "/opt/tool") << "the program's folder";
    // Greeting becomes "Hello [?Name]" and then "Hello Bob", and the second token in lower case
    // takes the same answer. [Enter] has no question mark and stays as it is.
    EXPECT_EQ(runtime::text(steps[3].Keystrokes), "Hello Bob, Hello Bob![Enter]");
    EXPECT_EQ(runtime::text(steps[4].WaitForWindow), "Untitled - Editor");
    EXPECT_EQ(runtime::text(steps[5].Command), "Untitled - Editor") << "[?] repeats the answer given last";
    EXPECT_EQ(runtime::text(steps[6].Command), "/opt/tool/run2");
    EXPECT_EQ(runtime::text(steps[6].Path), "Hello Bob");
    EXPECT_EQ(byValue(steps[7].Sequence), 8);
    EXPECT_EQ(runtime::text(steps[7].Command), "[?TEXT Last words] and more");

    // Answers are found whatever the case of the prompt, and the second answer for Program has
    // replaced the first.
    EXPECT_EQ(remembered("program"), "/opt/tool/run2");
    // Kept as it was typed, with the inner token unresolved, while the step itself got "Hello
    // Bob".
    EXPECT_EQ(remembered("GREETING"), "Hello [?Name]");
    EXPECT_EQ(remembered("Name"), "Bob");
    EXPECT_EQ(remembered("Editor"), "Untitled - Editor");
    // A cancelled prompt leaves no answer behind for a later copy.
    EXPECT_EQ(remembered("Last words"), "<none>");
}

} // namespace
} // namespace scripts
