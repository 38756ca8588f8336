/*
 * Drives the task editor through its real windows and then reads the stored tasks, messages and
 * script steps back from the data files. openEditor runs the editor on a thread of its own, where
 * it works on that thread's buffers; the test presses and types by control name and can look into
 * the buffer with edited(). The editor writes a row as soon as it opens for a new task, so tasks()
 * may count one before OK. A message box has to be answered in advance with answerMessage, because
 * a box nobody expected fails the test when the fixture is torn down.
 */
#include "tasks/UpdateSchedule.h"

#include "TaskEditorFixture.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "runtime/Time.h"
#include "support/PackedField.h"
#include "support/WindowSystemInput.h"
#include "tasks/ScheduleListWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <iostream>

#include <cstring>

#include <gtest/gtest.h>

#include <functional>

using testsupport::byValue;

namespace {

using taskstest::TaskEditorTest;

// A time as its entry gives it back: whole seconds.
std::int32_t shownTime(std::int32_t time) {
    // The expected time is sent through the entry's own picture and back, because the hundredths
    // in a value such as Now + 30000 do not survive being shown.
    const runtime::Picture picture = runtime::Picture::parse("@t4");
    return std::int32_t(picture.deformat(picture.format(double(time))));
}

// The page numbers of the editor's sheet, as passed to pickTab and compared with currentIndex;
// their order must stay that of the pages.
enum Tab { SpecialTab, BasicsTab, ProgramTab, MessageTab, SchedulingTab, UsersTab, OptionsTab };

// Saves one task of each type and compares the stored row with the table. The passes share one
// data folder, so the rows add up to four.
TEST_F(TaskEditorTest, ANewTaskOfEachTypeIsSavedAndReadBack) {
    struct Case {
        const char* radio;
        const char* type;
        const char* description; // typed; empty: the default
        const char* command;     // typed on the program tab; null: the tab is hidden
        const char* message;     // typed on the message tab; null: the tab is hidden
        const char* savedDescription;
        const char* savedCommand;
    };
    // Null and empty differ here: null means the tab must be hidden, empty that it is there but
    // left blank. "Both" has a blank command, which is stored as "N/A", and takes its description
    // from the message; "Run Program" makes its description from the command.
    const Case cases[] = {
        {"RunProgramRadio", "Run Program", "", "/bin/true -x", nullptr, "Program: /bin/true -x", "/bin/true -x"},
        {"DisplayMessageRadio", "Display Message", "Call Anna", nullptr, "Ring about the report", "Call Anna", "N/A"},
        {"BothRadio", "Both", "", "", "Water the plants", "Water the plants", "N/A"},
        {"NoneRadio", "None", "", nullptr, "Dentist at four", "Dentist at four", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sch() = {};
        openEditor(ui::InsertRecord);
        ASSERT_NE(editor(), nullptr) << driver.problem();
        EXPECT_EQ(title(), "New Task  ()");
        ASSERT_TRUE(driver.press(c.radio)) << driver.problem();
        if (*c.description) {
            ASSERT_TRUE(driver.setEntry("DescriptionEntry", c.description)) << driver.problem();
        }
        // pickTab answers whether the tab could be chosen, so this both checks that it is hidden
        // when it should be and moves to it for the typing that follows.
        EXPECT_EQ(driver.pickTab("Sheet", ProgramTab), c.command != nullptr);
        if (c.command && *c.command) {
            ASSERT_TRUE(driver.setEntry("CommandEntry", c.command)) << driver.problem();
        }
        EXPECT_EQ(driver.pickTab("Sheet", MessageTab), c.message != nullptr);
        if (c.message) {
            ASSERT_TRUE(driver.setEntry("MessageText", c.message)) << driver.problem();
        }
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(response, ui::RequestCompleted);

        const std::vector<data::SCHEDULE> saved = tasks();
        ASSERT_FALSE(saved.empty());
        // The rows come in number order, so the task just saved is the last one.
        const data::SCHEDULE& row = saved.back();
        EXPECT_EQ(runtime::text(row.TaskType), c.type);
        EXPECT_EQ(runtime::text(row.Description), c.savedDescription);
        EXPECT_EQ(runtime::text(row.Command), c.savedCommand);
        EXPECT_EQ(messageOf(row.ID), c.message ? c.message : "");
        EXPECT_EQ(byValue(row.Date), Today);
        // A new task starts five minutes from now, 30000 hundredths. "None" has no time of day and
        // gets 8639500, which is 86395 seconds or 23:59:55.
        EXPECT_EQ(byValue(row.Time), std::string_view(c.type) == "None" ? 8639500 : shownTime(Now + 30000));
        EXPECT_EQ(runtime::text(row.ScheduleType), "Day of Week");
        // Each flag is 0 or 1, so a sum of 5 means that all five weekdays are ticked.
        EXPECT_EQ(row.Monday + row.Tuesday + row.Wednesday + row.Thursday + row.Friday, 5);
        EXPECT_EQ(row.Sunday + row.Saturday, 0);
        EXPECT_EQ(byValue(row.Every), 1);
        EXPECT_EQ(runtime::text(row.EveryType), "hour(s)");
        EXPECT_EQ(row.Warn, 1);
        EXPECT_EQ(row.Disabled, 0);
        // A task that is no copy names itself as its original.
        EXPECT_EQ(byValue(row.OriginalID), byValue(row.ID));
        EXPECT_EQ(runtime::text(row.Category), "General"); // the first category
        // Saving remembers the category under the task type, and the next new task of that type
        // starts with it.
        EXPECT_EQ(configuration->GetConfiguration(std::string("QVCAT") + c.type), "General");
    }
    EXPECT_EQ(tasks().size(), 4u);
}

TEST_F(TaskEditorTest, ACancelledNewTaskLeavesNoRowBehind) {
    // Cancel, Escape and the close box end the editor alike.
    const std::function<bool()> cancels[] = {[this] { return driver.press("CancelButton"); },
                                             [this] { return driver.pressKey(27); },
                                             [this] { return driver.closeWindow("UpdateSchedule"); }};
    // The passes also check each other: a row left behind by one way of cancelling would make the
    // count of 1 fail in the next pass.
    for (const auto& cancel : cancels) {
        openEditor(ui::InsertRecord);
        ASSERT_NE(editor(), nullptr) << driver.problem();
        EXPECT_EQ(tasks().size(), 1u); // the reserved number, disabled
        EXPECT_EQ(tasks()[0].Disabled, 1);
        ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Not wanted")) << driver.problem();
        ASSERT_TRUE(cancel()) << driver.problem();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(response, ui::RequestCancelled);
        // Cancelling has to delete the reserved row, not just close the window.
        EXPECT_TRUE(tasks().empty());
    }
}

TEST_F(TaskEditorTest, WhatIsBeingTypedIsSavedHoweverOkIsPressed) {
    // OK by its mnemonic or a click leaves the focus in the entry; Return leaves the entry first.
    const std::function<bool()> oks[] = {[this] { return driver.pressMnemonic("OkButton"); },
                                         [this] { return driver.pressKey(13); },
                                         [this] { return driver.press("OkButton"); }};
    int typed = 0;
    for (const auto& ok : oks) {
        openEditor(ui::InsertRecord);
        ASSERT_NE(editor(), nullptr) << driver.problem();
        ASSERT_TRUE(driver.press("DisplayMessageRadio")) << driver.problem();
        ASSERT_TRUE(driver.pickTab("Sheet", MessageTab)) << driver.problem();
        ASSERT_TRUE(driver.setEntry("MessageText", "Stand up")) << driver.problem();
        // The message is filled in first, so that the description is the last entry touched and
        // still holds the keyboard when OK comes.
        ASSERT_TRUE(driver.pickTab("Sheet", BasicsTab)) << driver.problem();
        const std::string description = "Typed " + std::to_string(++typed);
        // type() leaves the focus in the entry, unlike setEntry, so the text has not been taken
        // over by the editor yet. An OK that did not accept the entry first would lose it.
        ASSERT_TRUE(driver.type("DescriptionEntry", description)) << driver.problem();
        ASSERT_TRUE(ok()) << driver.problem();
        // The window is waited for, as it need not be gone by the time the key press returns.
        ASSERT_TRUE(driver.waitUntil([this] { return editor() == nullptr; })) << description;
        EXPECT_EQ(response, ui::RequestCompleted);
        ASSERT_FALSE(tasks().empty());
        // Each pass types a different description, so a row from an earlier pass cannot satisfy
        // this.
        EXPECT_EQ(runtime::text(tasks().back().Description), description);
    }
}

TEST_F(TaskEditorTest, ANewTaskStartsOnTheListsDayWithTheCategoryLastUsedForItsType) {
    // A new task starts out as "Both", so the category is looked up under that type.
    configuration->PutConfiguration("QVCATBoth", "Home");
    // The list hands its day over as text. Day Today + 5 is Monday 27 March, a run day of the
    // default Monday to Friday rule, so the date is stored as it stands.
    runtime::setText(globals->GLO.DateToUse, std::to_string(Today + 5));
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(driver.value("CategoryCombo"), "Home");
    EXPECT_EQ(driver.value("TaskTypeGroup"), "Both");
    EXPECT_FALSE(visible("LastRunPrompt"));
    // With no preset type this is the plain editor: no wizard buttons, and the special event page
    // cannot be reached.
    EXPECT_FALSE(visible("BackButton"));
    EXPECT_FALSE(driver.pickTab("Sheet", SpecialTab));
    ASSERT_TRUE(driver.pickTab("Sheet", MessageTab));
    ASSERT_TRUE(driver.setEntry("MessageText", "Feed the cat"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 5);
    EXPECT_EQ(runtime::text(tasks()[0].Category), "Home");
    EXPECT_EQ(runtime::text(tasks()[0].Description), "Feed the cat"); // from the message
}

TEST_F(TaskEditorTest, FieldChecksRefuseWhatCannotBe) {
    sch() = {};
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    // The checks below run in one open editor and build on each other: the start time set here is
    // the measure for the end and the warning, and the rule is changed by pressing its button.
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab));
    ASSERT_TRUE(driver.press("EveryRadio"));
    EXPECT_TRUE(visible("EveryEntry"));
    EXPECT_FALSE(visible("SundayCheck"));
    ASSERT_TRUE(driver.setEntry("EveryTypeCombo", "day(s)"));
    ASSERT_TRUE(driver.setEntry("EveryEntry", "2"));
    // Two days is no short interval, so the history stays on. The tick appears once the entry
    // reads 15 minutes.
    EXPECT_EQ(edited().NoHistory, 0);
    ASSERT_TRUE(driver.setEntry("EveryEntry", "15"));
    ASSERT_TRUE(driver.setEntry("EveryTypeCombo", "minute(s)"));
    EXPECT_EQ(edited().NoHistory, 1);
    // The tick must show in the check box as well as in the buffer.
    EXPECT_EQ(driver.value("NoHistoryCheck"), "1");

    // End before start: both end fields cleared; an end time equal to the start time is taken.
    ASSERT_TRUE(driver.setEntry("StartTimeEntry", "10:05:00"));
    // Read from the buffer of the editor's thread; the value serves as the expected end time and
    // as the base of the warning time further down.
    const std::int32_t start = edited().Time;
    EXPECT_EQ(start, runtime::makeTime(10, 5));
    // The answer is queued before the entry is set, because the box comes up while setEntry is
    // still at work.
    driver.answerMessage(ui::button::Ok, "End date and time must be after the start date and time.");
    ASSERT_TRUE(driver.setEntry("EndDateEntry", "21/03/2000"));
    EXPECT_EQ(byValue(edited().ExpiryDate), 0);
    // The end date alone is on the start day and is accepted; the end time of 10:04 then makes the
    // pair earlier than 10:05.
    ASSERT_TRUE(driver.setEntry("EndDateEntry", "22/03/2000"));
    driver.answerMessage(ui::button::Ok, "End date and time must be after");
    ASSERT_TRUE(driver.setEntry("EndTimeEntry", "10:04:00"));
    EXPECT_EQ(byValue(edited().ExpiryDate), 0);
    EXPECT_EQ(byValue(edited().ExpiryTime), 0);
    // The refusal cleared the date too, so both fields are entered again.
    ASSERT_TRUE(driver.setEntry("EndDateEntry", "22/03/2000"));
    ASSERT_TRUE(driver.setEntry("EndTimeEntry", "10:05:00"));
    EXPECT_EQ(byValue(edited().ExpiryDate), Today);
    // An end at the very minute of the start is not before it.
    EXPECT_EQ(byValue(edited().ExpiryTime), start);

    // A warning an hour after the task.
    ASSERT_TRUE(driver.setEntry("WarnDateEntry", "22/03/2000"));
    driver.answerMessage(ui::button::Ok, "Advanced Warning cannot be after scheduled task.");
    ASSERT_TRUE(driver.setEntry("WarnTimeEntry", "11:05:00"));
    // Like a refused end, a refused warning loses both its date and its time.
    EXPECT_EQ(byValue(edited().AdvanceWarnDate), 0);
    EXPECT_EQ(byValue(edited().AdvanceWarnTime), 0);

    // A start that is no run day of the rule is warned about and gets the default advance warning.
    runtime::IniFile(folder.path() / "qv98.INI").put("Warning", "Active", "1");
    runtime::IniFile(folder.path() / "qv98.INI").put("Warning", "Date", "1");
    runtime::IniFile(folder.path() / "qv98.INI").put("Warning", "Time", "6000");
    // The rule has to be chosen first: the Sunday typed next is wrong because this rule runs on
    // weekdays.
    ASSERT_TRUE(driver.press("DayOfWeekRadio"));
    driver.answerMessage(ui::button::Ok, "Date given does not match schedule type.");
    ASSERT_TRUE(driver.setEntry("StartDateEntry", "26/03/2000")); // a Sunday
    // Counted from the date typed, not from the first run: 26 March less one day is Today + 3, and
    // 10:05 less a minute is 10:04.
    EXPECT_EQ(byValue(edited().AdvanceWarnDate), Today + 3);
    EXPECT_EQ(byValue(edited().AdvanceWarnTime), start - 6000);

    // Monthly: the offset only for twice a month.
    ASSERT_TRUE(driver.press("MonthlyRadio"));
    EXPECT_EQ(driver.value("MonthRepeatCombo"), "Once");
    EXPECT_FALSE(enabled("OffsetEntry"));
    // A twice-a-month repeat switches the offset on at once, with no OK in between.
    ASSERT_TRUE(driver.setEntry("MonthRepeatCombo", "Twice - 15th, Last"));
    EXPECT_TRUE(enabled("OffsetEntry"));
    driver.answerMessage(ui::button::Ok, "allows you to shift the semi-monthly dates");
    ASSERT_TRUE(driver.press("TipsButton"));
    // Day of Month: Month End alone.
    ASSERT_TRUE(driver.press("DayOfMonthRadio"));
    EXPECT_TRUE(visible("ExceptButton"));
    ASSERT_TRUE(driver.press("MonthEndCheck"));
    // The weeks and weekdays stay on the tab but cannot be ticked while Month End is set.
    EXPECT_FALSE(enabled("Every1stCheck"));
    EXPECT_FALSE(enabled("MondayCheck"));
    ASSERT_TRUE(driver.press("OnceRadio"));
    EXPECT_FALSE(visible("ExceptButton"));

    // None hides the time of day and stores 23:59:55.
    ASSERT_TRUE(driver.pickTab("Sheet", BasicsTab));
    ASSERT_TRUE(driver.press("NoneRadio"));
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab));
    EXPECT_FALSE(visible("StartTimeEntry"));
    // The time changes in the buffer as soon as the type is pressed, not first at OK.
    EXPECT_EQ(byValue(edited().Time), 8639500);
    ASSERT_TRUE(driver.press("CancelButton"));
    // All the changes above were made in the buffer, so Cancel leaves nothing in the file, the
    // reserved row included.
    EXPECT_TRUE(tasks().empty());
}

