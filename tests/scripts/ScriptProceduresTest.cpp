// The script procedures over stored steps: text in and out, export and import, Clear All, template copy, moves.

#include "scripting/ScriptWords.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/MoveScriptStep.h"
#include "scripts/ScriptFileTransfer.h"
#include "scripts/ScriptTextTransfer.h"

#include "MemoryStores.h"
#include "TokenFakes.h"
#include "scripting/StepFixture.h"

#include "support/PackedField.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

using testsupport::byValue;

namespace scripts {
namespace {

using test::Fields;
using test::MemoryScriptFiles;
using test::MemorySteps;
using test::Step;
using test::StepBuilder;
using ui::ScriptedDialogs;

// Both owners live in the same store, so a test can give the second one steps and check that work
// on the first leaves them alone. The value 12 also appears in the expected swap error text
// further down, which has to change with it.
constexpr data::LONG Task = 12;
constexpr data::LONG OtherTask = 13;

// GoogleTest builds a new fixture for each test, so stored rows, files, prepared dialog answers
// and failure switches never carry over. A test fills the store, queues the answers it expects to
// need, calls the procedure and then compares the listing.
class ScriptProceduresTest : public ::testing::Test {
protected:
    // Appends Comment steps after the owner's last one, so repeated calls continue the numbering.
    // Rows go straight into the map, not through the procedures under test, and therefore do not
    // add to the batch count that a test checks.
    void addSteps(data::LONG owner, std::initializer_list<std::string_view> commands) {
        data::LONG sequence = store.lastSequence(owner);
        for (std::string_view command : commands) {
            data::SCRIPTING step = StepBuilder("Comment", owner, ++sequence).command(command);
            store.rows[{owner, sequence}] = step;
        }
    }

    std::vector<data::SCRIPTING> stepsOf(data::LONG owner) {
        std::vector<data::SCRIPTING> steps;
        store.read(owner, steps);
        return steps;
    }

    // Runs after each test in this class, so a dialog recorded as unexpected fails the test even
    // if its body never looks at the dialogs. Tests that queue no answer rely on this.
    void TearDown() override { EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>{}); }

