// Where the keyboard goes in the program's own windows under a real window manager, typed into at full speed. A box
// shown over a progress window of a run leaves the keyboard where the user was: a script file that a task's step
// starts holds a row of no known action, and its "Import Error" box, shown while the file's progress window is up, is
// answered by Return once it has had the keyboard a moment. A tab of the task editor and a new script template take
// what is typed into their first field; Alt with a letter no control owns types nothing (in a message, in the lock's
// password); the exceptions window left by Escape keeps none of its edits.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "support/PackedField.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

class QvDialogFocusX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Typed at full speed into whatever has the keyboard: text, and keys between.
    void type(const std::string& text) { xdotool({"type", "--delay", "0", text}); }
    void press(const std::vector<std::string>& presses) {
        std::vector<std::string> command{"key", "--delay", "0"};
        command.insert(command.end(), presses.begin(), presses.end());
        xdotool(command);
    }
    bool gone(std::string_view title) {
        return watch->until([&] { return shown(title) == 0; });
    }
    void stop(testsupport::ChildProcess& qv) {
        qv.signal(SIGTERM);
        EXPECT_EQ(qv.waitForExit(std::chrono::seconds(30)), 0);
    }
    // The windows shown now, for a failure's message.
    std::string shownTitles() {
        std::string titles;
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible)
                titles += " [" + entry.text + "]";
        return titles;
    }
};

TEST_F(QvDialogFocusX11Test, TheImportErrorBoxOverAProgressWindowTakesReturnOnceGivenTheKeyboard) {
    namespace action = scripts::action;
    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::filesystem::path script = folder / "more.qvs";
    std::ofstream(script) << "\"Juggle\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                          << "\"Comment\",\"after\",\"\",\"\",\"\",\"\",\"\"\r\n";
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.Access<data::SCRIPTING>().Open();
        // Due once the program is up and its splash gone.
        data::SCHEDULE task = e2etest::dailyTask("Read more", "Run Program", 12 * 100);
        runtime::setText(task.Command, "N/A");
        const std::int32_t id = e2etest::addTask(files, task);
        data::SCRIPTING step{};
        data::clearRecord(step);
        runtime::setText(step.Action, action::StartScript);
        runtime::setText(step.Command, script.string());
        runtime::setText(step.Path, scripts::startscript::Insert);
        step.ID = id;
        step.Sequence = 1;
        files.record<data::SCRIPTING>() = step;
        EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
        files.Access<data::SCRIPTING>().Close();
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    platform::WindowId box = 0;
    ASSERT_TRUE(watch->until([&] { return (box = shown(scripts::message::ImportErrorTitle, true)) != 0; },
                             std::chrono::seconds(30)))
        << "no Import Error box";
    // Raised by the run, it leaves the keyboard in the frame, where the user was.
    ASSERT_TRUE(watch->caughtUp(box));
    EXPECT_TRUE(keyboardIn(frame)) << "the box took the keyboard: " << keyboardReport();
    // Given the keyboard, it takes a Return once it has had it a moment: the first one, pressed as it came, not.
    bool firstIgnored = false;
    EXPECT_TRUE(returnOnceSettled(box, scripts::message::ImportErrorTitle, firstIgnored))
        << "Return did not answer the box: " << keyboardReport();
    EXPECT_TRUE(firstIgnored) << "the Return pressed as it came answered it";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

// The Display Message tab reached by Ctrl+Tab takes the message, the space in it included (a space on the button
// before the box would open the contact list), and Alt+S, which no control shown owns, types nothing into it.
TEST_F(QvDialogFocusX11Test, TheMessageTabTakesTheTypingAndAnAltKeyNoControlOwnsTypesNothing) {
    e2etest::QvDataFolder folder;
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+a", "t"})); // Actions > New Task (Tabbed)
    const platform::WindowId editor = opened("New Task");
    ASSERT_NE(editor, 0u) << "no task editor";
    // Task Basics, Start Program, Display Message.
    press({"ctrl+Tab", "ctrl+Tab"});
    type("Lunch");
    press({"alt+s"});
    type(" with Ada");
    // Scheduling: once, so any day is a run day; then OK.
    press({"ctrl+Tab", "alt+p", "Up", "space", "alt+o"});
    ASSERT_TRUE(gone("New Task")) << "the editor stayed open:" << shownTitles();
    EXPECT_EQ(shown("Contacts"), 0u) << "the contact list opened";
    stop(*qv);
    const std::vector<data::SCHEDULE> rows = e2etest::taskRows(folder);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].Description))), "Lunch with Ada");
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].ScheduleType))), "Once");
}

