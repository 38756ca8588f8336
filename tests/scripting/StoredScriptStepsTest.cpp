// The script procedures over real data files in a folder of their own: steps of tasks and templates in their
// SQLite containers, script files through the comma-separated EXPORT file.

#include "scripting/StoredScriptSteps.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/MoveScriptStep.h"
#include "scripts/ScriptFileTransfer.h"
#include "scripts/ScriptTextTransfer.h"

#include "data/QvFileSetFixture.h"
#include "scripting/StepFixture.h"
#include "scripts/TokenFakes.h"

#include "support/PackedField.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testsupport::byValue;

namespace scripts {
namespace {

using test::Fields;
using test::Step;
using test::StepBuilder;

// Neighbouring numbers on purpose: with Task - 1 the tests put other scripts directly before and
// after this one in key order, where a read, move or delete that runs too far would touch them.
constexpr data::LONG Task = 21;
constexpr data::LONG OtherTask = 22;

// The three stores work on the one file set, so a step written through one of them can be checked
// through the file set's own record access too. What the procedures ask or report goes to the
// scripted dialogs.
class StoredScriptStepsTest : public datatest::QvFileSetTest {
protected:
    // Runs after each test while the dialogs member still exists, so a message that no test line
    // announced fails the test even if the stored steps are right.
    ~StoredScriptStepsTest() override { EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>{}); }

    // Nothing is sorted here: the lines keep the order in which the store returns the steps, so
    // comparing them also checks that order.
    std::string listing(ScriptSteps& store, data::LONG owner) {
        std::vector<data::SCRIPTING> steps;
        EXPECT_EQ(store.read(owner, steps), std::nullopt);
        std::string out;
        for (const data::SCRIPTING& step : steps)
            out += std::to_string(step.Sequence) + ":" + std::string(runtime::text(step.Action)) + ":" +
                   std::string(runtime::text(step.Command)) + "\n";
        return out;
    }

    // Numbers on from the owner's last step; an owner without steps has last sequence 0, so its
    // first comment becomes 1. A failed assertion leaves only this helper, and the calling test
    // goes on.
    void addComments(ScriptSteps& store, data::LONG owner, std::initializer_list<std::string_view> commands) {
        data::LONG sequence = store.lastSequence(owner);
        for (std::string_view command : commands)
            ASSERT_EQ(store.add(StepBuilder("Comment", owner, ++sequence).command(command)), std::nullopt);
    }

