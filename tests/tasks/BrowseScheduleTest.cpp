// The schedule list driven as a user drives it, on a real data folder: what each tab reads, the row icons and
// colours, every command and what it hands the windows it calls, the password on the commands that run or
// rewrite a task, the refresh after schedule changes and the day roll-over.

#include "ScheduleListFixture.h"

#include "lists/XploreBarGraph.h"
#include "lists/XploreEvents.h"
#include "lists/XploreExport.h"
#include "lists/XploreGraphArea.h"
#include "platform/FakeSoundPlayer.h"
#include "reports/CsvImportWindow.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "schedule/QtReminderWindows.h"
#include "support/EngineFakes.h"
#include "support/LayoutCheck.h"
#include "support/PackedField.h"
#include "support/PdfText.h"
#include "support/Screenshot.h"
#include "tasks/ScheduleRowLook.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using testsupport::byValue;

namespace {

using tasktest::ScheduleListTest;
using Strings = std::vector<std::string>;

// The first two columns carry the icons, one for the state of the run and one for the kind of
// task, and the text of the third column is coloured. The rows are read from the loaded page, so
// the row numbers below follow the order of the names expected first.
TEST_F(ScheduleListTest, OpensOnTodaysTasksWithTheirIconsAndDateColours) {
    open();
    EXPECT_EQ(shown(), (Strings{"Skipped run", "Backup", "Call Anna"}));
    const auto& tabs = *qobject_cast<QTabWidget*>(driver.control("Sheet"));
    // The day tab's caption is in picture @d2 when the list opens on today, but in @d3 once Select
    // Day has moved it to tomorrow (see the Select Day test).
    EXPECT_EQ(tabs.tabText(0).toStdString(), engine::FormatDate(Today, "@d2"));
    EXPECT_EQ(list()->Window()->windowTitle().toStdString(), "Scheduled Tasks");

    const ui::ListFormat& format = list()->Browse().Format();
    auto icons = [&](int row) {
        const ui::ListRow& r = list()->Browse().Page()[std::size_t(row)].queue;
        return std::pair{r.icon(format.columns[0]), r.icon(format.columns[1])};
    };
    EXPECT_EQ(icons(0), std::pair(int(tasks::IconSkipped), int(tasks::IconProgram)));
    EXPECT_EQ(icons(1), std::pair(int(tasks::IconNotDone), int(tasks::IconProgram)));
    EXPECT_EQ(icons(2), std::pair(int(tasks::IconSkip), int(tasks::IconMessage)));
    const ui::ListRow& skipNext = list()->Browse().Page()[2].queue;
    EXPECT_EQ(skipNext.colours(format.columns[2])[0], tasks::BlueColour);
    const ui::ListRow& disabledDone = list()->Browse().Page()[0].queue;
    EXPECT_EQ(disabledDone.colours(format.columns[2])[0], tasks::GreyColour);

    // The list is one of the schedule lists the tick tells of changes, while it is open.
    const int thread = list()->Thread();
    // Opening enters the list's thread once and closing takes it out again. The thread number is
    // read before the close, since afterwards there is no window to ask for it.
    EXPECT_EQ(inScheduleLists(thread), 1);
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(inScheduleLists(thread), 0);
}

TEST_F(ScheduleListTest, EachTabReadsItsOwnKeyAndHotKeyTasksStayOutOfTheDateTabs) {
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    // Opened at today's first task, with yesterday's history row above it.
    EXPECT_EQ(shown(), (Strings{"History run", "Skipped run", "Backup", "Call Anna", "Dentist", "Report"}));
    // Current() counts within the loaded page, so the record is reached through Page(). The
    // highlight stands on row 1, Skipped run, although History run is at row 0.
    EXPECT_EQ(runtime::text(recordOf(list()->Browse().Page()[std::size_t(list()->Browse().Current())]).Description),
              "Skipped run");

    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::InCategory)));
    EXPECT_EQ(shown(), Strings{}); // no category chosen yet
    ASSERT_TRUE(driver.press("CategoryButton"));
    ASSERT_EQ(callsOf(tasks::SelectCategoriesProcedure).size(), 1u);
    EXPECT_EQ(callsOf(tasks::SelectCategoriesProcedure)[0].request, ui::SelectRecord);
    EXPECT_EQ(shown(), Strings{}); // the pick list was left without a choice
    // From here the called windows report that they completed, so the choice counts. The same
    // press before this left the tab empty, which shows that a cancelled pick list changes
    // nothing.
    response = ui::RequestCompleted;
    ASSERT_TRUE(driver.press("CategoryButton"));
    EXPECT_EQ(shown(), Strings{"Report"});

    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::Selected)));
    // The file holds seven tasks; without the hot-key one, six are left for this tab.
    EXPECT_EQ(shown().size(), 6u);
    EXPECT_EQ(rowOf("Hot key"), -1);
}

TEST_F(ScheduleListTest, ShowActiveOnlyLeavesOutDisabledAndCompletedTasksOnEveryTab) {
    open();
    ASSERT_TRUE(driver.press("ShowActiveOnlyButton"));
    EXPECT_EQ(shown(), (Strings{"Backup", "Call Anna"}));
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    // The button was pressed on the day tab and still holds here, so the setting belongs to the
    // list and not to one tab. Of the six tasks, History run, Skipped run and Dentist drop out.
    EXPECT_EQ(shown(), (Strings{"Backup", "Call Anna", "Report"}));
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::Selected)));
    EXPECT_EQ(shown(), (Strings{"Backup", "Call Anna", "Report"}));
    // Pressed while the Selected tab shows, so the six rows are read again without a change of
    // tab.
    ASSERT_TRUE(driver.press("ShowAllButton"));
    EXPECT_EQ(shown().size(), 6u);
}