TEST_F(TaskEditorTest, RequiredFieldsKeepTheFormOpenAndTheAlarmPlaysOnTrial) {
    sch() = {};
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("DisplayMessageRadio"));
    driver.answerMessage(ui::button::Ok, "\"Message to display\" must be entered.");
    // The type shows a message and none was typed, so OK names the missing field and leaves the
    // editor open to go on with.
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_NE(editor(), nullptr);
    ASSERT_TRUE(driver.pickTab("Sheet", MessageTab));
    ASSERT_TRUE(driver.setEntry("MessageText", "Stretch"));
    ASSERT_TRUE(driver.pickTab("Sheet", OptionsTab));
    EXPECT_FALSE(enabled("AlarmFileEntry"));
    ASSERT_TRUE(driver.press("AlarmCheck"));
    EXPECT_TRUE(enabled("AlarmFileEntry"));
    // Ticking the alarm makes its file a required field, so OK is refused a second time, now for
    // another reason.
    driver.answerMessage(ui::button::Ok, "\"WAV file to play as an alarm\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_NE(editor(), nullptr);

    // Play with no file goes to Browse; the chosen file's folder is remembered.
    const auto chime = folder.path() / "sounds" / "chime.oga";
    // The file dialog is answered in advance like a message box; Play opens it because the entry
    // is still empty.
    driver.dialogs().answerFile(chime.string());
    ASSERT_TRUE(driver.press("PlayButton")) << driver.problem();
    EXPECT_EQ(driver.value("AlarmFileEntry"), chime.string());
    EXPECT_EQ(runtime::IniFile(folder.path() / "qv98.INI").get("Defaults", "WAVPath"), chime.parent_path().string());
    // Choosing a file through Play fills the entry but does not play it yet.
    EXPECT_TRUE(sound.played.empty());
    ASSERT_TRUE(driver.setEntry("AlarmFileEntry", "bell.oga"));
    ASSERT_TRUE(driver.press("PlayButton"));
    // A bare file name is looked for in the data folder when it is played, while the task below
    // stores the name as it was typed.
    EXPECT_EQ(sound.played, std::vector<std::string>{(folder.path() / "bell.oga").string()});
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].AlarmFile), "bell.oga");
    EXPECT_EQ(tasks()[0].Alarm, 1);
    // The file is also remembered in the configuration, apart from the task.
    EXPECT_EQ(configuration->GetConfiguration("LastWAVFile"), "bell.oga");
}