    TaskScriptSteps tasks{files};
    TemplateScriptSteps templates{files};
    StoredScriptFile scriptFile{files};
    ui::ScriptedDialogs dialogs;
};

TEST_F(StoredScriptStepsTest, StepsAreKeptPerTaskInSequenceOrder) {
    // Step 5 is added before step 2, so the listing can only match if reading follows the sequence
    // and not the order of adding.
    ASSERT_EQ(tasks.add(StepBuilder("Comment", Task, 5).command("five")), std::nullopt);
    ASSERT_EQ(tasks.add(StepBuilder("Comment", Task, 2).command("two")), std::nullopt);
    ASSERT_EQ(tasks.add(StepBuilder("Comment", OtherTask, 1).command("other")), std::nullopt);
    ASSERT_EQ(tasks.add(StepBuilder("Comment", Task - 1, 9).command("before")), std::nullopt);
    EXPECT_EQ(listing(tasks, Task), "2:Comment:two\n5:Comment:five\n");
    EXPECT_EQ(tasks.lastSequence(Task), 5);
    EXPECT_EQ(tasks.lastSequence(99), 0);
    EXPECT_TRUE(tasks.exists(Task, 2));
    EXPECT_FALSE(tasks.exists(Task, 3));
    EXPECT_NE(tasks.add(StepBuilder("Comment", Task, 2).command("again")), std::nullopt); // the key is unique

    // Changes the key of a stored step and keeps its contents: "five" moves from 5 to 3. Step 7
    // does not exist, so the later call has to answer an error.
    EXPECT_EQ(tasks.renumber(Task, 5, 3), std::nullopt);
    EXPECT_EQ(listing(tasks, Task), "2:Comment:two\n3:Comment:five\n");
    EXPECT_NE(tasks.renumber(Task, 7, 8), std::nullopt);

    EXPECT_EQ(tasks.removeAll(Task), std::nullopt);
    EXPECT_EQ(listing(tasks, Task), "");
    EXPECT_EQ(listing(tasks, OtherTask), "1:Comment:other\n");
    EXPECT_EQ(listing(tasks, Task - 1), "9:Comment:before\n");
}

TEST_F(StoredScriptStepsTest, ARolledBackBatchLeavesNothing) {
    addComments(tasks, Task, {"kept"});
    // The batch spans both the delete and the add. The new step reuses sequence 1, which works
    // only because the delete already counts inside the batch; the rollback must then undo both.
    ASSERT_EQ(tasks.begin(), std::nullopt);
    ASSERT_EQ(tasks.removeAll(Task), std::nullopt);
    ASSERT_EQ(tasks.add(StepBuilder("Comment", Task, 1).command("new")), std::nullopt);
    tasks.rollback();
    EXPECT_EQ(listing(tasks, Task), "1:Comment:kept\n");
}

TEST_F(StoredScriptStepsTest, TextGoesInAndComesBackOut) {
    addComments(tasks, Task, {"old"});
    // Written exactly as the export lays it out, with its indentation, quoting and line ends,
    // because the result is compared with this same string. The <13><10> in the KEYS line stands
    // for a carriage return and line feed inside the keystrokes.
    const std::string text = "IFWINDOW \"Untitled - Notepad\"\r\n"
                             "   KEYS Hello, \"world\"<13><10>[Enter]\r\n"
                             "END\r\n"
                             "START \"/usr/bin/gedit\" \"\" WAIT=123456 ACTION=Open\r\n"
                             "WAIT 0\r\n";
    TextToScript(tasks, dialogs, Task, text);
    EXPECT_EQ(ScriptToText(tasks, dialogs, Task), text);
    std::vector<data::SCRIPTING> steps;
    ASSERT_EQ(tasks.read(Task, steps), std::nullopt);
    // One step per line and none left of "old": the text replaces the script. Index 1 is therefore
    // the KEYS line and index 3 the START line.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(runtime::text(steps[1].Keystrokes), "Hello, \"world\"\r\n[Enter]");
    EXPECT_EQ(byValue(steps[3].TimeElapsed), 123456);
}

TEST_F(StoredScriptStepsTest, ALockedFileKeepsTheOldScript) {
    addComments(tasks, Task, {"old"});
    // Holds the write lock on the scripting container until release(), so the import below cannot
    // write to it.
    storagetest::WriteLockHolder holder(data::SCRIPTING::Declaration,
                                        std::string(data::SCRIPTING::Declaration.physicalName));
    ASSERT_TRUE(holder.held());
    // With no waiting time the import gives up at once instead of holding up the test.
    tasks.LockWaitSeconds = 0;
    // The answer has to be set up before the call that shows the message, or the message would
    // count as unexpected.
    dialogs.answerMessage(ui::button::Ok, "Error adding scripting:");
    TextToScript(tasks, dialogs, Task, "COMMENT new\r\n");
    holder.release();
    EXPECT_EQ(listing(tasks, Task), "1:Comment:old\n");
}

TEST_F(StoredScriptStepsTest, StepsMoveAndRenumberInTheFile) {
    addComments(tasks, Task, {"A", "B", "C", "D", "E"});
    // The answer is the moved step's new sequence: D goes from 4 to 1, and A, B and C each move
    // down by one.
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 4, MoveMode::Top), 1);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:D\n2:Comment:A\n3:Comment:B\n4:Comment:C\n5:Comment:E\n");
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 2, MoveMode::Bottom), 5);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:D\n2:Comment:B\n3:Comment:C\n4:Comment:E\n5:Comment:A\n");
    // From D B C E A, moving step 3 up gives D C B E A. The next call moves the step now at 3,
    // which is B, down to 4, so the one listing checks both moves.
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 3, MoveMode::Up), 2);
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 3, MoveMode::Down), 4);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:D\n2:Comment:C\n3:Comment:E\n4:Comment:B\n5:Comment:A\n");
    // "New" on step 2 adds F as 6; it moves in after step 2.
    addComments(tasks, Task, {"F"});
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 6, MoveMode::AfterInsert, 2), 3);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:D\n2:Comment:C\n3:Comment:F\n4:Comment:E\n5:Comment:B\n6:Comment:A\n");
    // Step 3 deleted: the steps after it close up.
    files.record<data::SCRIPTING>().ID = Task;
    files.record<data::SCRIPTING>().Sequence = 3;
    ASSERT_EQ(files.File<data::SCRIPTING>().get(data::SCRIPTING::KeyID), runtime::ErrorCode::NoError);
    ASSERT_EQ(files.File<data::SCRIPTING>().erase(), runtime::ErrorCode::NoError);
    // Starts at the gap: the steps at 4, 5 and 6 become 3, 4 and 5.
    RenumberScriptSteps(tasks, dialogs, Task, 3);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:D\n2:Comment:C\n3:Comment:E\n4:Comment:B\n5:Comment:A\n");
}