TEST_F(ScheduleListTest, NewCopyEditAndDeleteCallTheTaskEditorWithTheirRequests) {
    open();
    // New: an empty task on the day shown; what the editor saves shows highlighted.
    standIn(tasks::UpdateScheduleProcedure, [this] {
        if (ui::GlobalRequest() != ui::InsertRecord)
            return;
        data::QvFileSet& f = data::ThreadFiles();
        f.record<data::SCHEDULE>() = task("New one", "Both", Today, 12 * Hour);
        ASSERT_EQ(f.Access<data::SCHEDULE>().TryInsert(), runtime::Level::Benign);
    });
    // The row alone is not enough: the editor must also answer that it completed, as it does when
    // the user saves.
    response = ui::RequestCompleted;
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, ui::InsertRecord);
    // The new task has no number yet when the editor is called; 0 stands for that here and in the
    // copy below.
    EXPECT_EQ(byValue(calls[0].task.ID), 0);
    EXPECT_EQ(runtime::text(calls[0].task.Description), "");
    EXPECT_EQ(calls[0].dateToUse, std::to_string(Today));
    // 12 * Hour is later than Call Anna's 11 * Hour + 1, so the saved task comes last in the day's
    // time order, and the highlight has moved to it.
    EXPECT_EQ(shown().back(), "New one");
    EXPECT_EQ(list()->Browse().Current(), int(shown().size()) - 1);

    // Copy: the highlighted task, every field but its number, which the editor is told.
    calls.clear();
    // The editor is now left without saving, so this part looks only at what it was handed.
    response = ui::RequestCancelled;
    ASSERT_TRUE(pick("Call Anna"));
    ASSERT_TRUE(driver.press("CopyButton"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, ui::InsertRecord);
    EXPECT_EQ(byValue(calls[0].task.ID), 0);
    // The number of the task copied from travels in schId, while the record's own ID is 0. With
    // the old number in ID, the insert would be for a task that is already there.
    EXPECT_EQ(calls[0].schId, call);
    EXPECT_EQ(runtime::text(calls[0].task.Description), "Call Anna");
    // Call Anna is set to skip its next run, and the copy takes that over with the other fields.
    EXPECT_EQ(calls[0].task.SkipNextTime, 1);
    EXPECT_EQ(byValue(calls[0].task.Time), 11 * Hour + 1);

    // Unlike a copy, both requests hand over the stored task under its own number. The calls are
    // cleared each turn, so a size of 1 means that this press called the editor exactly once.
    for (auto [button, request] : {std::pair{"EditButton", ui::ChangeRecord}, {"DeleteButton", ui::DeleteRecord}}) {
        calls.clear();
        ASSERT_TRUE(pick("Backup"));
        ASSERT_TRUE(driver.press(button));
        ASSERT_EQ(calls.size(), 1u) << button;
        EXPECT_EQ(calls[0].request, request);
        EXPECT_EQ(byValue(calls[0].task.ID), backup);
    }
}

TEST_F(ScheduleListTest, SpecialReschedulesThroughTheEditorAndTellsTheMainThread) {
    openMain();
    open();
    ASSERT_TRUE(pick("Backup"));
    ASSERT_TRUE(driver.press("SpecialButton"));
    ASSERT_EQ(callsOf(tasks::UpdateScheduleProcedure).size(), 1u);
    const tasktest::Call c = callsOf(tasks::UpdateScheduleProcedure)[0]; // a copy: callsOf returns a fresh list
    // The request is an insert, yet the record keeps Backup's own ID, where Copy hands over 0. The
    // editor can tell the two apart by primeTaskType, which is "Reschedule" here.
    EXPECT_EQ(c.request, ui::InsertRecord);
    EXPECT_EQ(c.primeTaskType, "Reschedule");
    EXPECT_EQ(c.schId, backup);
    EXPECT_EQ(byValue(c.task.ID), backup);
    EXPECT_EQ(tasktest::MainStandIn::events(), std::vector<int>{tasks::ScheduleChangedEvent});
}

TEST_F(ScheduleListTest, QuickAsksThePasswordSnoozesACopyAndAlwaysTellsTheMainThread) {
    openMain();
    open();
    ASSERT_TRUE(pick("Backup"));
    // A refused password stops the command before its menu of times: no pop-up shows and the file
    // keeps its seven rows. The main thread is told all the same, hence one event already after
    // this press.
    passwordAnswer = false;
    ASSERT_TRUE(driver.press("QuickButton"));
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_TRUE(popup.shown.empty());
    EXPECT_EQ(rows().size(), 7u);
    EXPECT_EQ(tasktest::MainStandIn::events().size(), 1u);

    passwordAnswer = true;
    popup.choices = {1}; // 5 minutes
    ASSERT_TRUE(driver.press("QuickButton"));
    ASSERT_EQ(rows().size(), 8u);
    const data::SCHEDULE copy = rows().back();
    EXPECT_EQ(runtime::text(copy.Description), "Backup");
    EXPECT_EQ(byValue(copy.Date), Today);
    // Times count in hundredths of a second, so a minute is 6000. Five minutes make 30000, and
    // another 100 puts the copy one second later: Now + 30100.
    EXPECT_EQ(byValue(copy.Time), Now + 5 * 6000 + 100);
    // One event from the refused press and one from this press.
    EXPECT_EQ(tasktest::MainStandIn::events().size(), 2u);
    const Strings today = shown();
    // The original stays on the list beside its copy, so the name is counted twice; a snooze that
    // moved the task would give one.
    EXPECT_EQ(std::count(today.begin(), today.end(), "Backup"), 2); // the copy shows on today's list
}