TEST_F(TaskEditorTest, TheProgramWizardWalksItsPages) {
    // A preset type turns the editor into a wizard: the type cannot be changed, and Next and Back
    // walk the pages that the type needs.
    openEditor(ui::InsertRecord, "Run Program");
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Start Program Wizard  ()");
    // The editor uses the preset up. If it stayed in the globals, the next plain new task would
    // open as a wizard too. Both a zero byte and blanks count as empty.
    EXPECT_TRUE(globals->GLO.PrimeTaskType[0] == 0 || runtime::text(globals->GLO.PrimeTaskType).empty());
    EXPECT_FALSE(visible("TaskTypeGroup"));
    EXPECT_TRUE(visible("NextButton"));
    EXPECT_EQ(driver.shows("BasicsHeading"), "Program Task Basics...");
    screenshot(editor(), "editor-wizard-basics");
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Backup"));
    ASSERT_TRUE(driver.press("NextButton"));
    // The program wizard goes from the basics to the program and then to the scheduling page.
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), ProgramTab);
    ASSERT_TRUE(driver.setEntry("CommandEntry", "/usr/bin/rsync -a /home /backup"));
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), SchedulingTab);
    screenshot(editor(), "editor-wizard-scheduling");
    ASSERT_TRUE(driver.press("OnceRadio"));
    ASSERT_TRUE(driver.press("BackButton"));
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), ProgramTab);
    // OK works from the middle of the wizard as well, and what was chosen on the later scheduling
    // page is saved with the rest.
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].TaskType), "Run Program");
    EXPECT_EQ(runtime::text(tasks()[0].ScheduleType), "Once");
    EXPECT_EQ(runtime::text(tasks()[0].Command), "/usr/bin/rsync -a /home /backup");

    // The message wizard keeps its first page until the message is there.
    openEditor(ui::InsertRecord, "Display Message");
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Display Message Wizard  ()");
    EXPECT_EQ(driver.shows("BasicsHeading"), "Message Task Basics...");
    // In this wizard the message sits on the basics page, so Next is where its absence is noticed.
    driver.answerMessage(ui::button::Ok, "\"Message to display\" must be entered.");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), BasicsTab);
    ASSERT_TRUE(driver.setEntry("BasicsMessageText", "Lunch with Ada"));
    ASSERT_TRUE(driver.press("NextButton"));
    // There is no separate message page to stop at, so the next page is already the scheduling
    // one.
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), SchedulingTab);
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(tasks().size(), 2u);
    // No description was typed; it is taken from the message.
    EXPECT_EQ(runtime::text(tasks()[1].Description), "Lunch with Ada");
}

