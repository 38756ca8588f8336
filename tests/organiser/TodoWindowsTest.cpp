// The to-do list and form: a new item's defaults and save stamps (its own number stays unique after deletions),
// the Done box and the list's switch, the priority's range, an immediate delete, and an item transferred to the
// schedule and saved there as a reminder task.

#include "ContactFixture.h"

#include "organiser/BrowseToDoList.h"
#include "organiser/UpdateTodo.h"
#include "runtime/Picture.h"
#include "support/PackedField.h"
#include "ui/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>

#include <functional>

using testsupport::byValue;

namespace {

class TodoWindowsTest : public contacttest::ContactFixture {
protected:
    TodoWindowsTest() {
        files.Relate<data::TODO>().Open();
        files.Relate<data::CATEGORIES>().Open();
        runtime::setText(globals->UserID, "ann");
    }
    void addItem(std::string_view text, int priority, std::int32_t originalId, std::string_view notes = {}) {
        data::TODO& t = files.record<data::TODO>();
        files.File<data::TODO>().clear();
        runtime::setText(t.ToDo, text);
        t.Priority = static_cast<data::BYTE>(priority);
        runtime::setText(t.Category, "Work");
        t.OriginalID = originalId;
        files.File<data::TODO>().setMemo(0, std::string(notes));
        ASSERT_EQ(files.Access<data::TODO>().Insert(), runtime::Level::Benign);
    }
};

TEST_F(TodoWindowsTest, ANewItemGetsDefaultsAndStampsAndAUniqueNumber) {
    addItem("First", 2, 1);
    addItem("Second", 2, 2);
    // The first goes: a count of rows would now hand out 2 again.
    files.record<data::TODO>().OriginalID = 0;
    ASSERT_EQ(files.File<data::TODO>().set(data::TODO::KeyToDo), runtime::ErrorCode::NoError);
    ASSERT_EQ(files.File<data::TODO>().next(), runtime::ErrorCode::NoError);
    ASSERT_EQ(files.Relate<data::TODO>().Delete(false), runtime::Level::Benign);

    driver.start(organiser::BrowseToDoListProcedure);
    ASSERT_NE(driver.window(organiser::BrowseToDoListProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "To Do Items");
    screenshotAtMinimum("BrowseToDoList");
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_NE(driver.window(organiser::UpdateTodoProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "New To Do Item");
    EXPECT_EQ(driver.value("PrioritySpin"), "5");
    EXPECT_EQ(driver.shows("CategoryCombo"), "General");
    screenshotAtMinimum("UpdateTodo");

    // Nothing is saved without a text, nor with a priority out of range.
    driver.answerMessage(ui::button::Ok, "\"To Do\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_TRUE(driver.setEntry("ToDoEntry", "Third"));
    ASSERT_TRUE(driver.setEntry("PrioritySpin", "11"));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0], "Range Error: The value of Priority must be between 1 and 10.");
    display.shown.clear();
    ASSERT_TRUE(driver.setEntry("PrioritySpin", "4"));
    ASSERT_TRUE(driver.press("DoneCheck"));
    EXPECT_EQ(driver.shows("CompletionDateEntry"), runtime::Picture::parse("@d3").format(double(clock.now().date)));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window(organiser::UpdateTodoProcedure), nullptr);

    const auto stored = rows<data::TODO>();
    ASSERT_EQ(stored.size(), 2u);
    const data::TODO& made = stored[1];
    EXPECT_EQ(runtime::text(made.ToDo), "Third");
    EXPECT_EQ(runtime::text(made.Category), "General");
    EXPECT_EQ(byValue(made.Priority), 4);
    EXPECT_EQ(byValue(made.Done), 1);
    EXPECT_EQ(byValue(made.CompletionDate), clock.now().date);
    EXPECT_EQ(runtime::text(made.NetworkUser), "ann");
    EXPECT_EQ(byValue(made.LastChangeDate), clock.now().date);
    EXPECT_EQ(byValue(made.OriginalID), 3);
    driver.press("CloseButton");
}

TEST_F(TodoWindowsTest, WhatIsBeingTypedIsSavedHoweverOkIsPressedAndEscapeSavesNothing) {
    driver.start(organiser::BrowseToDoListProcedure);
    ASSERT_NE(driver.window(organiser::BrowseToDoListProcedure), nullptr) << driver.problem();
    // OK by its mnemonic or a click leaves the focus in the entry; Return leaves the entry first.
    const std::function<bool()> oks[] = {[this] { return driver.pressMnemonic("OkButton"); },
                                         [this] { return driver.pressKey(13); },
                                         [this] { return driver.press("OkButton"); }};
    std::vector<std::string> typed;
    for (const auto& ok : oks) {
        ASSERT_TRUE(driver.press("NewButton"));
        ASSERT_NE(driver.window(organiser::UpdateTodoProcedure), nullptr) << driver.problem();
        typed.push_back("Typed " + std::to_string(typed.size() + 1));
        ASSERT_TRUE(driver.type("ToDoEntry", typed.back())) << driver.problem();
        ASSERT_TRUE(ok()) << driver.problem();
        ASSERT_TRUE(driver.waitUntil([this] { return driver.window(organiser::UpdateTodoProcedure) == nullptr; }));
    }
    // Escape is Cancel: the form ends, the list goes on.
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.type("ToDoEntry", "Not wanted")) << driver.problem();
    ASSERT_TRUE(driver.pressKey(27));
    EXPECT_EQ(driver.window(organiser::UpdateTodoProcedure), nullptr);
    ASSERT_NE(driver.window(organiser::BrowseToDoListProcedure), nullptr);
    std::vector<std::string> saved;
    for (const data::TODO& item : rows<data::TODO>())
        saved.emplace_back(runtime::text(item.ToDo));
    EXPECT_EQ(saved, typed);
    ASSERT_TRUE(driver.press("NewButton"));
    EXPECT_NE(driver.window(organiser::UpdateTodoProcedure), nullptr);
    ASSERT_TRUE(driver.press("CancelButton"));
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window(), nullptr);
}