TEST_F(ScheduleListTest, ExecuteAsksThePasswordThenRunsTheTaskNow) {
    open();
    ASSERT_TRUE(pick("Call Anna"));
    // Refused first, on the same task: nothing is displayed and TempScriptingActive stays 0, so
    // the password is asked before the run has any effect.
    passwordAnswer = false;
    ASSERT_TRUE(driver.press("ExecuteButton"));
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(globals->TempScriptingActive, 0);

    passwordAnswer = true;
    ASSERT_TRUE(driver.press("ExecuteButton"));
    // Call Anna is marked to skip its next run, but a run by hand shows its message regardless of
    // that mark.
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].title, "Call Anna");
    EXPECT_EQ(globals->TempScriptingActive, 1);
    EXPECT_EQ(byValue(row(call)->Date), Today); // run now leaves its schedule alone
}

TEST_F(ScheduleListTest, ScriptingNeedsThePasswordAndATaskThatStartsAProgram) {
    open();
    ASSERT_TRUE(pick("Backup"));
    // The two conditions are tried one at a time: first a task that allows scripting with the
    // password refused, then the right password with a task that does not allow it. Only the last
    // press meets both.
    passwordAnswer = false;
    ASSERT_TRUE(driver.press("ScriptingButton"));
    EXPECT_TRUE(callsOf(tasks::BrowseScriptingProcedure).empty());

    passwordAnswer = true;
    ASSERT_TRUE(pick("Call Anna"));
    // The answer is laid ready before the press, because the message box comes up while the press
    // is still being handled and would otherwise wait for a user.
    driver.answerMessage(ui::button::Ok, "This schedule type does not support scripting.");
    ASSERT_TRUE(driver.press("ScriptingButton"));
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Error");
    EXPECT_TRUE(callsOf(tasks::BrowseScriptingProcedure).empty());

    ASSERT_TRUE(pick("Backup"));
    ASSERT_TRUE(driver.press("ScriptingButton"));
    ASSERT_EQ(callsOf(tasks::BrowseScriptingProcedure).size(), 1u);
    EXPECT_EQ(callsOf(tasks::BrowseScriptingProcedure)[0].request, ui::ChangeRecord);
    EXPECT_EQ(byValue(callsOf(tasks::BrowseScriptingProcedure)[0].task.ID), backup);
}

TEST_F(ScheduleListTest, EditScriptAsTextAsksThePasswordFirst) {
    open();
    ASSERT_TRUE(pick("Backup"));
    // The refusal must keep the editor from being called at all. The second press opens it with
    // ChangeRecord on Backup's own number, so the text edited is that task's script and not one of
    // a new task.
    passwordAnswer = false;
    ASSERT_TRUE(driver.press("EditScriptAsTextButton"));
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_TRUE(callsOf(scripts::ScriptEditAsTextProcedure).empty());
    passwordAnswer = true;
    ASSERT_TRUE(driver.press("EditScriptAsTextButton"));
    ASSERT_EQ(callsOf(scripts::ScriptEditAsTextProcedure).size(), 1u);
    EXPECT_EQ(callsOf(scripts::ScriptEditAsTextProcedure)[0].request, ui::ChangeRecord);
    EXPECT_EQ(byValue(callsOf(scripts::ScriptEditAsTextProcedure)[0].task.ID), backup);
}

TEST_F(ScheduleListTest, TheQueryDialogFiltersEveryTabAndResetDropsIt) {
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("ResetButton"))->isEnabled());
    ASSERT_TRUE(driver.press("QueryButton"));
    // The condition is put together in the dialog's own order: field, operator and value, then And
    // adds it to the query and Finish applies it. Each step is asserted, so a caption that has
    // changed is reported where it is used.
    ASSERT_TRUE(driver.setEntry("FieldList", "Basic - Task Type (Message/Program/Both/Reminder)")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Is Equal To")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("ValueEntry", "Start Program")) << driver.problem();
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    // Two of the six tasks start a program. Both are today's, so the day tab below shows the same
    // two although it reads another range.
    EXPECT_EQ(shown(), (Strings{"Skipped run", "Backup"}));
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("ResetButton"))->isEnabled());
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::Day)));
    EXPECT_EQ(shown(), (Strings{"Skipped run", "Backup"}));

    ASSERT_TRUE(driver.press("ResetButton"));
    // Reset empties the filter text as well as the rows' filter, and the day tab is back at its
    // three tasks. The button then greys itself, as it was before the query.
    EXPECT_EQ(list()->QueryFilter(), "");
    EXPECT_EQ(shown().size(), 3u);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("ResetButton"))->isEnabled());
}

TEST_F(ScheduleListTest, SelectDayShowsThePickedDayAndNewTasksStartOnIt) {
    open();
    calendarAnswer = Today + 1;
    ASSERT_TRUE(driver.press("SelectDayButton"));
    // The calendar is opened on the day now shown, with its title in the second part.
    EXPECT_EQ(calendarAsked, Strings{std::to_string(Today) + "|Select Date|None"});
    EXPECT_EQ(shown(), Strings{"Dentist"});
    const auto& tabs = *qobject_cast<QTabWidget*>(driver.control("Sheet"));
    EXPECT_EQ(tabs.tabText(0).toStdString(), engine::FormatDate(Today + 1, "@d3"));
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_EQ(callsOf(tasks::UpdateScheduleProcedure).size(), 1u);
    // New takes the day the list shows and not the clock's, which still stands at Today.
    EXPECT_EQ(callsOf(tasks::UpdateScheduleProcedure)[0].dateToUse, std::to_string(Today + 1));
}

