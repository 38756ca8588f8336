/*
 * Runs the program picker against a FixedDialog that returns a preset answer and keeps each
 * request in its asked list, so a test can check both the record and what the dialog was told.
 * Three record types go through the same rule: the chosen file lands in Command, and its folder
 * lands in Path if Path was blank. The last test uses ProgramPickerDialog over scripted ui dialogs
 * instead, to check the process's current folder as well.
 */
#include "common/ProgramPicker.h"

#include "common/ProgramPickerDialog.h"
#include "runtime/FixedText.h"
#include "support/EngineFakes.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ProgramPickerTest, FolderOfAFile) {
    EXPECT_EQ(FolderOfFile("C:\\Tools\\x.exe"), "C:\\Tools");
    EXPECT_EQ(FolderOfFile("/opt/tools/x"), "/opt/tools");
    // A file directly under the root yields an empty text rather than "/", the same result as a
    // bare name without a folder.
    EXPECT_EQ(FolderOfFile("/x"), "");
    EXPECT_EQ(FolderOfFile("x"), "");
}

TEST(ProgramPickerTest, ChoosingFillsTheProgramAndABlankFolder) {
    enginetest::FixedDialog dialog;
    ProgramPicker picker(dialog);
    data::SCHEDULE task{};
    runtime::setText(task.Command, "old");
    // The blank Path is the condition for the folder to be filled in; the old Command is replaced
    // either way.
    runtime::setText(task.Path, "");
    dialog.answer = "C:\\Tools\\x.exe";
    EXPECT_TRUE(picker.ChooseProgramToStart(task));
    EXPECT_EQ(runtime::text(task.Command), "C:\\Tools\\x.exe");
    EXPECT_EQ(runtime::text(task.Path), "C:\\Tools");
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0].title, "Choose a Program to Start");
    EXPECT_EQ(dialog.asked[0].filters, "All Files|*.*|EXEs|*.EXE|COMs|*.COM|BATs|*.BAT|Shortcuts|*.LNK");
    EXPECT_EQ(dialog.asked[0].startFolder, std::filesystem::path());
}

// A filled Path has two effects: the dialog starts there, and the folder of the chosen file, here
// /opt/tools, does not replace it.
TEST(ProgramPickerTest, AFilledFolderStaysAndOpensTheDialog) {
    enginetest::FixedDialog dialog;
    ProgramPicker picker(dialog);
    data::SCRIPTING step{};
    runtime::setText(step.Path, "/srv/work");
    dialog.answer = "/opt/tools/x";
    EXPECT_TRUE(picker.SelectProgram(step));
    EXPECT_EQ(runtime::text(step.Command), "/opt/tools/x");
    EXPECT_EQ(runtime::text(step.Path), "/srv/work");
    EXPECT_EQ(dialog.asked.at(0).title, "Select a Program");
    EXPECT_EQ(dialog.asked.at(0).startFolder, std::filesystem::path("/srv/work"));
}

TEST(ProgramPickerTest, CancellingChangesNothing) {
    enginetest::FixedDialog dialog;
    ProgramPicker picker(dialog);
    data::SCRIPTTEMPLATEDETAILS templateStep{};
    runtime::setText(templateStep.Command, "keep");
    runtime::setText(templateStep.Path, "");
    const std::filesystem::path folder = std::filesystem::current_path();
    // No answer has been set yet, which the dialog reports as a cancel. The same record is then
    // used again with an answer, and its Path, still blank, takes /opt/t.
    EXPECT_FALSE(picker.SelectProgram(templateStep));
    EXPECT_EQ(runtime::text(templateStep.Command), "keep");
    EXPECT_EQ(runtime::text(templateStep.Path), "");
    EXPECT_EQ(std::filesystem::current_path(), folder);
    dialog.answer = "/opt/t/y";
    EXPECT_TRUE(picker.SelectProgram(templateStep));
    EXPECT_EQ(runtime::text(templateStep.Command), "/opt/t/y");
    EXPECT_EQ(runtime::text(templateStep.Path), "/opt/t");
}

// The windows' dialog: the program's folder goes into the record and is never made current.
TEST(ProgramPickerTest, TheWindowsDialogLeavesTheCurrentFolderAlone) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder / "tools");
    auto scripted = std::make_unique<ui::ScriptedDialogs>();
    // Taken before the move below, because scripted is null afterwards while the object lives on
    // under the installed dialogs.
    ui::ScriptedDialogs& dialogs = *scripted;
    std::unique_ptr<ui::Dialogs> previous = ui::installDialogs(std::move(scripted));
    const std::filesystem::path before = std::filesystem::current_path();
    dialogs.answerFile((folder / "tools" / "x").string());
    ProgramPickerDialog dialog;
    data::SCHEDULE task{};
    EXPECT_TRUE(ProgramPicker(dialog).ChooseProgramToStart(task));
    EXPECT_EQ(runtime::text(task.Path), (folder / "tools").string());
    EXPECT_EQ(std::filesystem::current_path(), before);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Choose a Program to Start");
    ui::installDialogs(std::move(previous));
}

} // namespace