// On the message wizard's last page Alt+B is both "&Back" and "&Before performing task, give option to skip": the
// button acts, as a button's letter does wherever a check box or a prompt underlines it too.
TEST_F(TaskEditorTest, AltBOnTheMessageWizardsLastPagePressesBack) {
    openEditor(ui::InsertRecord, "Display Message");
    ASSERT_NE(editor(), nullptr) << driver.problem();
    // Without a message Next would refuse to leave the first page.
    ASSERT_TRUE(driver.setEntry("BasicsMessageText", "Lunch with Ada"));
    auto* sheet = qobject_cast<QTabWidget*>(driver.control("Sheet"));
    // The second condition ends the loop when Next is greyed out before the last page is reached;
    // the check after the loop then reports where it stopped.
    while (sheet->currentIndex() != OptionsTab && qobject_cast<QWidget*>(driver.control("NextButton"))->isEnabled())
        ASSERT_TRUE(driver.press("NextButton")) << driver.problem();
    ASSERT_EQ(sheet->currentIndex(), OptionsTab);
    ASSERT_TRUE(driver.pressMnemonic("BackButton")) << driver.problem();
    EXPECT_LT(sheet->currentIndex(), int(OptionsTab));
    // Alt+B must not have ticked the box as well as pressed the button.
    EXPECT_EQ(driver.value("UserSkipCheck"), "0");
    ASSERT_TRUE(driver.press("CancelButton"));
}

// The program and message wizards show their own picture beside the Task Basics page, whole; the plain editor none.
TEST_F(TaskEditorTest, TheProgramAndMessageWizardsShowTheirPictures) {
    // A null picture stands for the plain editor, which must hide the label.
    const struct {
        const char* type;
        const char* picture;
    } wizards[] = {{"Run Program", ":/velmora/images/3startprg.jpg"},
                   {"Display Message", ":/velmora/images/3dispmsg.jpg"},
                   {"", nullptr}};
    for (const auto& wizard : wizards) {
        SCOPED_TRACE(wizard.type);
        openEditor(ui::InsertRecord, wizard.type);
        ASSERT_NE(editor(), nullptr) << driver.problem();
        auto* label = qobject_cast<QLabel*>(driver.control("BasicsPicture"));
        ASSERT_NE(label, nullptr);
        if (!wizard.picture) {
            EXPECT_FALSE(visible("BasicsPicture"));
        } else {
            // Loaded from the resources built into the program. A missing resource gives a null
            // pixmap, which would otherwise match an empty label.
            const QPixmap drawn(wizard.picture);
            ASSERT_FALSE(drawn.isNull()) << "the picture is not in the program";
            EXPECT_TRUE(visible("BasicsPicture"));
            // Compared as images, since QPixmap has no comparison of its own. The two size checks
            // after it make sure that the label does not cut the picture off.
            EXPECT_EQ(label->pixmap().toImage(), drawn.toImage());
            EXPECT_GE(label->width(), drawn.width());
            EXPECT_GE(label->height(), drawn.height());
            screenshot(editor(),
                       std::string("editor-wizard-picture-") + (wizard.type[0] == 'R' ? "program" : "message"));
        }
        ASSERT_TRUE(driver.press("CancelButton"));
    }
}