// The lock's password typed with Alt+U in it, which no control of the prompt owns: the password is still right.
TEST_F(QvDialogFocusX11Test, AnAltKeyNoControlOwnsTypesNothingIntoThePassword) {
    constexpr std::string_view Password = "PwLock7731";
    e2etest::QvDataFolder folder;
    e2etest::putSetting(folder, "SysLock", "1");
    e2etest::putSetting(folder, "SysPwd", Password);
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+f", "s", "o"})); // File > Setup > Options asks the password
    const platform::WindowId prompt = opened("Password Required");
    ASSERT_NE(prompt, 0u) << "no password prompt";
    type("PwLo");
    press({"alt+u"});
    type("ck7731");
    press({"Return"});
    const platform::WindowId options = opened("Options");
    EXPECT_NE(options, 0u) << "the password was refused:" << shownTitles();
    EXPECT_EQ(shown("Access Denied"), 0u);
    if (options)
        ASSERT_TRUE(keys(options, {"Escape"}));
    else
        press({"Return"});
    stop(*qv);
}

// A new script template takes its description as soon as it opens, typed on from the key that opened it.
TEST_F(QvDialogFocusX11Test, ANewScriptTemplateTakesItsDescriptionAtOnce) {
    e2etest::QvDataFolder folder;
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+f", "s", "s"})); // File > Setup > Script Templates
    const platform::WindowId list = opened("Script Templates");
    ASSERT_NE(list, 0u) << "no template list";
    press({"alt+n"});
    type("Nightly copy");
    const platform::WindowId form = opened("New Script Template");
    ASSERT_NE(form, 0u) << "no template form:" << shownTitles();
    press({"alt+o"});
    ASSERT_TRUE(gone("New Script Template")) << "the template stayed open:" << shownTitles();
    ASSERT_TRUE(keys(list, {"alt+o"})); // Close
    ASSERT_TRUE(gone("Script Templates"));
    stop(*qv);
    std::vector<std::string> descriptions;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCRIPTTEMPLATES>().Open();
        runtime::DataFile& file = files.File<data::SCRIPTTEMPLATES>();
        file.set(runtime::FileOrder);
        while (file.next() == runtime::ErrorCode::NoError)
            descriptions.emplace_back(runtime::clip(runtime::text(files.record<data::SCRIPTTEMPLATES>().Description)));
        files.Access<data::SCRIPTTEMPLATES>().Close();
    });
    EXPECT_EQ(descriptions, std::vector<std::string>{"Nightly copy"});
}

// The exceptions of a new yearly task: the time range ticked, its begin typed and left by Tab, its end typed, then
// Escape. The window keeps none of it, and the task is saved without a time range.
TEST_F(QvDialogFocusX11Test, TheExceptionsWindowLeftByEscapeKeepsNoEdit) {
    e2etest::QvDataFolder folder;
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+a", "t"}));
    const platform::WindowId editor = opened("New Task");
    ASSERT_NE(editor, 0u) << "no task editor";
    // The message (Task Basics and Start Program before it), then Scheduling: "&Perform" puts the keyboard on the
    // chosen rule, Day of Week; three down is Yearly.
    press({"ctrl+Tab", "ctrl+Tab"});
    type("Yearly check");
    press({"ctrl+Tab", "alt+p", "Down", "Down", "Down", "alt+x"});
    const platform::WindowId exceptions = opened("Exceptions", true);
    ASSERT_NE(exceptions, 0u) << "no Exceptions window:" << shownTitles();
    press({"alt+t", "alt+b"});
    type("9:00AM");
    press({"Tab"});
    type("5:00PM");
    press({"Escape"});
    ASSERT_TRUE(gone("Exceptions")) << shownTitles();
    ASSERT_TRUE(keyboardIn(editor));
    press({"alt+o"});
    ASSERT_TRUE(gone("New Task")) << "the editor stayed open:" << shownTitles();
    stop(*qv);
    const std::vector<data::SCHEDULE> rows = e2etest::taskRows(folder);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].ScheduleType))), "Yearly");
    EXPECT_EQ(int(rows[0].ExceptTime), 0);
    EXPECT_EQ(testsupport::byValue(rows[0].ExceptTimeBegin), 0);
    EXPECT_EQ(testsupport::byValue(rows[0].ExceptTimeEnd), 0);
}

} // namespace