TEST_F(ScheduleListTest, OverMidnightTodaysListMovesToTheNewDayAndAnotherDayStays) {
    open();
    clock.set(Today + 1, 100);
    // The day change is noticed on the timer event. The test posts one itself, so it does not wait
    // for a real timer to fire.
    list()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), Strings{"Dentist"});

    // Looking at another day when midnight comes: it stays there.
    calendarAnswer = Today + 2;
    ASSERT_TRUE(driver.press("SelectDayButton"));
    EXPECT_EQ(shown(), Strings{"Report"});
    // The clock jumps from Today + 1 to Today + 3 while the list shows Today + 2. That is
    // yesterday by the new date, but it is not the day the clock stood at before, so the list was
    // not following today and must stay.
    clock.set(Today + 3, 100);
    list()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), Strings{"Report"}); // it was showing the day before
}

TEST_F(ScheduleListTest, ABurstOfScheduleChangesRefreshesTheListOnce) {
    open();
    auto postChanges = [this](int count) {
        const std::uint64_t before = list()->Browse().RowsRead();
        // The events are posted without waiting in between, so they stand in the list's queue
        // together when it comes to handle them.
        for (int i = 0; i < count; ++i)
            ui::LogicalThreads::instance().post(tasks::ScheduleChangedEvent, list()->Thread());
        EXPECT_TRUE(driver.waitIdle());
        return list()->Browse().RowsRead() - before;
    };
    const std::uint64_t one = postChanges(1);
    // Without this check the comparison below could hold with 0 rows on both sides, with no
    // refresh at all.
    EXPECT_GT(one, 0u);
    // Forty events cost as many rows read as one. The comparison comes before a task is added,
    // since a longer list would read more rows.
    EXPECT_EQ(postChanges(40), one);

    // A task the tick stored shows after the change.
    add(task("Stored by the tick", "Run Program", Today, 12 * Hour));
    // The row is written straight to the file, which tells the list nothing; it is the event that
    // brings it in.
    postChanges(1);
    EXPECT_EQ(shown().back(), "Stored by the tick");
}

TEST_F(ScheduleListTest, ANewScriptWizardLeftWithEscapeLeavesNoRowInTheFileOrTheOpenList) {
    constexpr std::string_view WizardScriptProcedure = "WizardScript"; // as the frame starts it
    open();
    // The names and the number of rows are kept from before the wizard starts; the state after
    // Escape is held against both.
    const Strings before = shown();
    const std::size_t stored = rows().size();
    ASSERT_GT(driver.start(WizardScriptProcedure), 0);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_NE(driver.window(WizardScriptProcedure), nullptr) << driver.problem();
    // No step yet: nothing to delete.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("DeleteStepButton"))->isEnabled());
    EXPECT_EQ(rows().size(), stored + 1) << "the wizard holds its new task's number with a row";
    // The list reads the file while the wizard is open, and so shows the reserving row.
    ui::LogicalThreads::instance().post(tasks::ScheduleChangedEvent, list()->Thread());
    ASSERT_TRUE(driver.waitIdle());
    // This makes the check after Escape worth something: the reserving row really was in the open
    // list and has to go from it again.
    EXPECT_EQ(shown().size(), before.size() + 1);

    ASSERT_TRUE(driver.pressKey(27)) << driver.problem(); // Escape
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window(WizardScriptProcedure), nullptr);
    // The test posts no change event after Escape, so the list can only have read again because
    // leaving the wizard made it do so.
    EXPECT_EQ(rows().size(), stored);
    EXPECT_EQ(shown(), before) << "the open list still shows the freed row";
}

TEST_F(ScheduleListTest, AReminderSnoozedWhileTheListIsOpenShowsInIt) {
    open();
    ASSERT_EQ(rowOf("Ring the plumber"), -1);
    platform::FakeSoundPlayer sound;
    enginetest::RecordingLog messages;
    engine::QtReminderWindows windows{messages, sound};
    const engine::ReminderMessage reminder{"Ring the plumber", "About the boiler", ""};
    // The reminder is modal, so showing it does not return until it is left. It runs as a thread
    // of its own, which leaves the test free to press Snooze meanwhile.
    driver.start([&] { windows.showModal(reminder); });
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_TRUE(driver.press("SnoozeButton")) << driver.problem();
    // The reminder works on local objects of this test, so it has to be finished before they go
    // out of scope.
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_NE(rowOf("Ring the plumber"), -1) << "the snoozed copy is missing from the open list";
}