TEST_F(TaskEditorTest, APresetTypeKeepsWhatTheCallerPutInTheBuffer) {
    // As the to-do list hands an item over.
    openEditor(ui::InsertRecord, "Display Message", 0, [](data::QvFileSet& own) {
        // This runs on the editor's thread just before the editor is called. The buffers belong to
        // a thread, so filling those of the test would not reach the editor.
        data::SCHEDULE& task = own.record<data::SCHEDULE>();
        task = {};
        runtime::setText(task.Description, "Pay the rent");
        runtime::setText(task.Category, "Home");
        task.Date = Today + 1;
        task.Time = 6000 * 60 * 9;
        // The message is no part of the record and has to be handed over through the file's memo.
        own.File<data::SCHEDULE>().setMemo(0, "Transfer 700 to the landlord");
    });
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_TRUE(visible("BasicsMessageText"));
    // With a preset type the message appears on the basics page, and the text handed over is
    // already in it.
    EXPECT_EQ(driver.value("BasicsMessageText"), "Transfer 700 to the landlord");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    const data::SCHEDULE row = tasks()[0];
    EXPECT_EQ(runtime::text(row.Description), "Pay the rent");
    EXPECT_EQ(runtime::text(row.Category), "Home");
    // The caller's date and time win over the default start; Today + 1 is a Thursday, so the
    // default rule does not move the date.
    EXPECT_EQ(byValue(row.Date), Today + 1);
    EXPECT_EQ(byValue(row.Time), shownTime(6000 * 60 * 9));
    EXPECT_EQ(runtime::text(row.TaskType), "Display Message");
    EXPECT_EQ(messageOf(row.ID), "Transfer 700 to the landlord");
}

TEST_F(TaskEditorTest, ChangeViewAndDelete) {
    // The task is written straight to the file, on a Monday that fits its rule, so OK has no date
    // to warn about. The step is there to show what deleting does with it.
    const std::int32_t id = addTask("Stand-up");
    addStep(id, 1);
    openEditor(ui::ChangeRecord, {}, id);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Edit Task  (Stand-up)");
    EXPECT_TRUE(visible("LastRunPrompt"));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Stand-up meeting"));
    // The title follows the description as soon as the entry is accepted.
    EXPECT_EQ(title(), "Edit Task  (Stand-up meeting)");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].Description), "Stand-up meeting");
    // The message was not touched in the editor and has to come through the change unharmed.
    EXPECT_EQ(messageOf(id), "Stand-up now");

    // This request opens the same window for viewing: there is no OK, the other button reads
    // Close, and entries refuse new text.
    openEditor(ui::SelectRecord, {}, id);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "View Task  (Stand-up meeting)");
    EXPECT_FALSE(visible("OkButton"));
    EXPECT_EQ(driver.shows("CancelButton"), "Cl&ose");
    EXPECT_FALSE(driver.setEntry("DescriptionEntry", "x"));
    EXPECT_EQ(driver.shows("DescriptionPrompt"), "Description:");
    screenshot(editor(), "editor-view");
    ASSERT_TRUE(driver.press("CancelButton"));
    // Closing a view counts as cancelled, since nothing was changed.
    EXPECT_EQ(response, ui::RequestCancelled);

    openEditor(ui::DeleteRecord, {}, id);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(response, ui::RequestCompleted);
    EXPECT_TRUE(tasks().empty());
    EXPECT_TRUE(stepOwners().empty()); // the steps went with it
}

TEST_F(TaskEditorTest, ACopyGetsANewNumberAndTheSteps) {
    const std::int32_t id = addTask("Report");
    addStep(id, 1);
    addStep(id, 2);
    // As the lists copy: the task in the buffer with no number, its number in GLO:SCH:ID.
    const auto asCopy = [id](data::QvFileSet& own) {
        // The zero number marks the record as not yet stored, and the number in the globals tells
        // the editor whose script steps to copy.
        own.globals().GLO.SCHID = id;
        own.record<data::SCHEDULE>().ID = 0;
    };
    openEditor(ui::InsertRecord, {}, id, asCopy);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(driver.value("DescriptionEntry"), "Report");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    const std::vector<data::SCHEDULE> saved = tasks();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(byValue(saved[1].ID), id);
    EXPECT_EQ(runtime::text(saved[1].Description), "Report");
    EXPECT_EQ(messageOf(saved[1].ID), "Report now");
    // The steps are read in the order of their task's number: two of the original, then two that
    // belong to the copy.
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{id, id, saved[1].ID, saved[1].ID}));

    // A cancelled copy leaves neither its row nor its steps for the next new task to inherit.
    openEditor(ui::InsertRecord, {}, id, asCopy);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    // The steps are copied when the editor opens, not at OK: two of the original, two of the saved
    // copy and two of the one now open.
    EXPECT_EQ(stepOwners().size(), 6u);
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(tasks().size(), 2u);
    // Had the steps of the cancelled copy stayed, they would hang on a number that the next new
    // task may be given.
    EXPECT_EQ(stepOwners().size(), 4u);
}

