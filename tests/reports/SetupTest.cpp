// The options window started by name as the frame starts it: every option goes through the store on OK and comes
// back on the next start, Cancel reads them back, the lock passwords are checked, and the window's own adjustments
// (alarm repeat, send interval, burst size, date picture, a /I start) hold.

#include "ReportsFixture.h"

#include "common/PasswordHash.h"
#include "data/QvGlobals.h"
#include "reports/Setup.h"
#include "reports/SetupOptions.h"
#include "runtime/FixedText.h"
#include "ui/WindowManager.h"

#include <QApplication>
#include <QWidget>

#include <fstream>

namespace {

using reportstest::ReportsTest;

// The values double as page indexes: show passes them straight to pickTab for the control named
// Sheet, so StartUp is page 0 and Security page 7, and the order here must follow the order of the
// pages. Below stands for controls outside the pages and must never reach pickTab.
enum Tab { StartUp, General, Messages, History, Scripting, Clipboard, Email, Security, Below };

// One row drives three steps: apply makes the change, expectStored checks the store after OK, and
// reopened gives what the control must show at the next start. The control and its key are
// separate fields because they can differ: UseExternalMessage is checked under UseQVMsg, Host on
// the Email page under Host, NewsHost under NHost.
struct Edit {
    Tab tab;
    std::string control;
    std::string typed; // empty: the check box is clicked
    std::string key;
    // Compared literally with the store, except for SysPwd, where this is the plain password that
    // the stored hash must match.
    std::string stored;   // what OK stores under the key
    // A check box row must fill this in, since its typed text is empty and would otherwise become
    // the expected reading in place of "0" or "1".
    std::string reopened; // what the control shows at the next start; "" when it is what was typed
};

// Every control, each changed from its default: the order of the list is the order a user may take (logging before
// its exit codes, the lock before its passwords).
const std::vector<Edit> everyOption = {
    {StartUp, "StartUpSchedule", "", "StartUpSchedule", "1", "0"}, // on by default; stored as 1 - the value
    {StartUp, "FullSchedule", "", "FullSchedule", "1", "1"},
    {StartUp, "ActiveOnly", "", "ActiveOnly", "1", "1"},
    {StartUp, "StartUpTodo", "", "StartUpToDo", "1", "1"},
    {StartUp, "StartupContacts", "", "StartUpContacts", "1", "1"},
    {StartUp, "StartupClipboardSaver", "", "StartUpClipboardSaver", "1", "1"},
    {StartUp, "StartUpMinimized", "", "StartUpMinimized", "1", "1"},
    {General, "DateFormat", "31/10/1959", "DateFormat", "d6", ""},
    {General, "NoTray", "", "NoTray", "1", "1"},
    {General, "MaximizeOnRun", "", "MaximizeOnRun", "1", "1"},
    {General, "MinimizeOnCloseRequest", "", "MinimizeOnCloseRequest", "1", "1"},
    {General, "AltFmt", "", "AltFmt", "1", "1"},
    {General, "SkipIfDaysPassed", "3", "SkipIfDaysPassed", "3", ""},
    {Messages, "UseExternalMessage", "", "UseQVMsg", "0", "0"}, // on by default
    {Messages, "UseModalMessage", "", "UseModalMessage", "1", "1"},
    {Messages, "RepeatAlarmInterval", "30", "RepeatAlarmInterval", "30", ""},
    {Messages, "MaxAlarmTime", "10", "MaxAlarmTime", "10", ""},
    {Messages, "SnoozeInterval", "15", "SnoozeInterval", "15", ""},
    {History, "HistoryExpires", "-1", "HistoryExpires", "-1", ""},
    {History, "RemoveUncompleted", "", "RemoveUncompleted", "1", "1"},
    {History, "UseLog", "", "LogEvents", "1", "1"},
    {History, "LogExitCodes", "", "LogExitCodes", "1", "1"},
    {Scripting, "ScriptingDelay", "40", "ScriptingDelay", "40", ""},
    {Scripting, "BurstSize", "12", "BurstSize", "12", ""},
    {Scripting, "SaveScripts", "", "SaveScripts", "1", "1"},
    {Scripting, "TranslateFilenames", "", "TranslateFilenames", "1", "1"},
    {Scripting, "ExcludeHiddenWindows", "", "ExclHidden", "1", "1"},
    {Scripting, "NewProc16", "", "NewProc16", "1", "1"},
    {Clipboard, "MonitorClipboard", "", "MonitorClipboard", "1", "1"},
    {Clipboard, "MaxClipboardEntries", "200", "MaxClipboardEntries", "200", ""},
    {Clipboard, "UseExternalClipboardManager", "", "CM:UseEx", "1", "1"},
    {Clipboard, "CMOnTop", "", "CM:OnTop", "0", "0"}, // on by default
    {Email, "SenderName", "Anne Example", "SenderName", "Anne Example", ""},
    {Email, "Sender", "anne@example.com", "Sender", "anne@example.com", ""},
    {Email, "Host", "mail.example.com", "Host", "mail.example.com", ""},
    {Email, "NewsSender", "news@example.com", "NSender", "news@example.com", ""},
    {Email, "NewsHost", "news.example.com", "NHost", "news.example.com", ""},
    {Security, "SysLock", "", "SysLock", "1", "1"},
    {Security, "Password", "Opal", "SysPwd", "Opal", ""},
    {Security, "Confirmation", "Opal", "SysPwd", "Opal", ""},
    {Below, "SchedulerActive", "", "StartUpActive", "1", "0"}, // on by default; stored as 1 - the value
};

class SetupTest : public ReportsTest {
protected:
    // The result tells whether the window exists after the start, so the same helper serves a
    // start that must succeed and one that the lock password must stop. The driver leaves an
    // opened window up, and the test goes on to work it.
    bool open() {
        driver.start(reports::SetupProcedure);
        return driver.window(reports::SetupProcedure) != nullptr;
    }
    // The test for Below comes first and short-circuits, so its value, one past the last page, is
    // not used as an index.
    bool show(Tab tab) { return tab == Below || driver.pickTab("Sheet", tab); }
    bool apply(const Edit& edit) {
        if (!show(edit.tab))
            return false;
        // A press toggles the box, so the result depends on its state before: each check box row
        // in the list counts on being applied once, from the default. Applying a row twice would
        // put the option back.
        return edit.typed.empty() ? driver.press(edit.control) : driver.setEntry(edit.control, edit.typed);
    }
    std::string reading(const Edit& edit) {
        show(edit.tab);
        // A box is read by its value, "0" or "1", and an entry by the text it displays. For the
        // date format that is the name 31/10/1959, not the picture d6 that the store holds.
        return edit.typed.empty() ? driver.value(edit.control) : driver.shows(edit.control);
    }
    // The lock password is kept as its hash, and its entries show that hash.
    static bool isLockPassword(const Edit& edit) { return edit.key == "SysPwd"; }
    // The hash cannot be compared with a literal, so a lock password is checked by matching the
    // plain text against what the store holds.
    void expectStored(const Edit& edit) {
        if (isLockPassword(edit))
            EXPECT_TRUE(engine::LockPasswordMatches(edit.stored, stored(edit.key))) << stored(edit.key);
        else
            EXPECT_EQ(stored(edit.key), edit.stored) << edit.key;
    }
    // For a lock password the expectation comes from the store at the time of the call, because
    // the entries show the hash. For the rest a filled reopened wins over typed: StartUpSchedule
    // is clicked off, stored as "1" and must show "0", while SnoozeInterval has no reopened text
    // and must show the typed 15.
    std::string reopened(const Edit& edit) {
        if (isLockPassword(edit))
            return stored(edit.key);
        return edit.reopened.empty() ? edit.typed : edit.reopened;
    }
};

TEST_F(SetupTest, EveryOptionIsStoredOnOkAndShownAgainAtTheNextStart) {
    ASSERT_TRUE(open()) << driver.problem();
    // ASSERT rather than EXPECT: later rows build on earlier ones, so going on after a failed edit
    // would report errors that merely follow from it. Both password rows type the same text, or OK
    // would refuse to close the window.
    for (const Edit& edit : everyOption)
        ASSERT_TRUE(apply(edit)) << edit.control << ": " << driver.problem();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(driver.window(reports::SetupProcedure), nullptr) << "OK closes the window";

    for (const Edit& edit : everyOption)
        expectStored(edit);
    EXPECT_EQ(stored("UseExternalMessage"), "0") << "stored under both keys";

    // The next start reads them back.
    data::globals().clearOnLoad();
    // The program-wide variables were emptied just before, so the values shown by the window below
    // must have come through the store and not from what the first window left in memory.
    loadSettings();
    ASSERT_TRUE(open()) << driver.problem();
    for (const Edit& edit : everyOption)
        EXPECT_EQ(reading(edit), reopened(edit)) << edit.control;
    driver.press("CancelButton");
}

// A missing key and a stored "0" both mean on for the inverted options. The boxes read "1" with
// nothing stored, and OK then writes "0", which leaves the behaviour as it was.
TEST_F(SetupTest, OkStoresEveryKeyEvenUntouchedAndTheInvertedOnesReadAsOnWhenMissing) {
    EXPECT_EQ(stored("StartUpSchedule"), "");
    EXPECT_EQ(stored("StartUpActive"), "");
    ASSERT_TRUE(open()) << driver.problem();
    EXPECT_EQ(driver.value("StartUpSchedule"), "1");
    EXPECT_EQ(driver.value("SchedulerActive"), "1");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    ASSERT_EQ(driver.window(reports::SetupProcedure), nullptr);
    // The text after << is evaluated only when the check fails, which is when the list has a first
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(driver.dialogs().shown().empty()) << driver.dialogs().shown().front().text;
    EXPECT_EQ(stored("StartUpSchedule"), "0");
    EXPECT_EQ(stored("StartUpActive"), "0");
    // Several of these keys have no row in everyOption. The check asks just that something was
    // written for each, whatever its value.
    for (std::string_view key : {"HideToolbar", "RIFO", "MultiUser", "CM:Mode", "MaxLogSize", "ScriptingDelay",
                                 "BurstSize", "AltFmt", "DateFormat"})
        EXPECT_NE(stored(key), "") << key;
    EXPECT_EQ(stored("CM:Mode"), "Normal");
}

TEST_F(SetupTest, OkAdjustsAlarmRepeatSendIntervalBurstSizeAndDatePicture) {
    struct Case {
        // The strings are what is typed or stored and the integers what the running program holds.
        // The delay shows why both are needed: 10 is stored as "10" while GlobalDelay becomes 25.
        std::string repeat, storedRepeat;
        std::string delay;
        int globalDelay;
        std::string burst;
        int globalBurst;
        std::string dateName, picture;
    };
    // A repeat of 0 stays 0, but 3 and -2 both become 5. Delays of 10 and 24 run as 25, while 30
    // and 100 pass unchanged. A burst of 0 becomes 7, 9 stays, and 300 is cut to 255.
    const Case cases[] = {
        {"0", "0", "10", 25, "0", 7, "Year Only", "n4b"},      // typed names not in the list count too
        {"3", "5", "30", 30, "255", 255, "10/1959", "d14"},    // below the least repeat: the least
        {"-2", "5", "24", 25, "9", 9, "no such format", "d6"}, // a text that is no name keeps the picture
        {"7", "7", "100", 100, "300", 255, "Windows Default", "d17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat + " " + c.delay + " " + c.burst + " " + c.dateName);
        // Each round starts from the same picture. Without this the third case, whose unknown name
        // must keep the current picture, would start from the d14 left by the second and not give
        // d6.
        runtime::setText(data::globals().GLO.DateFormat, "d6");
        ASSERT_TRUE(open()) << driver.problem();
        driver.pickTab("Sheet", Messages);
        driver.setEntry("RepeatAlarmInterval", c.repeat);
        driver.pickTab("Sheet", Scripting);
        driver.setEntry("ScriptingDelay", c.delay);
        driver.setEntry("BurstSize", c.burst);
        driver.pickTab("Sheet", General);
        driver.setEntry("DateFormat", c.dateName);
        const bool changed = c.dateName != "31/10/1959";
        // The answer must be in the script before OK is pressed. The name of d6 itself would be no
        // change, as the picture was set to d6 above.
        if (changed)
            driver.answerMessage(ui::button::Ok, "Date format changes will not affect");
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(stored("RepeatAlarmInterval"), c.storedRepeat);
        EXPECT_EQ(data::globals().RepeatAlarmInterval, std::stoi(c.storedRepeat));
        EXPECT_EQ(stored("ScriptingDelay"), c.delay) << "stored as typed";
        EXPECT_EQ(data::globals().GlobalDelay, c.globalDelay);
        EXPECT_EQ(data::globals().BurstSize, c.globalBurst);
        EXPECT_EQ(runtime::text(data::globals().GLO.DateFormat), c.picture);
        EXPECT_EQ(stored("DateFormat"), c.picture);
        EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();
    }
    // The last case typed 300, so here the limited value is stored, unlike the delay, which is
    // stored as typed.
    EXPECT_EQ(stored("BurstSize"), "255") << "a burst size keeps within its byte";
}

// The event log keeps its lines dated whole: a picture that shows a year or a month alone is for the windows only.
TEST_F(SetupTest, LogLinesWrittenAfterChoosingYearOnlyAreDatedWhole) {
    for (const std::string_view name : {"Year Only", "10/1959"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open()) << driver.problem();
        driver.pickTab("Sheet", History);
        // The second round finds logging already on from the first, and an unconditional press
        // would switch it off and lose the second line.
        if (driver.value("UseLog") != "1")
            driver.press("UseLog");
        driver.pickTab("Sheet", General);
        driver.setEntry("DateFormat", name);
        driver.answerMessage(ui::button::Ok, "Date format changes will not affect");
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        log.WriteLog(name, "Options");
    }
    std::ifstream file(folder / "QV98Evnt.LOG");
    std::vector<std::string> dates;
    for (std::string line; std::getline(file, line);)
        dates.emplace_back(runtime::clip(line.substr(0, 12)));
    // The whole file is compared, so a further line would fail too. The date takes eleven
    // characters, and clip drops the blank after it. The fixture's clock stands still, hence the
    // same day twice.
    EXPECT_EQ(dates, (std::vector<std::string>{"MAR 22,2000", "MAR 22,2000"}));
}

TEST_F(SetupTest, CancelReadsEveryOptionBackFromTheStore) {
    store.PutConfiguration("SnoozeInterval", "12");
    // The fixture loaded the settings before the 12 was put in the store, so they are loaded again
    // to bring it into the variables.
    loadSettings();
    ASSERT_TRUE(open()) << driver.problem();
    driver.pickTab("Sheet", Messages);
    driver.setEntry("SnoozeInterval", "40");
    driver.press("UseModalMessage");
    driver.pickTab("Sheet", General);
    driver.press("NoTray");
    // The edits are in effect at once.
    EXPECT_EQ(data::globals().SnoozeInterval, 40);
    EXPECT_EQ(data::globals().NoTray, 1);
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    EXPECT_EQ(driver.window(reports::SetupProcedure), nullptr);
    EXPECT_EQ(data::globals().SnoozeInterval, 12);
    EXPECT_EQ(data::globals().UseModalMessage, 0);
    EXPECT_EQ(data::globals().NoTray, 0);
    // Still missing, not "0": Cancel wrote nothing, whereas OK would have stored a value for every
    // option, touched or not.
    EXPECT_EQ(stored("NoTray"), "");
}

TEST_F(SetupTest, TheLockPasswordsMustAgreeAndAnUnlockedSystemKeepsTheStoredOne) {
    store.PutConfiguration("SysPwd", "Amber");
    loadSettings();
    // The password was put in as plain text, yet once the settings are loaded the store holds a
    // hash. It is kept to show later that a refused OK leaves it alone.
    const std::string amber = stored("SysPwd");
    ASSERT_TRUE(engine::IsPasswordHash(amber)) << amber;
    ASSERT_TRUE(open()) << driver.problem();
    driver.pickTab("Sheet", Security);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("Password"))->isEnabled()) << "disabled while unlocked";
    EXPECT_EQ(driver.shows("Password"), amber);
    driver.press("SysLock");
    driver.setEntry("Password", "Opal");
    driver.setEntry("Confirmation", "Onyx");
    driver.answerMessage(ui::button::Ok, std::string(reports::PasswordsDiffer));
    // The press itself succeeds even though the passwords differ, so the refusal has to be seen
    // from the window, the message and the store.
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window(reports::SetupProcedure), nullptr) << "the window stays open";
    EXPECT_EQ(driver.dialogs().shown().back().title, "Error");
    EXPECT_EQ(QApplication::focusWidget(), driver.control("Password"));
    EXPECT_EQ(stored("SysPwd"), amber) << "nothing stored";
    // Password still holds Opal, so correcting the confirmation is enough for OK to go through.
    driver.setEntry("Confirmation", "Opal");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    const std::string opal = stored("SysPwd");
    // Typed as Opal and matched as OPAL: letter case does not count.
    EXPECT_TRUE(engine::LockPasswordMatches("OPAL", opal)) << opal;
    EXPECT_TRUE(own.SysLock);
    EXPECT_EQ(own.SysPwd, opal);

    // Locked, the entries untouched: the kept hash stays as it is.
    ASSERT_TRUE(open()) << driver.problem();
    driver.pickTab("Sheet", Security);
    EXPECT_EQ(driver.shows("Confirmation"), opal);
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    // Both entries showed the hash and agreed. Had OK taken that text for a new password and
    // hashed it, the stored value would differ.
    EXPECT_EQ(stored("SysPwd"), opal);

    // Unlocked again: the entries do not count and the password stays.
    ASSERT_TRUE(open()) << driver.problem();
    driver.pickTab("Sheet", Security);
    driver.press("SysLock");
    driver.setEntry("Password", "x"); // disabled: not typed
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(stored("SysLock"), "0");
    EXPECT_EQ(stored("SysPwd"), opal);
}