TEST_F(StoredScriptStepsTest, LongMovesOverGapsLeaveTheOtherScriptsAlone) {
    // Sequence 4 is missing. A move passes the existing numbers around among the steps and does
    // not close the gap, so 4 stays unused throughout.
    const std::pair<data::LONG, const char*> script[] = {{1, "A"}, {2, "B"}, {3, "C"}, {5, "E"}, {6, "F"}, {7, "G"}};
    for (const auto& [sequence, command] : script)
        ASSERT_EQ(tasks.add(StepBuilder("Comment", Task, sequence).command(command)), std::nullopt);
    addComments(tasks, OtherTask, {"x", "y", "z"});
    ASSERT_EQ(tasks.add(StepBuilder("Comment", Task - 1, 9).command("before")), std::nullopt);

    // G takes 1 and each other step takes the next number in use, so C goes from 3 to 5, past the
    // gap.
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 7, MoveMode::Top), 1);
    EXPECT_EQ(listing(tasks, Task), "1:Comment:G\n2:Comment:A\n3:Comment:B\n5:Comment:C\n6:Comment:E\n7:Comment:F\n");
    addComments(tasks, Task, {"H"});
    // H was added as 8 and follows step 1, so it takes 2; A to F shift up to the next number in
    // use, and F ends at 8.
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 8, MoveMode::AfterInsert, 1), 2);
    EXPECT_EQ(listing(tasks, Task),
              "1:Comment:G\n2:Comment:H\n3:Comment:A\n5:Comment:B\n6:Comment:C\n7:Comment:E\n8:Comment:F\n");
    // The other direction: G goes to 8 and the rest take the number before theirs, so B goes from
    // 5 back to 3.
    EXPECT_EQ(MoveScriptStep(tasks, dialogs, Task, 1, MoveMode::Bottom), 8);
    EXPECT_EQ(listing(tasks, Task),
              "1:Comment:H\n2:Comment:A\n3:Comment:B\n5:Comment:C\n6:Comment:E\n7:Comment:F\n8:Comment:G\n");
    EXPECT_EQ(listing(tasks, OtherTask), "1:Comment:x\n2:Comment:y\n3:Comment:z\n");
    EXPECT_EQ(listing(tasks, Task - 1), "9:Comment:before\n");
}