TEST_F(TaskEditorTest, ASpecialEventIsAOneTimeCopyThatCanSkipTheOriginal) {
    const std::int32_t id = addTask("Yoga");
    addStep(id, 1);
    // Weekends excepted, shifted to the next day: the special event's own day must not move.
    openEditor(ui::InsertRecord, "Reschedule", id, [id](data::QvFileSet& own) {
        // Set in the buffer alone, so the copy starts with them while the stored original does not
        // have them.
        own.record<data::SCHEDULE>().ExceptWeekends = 1;
        runtime::setText(own.record<data::SCHEDULE>().ShiftType, "Next day");
        own.globals().GLO.SCHID = id;
    });
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_TRUE(visible("SpecialHeading"));
    // The event is always a one-time task, so there is no rule to choose.
    EXPECT_FALSE(driver.pickTab("Sheet", SchedulingTab));
    screenshot(editor(), "editor-special-event");
    ASSERT_TRUE(driver.setEntry("SpecialDateEntry", "25/03/2000")); // a Saturday: no run day of the rule
    ASSERT_TRUE(driver.press("SpecialSkipCheck"));
    // No answer is queued here: a warning about the Saturday would count as unexpected and fail
    // the test.
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(response, ui::RequestCompleted);

    const std::vector<data::SCHEDULE> saved = tasks();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(byValue(saved[0].ID), id);
    // The tick goes to the original, whose next run is left out. The event itself must not carry
    // it, or it would skip its own single run.
    EXPECT_EQ(saved[0].SkipNextTime, 1);
    EXPECT_EQ(runtime::text(saved[1].ScheduleType), "Once");
    EXPECT_EQ(saved[1].SkipNextTime, 0);
    // 25 March is Today + 3; the inherited weekend exception and shift would have moved it on.
    EXPECT_EQ(byValue(saved[1].Date), Today + 3);
    EXPECT_EQ(runtime::text(saved[1].Description), "Yoga");
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{id, saved[1].ID}));
}

TEST_F(TaskEditorTest, ExceptionsAndCalendarFromTheEditor) {
    sch() = {};
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    // A program task needs no message, so OK can pass later with little filled in.
    ASSERT_TRUE(driver.press("RunProgramRadio"));
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab));
    screenshot(editor(), "editor-scheduling");
    // The default Day of Week rule has no exceptions button; Yearly does.
    ASSERT_TRUE(driver.press("YearlyRadio"));
    ASSERT_TRUE(driver.press("ExceptButton"));
    ASSERT_NE(driver.window("UpdateSchedule:ExceptionsWindow"), nullptr);
    ASSERT_TRUE(driver.press("ExceptHolidaysCheck"));
    // The exceptions window is in front now, so this is its own sheet and not the editor's, whose
    // page 1 is the basics.
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.press("SaturdayCheck"));
    ASSERT_TRUE(driver.press("CloseButton"));
    ASSERT_TRUE(driver.press("StartDateButton"));
    ASSERT_NE(driver.window("Calendar"), nullptr);
    // Asked without a name, the driver gives the window in front.
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Select Starting Date");
    ASSERT_TRUE(driver.press("NextMonthButton"));
    // The cells count from the Sunday of the week that holds the 1st. 1 April 2000 is a Saturday
    // and so the seventh cell, which makes the eleventh the 5th.
    ASSERT_TRUE(driver.press("Day11"));                     // 5 April 2000
    EXPECT_EQ(driver.value("StartDateEntry"), "5/04/2000"); // as the picture writes it
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(tasks()[0].ExceptHolidays, 1);
    // The mask starts with Sunday, so Saturday is the seventh character and six blanks stand
    // before it.
    EXPECT_EQ(runtime::text(tasks()[0].ExceptOther), "      Y");
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 14);
}

