/*
 * Drives TestList and TestForm through WindowTestDriver and checks how the window manager treats
 * requests, focus, keys, threads and message boxes. A typical test fills TestTable, starts a
 * window, presses its controls by name and then reads the table, the form log or the labels. The
 * table and the log are shared by the whole process, so the fixture empties them before each test.
 * Answers to message boxes are scripted before the press that raises them.
 */
#include "ui/WindowManager.h"
#include "TestForm.h"
#include "TestList.h"
#include "TestTable.h"
#include "runtime/FixedText.h"
#include "support/TempDir.h"
#include "support/WindowSystemInput.h"
#include "ui/Dialogs.h"
#include "ui/KeyCodes.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using uitest::FormLog;
using uitest::TestTable;

namespace {
// The folder is declared before the driver because the driver is built from its path, and members
// are destroyed in reverse order, so the folder also outlives the driver.
class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() {
        TestTable::global().clear();
        FormLog().clear();
    }
    // The driver still exists in the destructor body, so a dialog it counts as unexpected fails
    // the test even when the test's own checks passed.
    ~WindowManagerTest() override { EXPECT_TRUE(driver.dialogs().unexpected().empty()); }

    void addRow(std::string_view name, std::string_view kind = "Annual") {
        uitest::TestRecord row;
        // Numbers start at 100 (the second row gets 101) to stay apart from primed ones, which
        // start at 1 after clear().
        row.Id = int(TestTable::global().rows.size()) + 100;
        runtime::setText(row.Name, name);
        runtime::setText(row.Kind, kind);
        TestTable::global().rows.push_back(row);
    }
    std::string rowName(std::size_t i) const { return std::string(runtime::text(TestTable::global().rows.at(i).Name)); }
    QWidget* widget(std::string_view name) const { return qobject_cast<QWidget*>(driver.control(name)); }
    // Gives an empty title when no form is open, so a comparison fails instead of dereferencing
    // null.
    std::string formTitle() const {
        ui::WindowManager* form = driver.window("TestForm");
        return form ? form->Window()->windowTitle().toStdString() : std::string();
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
};
} // namespace

// Follows one insert from the list button to the stored row. The form is called, not started, so
// it shares the list's logical thread and buffer.
TEST_F(WindowManagerTest, InsertRunsOnTheCallersThreadAndReturnsCompleted) {
    const int list = driver.start("TestList");
    EXPECT_EQ(list, 1);
    ASSERT_TRUE(driver.press("NewButton")) << driver.problem();
    ui::WindowManager* form = driver.window("TestForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Thread(), list); // no thread of its own
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1);
    EXPECT_EQ(formTitle(), "New Test Record");
    EXPECT_EQ(driver.value("KindGroup"), "Annual"); // primed
    // PrimeRecord has reserved a number although nothing is stored yet.
    EXPECT_EQ(TestTable::global().reserved.size(), 1u);

    ASSERT_TRUE(driver.setEntry("NameEntry", "Easter")) << driver.problem();
    // The group is bound to Kind as text, so this choice ends up as "Once" in the row.
    ASSERT_TRUE(driver.press("OnceRadio")) << driver.problem();
    ASSERT_TRUE(driver.press("ActiveCheck"));
    EXPECT_FALSE(driver.setEntry("NoteEntry", "a note")); // on the tab not shown
    // Tabs count from 0, so this shows the second one, and the entry refused above can now be
    // filled.
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.setEntry("NoteEntry", "a note"));
    ASSERT_TRUE(driver.press("OkButton"));

    EXPECT_EQ(driver.window("TestForm"), nullptr);
    ASSERT_EQ(TestTable::global().rows.size(), 1u);
    const uitest::TestRecord& row = TestTable::global().rows[0];
    EXPECT_EQ(runtime::text(row.Name), "Easter");
    EXPECT_EQ(runtime::text(row.Kind), "Once");
    EXPECT_EQ(row.Active, 1);
    EXPECT_EQ(row.Note, "a note");
    // Insert took the number off the reserved list when it stored the row.
    EXPECT_TRUE(TestTable::global().reserved.empty());
    EXPECT_EQ(driver.shows("ResponseLabel"), "1"); // the response the caller got back
    ASSERT_TRUE(driver.pickRow("Rows", 0));
    EXPECT_EQ(driver.shows("Rows"), "Easter");
}

