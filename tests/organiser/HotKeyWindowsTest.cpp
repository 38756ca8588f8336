// The hot-key definitions: a new key composed in the form and saved with its summary text, key texts that would
// be dead or another key refused, a stored key read back into the boxes, a Task key made through the script
// wizard and deleted with its task only after the question; every close asks the frame to load the keys again.

#include "ContactFixture.h"

#include "common/FrameEvents.h"
#include "organiser/BrowseHotKeys.h"
#include "organiser/UpdateHotKeys.h"
#include "runtime/ErrorClass.h"
#include "support/PackedField.h"
#include "ui/LogicalThreads.h"

#include <QTabWidget>

using testsupport::byValue;

namespace {

class HotKeyWindowsTest : public contacttest::ContactFixture {
protected:
    HotKeyWindowsTest() {
        files.Relate<data::SYSHOTKEYS>().Open();
        // A stand-in for the frame's thread: it only collects what is posted to it.
        // The stand-in looks at the flag alone: it is last asked while the fixture's bases are being destroyed.
        frame =
            driver.start([done = &frameDone] { ui::LogicalThreads::instance().waitUntil([done] { return *done; }); });
        globals->GLO.MainThread = frame;
    }
    ~HotKeyWindowsTest() override {
        frameDone = true;
        driver.waitIdle();
    }
    // Takes the events posted to the frame so far: true when a reload was among them.
    bool reloadAsked() {
        bool asked = false;
        ui::LogicalThread* thread = ui::LogicalThreads::instance().find(frame);
        while (thread && thread->hasEvents())
            if (auto event = thread->take(0); event && event->number == engine::EVENT::ReloadHotKeys)
                asked = true;
        return asked;
    }
    QTabWidget* sheet() const { return qobject_cast<QTabWidget*>(driver.control("Sheet")); }
    int frame = 0;
    bool frameDone = false;
};

TEST_F(HotKeyWindowsTest, ANewKeyFromTheListIsComposedSavedAndReloaded) {
    driver.start(organiser::BrowseHotKeysProcedure);
    ASSERT_NE(driver.window(organiser::BrowseHotKeysProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Hot Keys");
    screenshotAtMinimum("BrowseHotKeys");
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_NE(driver.window(organiser::UpdateHotKeysProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "New Hot Key");
    // The file's defaults: Ctrl and Shift ticked, no key yet, a Text key that types.
    EXPECT_EQ(driver.value("ControlCheck"), "1");
    EXPECT_EQ(driver.value("ShiftCheck"), "1");
    EXPECT_EQ(driver.value("AltCheck"), "0");
    EXPECT_EQ(driver.shows("KeyList"), "");
    EXPECT_EQ(driver.value("ActionGroup"), "Text");
    EXPECT_EQ(driver.value("ActiveCheck"), "1");
    screenshotAtMinimum("UpdateHotKeys");

    // Shift before Ctrl still gives the fixed order.
    ASSERT_TRUE(driver.press("ControlCheck"));
    ASSERT_TRUE(driver.press("ShiftCheck"));
    ASSERT_TRUE(driver.press("ShiftCheck"));
    ASSERT_TRUE(driver.press("ControlCheck"));
    ASSERT_TRUE(driver.setEntry("KeyList", "A"));
    EXPECT_EQ(driver.shows("HotKeyEntry"), "Ctrl-Shift-A");
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(sheet()->currentWidget()->objectName(), "TextTab");
    EXPECT_FALSE(sheet()->isTabVisible(sheet()->indexOf(sheet()->findChild<QWidget*>("TaskTab"))));
    ASSERT_TRUE(driver.setEntry("TextBox", "Hello"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window(organiser::UpdateHotKeysProcedure), nullptr);
    EXPECT_TRUE(reloadAsked());

    const auto stored = rows<data::SYSHOTKEYS>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(runtime::text(stored[0].HotKey), "Ctrl-Shift-A");
    EXPECT_EQ(runtime::text(stored[0].Description), "Ctrl-Shift-A");
    EXPECT_EQ(runtime::text(stored[0].QuickText), "Ctrl-Shift-A : Hello");
    EXPECT_EQ(byValue(stored[0].ID), 0);
    EXPECT_EQ(runtime::text(stored[0].TextType), "Type");

    // The same key once more is refused by the file; the form stays open, and Cancel still reloads.
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("KeyList", "A"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("Hot Keys [SysHotKeys]"), std::string::npos) << display.shown[0];
    display.shown.clear();
    EXPECT_NE(driver.window(organiser::UpdateHotKeysProcedure), nullptr);
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_TRUE(reloadAsked());
    EXPECT_EQ(rows<data::SYSHOTKEYS>().size(), 1u);
    driver.press("CloseButton");
}

TEST_F(HotKeyWindowsTest, KeyTextsThatWouldBeDeadOrAnotherKeyAreRefused) {
    Call result;
    call(organiser::UpdateHotKeysProcedure, ui::InsertRecord, result);
    ASSERT_NE(driver.window(organiser::UpdateHotKeysProcedure), nullptr) << driver.problem();
    driver.answerMessage(ui::button::Ok, "Choose the key");
    ASSERT_TRUE(driver.press("OkButton"));
    for (const char* box : {"WinCheck", "AltCheck"})
        ASSERT_TRUE(driver.press(box));
    ASSERT_TRUE(driver.setEntry("KeyList", "DELETE"));
    EXPECT_EQ(driver.shows("HotKeyEntry"), "Win-Ctrl-Alt-Shift-D");
    driver.answerMessage(ui::button::Ok, "Win-Ctrl-Alt-Shift-DELETE is longer than the 20 characters");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_NE(driver.window(organiser::UpdateHotKeysProcedure), nullptr);
    EXPECT_EQ(driver.dialogs().pending(), 0u);
    EXPECT_TRUE(rows<data::SYSHOTKEYS>().empty());
    // Without Win and Alt it fits; an own description makes the summary.
    ASSERT_TRUE(driver.press("WinCheck"));
    ASSERT_TRUE(driver.press("AltCheck"));
    ASSERT_TRUE(driver.setEntry("DescriptionEntry", "Wipe"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    const auto stored = rows<data::SYSHOTKEYS>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(runtime::text(stored[0].HotKey), "Ctrl-Shift-DELETE");
    EXPECT_EQ(runtime::text(stored[0].QuickText), "Wipe :"); // stored without the trailing blank
    EXPECT_TRUE(reloadAsked());
}

TEST_F(HotKeyWindowsTest, AStoredKeyIsReadBackIntoTheBoxes) {
    for (const auto& [stored, boxes, key] :
         {std::tuple{"Alt-Shift-F5", "0110", "F5"}, std::tuple{"CtrlShiftA", "1010", "A"},
          std::tuple{"Win-Ctrl-SPACE", "1001", "SPACE"}}) {
        SCOPED_TRACE(stored);
        data::SYSHOTKEYS& hot = files.record<data::SYSHOTKEYS>();
        hot = {};
        runtime::setText(hot.HotKey, stored);
        runtime::setText(hot.Description, "Stored");
        runtime::setText(hot.Action, "Text");
        hot.Active = 1;
        ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Insert(), runtime::Level::Benign);
        Call result;
        call(organiser::UpdateHotKeysProcedure, ui::ChangeRecord, result, [stored](data::QvFileSet& own) {
            own.Access<data::SYSHOTKEYS>().Open();
            runtime::setText(own.record<data::SYSHOTKEYS>().HotKey, stored);
            own.Access<data::SYSHOTKEYS>().Fetch(data::SYSHOTKEYS::K_HotKey);
        });
        ASSERT_NE(driver.window(organiser::UpdateHotKeysProcedure), nullptr) << driver.problem();
        EXPECT_EQ(title(), "Edit Hot Key");
        const std::string ticked = driver.value("ControlCheck") + driver.value("AltCheck") +
                                   driver.value("ShiftCheck") + driver.value("WinCheck");
        EXPECT_EQ(ticked, boxes);
        EXPECT_EQ(driver.shows("KeyList"), key);
        ASSERT_TRUE(driver.press("CancelButton"));
        EXPECT_TRUE(reloadAsked());
    }
}

TEST_F(HotKeyWindowsTest, ATaskKeyIsMadeThroughTheScriptWizardAndDeletedWithItsTask) {
    driver.start(organiser::BrowseHotKeysProcedure);
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("KeyList", "K"));
    ASSERT_TRUE(driver.press("TaskRadio"));
    EXPECT_TRUE(sheet()->isTabVisible(sheet()->indexOf(sheet()->findChild<QWidget*>("TaskTab"))));
    EXPECT_FALSE(sheet()->isTabVisible(sheet()->indexOf(sheet()->findChild<QWidget*>("TextTab"))));
    // A cancelled wizard goes back a page and saves nothing.
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_NE(driver.window("WizardScript"), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(driver.window("WizardScript"), nullptr);
    EXPECT_EQ(sheet()->currentWidget()->objectName(), "BasicTab");
    EXPECT_TRUE(rows<data::SYSHOTKEYS>().empty());
    EXPECT_TRUE(rows<data::SCHEDULE>().empty());
    // A completed one saves the hot key at once, linked to its task.
    ASSERT_TRUE(driver.press("NextButton"));
    ASSERT_NE(driver.window("WizardScript"), nullptr);
    EXPECT_EQ(driver.value("DescriptionEntry"), "Hot Key Ctrl-Shift-K");
    ASSERT_TRUE(driver.press("NextButton")); // the wizard's own pages: steps, then category
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window(organiser::UpdateHotKeysProcedure), nullptr);
    auto keys = rows<data::SYSHOTKEYS>();
    auto tasks = rows<data::SCHEDULE>();
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(byValue(keys[0].ID), byValue(tasks[0].ID));
    EXPECT_EQ(runtime::text(keys[0].QuickText), "Ctrl-Shift-K");
    EXPECT_EQ(runtime::text(tasks[0].TaskType), "Hot Key");

    // Editing shows the task; a new key from there is not linked to it.
    driver.pickRow("List", 0);
    ASSERT_TRUE(driver.press("EditButton"));
    EXPECT_EQ(driver.shows("TaskEntry"), "Hot Key Ctrl-Shift-K");
    ASSERT_TRUE(driver.press("CancelButton"));
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_TRUE(driver.setEntry("KeyList", "L"));
    ASSERT_TRUE(driver.press("OkButton"));
    keys = rows<data::SYSHOTKEYS>();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(byValue(keys[1].ID), 0);

    // Declining the question keeps both; agreeing deletes the key with its task.
    driver.pickRow("List", 0);
    display.answers = {runtime::Button::No};
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(rows<data::SYSHOTKEYS>().size(), 2u);
    EXPECT_EQ(rows<data::SCHEDULE>().size(), 1u);
    display.answers = {runtime::Button::Yes};
    ASSERT_TRUE(driver.press("DeleteButton"));
    keys = rows<data::SYSHOTKEYS>();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(runtime::text(keys[0].HotKey), "Ctrl-Shift-L");
    EXPECT_TRUE(rows<data::SCHEDULE>().empty());
    EXPECT_TRUE(reloadAsked());
    display.shown.clear();
    driver.press("CloseButton");
}

} // namespace