TEST_F(ScheduleListTest, TasksImportedOnTheOpenDaysTabShowWithoutSwitchingTabs) {
    open();
    const std::filesystem::path csv = folder / "tasks.csv";
    // The stream is a temporary: it is destroyed at the end of the statement, which writes out and
    // closes the file before the import opens it. The date and time are written in pictures @d17
    // and @t7.
    std::ofstream(csv) << "\"SCH:Description\",\"SCH:Date\",\"SCH:Time\"\r\n"
                       << "\"Imported job\",\"" << runtime::formatPicture(Today, "@d17") << "\",\""
                       << runtime::formatPicture(14 * Hour + 1, "@t7") << "\"\r\n";
    // The file dialog's answer is laid ready before the import window starts, so it is there
    // whenever the window asks for it.
    driver.dialogs().answerFile(csv.string());
    ASSERT_GT(driver.start(reports::ImportScheduleCSVProcedure), 0);
    ASSERT_NE(driver.window(reports::ImportScheduleCSVProcedure), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_TRUE(driver.waitIdle());
    // The import window must have closed by itself; only then is the list judged, with the day tab
    // open all the time.
    ASSERT_EQ(driver.window(reports::ImportScheduleCSVProcedure), nullptr);
    EXPECT_NE(rowOf("Imported job"), -1) << "the imported task is missing from the open tab";
}

TEST_F(ScheduleListTest, ThePopUpMenuOffersTheCommandsInOrderAndGreysWhatCannotBeDone) {
    // The window's own commands head the list enhancement's menu, up to its first separator.
    auto ownItems = [this] { return listPopup.shown.substr(0, listPopup.shown.find("-\nOUT ")); };
    // The signal is emitted directly instead of sending a mouse click, so no row is picked by it
    // and the highlight stays where it was. Waiting until idle lets the chosen command finish too.
    auto rightClick = [this] {
        emit qobject_cast<QWidget*>(driver.control("List"))->customContextMenuRequested({});
        return driver.waitIdle();
    };
    open();
    listPopup.answer = "CopyButton";
    ASSERT_TRUE(rightClick());
    ASSERT_EQ(listPopup.shows, 1);
    // A leading ~ greys an item. Show All is greyed because nothing is left out, and Reset because
    // there is no query.
    EXPECT_EQ(ownItems(), "NewButton &New\nEditButton &Edit\nDeleteButton &Delete\n-\nSpecialButton S&pecial\n"
                          "ExecuteButton E&xecute/Test\nQuickButton &Quick\n-\nScriptingButton &Scripting\n"
                          "EditScriptAsTextButton Edit Script as Text\n-\nShowActiveOnlyButton Show Active Only\n"
                          "~ShowAllButton Show All\n-\nQueryButton &Query\n~ResetButton Reset\n-\n"
                          "CopyButton Cop&y\n");
    ASSERT_EQ(callsOf(tasks::UpdateScheduleProcedure).size(), 1u);
    // The copy is of Skipped run, the first row, which the list highlights when it opens.
    EXPECT_EQ(callsOf(tasks::UpdateScheduleProcedure)[0].schId, skipped);

    // With no rows, the row commands are greyed and choosing one does nothing.
    calendarAnswer = Today + 30;
    ASSERT_TRUE(driver.press("SelectDayButton"));
    ASSERT_TRUE(rightClick());
    EXPECT_EQ(ownItems(), "NewButton &New\n~EditButton &Edit\n~DeleteButton &Delete\n-\n~SpecialButton S&pecial\n"
                          "~ExecuteButton E&xecute/Test\n~QuickButton &Quick\n-\n~ScriptingButton &Scripting\n"
                          "~EditScriptAsTextButton Edit Script as Text\n-\nShowActiveOnlyButton Show Active Only\n"
                          "~ShowAllButton Show All\n-\nQueryButton &Query\n~ResetButton Reset\n-\n"
                          "~CopyButton Cop&y\n");
    // The menu's answer was CopyButton again, but the count is still the 1 from the first menu: a
    // greyed command does not run.
    EXPECT_EQ(callsOf(tasks::UpdateScheduleProcedure).size(), 1u);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("CopyButton"))->isEnabled());
}

TEST_F(ScheduleListTest, AHeaderSortKeepsTheTabsRange) {
    open();
    // Column 6 is the description.
    list()->Post(lists::event::LeftButtonUp, driver.control("List"), 6);
    ASSERT_TRUE(driver.waitIdle());
    // Sorted by description, the list still holds only today's three tasks; a sort that lost the
    // tab's range would bring in Dentist, History run and Report.
    EXPECT_EQ(shown(), (Strings{"Backup", "Call Anna", "Skipped run"}));
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    EXPECT_EQ(shown().front(), "History run"); // the tab's own order again
}

TEST_F(ScheduleListTest, ThePopUpFilterKeepsToTheCellsValueOnEveryTabUntilCancelled) {
    open();
    QObject* control = driver.control("List");
    // The filter takes its value from the cell in the highlighted row, so Backup is picked first.
    ASSERT_TRUE(driver.pickRow("List", rowOf("Backup")));
    // Column 6 is the description.
    list()->Post(lists::event::FilterEqual, control, 6);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), Strings{"Backup"});
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    EXPECT_EQ(shown(), Strings{"Backup"});
    list()->Post(lists::event::LeftButtonUp, control, 3); // a header sort keeps it too
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown(), Strings{"Backup"});
    // Cancelled on the tab with every date, which brings back its six rows and not the day's
    // three.
    list()->Post(lists::event::CancelFilter, control, 6);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(shown().size(), 6u);

    // The repeat rule is worked out for each row, not read from the file: it offers no filter.
    auto* view = qobject_cast<QAbstractItemView*>(control);
    // The view counts columns from 0 and the list's events count from 1, so 6 here is the seventh
    // column, the repeat rule, and not the description. The 2 pixels each way put the point inside
    // the first row's cell.
    emit view->customContextMenuRequested({qobject_cast<QTableView*>(view)->columnViewportPosition(6) + 2, 2});
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_NE(listPopup.shown.find("~ADDF1 Add Filter of (Repeat rule of the task="), std::string::npos)
        << listPopup.shown;
}