// A priority out of range is told once, and the form stays on the spin box: OK clicked leaves the spin box (which
// is refused) before the click is taken, and the click then waits for the user; the box over the form takes the
// focus only for a while, which is no leaving of the spin box.
TEST_F(TodoWindowsTest, APriorityOutOfRangeIsToldOnceAndTheFormStaysOnTheSpinBox) {
    driver.start(organiser::BrowseToDoListProcedure);
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("ToDoEntry", "Fourth"));
    QWidget* spin = widget("PrioritySpin");
    QWidget* form = driver.window(organiser::UpdateTodoProcedure)->Window();
    const std::vector<std::string> told{"Range Error: The value of Priority must be between 1 and 10."};
    for (const char* priority : {"0", "11"}) {
        SCOPED_TRACE(priority);
        spin->setFocus(Qt::TabFocusReason);
        ui::SetControlValue(spin, priority);
        auto* ok = qobject_cast<QAbstractButton*>(widget("OkButton"));
        ok->setFocus(Qt::MouseFocusReason); // the press takes the focus from the spin box
        ok->click();
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(display.shown, told);
        display.shown.clear();
        ASSERT_NE(driver.window(organiser::UpdateTodoProcedure), nullptr);
        EXPECT_EQ(form->focusWidget(), spin);
        QFocusEvent aside(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(spin, &aside);
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_TRUE(display.shown.empty()) << "told again while the box was up";
        display.shown.clear();
    }
    ASSERT_TRUE(driver.setEntry("PrioritySpin", "7"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(organiser::UpdateTodoProcedure), nullptr);
    ASSERT_EQ(rows<data::TODO>().size(), 1u);
    EXPECT_EQ(byValue(rows<data::TODO>()[0].Priority), 7);
    driver.press("CloseButton");
}

TEST_F(TodoWindowsTest, TheSwitchAndTheBoxStampOnlyWhenAnItemBecomesDone) {
    addItem("Open item", 5, 1);
    driver.start(organiser::BrowseToDoListProcedure);
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("ToggleButton"));
    auto stored = rows<data::TODO>();
    EXPECT_EQ(byValue(stored[0].Done), 1);
    EXPECT_EQ(byValue(stored[0].CompletionDate), clock.now().date);
    EXPECT_EQ(byValue(stored[0].LastChangeDate), 0); // a switch is no change through the form

    // Unticking and ticking an item done before the form opened does not move its stamps.
    files.record<data::TODO>() = stored[0];
    files.record<data::TODO>().CompletionDate = 1000;
    ASSERT_EQ(files.File<data::TODO>().set(data::TODO::KeyToDo), runtime::ErrorCode::NoError);
    ASSERT_EQ(files.File<data::TODO>().next(), runtime::ErrorCode::NoError);
    files.record<data::TODO>().CompletionDate = 1000;
    ASSERT_EQ(files.File<data::TODO>().put(), runtime::ErrorCode::NoError);
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("EditButton"));
    EXPECT_EQ(title(), "Edit To Do Item");
    ASSERT_TRUE(driver.press("DoneCheck"));
    ASSERT_TRUE(driver.press("DoneCheck"));
    ASSERT_TRUE(driver.press("OkButton"));
    stored = rows<data::TODO>();
    EXPECT_EQ(byValue(stored[0].Done), 1);
    EXPECT_EQ(byValue(stored[0].CompletionDate), 1000);
    EXPECT_EQ(byValue(stored[0].OriginalID), 1);

    // Delete removes the item at once.
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_TRUE(rows<data::TODO>().empty());
    driver.press("CloseButton");
}