// The menu's wizard runs on a thread of its own: the schedule list open meanwhile hears of the new task and shows
// it at once.
TEST_F(TaskEditorTest, AnOpenScheduleListShowsATaskTheWizardAdded) {
    // The list has to be open before the task is added, so that it can only learn of it by being
    // told. The empty page checked below is the starting point.
    ASSERT_GT(driver.start("BrowseSchedule"), 0);
    auto* list = dynamic_cast<tasks::ScheduleListWindow*>(driver.window("BrowseSchedule"));
    ASSERT_NE(list, nullptr) << driver.problem();
    EXPECT_TRUE(list->Browse().Page().empty());
    openEditor(ui::InsertRecord, "Run Program");
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Backup"));
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.setEntry("CommandEntry", "/bin/true"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(editor(), nullptr);
    // The list lives on another thread than the editor; waiting lets the news reach it before its
    // page is read.
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_EQ(list->Browse().Page().size(), 1u);
    data::SCHEDULE shown{};
    // A page row keeps the record as raw bytes, so they are copied into a real record before a
    // field is read.
    std::memcpy(&shown, list->Browse().Page()[0].source.position.record.data(), sizeof shown);
    EXPECT_EQ(runtime::text(shown.Description), "Backup");
    ASSERT_TRUE(driver.closeWindow("BrowseSchedule"));
}

// Clicked into while empty, the message box takes the description selected: what is typed then replaces it, and
// Tab moves on from the box instead of writing a TAB into the message (and from there into the description).
TEST_F(TaskEditorTest, TypingIntoTheMessageBoxReplacesTheDescriptionCopiedInAndTabMovesOn) {
    openEditor(ui::InsertRecord, "Display Message");
    // The description is filled in while the message is still empty, which is what makes the click
    // copy it.
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Reminder A"));
    auto* box = qobject_cast<QPlainTextEdit*>(driver.control("BasicsMessageText"));
    // A real press and release, because the copying depends on the box being entered with the
    // mouse.
    testsupport::mouseButton(box, true);
    testsupport::mouseButton(box, false);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(box->hasFocus());
    // The copied text must be selected as a whole, or the typing below would be added to it.
    EXPECT_EQ(box->textCursor().selectedText().toStdString(), "Reminder A");
    testsupport::typeText(box, "Call Bob");
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(box->toPlainText().toStdString(), "Call Bob");
    testsupport::keyStroke(box, Qt::Key_Tab);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_FALSE(box->hasFocus());
    // The Tab key has to leave the text as it was, with no tab character at its end.
    EXPECT_EQ(box->toPlainText().toStdString(), "Call Bob");
    // The description is emptied so that it is made anew from the message, which would bring a
    // stray tab along.
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", ""));
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(messageOf(tasks()[0].ID), "Call Bob");
    EXPECT_EQ(runtime::text(tasks()[0].Description), "Call Bob");
}

// A task whose start is no run day of its rule is deleted with no word about its date: a delete form checks nothing.
TEST_F(TaskEditorTest, DeletingATaskOffItsRuleAsksNothingElse) {
    const std::int32_t id = addTask("Stand-up"); // Mondays
    auto& access = files.Relate<data::SCHEDULE>();
    access.Open();
    sch().ID = id;
    // The row is fetched first, as put() writes back the record last read.
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    // Changed in the file directly, since the editor would warn about such a date.
    sch().Date = Today; // a Wednesday
    ASSERT_EQ(files.File<data::SCHEDULE>().put(), runtime::ErrorCode::NoError);
    access.Close();

    openEditor(ui::DeleteRecord, {}, id);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Delete Task  (Stand-up)");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(response, ui::RequestCompleted);
    EXPECT_TRUE(tasks().empty());
    // This counts answered boxes too, so it shows that nothing was asked at all.
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

// The start date left by a click on another rule: the click ends before the date's warning comes up, so the rule
// clicked is the one chosen (and saved) once the warning is answered; leaving the date and OK warn once between them.
TEST_F(TaskEditorTest, ARuleClickedOutOfAStartDateIsChosenAfterItsWarning) {
    openEditor(ui::InsertRecord, "Run Program");
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Backup"));
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_TRUE(driver.setEntry("CommandEntry", "/usr/bin/rsync -a /home /backup"));
    ASSERT_TRUE(driver.press("NextButton"));
    // The date is typed and not left, so that the mouse press on the rule is what leaves it.
    ASSERT_TRUE(driver.type("StartDateEntry", "26/03/2000")); // a Sunday; the rule runs Monday to Friday
    auto* once = qobject_cast<QWidget*>(driver.control("OnceRadio"));
    // Press and release are sent apart, to look at the moment between them: a box coming up there
    // would take the release away from the radio button.
    testsupport::mouseButton(once, true);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_TRUE(driver.dialogs().shown().empty()) << "a box came up while the button was down";
    // Queued after the check above and before the release. The box names Monday the 27th, as the
    // date is still judged by the Monday to Friday rule.
    driver.answerMessage(ui::button::Ok, "Date given does not match schedule type.\n\nThe task first runs on "
                                         "27/03/2000 at ");
    testsupport::mouseButton(once, false);
    // The warning comes a moment after the release, so it is waited for and then the rest of the
    // click is allowed to settle.
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.dialogs().shown().empty(); })) << driver.problem();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.value("ScheduleTypeGroup"), "Once");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].ScheduleType), "Once");
    // A one-time task has no run days, so the Sunday that was typed is kept: Today + 4.
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 4);
    // One box in all: OK finds nothing left to warn about under the new rule.
    EXPECT_EQ(driver.dialogs().shown().size(), 1u);
}

// The default start on a Sunday (no run day of Monday to Friday): warned once when the date is left and not again
// at OK for the same date and rule; the task is saved on the Monday after.
TEST_F(TaskEditorTest, AStartOffTheRuleIsWarnedOnceAndSavedOnTheRulesFirstDay) {
    // The clock is moved before the editor opens, because the new task takes its start from it.
    clock.set(Today + 4, Now); // Sunday 26 March 2000
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.pickTab("Sheet", MessageTab));
    ASSERT_TRUE(driver.setEntry("MessageText", "Stand-up"));
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab));
    driver.answerMessage(ui::button::Ok, "Date given does not match schedule type.\n\nThe task first runs on "
                                         "27/03/2000 at ");
    // The entry already holds this Sunday; setting it again and leaving it is what brings the
    // warning.
    ASSERT_TRUE(driver.setEntry("StartDateEntry", "26/03/2000"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    // The date is moved by the editor at OK, from Sunday to Monday, Today + 5.
    EXPECT_EQ(byValue(tasks()[0].Date), Today + 5);
    // A second warning at OK would make this 2.
    EXPECT_EQ(driver.dialogs().shown().size(), 1u);
}

// A rule clicked while the start time holds what no time is: the time is refused, and the rule clicked stays chosen
// with its own controls showing, so the rule saved once the time is mended is the one the window showed.
TEST_F(TaskEditorTest, ARuleClickedOutOfARefusedTimeIsTheRuleShownAndSaved) {
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("RunProgramRadio")) << driver.problem();
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab)) << driver.problem();
    // The text stays unaccepted in the entry until the click below takes the focus away.
    ASSERT_TRUE(driver.type("StartTimeEntry", "25:99")) << driver.problem();
    driver.answerMessage(ui::button::Ok, "Start Time: \"25:99\" is not a valid time.");
    auto* every = qobject_cast<QWidget*>(driver.control("EveryRadio"));
    testsupport::mouseButton(every, true);
    testsupport::mouseButton(every, false);
    ASSERT_TRUE(driver.waitIdle());
    // No answer left in the queue means that the box did come up.
    EXPECT_EQ(driver.dialogs().pending(), 0u) << "the time was not refused";
    EXPECT_EQ(driver.value("ScheduleTypeGroup"), "Custom"); // the rule "Every..." stands for
    // The controls have to match the rule: the interval shows and the weekdays of the old rule are
    // gone.
    EXPECT_TRUE(visible("EveryEntry"));
    EXPECT_FALSE(visible("MondayCheck"));
    // The keyboard goes back to the entry that was refused, ready for it to be mended.
    EXPECT_EQ(QApplication::focusWidget(), driver.control("StartTimeEntry"));
    ASSERT_TRUE(driver.setEntry("StartTimeEntry", "11:00:00")) << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].ScheduleType), "Custom");
    EXPECT_EQ(byValue(tasks()[0].Time), runtime::makeTime(11, 0));
    // The refusal is the only box: the mended time and OK raise no other.
    EXPECT_EQ(driver.dialogs().shown().size(), 1u);
}