// Leaves an insert in three ways: the Cancel button, the close box and Escape. Each has to return
// 2 to the list and give back the number it reserved.
TEST_F(WindowManagerTest, CancelOrTheCloseBoxGivesBackThePrimedRecord) {
    driver.start("TestList");
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Dropped"));
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(driver.window("TestForm"), nullptr);
    EXPECT_EQ(driver.shows("ResponseLabel"), "2");

    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.closeWindow("TestForm"));
    EXPECT_EQ(driver.window("TestForm"), nullptr);
    EXPECT_EQ(driver.shows("ResponseLabel"), "2");

    // Escape from an entry ends the form the same way, and its caller goes on.
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Escaped"));
    constexpr int EscapeKey = 27; // the runtime's key code of Escape
    ASSERT_TRUE(driver.pressKey(EscapeKey)) << driver.problem();
    EXPECT_EQ(driver.window("TestForm"), nullptr);
    EXPECT_EQ(driver.shows("ResponseLabel"), "2");

    EXPECT_TRUE(TestTable::global().rows.empty());
    EXPECT_TRUE(TestTable::global().reserved.empty());
    // The three forms primed numbers 1, 2 and 3. Each cancel removed its own number, which leaves
    // the reserved list empty and the count at 3.
    EXPECT_EQ(TestTable::global().cancelledPrimes, 3);
}