TEST_F(ScheduleListTest, AColumnOfFewValuesIsGraphedFromThePopUp) {
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    auto* view = qobject_cast<QTableView*>(driver.control("List"));
    // Takes the column counted from 1, as the list's events do, hence the 1 subtracted for the
    // view. An empty answer leaves the menu without a choice.
    auto rightClickOn = [&](int column, const char* answer) {
        listPopup.answer = answer;
        emit view->customContextMenuRequested({view->columnViewportPosition(column - 1) + 2, 2});
        return driver.waitIdle();
    };
    // Column 6 is the description: one value a task, nothing to graph.
    ASSERT_TRUE(rightClickOn(6, ""));
    EXPECT_NE(listPopup.shown.find("~GBR Graph on "), std::string::npos) << listPopup.shown;
    // Column 5 is the category: General and Work.
    ASSERT_TRUE(rightClickOn(5, "GBR"));
    // The blank before GBR matters: a greyed item would read "~GBR" and would not match.
    EXPECT_NE(listPopup.shown.find(" GBR Graph on Category"), std::string::npos) << listPopup.shown;
    auto* graph = dynamic_cast<lists::XploreBarGraph*>(driver.window(lists::XploreBarGraph::Procedure));
    ASSERT_NE(graph, nullptr) << driver.problem();
    // The bars are read from the layout the graph draws by, so labels and number can be checked
    // without looking at the picture.
    const lists::GraphLayout layout = graph->Form().GraphArea->Layout();
    ASSERT_EQ(layout.bars.size(), 2u);
    EXPECT_EQ(layout.bars[0].label, "General");
    EXPECT_EQ(layout.bars[1].label, "Work");
    // Taken before Ok, which closes the window that graph points to.
    testsupport::saveScreenshot(graph->Window(), "XploreBarGraph-categories");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(lists::XploreBarGraph::Procedure), nullptr);
}

TEST_F(ScheduleListTest, ColumnsShowTheirValuesAsDeclaredAndAfterBestFit) {
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    // The declared widths are checked first, because best fit changes them for the rest of the
    // test.
    expectColumnsShowTheirValues("as declared", true);
    testsupport::saveScreenshot(list()->Window(), std::string(listProcedure) + "-columns");
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::BestFitKey));
    expectColumnsShowTheirValues("after best fit", false);
}