// Each tab shows with the keyboard in its first field that takes text, not on a button before it (a space there
// would press it), and Alt with a letter no control owns types nothing.
TEST_F(TaskEditorTest, EachTabTakesTheTypingIntoItsFirstField) {
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    QWidget* window = editor()->Window();
    // Basics comes late on purpose: the editor opened there, so returning to it tests that the tab
    // gives the keyboard back to the entry that had it.
    const std::pair<Tab, const char*> tabs[] = {
        {ProgramTab, "CommandEntry"},      {MessageTab, "MessageText"},
        {SchedulingTab, "StartDateEntry"}, {BasicsTab, "DescriptionEntry"}, // where the keyboard was on this tab
        {UsersTab, "AllUsersList"},
    };
    for (const auto& [tab, field] : tabs) {
        ASSERT_TRUE(driver.pickTab("Sheet", tab)) << driver.problem();
        EXPECT_EQ(QApplication::focusWidget(), driver.control(field)) << field;
    }
    ASSERT_TRUE(driver.pickTab("Sheet", MessageTab)) << driver.problem();
    // The keys go to the window and not to the box, so it is the focus that decides where they
    // land.
    testsupport::typeText(window, "Call ");
    // If this key were typed, an "s" would stand between the two words.
    testsupport::keyStroke(window, Qt::Key_S, Qt::AltModifier, "s");
    testsupport::typeText(window, "Ada");
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.shows("MessageText"), "Call Ada");
    // The unused letter must not have opened anything either.
    EXPECT_EQ(driver.window(), editor()) << "a window opened";
    ASSERT_TRUE(driver.press("CancelButton"));
}

TEST_F(TaskEditorTest, ScreenshotsOfEveryTab) {
    sch() = {};
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    // Indexed by page number. The first name is empty because the special event page is hidden
    // here, and the loop starts after it.
    const char* names[] = {"", "basics", "program", "message", "scheduling", "users", "options"};
    for (int tab = BasicsTab; tab <= OptionsTab; ++tab) {
        ASSERT_TRUE(driver.pickTab("Sheet", tab)) << tab;
        screenshot(editor(), std::string("editor-") + names[tab]);
    }
    ASSERT_TRUE(driver.press("CancelButton"));
}

} // namespace

// The message box takes no more than the task's message holds, so what is saved is what shows; a start date or an
// end time that does not exist is refused naming its field, and nothing is saved until it is mended.
TEST_F(TaskEditorTest, TheMessageTakesNoMoreThanItHoldsAndImpossibleMomentsAreRefused) {
    openEditor(ui::InsertRecord);
    ASSERT_NE(editor(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("DisplayMessageRadio")) << driver.problem();
    ASSERT_TRUE(driver.pickTab("Sheet", MessageTab)) << driver.problem();
    auto* box = qobject_cast<QPlainTextEdit*>(driver.control("MessageText"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // More letters than the message can hold. Each is one byte in UTF-8, so the length of the
    // string compares directly with the memo's size.
    box->insertPlainText(QString(65580, QChar('m')));
    const std::string shown = box->toPlainText().toStdString();
    EXPECT_EQ(shown.size(), std::size_t(data::SCHEDULE::MessageMemo.size));
    ASSERT_TRUE(driver.pickTab("Sheet", BasicsTab)) << driver.problem();
    ASSERT_TRUE(driver.type("DescriptionEntry", "Long message")) << driver.problem();
    ASSERT_TRUE(driver.pickTab("Sheet", SchedulingTab)) << driver.problem();

    const struct {
        const char* entry;
        const char* typed;
        const char* message;
    } impossible[] = {
        {"StartDateEntry", "31/02/2026", "Start Date: \"31/02/2026\" is not a valid date."},
        {"StartDateEntry", "FEB 31,2026", "Start Date: \"FEB 31,2026\" is not a valid date."},
        {"EndTimeEntry", "25:99", "End Time"},
    };
    // Each entry is spoiled, refused on leaving and again at OK, and then given its old text back,
    // so that the next case finds no other entry at fault.
    for (const auto& c : impossible) {
        const std::string before = driver.shows(c.entry);
        driver.answerMessage(ui::button::Ok, c.message);
        ASSERT_TRUE(driver.setEntry(c.entry, c.typed)) << driver.problem();
        // The refused text stays on show, so that it can be mended and not typed anew.
        EXPECT_EQ(driver.shows(c.entry), c.typed);
        // OK is refused with the same message while the entry holds it.
        driver.answerMessage(ui::button::Ok, c.message);
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        ASSERT_NE(editor(), nullptr);
        // The reserved row is in the file all this while, so the check is for the description and
        // not for an empty file.
        for (const data::SCHEDULE& stored : tasks())
            EXPECT_NE(runtime::text(stored.Description), "Long message") << "saved with " << c.typed;
        ASSERT_TRUE(driver.setEntry(c.entry, before)) << driver.problem();
    }
    // With the old texts back the same OK goes through, which shows that the entries were all that
    // held it up.
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_TRUE(driver.waitUntil([this] { return editor() == nullptr; }));
    ASSERT_EQ(tasks().size(), 1u);
    EXPECT_EQ(runtime::text(tasks()[0].Description), "Long message");
    // A plain true or false, so that a failure does not print two messages of this length.
    EXPECT_TRUE(messageOf(tasks()[0].ID) == shown);
}