TEST_F(SetupTest, WithoutTheLockPasswordTheWindowDoesNotOpen) {
    // The fixture's callback reads this flag when it is called, so setting it after construction
    // still takes effect.
    passwordGranted = false;
    EXPECT_FALSE(open());
    EXPECT_EQ(passwordAsked, 1);
    // This key is a good witness, as OK writes "0" to it even in an untouched window.
    EXPECT_EQ(stored("StartUpSchedule"), "") << "nothing stored";
}

TEST_F(SetupTest, AnInactiveStartWarnsAndOkStoresTheSchedulerInactive) {
    // The command line reaches the settings through loadSettings and the other flag reaches the
    // window through the services, so both are set before the reload and the opening.
    commandLine.Inactive = true;
    engine::programServices().inactiveStart = true;
    loadSettings();
    driver.answerMessage(ui::button::Ok, std::string(reports::InactiveWarning));
    ASSERT_TRUE(open()) << driver.problem();
    EXPECT_EQ(driver.value("SchedulerActive"), "0");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(stored("StartUpActive"), "1") << "later runs start inactive too";

    // Checking the box stores active again.
    driver.answerMessage(ui::button::Ok, std::string(reports::InactiveWarning));
    ASSERT_TRUE(open()) << driver.problem();
    // The box came up unchecked again, so one press turns it on, and the inverted key goes from
    // "1" to "0".
    driver.press("SchedulerActive");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(stored("StartUpActive"), "0");
    EXPECT_TRUE(driver.dialogs().unexpected().empty());
}