// The list copies the picked row into the shared buffer before it calls the form, so the form
// opens on the record without knowing about the list.
TEST_F(WindowManagerTest, ChangeEditsTheRecordTheCallerLoaded) {
    addRow("Alpha");
    addRow("Gamma", "Once");
    driver.start("TestList");
    ASSERT_TRUE(driver.pickRow("Rows", 1));
    ASSERT_TRUE(driver.press("EditButton"));
    EXPECT_EQ(formTitle(), "Edit Test Record");
    EXPECT_EQ(driver.shows("NameEntry"), "Gamma");
    EXPECT_EQ(driver.value("KindGroup"), "Once");
    ASSERT_TRUE(driver.setEntry("NameEntry", "Delta"));
    ASSERT_TRUE(driver.press("AnnualRadio"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.shows("ResponseLabel"), "1");
    ASSERT_EQ(TestTable::global().rows.size(), 2u);
    // The edit changed the name, but Update looks for the Id, here 101, and so replaces the second
    // row and leaves the first alone.
    EXPECT_EQ(rowName(1), "Delta");
    EXPECT_EQ(runtime::text(TestTable::global().rows[1].Kind), "Annual");
    EXPECT_EQ(rowName(0), "Alpha");
}

// A delete form is read-only but, unlike a view, still has to offer OK.
TEST_F(WindowManagerTest, DeleteShowsTheRecordReadOnlyAndOkDeletesIt) {
    addRow("Alpha");
    addRow("Beta");
    driver.start("TestList");
    ASSERT_TRUE(driver.pickRow("Rows", 0));
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(formTitle(), "Delete Test Record");
    EXPECT_FALSE(driver.setEntry("NameEntry", "changed"));
    EXPECT_EQ(driver.shows("NamePrompt"), "Name:");
    EXPECT_TRUE(widget("OkButton")->isVisible());
    // The window's own focus widget is asked, which works whether or not the window is active.
    EXPECT_EQ(driver.window("TestForm")->Window()->focusWidget(), widget("CancelButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.shows("ResponseLabel"), "1");
    // Delete removes the row whose Id matches the buffer, here 100, so Beta moves up to index 0.
    ASSERT_EQ(TestTable::global().rows.size(), 1u);
    EXPECT_EQ(rowName(0), "Beta");
}

// Return (or the keypad's Enter) presses the push button that has the keyboard, whatever the window's default button
// is; the default button takes it only where no push button has the keyboard. The form's buttons do not take Return
// themselves (as the program's forms declare them), so the window layer alone decides.
TEST_F(WindowManagerTest, ReturnPressesThePushButtonThatHasTheKeyboardElseTheDefaultButton) {
    // In the first two cases Cancel has the focus and the row survives. In the third an entry has
    // it, so Return goes to the default OK button and the row is deleted.
    const struct {
        const char* label;
        const char* focus; // empty: where the delete form puts it
        int key;
        Qt::KeyboardModifiers modifiers;
        bool deleted;
    } cases[] = {
        {"Return on Cancel", "", Qt::Key_Return, Qt::NoModifier, false},
        {"keypad Enter on Cancel", "", Qt::Key_Enter, Qt::KeypadModifier, false},
        {"Return in an entry", "NameEntry", Qt::Key_Return, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cancelled cases leave their row behind. Without this the second round would start
        // with two rows and its count of 1 would fail.
        TestTable::global().clear();
        addRow("Alpha");
        driver.start("TestList");
        ASSERT_TRUE(driver.pickRow("Rows", 0));
        ASSERT_TRUE(driver.press("DeleteButton"));
        QWidget* form = driver.window("TestForm")->Window();
        // Qt reports an application-wide focus widget for the active window, so the form must be
        // active before the focus check and the key stroke.
        QApplication::setActiveWindow(form);
        if (*c.focus)
            widget(c.focus)->setFocus();
        ASSERT_TRUE(driver.waitIdle());
        // Checked before the key is sent, so that a wrong starting focus is not mistaken for a
        // wrong reaction to Return.
        ASSERT_EQ(QApplication::focusWidget(), widget(*c.focus ? c.focus : "CancelButton"));
        testsupport::keyStroke(form, c.key, c.modifiers, "\r");
        // The key goes in as window-system input and the form may close a little later, so the
        // test waits for it.
        ASSERT_TRUE(driver.waitUntil([this] { return driver.window("TestForm") == nullptr; })) << "nothing pressed";
        EXPECT_EQ(TestTable::global().rows.size(), c.deleted ? 0u : 1u);
        // The list is single-instance: left open, it would make the next round's start end at
        // once.
        ASSERT_TRUE(driver.closeWindow("TestList"));
        ASSERT_TRUE(driver.waitIdle());
    }
}

// The View button sends SelectRecord, which TestForm turns into a read-only change. The title
// therefore starts as "Edit Test Record" and ViewTitle makes it "View Test Record".
TEST_F(WindowManagerTest, ViewShowsEverythingReadOnlyWithCloseInsteadOfOk) {
    addRow("Alpha", "Once");
    driver.start("TestList");
    ASSERT_TRUE(driver.pickRow("Rows", 0));
    ASSERT_TRUE(driver.press("ViewButton"));
    EXPECT_EQ(formTitle(), "View Test Record");
    EXPECT_EQ(driver.shows("NameEntry"), "Alpha");
    EXPECT_FALSE(driver.setEntry("NameEntry", "changed"));
    EXPECT_FALSE(driver.press("AnnualRadio")); // the other options are disabled
    EXPECT_FALSE(driver.press("ActiveCheck"));
    EXPECT_FALSE(widget("OkButton")->isVisible());
    // The ampersand is Qt's mark for the shortcut letter, here the o.
    EXPECT_EQ(driver.shows("CancelButton"), "Cl&ose");
    EXPECT_EQ(driver.shows("NotePrompt"), "Note:");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(driver.window("TestForm"), nullptr);
    // Closing a view counts as cancelled, so the caller gets 2 and not 1.
    EXPECT_EQ(driver.shows("ResponseLabel"), "2");
    EXPECT_EQ(rowName(0), "Alpha");
}

// Pressing OK runs a pass that accepts the fields again, including those the user never touched
// and those on a hidden tab.
TEST_F(WindowManagerTest, OkAcceptsEveryFieldOnceMoreInTabOrder) {
    driver.start("TestForm"); // on a thread of its own: GlobalRequest 0 is an insert
    ASSERT_TRUE(driver.setEntry("NameEntry", "Passed"));
    // Filling the entry has already accepted it once, but TestForm logs a control only while
    // AcceptAllPass() is true.
    EXPECT_TRUE(FormLog().acceptedInPass.empty());
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(FormLog().acceptedInPass,
              (std::vector<std::string>{"NameEntry", "KindGroup", "ActiveCheck", "DateEntry", "NoteEntry"}));
    EXPECT_EQ(TestTable::global().rows.size(), 1u);
}

// Starts OK from the second tab while the empty name is on the first, so the form has to switch
// tabs before it can put the focus there.
TEST_F(WindowManagerTest, AnEmptyRequiredFieldKeepsTheFormOpenOnItsTab) {
    driver.start("TestForm");
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window("TestForm"), nullptr);
    EXPECT_TRUE(TestTable::global().rows.empty());
    EXPECT_EQ(driver.shows("Sheet"), "General");
    EXPECT_EQ(driver.window("TestForm")->Window()->focusWidget(), widget("NameEntry"));
    // The same form goes on after the refusal, and the second OK stores the record as usual.
    ASSERT_TRUE(driver.setEntry("NameEntry", "Filled"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("TestForm"), nullptr);
    EXPECT_EQ(TestTable::global().rows.size(), 1u);
}

// Insert finds the existing Alpha, shows its message and returns Notify, which must not close the
// form or lose what was typed.
TEST_F(WindowManagerTest, AFailedWriteKeepsTheFormOpen) {
    addRow("Alpha");
    driver.start("TestList");
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Alpha"));
    // The second argument is a piece of the expected text, here taken from "would create a
    // duplicate entry".
    driver.answerMessage(ui::button::Ok, "duplicate");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window("TestForm"), nullptr);
    EXPECT_EQ(driver.dialogs().shown().back().title, "Record Not Added");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(driver.shows("ResponseLabel"), "2");
    EXPECT_EQ(TestTable::global().rows.size(), 1u);
    // The refused insert kept its number reserved, and the cancel after it gave the number back.
    EXPECT_TRUE(TestTable::global().reserved.empty());
}

// Here the form is started by itself, so it has a thread of its own and the list can learn of the
// new record only through the posted event.
TEST_F(WindowManagerTest, AUserEventReachesTheListOnItsOwnThread) {
    const int list = driver.start("TestList");
    const int form = driver.start("TestForm");
    EXPECT_NE(form, list);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 2);
    ASSERT_TRUE(driver.setEntry("NameEntry", "Posted"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1); // the form's thread ended
    // TakeCompleted found the list on a different thread and posted TestChanged once. That raises
    // the first counter, while the focus counter stays at 0.
    EXPECT_EQ(driver.shows("EventsLabel"), "changes 1, focus 0");
    ASSERT_TRUE(driver.pickRow("Rows", 0));
    EXPECT_EQ(driver.shows("Rows"), "Posted");
}

// The second start gets a thread of its own, but SingleInstance() makes its Init return Fatal
// before a window opens, and the first list is activated instead.
TEST_F(WindowManagerTest, ASecondStartBringsTheOpenListForward) {
    const int first = driver.start("TestList");
    ui::WindowManager* open = driver.window("TestList");
    // Minimized first, so that the check below can tell whether the list was really brought back.
    open->Window()->showMinimized();
    ASSERT_TRUE(driver.waitIdle());
    const int second = driver.start("TestList");
    EXPECT_NE(second, first);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1); // the second ended at once
    EXPECT_EQ(ui::WindowManager::OpenWindows().size(), 1u);
    // The open list received one GainFocus event and counted it in TakeWindowEvent. No record
    // changed, so the other counter is 0.
    EXPECT_EQ(driver.shows("EventsLabel"), "changes 0, focus 1");
    EXPECT_FALSE(open->Window()->isMinimized());

    // Closed, it can be opened again.
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
    driver.start("TestList");
    EXPECT_EQ(ui::WindowManager::OpenWindows().size(), 1u);
}

// A pick list belongs to the window that asked for it, so an ordinary list that is already open
// must not stop it.
TEST_F(WindowManagerTest, APickListIsNotASingleInstance) {
    driver.start("TestList");
    driver.start([] {
        // The request is set inside the started procedure, just before the call, because
        // TestList::Init reads it and then resets it to 0.
        ui::GlobalRequest() = ui::SelectRecord;
        ui::CallProcedure<uitest::TestList>();
    });
    EXPECT_EQ(ui::WindowManager::OpenWindows().size(), 2u);
    EXPECT_EQ(driver.shows("EventsLabel"), "changes 0, focus 0");
}

// Starting a name that was never registered gives thread number 0 and one message box, and leaves
// no thread running.
TEST_F(WindowManagerTest, AnUnregisteredProcedureShowsProcedureNotDefined) {
    driver.answerMessage(ui::button::Ok, "NoSuchProcedure");
    EXPECT_EQ(driver.start("NoSuchProcedure"), 0);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
    ASSERT_EQ(driver.dialogs().shown().size(), 1u);
    const auto& shown = driver.dialogs().shown()[0];
    EXPECT_EQ(shown.title, "Procedure not defined");
    EXPECT_EQ(shown.text, "The Procedure NoSuchProcedure has not been defined.");
    EXPECT_EQ(shown.buttons, ui::button::Ok);
}

// Clears the table twice, answering No and then Yes, to show that the scripted answer decides what
// the list does.
TEST_F(WindowManagerTest, MessageBoxAnswersComeFromTheScript) {
    addRow("Alpha");
    driver.start("TestList");
    driver.answerMessage(ui::button::No, "Remove every");
    ASSERT_TRUE(driver.press("ClearButton"));
    EXPECT_EQ(TestTable::global().rows.size(), 1u);
    // No text is given this time, so the answer is not tied to certain wording.
    driver.answerMessage(ui::button::Yes);
    ASSERT_TRUE(driver.press("ClearButton"));
    EXPECT_TRUE(TestTable::global().rows.empty());
    ASSERT_EQ(driver.dialogs().shown().size(), 2u);
    const auto& asked = driver.dialogs().shown()[0];
    EXPECT_EQ(asked.title, "Clear");
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.buttons, ui::button::Yes | ui::button::No);
    EXPECT_EQ(asked.defaultButton, ui::button::No);
    EXPECT_EQ(asked.answer, ui::button::No);
    // Both answers were used up, one for each message box.
    EXPECT_EQ(driver.dialogs().pending(), 0u);
}

TEST_F(WindowManagerTest, SelectedReportsTheControlThatGotTheFocus) {
    driver.start("TestForm");
    // In Qt a widget in an inactive window does not really receive the focus, so the form is made
    // active first.
    QApplication::setActiveWindow(driver.window("TestForm")->Window());
    widget("ActiveCheck")->setFocus();
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_FALSE(FormLog().selected.empty());
    // Only the last entry is compared, because opening the form can already have selected another
    // control.
    EXPECT_EQ(FormLog().selected.back(), "ActiveCheck");
}

// SetAlerts asks for one key. The window must see that key as an AlertKey event, and the log must
// stay free of the other one.
TEST_F(WindowManagerTest, AnAlertedKeyReachesTheWindowWithItsKeyCode) {
    driver.start("TestForm");
    widget("NameEntry")->setFocus();
    ASSERT_TRUE(driver.pressKey(uitest::TestAlertKey)) << driver.problem();
    ASSERT_TRUE(driver.pressKey(ui::keycode::Alt | 'K')); // not alerted
    EXPECT_EQ(FormLog().alerts, (std::vector<int>{uitest::TestAlertKey}));
}

// Alt with a key that no control of the window owns does nothing: the entries (one line and many) type nothing,
// while the keys the window owns still act (Alt+O presses OK).
TEST_F(WindowManagerTest, AnAltKeyNoControlOwnsTypesNothing) {
    driver.start("TestList");
    ASSERT_TRUE(driver.press("NewButton")) << driver.problem();
    QWidget* form = driver.window("TestForm")->Window();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_EQ(QApplication::focusWidget(), widget("NameEntry"));
    // Sends three Alt strokes in the middle of a word. If they typed anything, "Eas" and "ter"
    // would come out as something like "EassU7ter" and not "Easter".
    const auto typeAround = [form](const QString& before, const QString& after) {
        testsupport::typeText(form, before);
        testsupport::keyStroke(form, Qt::Key_S, Qt::AltModifier, "s");
        testsupport::keyStroke(form, Qt::Key_U, Qt::AltModifier | Qt::ShiftModifier, "U");
        testsupport::keyStroke(form, Qt::Key_7, Qt::AltModifier, "7");
        testsupport::typeText(form, after);
    };
    typeAround("Eas", "ter");
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    // Picking the tab must also move the focus to its entry, since the strokes that follow go to
    // whatever has the keyboard.
    ASSERT_EQ(QApplication::focusWidget(), widget("NoteEntry"));
    typeAround("a ", "note");
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.shows("NameEntry"), "Easter");
    EXPECT_EQ(driver.shows("NoteEntry"), "a note");
    // Alt+O belongs to the OK button, which shows that Alt keys are not simply swallowed. The
    // stored row then proves that OK really ran.
    testsupport::keyStroke(form, Qt::Key_O, Qt::AltModifier, "o");
    ASSERT_TRUE(driver.waitUntil([this] { return driver.window("TestForm") == nullptr; })) << "Alt+O did not press OK";
    ASSERT_EQ(TestTable::global().rows.size(), 1u);
    EXPECT_EQ(runtime::text(TestTable::global().rows[0].Name), "Easter");
    EXPECT_EQ(TestTable::global().rows[0].Note, "a note");
}