// A new item ticked Done is stamped, whatever row the list had highlighted (here a done one), and so is
// transferred as completed.
TEST_F(TodoWindowsTest, ANewItemTickedDoneIsStampedAndTransferredAsCompleted) {
    addItem("Done before", 5, 1);
    driver.start(organiser::BrowseToDoListProcedure);
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("ToggleButton"));
    ASSERT_EQ(byValue(rows<data::TODO>()[0].Done), 1);
    clock.advance(360000); // an hour on: the new stamps are its own
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("ToDoEntry", "Ann new"));
    ASSERT_TRUE(driver.press("DoneCheck"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(driver.window(organiser::UpdateTodoProcedure), nullptr);
    const auto stored = rows<data::TODO>();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(runtime::text(stored[1].ToDo), "Ann new");
    EXPECT_EQ(byValue(stored[1].Done), 1);
    EXPECT_EQ(byValue(stored[1].CompletionDate), clock.now().date);
    EXPECT_NEAR(byValue(stored[1].CompletionTime), clock.now().time, 6000); // as the form shows it, to the minute

    ASSERT_TRUE(driver.pickTab("Sheet", 2)); // "To Do": the new item first
    driver.pickRow("List", 0);
    driver.window()->Post(organiser::TransferToScheduleEvent);
    driver.waitIdle();
    ASSERT_NE(driver.window("UpdateSchedule"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    const auto tasks = rows<data::SCHEDULE>();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(runtime::text(tasks[0].Description), "Ann new");
    files.record<data::SCHEDULE>().ID = tasks[0].ID;
    ASSERT_EQ(files.Access<data::SCHEDULE>().Fetch(data::SCHEDULE::KeyID), runtime::Level::Benign);
    const std::string message = files.File<data::SCHEDULE>().memo(0);
    EXPECT_NE(message.find("Completed " + runtime::Picture::parse("@d17").format(double(clock.now().date))),
              std::string::npos)
        << message;
    driver.press("CloseButton");
}

TEST_F(TodoWindowsTest, AnItemTransferredToTheScheduleIsSavedAsAReminderTask) {
    addItem("Ring the plumber about the leaking tap in the kitchen", 3, 1, "Call back");
    driver.start(organiser::BrowseToDoListProcedure);
    driver.pickRow("List", 0);
    driver.window()->Post(organiser::TransferToScheduleEvent);
    driver.waitIdle();
    ASSERT_NE(driver.window("UpdateSchedule"), nullptr) << driver.problem();
    EXPECT_EQ(driver.value("DescriptionEntry"), "Ring the plumber about the leaking tap i");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window("UpdateSchedule"), nullptr);

    const auto tasks = rows<data::SCHEDULE>();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(runtime::text(tasks[0].Description), "Ring the plumber about the leaking tap i");
    EXPECT_EQ(runtime::text(tasks[0].TaskType), "Display Message");
    EXPECT_EQ(runtime::text(tasks[0].Category), "Work");
    EXPECT_EQ(byValue(tasks[0].Date), clock.now().date + 1);
    EXPECT_NEAR(byValue(tasks[0].Time), clock.now().time, 6000); // as the editor shows it, to the minute
    files.record<data::SCHEDULE>().ID = tasks[0].ID;
    ASSERT_EQ(files.Access<data::SCHEDULE>().Fetch(data::SCHEDULE::KeyID), runtime::Level::Benign);
    // The editor keeps the message's lines as its text box gives them.
    const std::string message = files.File<data::SCHEDULE>().memo(0);
    EXPECT_EQ(message.substr(0, message.find_first_of("\r\n")), "Call back");
    EXPECT_NE(message.find("Priority 3"), std::string::npos) << message;
    EXPECT_EQ(rows<data::TODO>().size(), 1u); // the item stays as it was
    driver.press("CloseButton");
}

} // namespace