    MemorySteps store;
    MemoryScriptFiles files;
    ScriptedDialogs dialogs;
};

TEST_F(ScriptProceduresTest, TextReplacesTheScriptAndReadsLinuxLineEnds) {
    addSteps(Task, {"old 1", "old 2"});
    addSteps(OtherTask, {"other"});
    TextToScript(store, dialogs, Task, "COMMENT one\nKEYS two\n\nEXIT\n");
    // Sequence numbers follow the text lines: the blank third line stores no step but uses up its
    // number, so EXIT becomes 4. The listing shows only the Command field, which is why the Send
    // Keys step looks empty here.
    EXPECT_EQ(store.listing(Task), "1:Comment:one\n2:Send Keys:\n4:Exit Script:\n");
    EXPECT_EQ(store.listing(OtherTask), "1:Comment:other\n");
    // Removing the old steps and adding the new ones counts as a single batch, which is what lets
    // a failed replace leave the old script in place.
    EXPECT_EQ(store.batches, 1);
}

TEST_F(ScriptProceduresTest, ABlankTextChangesNothing) {
    addSteps(Task, {"kept"});
    dialogs.answerMessage(ui::button::Ok, "Nothing to save.");
    // Text made only of spaces counts as empty. It must be refused before the old steps are
    // removed, or a blank editor would wipe the script.
    TextToScript(store, dialogs, Task, "   ");
    EXPECT_EQ(store.listing(Task), "1:Comment:kept\n");
    EXPECT_EQ(dialogs.shown().back().title, "Error");
}

TEST_F(ScriptProceduresTest, AnUnknownWordIsShownAndTheRestIsRead) {
    dialogs.answerMessage(ui::button::Ok, "Unknown script action:\r\nBEEP\r\ntwice");
    TextToScript(store, dialogs, Task, "COMMENT a\r\nBEEP twice\r\nCOMMENT b\r\n");
    // The unknown word is reported but still kept as a step of its own, with the word as its
    // action, so the line keeps its place and number 2. File import differs: there an unrecognised
    // row is dropped.
    EXPECT_EQ(store.listing(Task), "1:Comment:a\n2:BEEP:\n3:Comment:b\n");
}

TEST_F(ScriptProceduresTest, AStepThatCannotBeAddedIsShownAndTheOthersStay) {
    // Only the add at sequence 2 fails. One failed add does not undo the batch, and the third line
    // keeps number 3 instead of closing the gap.
    store.failAddAt = {2};
    dialogs.answerMessage(ui::button::Ok, "Error adding scripting:\r\nDisk full");
    TextToScript(store, dialogs, Task, "COMMENT a\r\nCOMMENT b\r\nCOMMENT c\r\n");
    EXPECT_EQ(store.listing(Task), "1:Comment:a\n3:Comment:c\n");
}

TEST_F(ScriptProceduresTest, AFailedReplaceKeepsTheOldScript) {
    addSteps(Task, {"old"});
    store.failCommit = true;
    dialogs.answerMessage(ui::button::Ok, "Disk full");
    TextToScript(store, dialogs, Task, "COMMENT new\r\n");
    EXPECT_EQ(store.listing(Task), "1:Comment:old\n");
    // The first half fails at the commit, after the new steps were handled; the second fails while
    // removing the old ones. The commit switch is reset so that the second message can only come
    // from the removal.
    store.failCommit = false;
    store.failRemove = true;
    dialogs.answerMessage(ui::button::Ok, "Access Denied");
    TextToScript(store, dialogs, Task, "COMMENT new\r\n");
    EXPECT_EQ(store.listing(Task), "1:Comment:old\n");
}

TEST_F(ScriptProceduresTest, ALongScriptIsNeverCutAndComesBackWhole) {
    for (int i = 0; i < 400; ++i)
        addSteps(Task, {"step " + std::to_string(i) + " " + std::string(240, 'x')});
    // Taken before the conversion because TextToScript replaces the very rows it is compared with.
    std::vector<data::SCRIPTING> before = stepsOf(Task);
    std::string text = ScriptToText(store, dialogs, Task);
    // Guards the test itself: the 400 commands alone come to 99,490 characters, so a cut at 65535
    // would lose steps and show up in the comparison below.
    EXPECT_GT(text.size(), 65535u);
    TextToScript(store, dialogs, Task, text);
    EXPECT_EQ(Fields(stepsOf(Task)), Fields(before));
}

TEST_F(ScriptProceduresTest, ATaskWithoutIdIsReportedAndWritten) {
    dialogs.answerMessage(ui::button::Ok, "No task ID");
    // An owner of 0 brings up the message but does not stop the conversion; with no steps the
    // result is a single line end.
    EXPECT_EQ(ScriptToText(store, dialogs, 0), "\r\n");
}

// A script of every action that a script file carries.
std::vector<data::SCRIPTING> everyAction() {
    // The name is padded to 128 characters (3 + 125), so the second part starts at offset 128 of
    // the same field. The round trip has to keep the inner run of spaces exactly.
    const std::string user = "bob" + std::string(125, ' ') + "s3cret";
    // The order matters: the round trip test corrects its expected steps by index (4, 5, 7, 8 and
    // 9). Put new actions after those, or adjust the indexes there.
    return {
        Step("Close Program").command("a.exe").path("OK"),
        Step("Comment").command("line 1\r\nline 2, \"quoted\""),
        Step("Start Program").command("/usr/bin/x").path("/tmp").app("1371").elapsed(123456).topic("Print"),
        Step("Display Message").app("m").topic("t").seconds(1).focus("&Yes|&No"),
        Step("Send Keystrokes").keys("abc[Enter]"),
        Step("DDE (Dynamic Data Exchange)").ddeType("Execute").app("a").topic("b").linkItem("l").ddeCommand("c"),
        Step("Set Focus").focus("X").waitFor("OK"),
        Step("Wait").seconds(30).waitFor("X").app("EITHER").focus("OK"),
        Step("If Window...").existence("Window Exists").checkTitle("T"),
        Step("If Time Elapsed...").ifTime("Time elapsed is greater").elapsed(30),
        Step("...End If"),
        Step("File Actions").ddeType("FTP Upload").command("a").path("b").app("host").topic(user),
        Step("Send Email").email(12).checkTitle("Hi - bob@x"),
        Step("Set Value").ddeType("Set value from INI").path("v").app("a.ini").topic("Sec"),
        Step("If Value...").command("X").checkTitle("<>").waitFor("0"),
        Step("Start Script").command("s.qvs").path("Append"),
        Step("Wait for Program End").command("not exported"),
        Step("Exit Script"),
    };
}

TEST_F(ScriptProceduresTest, AScriptFileExportedAndImportedBackGivesTheSameSteps) {
    std::vector<data::SCRIPTING> script = everyAction();
    for (std::size_t n = 0; n < script.size(); ++n) {
        script[n].ID = Task;
        script[n].Sequence = static_cast<data::LONG>(n + 1);
        // byValue passes a copy of the number, because building the map key would otherwise bind a
        // reference to a field of a packed record.
        store.rows[{Task, byValue(script[n].Sequence)}] = script[n];
    }
    std::string exportName = "Export.txt";
    dialogs.answerFile("/tmp/scripts/backup");
    ASSERT_TRUE(ExportScript(store, files, dialogs, Task, exportName));
    // The name is passed in and out: the chosen path comes back with .qvs added because the answer
    // had no extension. The import below uses this completed name.
    EXPECT_EQ(exportName, "/tmp/scripts/backup.qvs");
    ASSERT_EQ(files.files.at(exportName).size(), script.size() - 1); // "Wait for Program End" has no row

    // Five steps are already there, so the import has to append from 6 and not replace.
    addSteps(OtherTask, {"1", "2", "3", "4", "5"});
    dialogs.answerFile(exportName);
    ASSERT_TRUE(ImportScript(store, files, dialogs, OtherTask, exportName));

    std::vector<data::SCRIPTING> imported = stepsOf(OtherTask);
    ASSERT_EQ(imported.size(), 5 + script.size() - 1);
    std::vector<data::SCRIPTING> expected;
    for (const data::SCRIPTING& step : script) {
        if (runtime::text(step.Action) == "Wait for Program End")
            continue;
        data::SCRIPTING want = step;
        want.ID = OtherTask;
        // Numbered from the count of expected steps, not from the source, so the skipped action
        // leaves no gap: Exit Script, number 18 in the source, becomes 6 + 16 = 22.
        want.Sequence = static_cast<data::LONG>(6 + expected.size());
        expected.push_back(want);
    }
    // The file keeps every value; the import brings older words up to the current ones.
    auto set = [&](std::size_t n, auto change) { change(expected[n]); };
    set(4, [](data::SCRIPTING& s) { runtime::setText(s.Action, "Send Keys"); });
    set(5, [](data::SCRIPTING& s) { runtime::setText(s.Action, "DDE"); });
    set(7, [](data::SCRIPTING& s) { runtime::setText(s.DDEApplicationName, "Either"); });
    set(8, [](data::SCRIPTING& s) { runtime::setText(s.WindowExistance, "Exists"); });
    set(9, [](data::SCRIPTING& s) { runtime::setText(s.IfTimeElapsed, "Greater than"); });
    EXPECT_EQ(Fields(std::vector<data::SCRIPTING>(imported.begin() + 5, imported.end())), Fields(expected));

    // Exporting a task with no steps writes an empty file.
    dialogs.answerFile("/tmp/empty.qvs");
    ASSERT_TRUE(ExportScript(store, files, dialogs, 99, exportName));
    // at() throws if the entry is absent, so this also proves that the file was created and not
    // merely skipped.
    EXPECT_TRUE(files.files.at("/tmp/empty.qvs").empty());
}

TEST_F(ScriptProceduresTest, AnUnrecognisedRowIsShownAndTheRestOfTheFileIsRead) {
    std::vector<data::EXPORT>& rows = files.files["in.qvs"];
    auto row = [&](std::string_view type, std::string_view field1) {
        data::EXPORT r;
        // The record is cleared first so that the fields not set here hold known contents when the
        // import reads them.
        data::clearRecord(r);
        runtime::setText(r.Type, type);
        runtime::setText(r.Field1, field1);
        rows.push_back(r);
    };
    row("Comment", "first");
    row("Beep", "x");
    // A row without a type is passed over silently, while Beep above brings up a message. Neither
    // uses a sequence number, so the last comment becomes step 2.
    row("", "");
    row("Comment", "last");
    std::string exportName = "Export.txt";
    dialogs.answerFile("in.qvs");
    dialogs.answerMessage(ui::button::Ok, "Unrecognized script action: Beep");
    ASSERT_TRUE(ImportScript(store, files, dialogs, Task, exportName));
    EXPECT_EQ(store.listing(Task), "1:Comment:first\n2:Comment:last\n");
    // Index 2 is the third dialog shown, so this line depends on how many dialogs the import opens
    // before the error.
    EXPECT_EQ(dialogs.shown()[2].title, "Import Error");
}

TEST_F(ScriptProceduresTest, CancellingTheDialogsChangesNothing) {
    addSteps(Task, {"a"});
    std::string exportName = "Export.txt";
    // An empty file name stands for a cancelled dialog. Both procedures must then return false
    // without creating a file entry or touching the name.
    dialogs.answerFile("");
    EXPECT_FALSE(ExportScript(store, files, dialogs, Task, exportName));
    dialogs.answerFile("");
    EXPECT_FALSE(ImportScript(store, files, dialogs, Task, exportName));
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(exportName, "Export.txt");
    EXPECT_EQ(store.listing(Task), "1:Comment:a\n");
    dialogs.answerFile("missing.qvs");
    dialogs.answerMessage(ui::button::Ok, "File Not Found");
    EXPECT_FALSE(ImportScript(store, files, dialogs, Task, exportName));
}

TEST_F(ScriptProceduresTest, CancelInTheProgressWindowKeepsWhatWasRead) {
    for (int i = 0; i < 4; ++i)
        addSteps(Task, {"s" + std::to_string(i)});
    std::string exportName;
    dialogs.answerFile("four.qvs");
    ASSERT_TRUE(ExportScript(store, files, dialogs, Task, exportName));
    dialogs.answerFile("four.qvs");
    // Half of four rows is two, so s0 and s1 stay. Cancelling here ends the reading but undoes
    // nothing, and the import still returns true.
    dialogs.cancelProgressAt(50);
    ASSERT_TRUE(ImportScript(store, files, dialogs, OtherTask, exportName));
    EXPECT_EQ(store.listing(OtherTask), "1:Comment:s0\n2:Comment:s1\n");
}

TEST_F(ScriptProceduresTest, ClearAllAsksAndDeletesTheOwnersSteps) {
    addSteps(Task, {"a", "b"});
    addSteps(OtherTask, {"c"});
    dialogs.answerMessage(ui::button::No, "Delete all script items for the current task?");
    EXPECT_FALSE(ClearScript(store, dialogs, ScriptOwner::Task, Task));
    EXPECT_EQ(store.listing(Task), "1:Comment:a\n2:Comment:b\n");
    // No is the default button, so a stray Enter does not delete the script.
    EXPECT_EQ(dialogs.shown().back().defaultButton, ui::button::No);
    EXPECT_EQ(dialogs.shown().back().title, "Clear All");
    dialogs.answerMessage(ui::button::Yes);
    EXPECT_TRUE(ClearScript(store, dialogs, ScriptOwner::Task, Task));
    EXPECT_EQ(store.listing(Task), "");
    EXPECT_EQ(store.listing(OtherTask), "1:Comment:c\n");
}

TEST_F(ScriptProceduresTest, ClearAllOnATemplateDeletesItsDetailsOrNothing) {
    addSteps(5, {"t1", "t2"});
    dialogs.answerMessage(ui::button::Yes);
    EXPECT_TRUE(ClearScript(store, dialogs, ScriptOwner::Template, 5));
    EXPECT_EQ(store.listing(5), "");
    EXPECT_EQ(dialogs.shown().back().text, "Deleting Script");
    // An id of 0 returns false with no message queued, unlike the failed removal below, which
    // reports its error and keeps the step.
    EXPECT_FALSE(DeleteScriptTemplateDetails(store, dialogs, 0));

    addSteps(6, {"kept"});
    store.failRemove = true;
    dialogs.answerMessage(
        ui::button::Ok,
        "An error (Access Denied) was experienced when deleting a record from the Script Template Details "
        "[ScriptTemplateDetails] file.");
    EXPECT_FALSE(DeleteScriptTemplateDetails(store, dialogs, 6));
    EXPECT_EQ(store.listing(6), "1:Comment:kept\n");
}

TEST_F(ScriptProceduresTest, ATemplateIsAppendedWithItsTokensAnswered) {
    constexpr data::LONG Template = 40;
    store.rows[{Template, 1}] = StepBuilder("Start Program", Template, 1).command("[?FILE Program]");
    // A step with no action is not copied and uses no number, so template steps 3 and 4 land at 5
    // and 6 behind the three existing ones.
    store.rows[{Template, 2}] = StepBuilder("", Template, 2).command("no action");
    store.rows[{Template, 3}] = StepBuilder("Wait", Template, 3).waitFor("[?WINDOW Editor]").seconds(5);
    store.rows[{Template, 4}] = StepBuilder("Send Keys", Template, 4).keys("Hello [?Name][Enter]");
    addSteps(Task, {"1", "2", "3"});
    test::ScriptedPrompt prompt;
    test::MemoryAnswers answers;
    // Name is already answered, under its upper-case key, so only the file and window tokens reach
    // the prompt; hence two questions asked.
    answers.values["NAME"] = "Bob";
    prompt.answer("/usr/bin/gedit");
    prompt.answer("Untitled*");
    // The same store serves as template source and as target, with the owner number keeping the
    // two apart. The last check makes sure the template row still holds its token.
    CopyScriptTemplateToScript(store, store, prompt, answers, dialogs, Task, Template);
    EXPECT_EQ(store.listing(Task), "1:Comment:1\n2:Comment:2\n3:Comment:3\n4:Start Program:/usr/bin/gedit\n"
                                   "5:Wait:\n6:Send Keys:\n");
    // Answering the file token also fills the Path field with the folder of the chosen program.
    EXPECT_EQ(runtime::text(store.rows.at({Task, 4}).Path), "/usr/bin");
    EXPECT_EQ(runtime::text(store.rows.at({Task, 5}).WaitForWindow), "Untitled*");
    EXPECT_EQ(runtime::text(store.rows.at({Task, 6}).Keystrokes), "Hello Bob[Enter]");
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(dialogs.shown().front().text, "Importing Template");
    EXPECT_EQ(runtime::text(store.rows.at({Template, 1}).Command), "[?FILE Program]");
}

TEST_F(ScriptProceduresTest, ACancelledPromptAddsThatStepAndEndsTheCopy) {
    constexpr data::LONG Template = 41;
    store.rows[{Template, 1}] = StepBuilder("Comment", Template, 1).command("[?First]");
    store.rows[{Template, 2}] = StepBuilder("Set Value", Template, 2).command("[?Second]").path("[?Third]");
    store.rows[{Template, 3}] = StepBuilder("Comment", Template, 3).command("never");
    test::ScriptedPrompt prompt;
    test::MemoryAnswers answers;
    prompt.answer("one");
    prompt.answer("two");
    prompt.answer(std::nullopt);
    CopyScriptTemplateToScript(store, store, prompt, answers, dialogs, Task, Template);
    EXPECT_EQ(store.listing(Task), "1:Comment:one\n2:Set Value:two\n");
    // The third prompt, for Path, is cancelled: the step is still added with its answered command
    // and the raw token in Path, and template step 3 is never reached.
    EXPECT_EQ(runtime::text(store.rows.at({Task, 2}).Path), "[?Third]");
}

TEST_F(ScriptProceduresTest, StepsMoveInTheStoreAndAFailedWriteChangesNothing) {
    addSteps(Task, {"A", "B", "C", "D", "E"});
    // The return value is the step's new position. B goes from 2 to 5 while C, D and E each move
    // up one.
    EXPECT_EQ(MoveScriptStep(store, dialogs, Task, 2, MoveMode::Bottom), 5);
    EXPECT_EQ(store.listing(Task), "1:Comment:A\n2:Comment:C\n3:Comment:D\n4:Comment:E\n5:Comment:B\n");
    EXPECT_EQ(MoveScriptStep(store, dialogs, Task, 4, MoveMode::Up), 3);
    EXPECT_EQ(store.listing(Task), "1:Comment:A\n2:Comment:C\n3:Comment:E\n4:Comment:D\n5:Comment:B\n");

    // Counted from the renumberings already done, so the first write of this move succeeds and the
    // second fails. The move must then be undone as a whole and return the old position, 3.
    store.failRenumberAt = store.renumbers + 2;
    dialogs.answerMessage(ui::button::Ok, "Record swap error: Record Is Locked\rScripting, SCR:KeyID\r"
                                          "Key Field SCR:ID = 12\rKey Field SCR:Sequence = 2\r"
                                          "Section = Put Swap Out\r");
    EXPECT_EQ(MoveScriptStep(store, dialogs, Task, 3, MoveMode::Top), 3);
    EXPECT_EQ(store.listing(Task), "1:Comment:A\n2:Comment:C\n3:Comment:E\n4:Comment:D\n5:Comment:B\n");
    EXPECT_EQ(dialogs.shown().back().title, "Error!");
}

TEST_F(ScriptProceduresTest, RenumberingClosesTheGapOfADeletedStep) {
    addSteps(Task, {"A", "B", "C", "D", "E"});
    store.rows.erase({Task, 3});
    // Starts at the number that was removed: D goes from 4 to 3 and E from 5 to 4, while the steps
    // before it stay as they are.
    RenumberScriptSteps(store, dialogs, Task, 3);
    EXPECT_EQ(store.listing(Task), "1:Comment:A\n2:Comment:B\n3:Comment:D\n4:Comment:E\n");
    store.rows.erase({Task, 1});
    store.failRenumberAt = store.renumbers + 1;
    dialogs.answerMessage(ui::button::Ok, "Section = Put Upd Seq");
    RenumberScriptSteps(store, dialogs, Task, 1);
    // The very first renumbering fails, so the gap at 1 remains and no step is shifted.
    EXPECT_EQ(store.listing(Task), "2:Comment:B\n3:Comment:D\n4:Comment:E\n");
}

} // namespace
} // namespace scripts