// The words of a text, as pdftotext splits a printed line.
Strings wordsOf(std::string_view text) {
    Strings words;
    // Reading with >> splits at any run of white space and drops it, so "Call  Anna" and "Call
    // Anna" give the same two words and a blank text gives none.
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Where words stand in a line of words, one after the other; npos when they do not.
std::size_t findWords(const Strings& line, const Strings& words, std::size_t from = 0) {
    // An empty value prints no words, so it counts as found where the search stands and does not
    // move it on.
    if (words.empty())
        return from;
    // The limit is written as a sum, because a difference of unsigned sizes would wrap round when
    // there are more words than the line has. Looking for "Call Anna" in "Mon Call Anna" gives 1.
    for (std::size_t at = from; at + words.size() <= line.size(); ++at)
        if (std::equal(words.begin(), words.end(), line.begin() + std::ptrdiff_t(at)))
            return at;
    return std::string::npos;
}

TEST_F(ScheduleListTest, PrintAllPrintsEveryValueWholeAndItsOrderAsTheKeyCompares) {
    // More tasks than the list holds at once, with descriptions of all 40 characters and long repeat rules.
    const char* rules[] = {"Day of Week", "Monthly", "Daily", "Yearly"};
    std::map<std::string, std::string> categoryOf;
    for (int n = 1; n <= 60; ++n) {
        std::string description = "Task " + std::to_string(n) + " Display Message Day of Week Quarterly";
        // The text is 44 characters or longer, so this cuts it to 40. The number stands near the
        // front, so the descriptions stay different and can serve as keys of the map.
        description.resize(40, 'x');
        const std::string category = n % 2 ? "Household" : "Work";
        categoryOf[description] = category;
        // The tasks spread over nine days and twenty hours, so the order by date and time is not
        // the order they were added in. The rule goes by n % 4: task 1 is Monthly and task 4 is
        // Day of Week.
        add(task(description, "Display Message", Today + n % 9, (n % 20) * Hour + 1, [&](data::SCHEDULE& t) {
            runtime::setText(t.ScheduleType, rules[n % 4]);
            runtime::setText(t.Category, category);
            t.Every = 1;
            t.Monday = t.Wednesday = t.Friday = 1;
        }));
    }
    // The widest description comes last, far below the rows the list holds when the print starts.
    const std::string widest = "Wide " + std::string(35, 'W');
    categoryOf[widest] = "Work";
    // The other added tasks end at Today + 8, so this one comes last. It sits in a row that column
    // widths measured on the loaded page alone would not take into account.
    add(task(widest, "Display Message", Today + 30, Hour,
             [](data::SCHEDULE& t) { runtime::setText(t.Category, "Work"); }));
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    // The values every row should print, as the list shows them.
    const std::vector<ui::ListColumn>& columns = list()->Browse().Format().columns;
    std::vector<Strings> rows;
    // ReadAll goes through the whole range and not just the loaded page, for as long as the
    // callback returns true. The values are taken as the list shows them, since the print is to
    // match those.
    list()->Browse().ReadAll([&](const ui::ListRow& row) {
        Strings values;
        for (const ui::ListColumn& column : columns)
            values.emplace_back(lists::XploreExport::Value(row.show(column)));
        rows.push_back(std::move(values));
        return true;
    });
    // If the page held every row, the print could pass without reading beyond it.
    ASSERT_GT(rows.size(), list()->Browse().Page().size());

    list()->Post(lists::event::PrintAll, driver.control("List"), 6);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
    const std::filesystem::path pdf = folder / "tasks.pdf";
    // Save asks for a file name, so the answer is laid ready before the press.
    driver.dialogs().answerFile(pdf.string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();

    // The printed lines, each a row of words from left to right.
    std::map<std::pair<int, long>, std::vector<testsupport::PdfWord>> byLine;
    // Words of one printed line share the page and, once rounded, the height of their top edge.
    // The map's order then gives the lines page by page.
    for (const testsupport::PdfWord& word : testsupport::pdfWords(pdf))
        byLine[{word.page, std::lround(word.yMin)}].push_back(word);
    std::vector<Strings> lines;
    for (auto& [at, words] : byLine) {
        // The words come in the order of the file; sorted by their left edge they read as printed,
        // which the overlap check and findWords both rely on.
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
        Strings line;
        for (std::size_t n = 0; n < words.size(); ++n) {
            line.push_back(words[n].text);
            // A value wider than its column would run into the next one.
            if (n > 0) {
                EXPECT_LE(words[n - 1].xMax, words[n].xMin) << words[n - 1].text << " runs into " << words[n].text;
            }
        }
        lines.push_back(std::move(line));
    }
    // Gives a pointer into lines, which is not changed after this, or null when no line holds the
    // words.
    auto lineWith = [&](const Strings& words) -> const Strings* {
        for (const Strings& line : lines)
            if (findWords(line, words) != std::string::npos)
                return &line;
        return nullptr;
    };

    // Every column's header is printed: nothing had to be left off.
    const Strings* headers = lineWith({"Description"});
    ASSERT_NE(headers, nullptr);
    // Each header is looked for from the start of the line, so this checks that it is printed, not
    // where.
    for (const ui::ListColumn& column : columns)
        EXPECT_NE(findWords(*headers, wordsOf(column.header)), std::string::npos) << column.header;
    int printed = 0;
    for (const Strings& values : rows) {
        // The values count from 0: 5 is the description, which the list's events call column 6,
        // and 4 is the category.
        const std::string& description = values[5];
        // The fixture's own tasks are not in the map. They skip the category check, but have to be
        // printed whole like the others.
        if (const auto task = categoryOf.find(description); task != categoryOf.end()) {
            EXPECT_EQ(values[4], task->second);
            ++printed;
        }
        // A printed line holds each value whole, in the order of the columns.
        const bool whole = std::any_of(lines.begin(), lines.end(), [&](const Strings& line) {
            // The place found for one value is where the search for the next starts, so a line
            // that holds the values in another order does not count.
            std::size_t at = 0;
            for (const std::string& value : values)
                if ((at = findWords(line, wordsOf(value), at)) == std::string::npos)
                    return false;
            return true;
        });
        std::string row;
        for (const std::string& value : values)
            row += "[" + value + "] ";
        EXPECT_TRUE(whole) << "no line prints " << row;
    }
    // The 60 numbered tasks and the widest one: each must have been met in the list, or the loop
    // above would have checked too little.
    EXPECT_EQ(printed, 61);
    // A value cut to fit its column would end in dots.
    for (const Strings& line : lines)
        for (const std::string& word : line)
            EXPECT_EQ(word.find("..."), std::string::npos) << word;

    // The order as the key compares: its texts without case, its date and time as they are.
    const Strings* order = lineWith({"Order:"});
    ASSERT_NE(order, nullptr);
    // The label and the order make two words, so the order text must hold no blanks; with one, the
    // comparison below would see only a part of it.
    ASSERT_EQ(order->size(), 2u);
    EXPECT_EQ((*order)[1], list()->Browse().OrderText());
    EXPECT_EQ((*order)[1].find("UPPER(SCH:Date)"), std::string::npos);
    EXPECT_EQ((*order)[1].find("UPPER(SCH:Time)"), std::string::npos);
    // "SCH:Date,SCH:Time" is 17 characters; what follows it in the order is left open here.
    EXPECT_EQ((*order)[1].substr(0, 17), "SCH:Date,SCH:Time");
}

TEST_F(ScheduleListTest, TheGraphAndThePrintNameTheFilterTheUserChoseInTheListsWords) {
    // Gives the category Work a second task beside Report, since each case below needs two rows or
    // more.
    add(task("Review", "Display Message", Today + 3, 15 * Hour, [](auto& t) { runtime::setText(t.Category, "Work"); }));
    open();
    // The day tab's caption shows the day as the list's dates do.
    const std::string day = qobject_cast<QTabWidget*>(driver.control("Sheet"))->tabText(0).toStdString();
    const std::string startProgram = "Basic - Task Type (Message/Program/Both/Reminder) Is Equal To 'Start Program'";
    // Puts single blanks between the words, because the window and the printed page may space the
    // same text differently.
    const auto collapsed = [](std::string_view text) {
        std::string out;
        for (const std::string& word : wordsOf(text))
            out += (out.empty() ? "" : " ") + word;
        return out;
    };
    const struct {
        const char* name;
        tasks::ScheduleTab tab;
        bool query;
        std::string filter;
    } cases[] = {
        {"every task by date", tasks::ScheduleTab::AllByDate, false, ""},
        {"the day", tasks::ScheduleTab::Day, false, "Date Is Equal To " + day},
        {"the category", tasks::ScheduleTab::InCategory, false, "Category Is Equal To 'Work'"},
        {"the day and a query", tasks::ScheduleTab::Day, true, "Date Is Equal To " + day + " AND " + startProgram},
        {"every task and a query", tasks::ScheduleTab::AllByDate, true, startProgram},
    };
    response = ui::RequestCompleted; // the category pick list chooses "Work"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The query stays on the list once it is entered, so the last case uses the one from the
        // case before. That is why the cases without a query must come first.
        if (c.query && list()->QueryFilter().empty()) {
            ASSERT_TRUE(driver.press("QueryButton"));
            ASSERT_TRUE(driver.setEntry("FieldList", "Basic - Task Type (Message/Program/Both/Reminder)"));
            ASSERT_TRUE(driver.setEntry("OperatorList", "Is Equal To"));
            ASSERT_TRUE(driver.setEntry("ValueEntry", "Start Program"));
            ASSERT_TRUE(driver.press("AndButton"));
            ASSERT_TRUE(driver.press("FinishButton"));
        }
        ASSERT_TRUE(driver.pickTab("Sheet", int(c.tab)));
        // This tab is empty until a category is chosen, so the button has to be pressed before the
        // rows are counted.
        if (c.tab == tasks::ScheduleTab::InCategory) {
            ASSERT_TRUE(driver.press("CategoryButton"));
        }
        ASSERT_GE(shown().size(), 2u);

        // The graph of the times.
        list()->Post(lists::event::Graph, driver.control("List"), 4);
        ASSERT_TRUE(driver.waitIdle());
        auto* graph = dynamic_cast<lists::XploreBarGraph*>(driver.window(lists::XploreBarGraph::Procedure));
        ASSERT_NE(graph, nullptr) << driver.problem();
        // The graph's line holds 100 characters.
        EXPECT_EQ(collapsed(graph->Form().FilterLine->text().toStdString()),
                  collapsed(("Filter: " + c.filter).substr(0, 100)));
        // The graph is closed before the print starts, so the controls driven next are not looked
        // for in it.
        ASSERT_TRUE(driver.press("OkButton"));

        // The printed footer.
        EXPECT_EQ(printedFilterLine(), collapsed("Filter: " + c.filter));
    }
}

// A month-end task is described as one in the list and in Print All, whose report date is in the date picture the
// user chose for the rows.
TEST_F(ScheduleListTest, AMonthEndTaskIsDescribedInTheListAndPrintAllInTheUsersDatePicture) {
    // Set before the list opens, so its rows and the print both start out with the user's picture.
    runtime::setText(globals->GLO.DateFormat, "d4"); // the long date, wider than the short picture's room
    add(task("Pay rent", "Display Message", Today + 3, 9 * Hour + 1, [](data::SCHEDULE& t) {
        runtime::setText(t.ScheduleType, "Day of Month");
        // No day numbers are set beside the flag, so the rule's text is expected to name the month
        // end alone.
        t.LastDayofMonth = 1;
    }));
    open();
    ASSERT_TRUE(driver.pickTab("Sheet", int(tasks::ScheduleTab::AllByDate)));
    const std::vector<ui::ListColumn>& columns = list()->Browse().Format().columns;
    auto column = [&](std::string_view header) {
        return std::find_if(columns.begin(), columns.end(),
                            [&](const ui::ListColumn& c) { return c.header == header; });
    };
    const auto description = column("Description");
    const auto rule = column("Schedule Type");
    // Both columns are looked up by header, and the lookup gives end() when there is none; these
    // checks come before either is used.
    ASSERT_NE(description, columns.end());
    ASSERT_NE(rule, columns.end());
    std::string described;
    // The row is found by its description wherever it stands in the range. Without a match,
    // described stays empty and the check below fails.
    list()->Browse().ReadAll([&](const ui::ListRow& row) {
        if (lists::XploreExport::Value(row.show(*description)) == "Pay rent")
            described = lists::XploreExport::Value(row.show(*rule));
        return true;
    });
    EXPECT_EQ(described, "Days: Month End");

    list()->Post(lists::event::PrintAll, driver.control("List"), 1);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
    const std::filesystem::path pdf = folder / "month-end.pdf";
    driver.dialogs().answerFile(pdf.string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("Days: Month End"), std::string::npos) << text;
    EXPECT_NE(text.find(runtime::formatPicture(double(Today + 3), "@d4")), std::string::npos) << text; // the row
    // The report date comes from the system clock, while the row's date is counted from Today, so
    // the two checks look for two separate dates in the text.
    const std::int32_t today = runtime::SystemClock::instance().now().date;
    const std::string printedOn = runtime::formatPicture(double(today), "@d4"); // as "December 14, 2026"
    EXPECT_NE(text.find(printedOn), std::string::npos) << printedOn << " not in:\n" << text;
}

TEST_F(ScheduleListTest, ASecondStartBringsTheOpenListForward) {
    open();
    tasks::ScheduleListWindow* first = list();
    // The second start still gets a thread number, so the number alone does not show that no
    // second list was opened. The same window and a thread count of 1 do.
    ASSERT_GT(driver.start(tasks::BrowseScheduleProcedure), 0);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(list(), first);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1);
}

TEST_F(ScheduleListTest, AtItsMinimumSizeNoControlIsClippedOrOverlapsAnother) {
    open();
    QWidget* window = atMinimumSize();
    // Picks the buttons that carry a caption, as those are the ones whose text can be clipped.
    const std::size_t checked = testsupport::checkLayout(window, [](QWidget* control) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        return button && !button->text().isEmpty();
    });
    // The count keeps the check from passing on a window where it found nothing to look at. It has
    // to be changed when a button with a caption is added to the window or taken away.
    EXPECT_EQ(checked, 15u); // the category tab's button is on a tab not shown
}

} // namespace