TEST_F(WindowManagerTest, ResetShowsTheBufferAgain) {
    const int thread = driver.start("TestForm");
    ASSERT_TRUE(driver.setEntry("NameEntry", "Typed"));
    // The record is reached through the form's own thread context. TestBuffer() called from here
    // would give the buffer of the current thread, which need not be the form's.
    auto& buffer = ui::LogicalThreads::instance().find(thread)->context().get<uitest::TestRecord>();
    EXPECT_EQ(runtime::text(buffer.Name), "Typed"); // the field follows the control
    // Changes the fields without telling the controls, so the new values can appear only through
    // Reset().
    runtime::setText(buffer.Name, "Changed");
    buffer.Active = 1;
    driver.window("TestForm")->Reset();
    EXPECT_EQ(driver.shows("NameEntry"), "Changed");
    EXPECT_EQ(driver.value("ActiveCheck"), "1");
}

// SaveHistory() runs in Init after the bindings, so the saved name is "Alpha". Two edits follow to
// show that the key goes back to that value and not to the previous one, "Beta".
TEST_F(WindowManagerTest, TheHistoryKeyPutsBackTheValueTheFieldHadWhenTheFormOpened) {
    addRow("Alpha");
    driver.start("TestList");
    ASSERT_TRUE(driver.pickRow("Rows", 0));
    ASSERT_TRUE(driver.press("EditButton"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Beta"));
    ASSERT_TRUE(driver.setEntry("NameEntry", "Gamma"));
    // The history key is meant for the field in use, so the entry must have the focus first.
    widget("NameEntry")->setFocus();
    ASSERT_TRUE(driver.pressKey(uitest::TestHistoryKey));
    EXPECT_EQ(driver.shows("NameEntry"), "Alpha");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(rowName(0), "Alpha"); // the field took the value back too
}

// Dates are kept as day counts and shown as text by the entry's picture, so the test checks the
// number in the buffer as well as the text on screen.
TEST_F(WindowManagerTest, APictureEntryShowsAndReadsItsFieldThroughThePicture) {
    const int thread = driver.start("TestForm");
    EXPECT_EQ(driver.shows("DateEntry"), ""); // no date
    ASSERT_TRUE(driver.setEntry("DateEntry", "22/03/2000"));
    auto& buffer = ui::LogicalThreads::instance().find(thread)->context().get<uitest::TestRecord>();
    // The count for 22 March 2000. The later values fit it: 1 March is 21 days earlier, 72747, and
    // 23 March is one day later, 72769.
    EXPECT_EQ(buffer.Date, 72768);
    ASSERT_TRUE(driver.setEntry("DateEntry", "1/3/2000"));
    EXPECT_EQ(driver.shows("DateEntry"), "1/03/2000"); // shown as the picture writes it
    // Text the picture cannot read is refused, naming the field: the entry keeps it, the field its date.
    driver.answerMessage(ui::button::Ok, "\"not a date\" is not a valid date.");
    ASSERT_TRUE(driver.setEntry("DateEntry", "not a date"));
    EXPECT_EQ(driver.dialogs().shown().back().title, "Invalid Date");
    // Still the count for 1 March, since the refused text was not written to the field.
    EXPECT_EQ(buffer.Date, 72747);
    EXPECT_EQ(driver.shows("DateEntry"), "not a date");
    // A blank entry is no date.
    ASSERT_TRUE(driver.setEntry("DateEntry", ""));
    // 0 stands for no date, which is also why the untouched entry was blank at the start.
    EXPECT_EQ(buffer.Date, 0);
    // Set behind the control's back while the entry is still blank, so the text below comes from
    // Reset() formatting the number.
    buffer.Date = 72769;
    driver.window("TestForm")->Reset();
    EXPECT_EQ(driver.shows("DateEntry"), "23/03/2000");
}