std::string contents(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they are on disk, which the comparison of the first row
    // depends on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(StoredScriptStepsTest, AScriptFileIsExportedAndImportedBack) {
    // "bob" and 125 spaces fill 128 characters, so the second part starts at offset 128. The
    // spaces must survive the file for it to come back in the same place.
    const std::string user = "bob" + std::string(125, ' ') + "s3cret";
    // Each kind of step keeps its values in different fields, so the script holds one of each
    // kind, 17 in all. A field that the export or import passes over for its kind shows up as a
    // difference at the end.
    std::vector<data::SCRIPTING> script = {
        Step("Comment").command("line 1\r\nline 2, \"quoted\" <13>"),
        Step("Start Program").command("/usr/bin/x").path("/tmp").app("1371").elapsed(123456).topic("Print"),
        Step("Display Message").app("Done, \"really\"").topic("Title").seconds(1).focus("&Yes|&No"),
        Step("Send Keys").keys("abc[Enter]\t"),
        Step("DDE").ddeType("Execute").app("a").topic("b").linkItem("l").ddeCommand("[c]"),
        Step("Wait").seconds(30).waitFor("X").app("Either").focus("OK"),
        Step("If Window...").existence("Exists").checkTitle("T"),
        Step("If Time Elapsed...").ifTime("Less than").elapsed(30),
        Step("...End If"),
        Step("File Actions").ddeType("FTP Upload").command("a").path("b").app("host").topic(user),
        Step("Send Email").email(12).checkTitle("Hi - bob@x"),
        Step("Set Value").ddeType("Set INI from value").path("L").command("[TODAY]").app("a.ini").topic("Main"),
        Step("If Value...").command("X").checkTitle("<>").waitFor("0"),
        Step("Start Script").command("s.qvs").path("Append"),
        Step("Close Program").command("a.exe"),
        Step("Set Focus").focus("X").waitFor("OK"),
        Step("Exit Script"),
    };
    for (std::size_t n = 0; n < script.size(); ++n) {
        script[n].ID = Task;
        script[n].Sequence = static_cast<data::LONG>(n + 1);
        ASSERT_EQ(tasks.add(script[n]), std::nullopt);
    }
    std::string exportName = "Export.txt";
    // Chosen without an extension, so the export has to add ".qvs" itself and hand the full name
    // back through exportName.
    const std::string chosen = (folder.path() / "backup").string();
    dialogs.answerFile(chosen);
    ASSERT_TRUE(ExportScript(tasks, scriptFile, dialogs, Task, exportName));
    EXPECT_EQ(exportName, chosen + ".qvs");
    EXPECT_EQ(runtime::text(globals->GLO.ExportName), exportName);
    const std::string text = contents(exportName);
    // In the row a carriage return and line feed become <13><10> and quotes are doubled. A "<" in
    // the text itself becomes <60>, so the typed "<13>" comes back as four characters and not as a
    // carriage return.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "\"Comment\",\"line 1<13><10>line 2, \"\"quoted\"\" <60>13>\",\"\",\"\",\"\",\"\",\"\"\n");

    // The target already has five steps, which the import must keep: the first imported step
    // becomes 6 and the last one 22.
    addComments(tasks, OtherTask, {"1", "2", "3", "4", "5"});
    dialogs.answerFile(exportName);
    ASSERT_TRUE(ImportScript(tasks, scriptFile, dialogs, OtherTask, exportName));
    std::vector<data::SCRIPTING> imported;
    ASSERT_EQ(tasks.read(OtherTask, imported), std::nullopt);
    ASSERT_EQ(imported.size(), 5 + script.size());
    for (std::size_t n = 0; n < script.size(); ++n) {
        // Only the key may differ from the original step, so it is the one thing adjusted before
        // the comparison.
        data::SCRIPTING expected = script[n];
        expected.ID = OtherTask;
        expected.Sequence = static_cast<data::LONG>(6 + n);
        EXPECT_EQ(Fields(imported[5 + n]), Fields(expected));
    }
}

TEST_F(StoredScriptStepsTest, ATemplateInItsOwnFileIsCopiedIntoATask) {
    constexpr data::LONG Template = 3;
    ASSERT_EQ(templates.add(StepBuilder("Start Program", Template, 1).command("[?FILE Program]")), std::nullopt);
    ASSERT_EQ(templates.add(StepBuilder("Send Keys", Template, 2).keys("[?Greeting][Enter]")), std::nullopt);
    addComments(tasks, Task, {"1", "2", "3"});
    test::ScriptedPrompt prompt;
    test::MemoryAnswers answers;
    // Answers are given in the order the prompts come up: the program for step 1, then the
    // greeting for step 2.
    prompt.answer("/opt/tool/run");
    prompt.answer("Hello");
    // The copies go in after the three existing steps, as 4 and 5. The listing shows nothing for
    // the second because its text is in Keystrokes, not Command.
    CopyScriptTemplateToScript(tasks, templates, prompt, answers, dialogs, Task, Template);
    EXPECT_EQ(listing(tasks, Task),
              "1:Comment:1\n2:Comment:2\n3:Comment:3\n4:Start Program:/opt/tool/run\n5:Send Keys:\n");
    std::vector<data::SCRIPTING> steps;
    ASSERT_EQ(tasks.read(Task, steps), std::nullopt);
    // The template sets no path; it comes from the answer, "/opt/tool/run" without its last part.
    EXPECT_EQ(runtime::text(steps[3].Path), "/opt/tool");
    EXPECT_EQ(runtime::text(steps[4].Keystrokes), "Hello[Enter]");
    // The answers go into the copies only, so the template still holds its prompts for the next
    // use.
    EXPECT_EQ(listing(templates, Template), "1:Start Program:[?FILE Program]\n2:Send Keys:\n");

    // Clearing asks first, and the steps go once the question is answered with Yes.
    dialogs.answerMessage(ui::button::Yes);
    EXPECT_TRUE(ClearScript(templates, dialogs, ScriptOwner::Template, Template));
    EXPECT_EQ(listing(templates, Template), "");
}

} // namespace
} // namespace scripts