TEST_F(SetupTest, ClosingTheWindowOtherwiseKeepsTheEditsForThisRunOnly) {
    ASSERT_TRUE(open()) << driver.problem();
    driver.pickTab("Sheet", General);
    driver.press("NoTray");
    ASSERT_TRUE(driver.closeWindow(reports::SetupProcedure));
    EXPECT_EQ(driver.window(reports::SetupProcedure), nullptr);
    // Edits go straight to the variables and closing does not reload them, which is where it
    // differs from Cancel; the store stays untouched, so the next start would not see the change.
    EXPECT_EQ(data::globals().NoTray, 1);
    EXPECT_EQ(stored("NoTray"), "");
}

TEST(SetupOptionsTest, TestMessageFromAndItsEnvelope) {
    // Without a name the address stands alone. With one, the name is quoted and the address
    // bracketed, both without their trailing blanks. With neither, the result is a fixed word
    // rather than an empty sender.
    EXPECT_EQ(reports::TestMessageFrom("", "anne@example.com"), "anne@example.com");
    EXPECT_EQ(reports::TestMessageFrom("Anne ", "anne@example.com "), "\"Anne\" <anne@example.com>");
    EXPECT_EQ(reports::TestMessageFrom("", ""), "Unknown");

    data::QvGlobals g;
    runtime::setText(g.Email.Sender, "anne@example.com");
    runtime::setText(g.Email.Host, "mail.example.com");
    runtime::setText(g.ProductName, "Velmora 2000");
    engine::MailParams sent;
    std::string error;
    // The callback takes the place of real sending: it keeps a copy of the parameters for the
    // checks below, and its 0 is expected back as the result. The globals are a local object, so
    // the program-wide ones play no part.
    const int result = reports::SendTestMessage(
        g,
        [&](const engine::MailParams& params) {
            sent = params;
            return 0;
        },
        error);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sent.From, "anne@example.com");
    EXPECT_EQ(sent.Subject, "Test E-mail");
    // ASSERT ends the test here if the recipient count is wrong. The blind copy list must have one
    // entry as well, although the test sets no such address.
    ASSERT_EQ(sent.ToAdr.size(), 1u);
    EXPECT_EQ(sent.BccAdr.size(), 1u);
    EXPECT_EQ(sent.MessageText, "This is a test e-mail from  using Velmora\r\n");
}

} // namespace
