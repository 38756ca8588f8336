// What the scheduler raises by itself while the user types, under a real window manager (openbox): a reminder that
// falls due while the user types in another window of the program, a run's error box, a question or a reminder
// while the user types at full speed in another program (a terminal). Each comes up on top without the keyboard,
// the keys typed go on where they were typed, a key that reaches it the moment it has the keyboard does not close
// it, and once closed on purpose the keyboard goes back where it was; the event log says how a reminder was closed.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/SchedulerTick.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view WizardTitle = "Birthday/Anniversary Wizard";
constexpr std::string_view InvalidDateTitle = "Invalid Date";
constexpr std::string_view ReminderTitle = "Message";
constexpr std::string_view TypingTitle = "Typing elsewhere";

class QvReminderKeyboardX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Where the window stands among the shown top-level windows, the topmost 0; -1 when it is not shown.
    int stackPlace(platform::WindowId window) {
        int place = 0;
        for (const platform::WindowEntry& entry : windows->topWindows()) {
            if (!entry.visible)
                continue;
            if (entry.id == window)
                return place;
            ++place;
        }
        return -1;
    }

    // Adds the task (due a second ago) while the program runs; the program may hold the file a moment.
    bool addWhileRunning(e2etest::QvDataFolder& folder, const data::SCHEDULE& task, std::string_view message = {}) {
        bool added = false;
        for (int attempt = 0; attempt < 100 && !added; ++attempt)
            folder.withFiles([&](data::QvFileSet& files) {
                files.Access<data::SCHEDULE>().Open();
                added = e2etest::tryAddTask(files, task, message).has_value();
                files.Access<data::SCHEDULE>().Close();
            });
        return added;
    }

    // Another program where the user types: a terminal whose lines go into the file. Waits until it has the keyboard.
    platform::WindowId startTyping(const std::filesystem::path& into) {
        terminal = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"xterm", "-T", std::string(TypingTitle), "-e", "sh", "-c", "exec cat > \"$0\"",
                                     into.string()},
            std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server->display()}});
        platform::WindowId window = 0;
        if (!terminal->started() || !watch->until([&] { return (window = shown(TypingTitle, true)) != 0; }) ||
            !windows->activate(window) || !keyboardIn(window))
            return 0;
        return window;
    }
    // Types the text where the keyboard is, as fast as the keys can go.
    void typeFast(const std::string& text) { xdotool({"type", "--delay", "0", text}); }

    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<testsupport::ChildProcess> terminal;
};

// A window the scheduler raises while the user types in another program, and how it says it was closed.
struct RaisedCase {
    const char* settings;
    const char* type;
    bool askFirst; // the task asks before it runs
    std::string_view title;
    std::string_view closedLog; // the text of the "Message Closed" line; empty: none
};

class RaisedWhileTypingTest : public QvReminderKeyboardX11Test, public ::testing::WithParamInterface<RaisedCase> {};

TEST_P(RaisedWhileTypingTest, ComesUpOnTopAndTheKeysGoOnWhereTheyAreTyped) {
    const RaisedCase& c = GetParam();
    e2etest::QvDataFolder folder(c.settings);
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    const std::filesystem::path typedFile = folder / "typed.txt";
    const platform::WindowId typing = startTyping(typedFile);
    ASSERT_NE(typing, 0u) << "the terminal did not come up with the keyboard: " << keyboardReport();

    data::SCHEDULE task = e2etest::dailyTask("Call Anna", c.type);
    if (std::string_view(c.type) == "Run Program")
        runtime::setText(task.Command, "/nonexistent/velmora-no-such-program");
    task.UserSkip = c.askFirst ? 1 : 0;
    ASSERT_TRUE(addWhileRunning(folder, task, "About the quarterly report"));

    // The user types on at full speed as the task falls due, and after its window came.
    std::string typed;
    platform::WindowId raised = 0;
    ASSERT_TRUE(watch->until(
        [&] {
            const std::string chunk = "typing on " + std::to_string(typed.size()) + " ";
            typeFast(chunk);
            typed += chunk;
            return (raised = shown(c.title, true)) != 0;
        },
        std::chrono::seconds(40)))
        << "no " << c.title;
    typeFast("after it came");
    xdotool({"key", "--delay", "0", "Return", "Return"});
    typed += "after it came\n\n";
    ASSERT_TRUE(watch->caughtUp(raised)) << "the program does not answer";
    EXPECT_NE(shown(c.title, true), 0u) << "a key typed in the terminal closed it";
    EXPECT_TRUE(watch->until([&] { return stackPlace(raised) == 0; })) << "it is not on top";
    EXPECT_TRUE(keyboardIn(typing)) << "it took the keyboard: " << keyboardReport();
    EXPECT_TRUE(folder.waitFor([&] { return contents(typedFile) == typed; }))
        << "keys typed in the terminal went elsewhere; it got: " << contents(typedFile);

    // Closed on purpose, it gives the keyboard back to the terminal.
    bool firstIgnored = false;
    ASSERT_TRUE(returnOnceSettled(raised, c.title, firstIgnored)) << keyboardReport();
    EXPECT_TRUE(firstIgnored) << "the Return given as the keyboard came closed it";
    EXPECT_TRUE(keyboardIn(typing)) << "the keyboard did not go back: " << keyboardReport();
    if (!c.closedLog.empty()) {
        EXPECT_TRUE(folder.waitFor([&] { return e2etest::logged(folder.path(), "Message Closed", c.closedLog); }))
            << "no log line of the reminder's closing by key";
    }

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Raised, RaisedWhileTypingTest,
    ::testing::Values(RaisedCase{"LogEvents=0\n", "Run Program", false, "Error Code 2", {}},
                      RaisedCase{"LogEvents=1\n", "Display Message", false, ReminderTitle, "Call Anna (Close) by key"},
                      RaisedCase{"LogEvents=1\nUseModalMessage=1\n", "Display Message", false, ReminderTitle,
                                 "Call Anna (Close) by key"},
                      RaisedCase{"LogEvents=1\n", "Run Program", true, engine::kConfirmTaskTitle, {}}));

TEST_F(QvReminderKeyboardX11Test, EscapesThatCloseTheFileDialogOverAReminderLeaveTheReminderUp) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    ASSERT_TRUE(keys(frame, {"alt+f", "i", "s"}));
    const platform::WindowId chooser = opened("Import File");
    ASSERT_NE(chooser, 0u) << "no file dialog";

    ASSERT_TRUE(addWhileRunning(folder, e2etest::dailyTask("Call Anna", "Display Message")));
    platform::WindowId reminder = 0;
    ASSERT_TRUE(watch->until([&] { return (reminder = shown(ReminderTitle, true)) != 0; }, std::chrono::seconds(40)))
        << "no reminder";
    ASSERT_TRUE(keyboardIn(chooser)) << "the reminder took the keyboard: " << keyboardReport();

    // Two Escapes at full speed: the first closes the dialog, the second finds the reminder with the keyboard or
    // the window under the dialog; the Returns after them likewise.
    xdotool({"key", "--delay", "0", "Escape", "Escape"});
    EXPECT_TRUE(watch->until([&] { return shown("Import File") == 0; })) << "the Escape did not close the dialog";
    xdotool({"key", "--delay", "0", "Return", "Return"});
    ASSERT_TRUE(watch->caughtUp(reminder));
    EXPECT_NE(shown(ReminderTitle, true), 0u) << "keys meant for the dialog closed the reminder";
    EXPECT_FALSE(e2etest::logged(folder.path(), "Message Closed"));

    // The title bar's close box closes it, and the log tells so.
    ASSERT_TRUE(windows->close(reminder));
    EXPECT_TRUE(watch->until([&] { return shown(ReminderTitle, true) == 0; })) << "the close box did not close it";
    EXPECT_TRUE(folder.waitFor([&] {
        return e2etest::logged(folder.path(), "Message Closed", "Call Anna (close box)");
    })) << "no log line of the reminder's closing by the close box";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvReminderKeyboardX11Test, AReminderDueWhileTheUserTypesElsewhereTakesNoKeyAndStaysUntilClosedOnPurpose) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";

    // Enter Birthdays, a date it cannot read typed into its date, and the box that says so.
    ASSERT_TRUE(keys(frame, {"alt+a", "b"}));
    platform::WindowId wizard = 0;
    ASSERT_TRUE(watch->until([&] { return (wizard = shown(WizardTitle)) != 0; })) << "no birthday wizard";
    ASSERT_TRUE(keys(wizard, {"alt+e", "9", "9", "slash", "9", "9", "Tab"}));
    platform::WindowId box = 0;
    ASSERT_TRUE(watch->until([&] { return (box = shown(InvalidDateTitle, true)) != 0; })) << "no Invalid Date box";
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == box; })) << "the box never had the keyboard";

    // A reminder falls due meanwhile: the program sees the change in its folder.
    bool added = false;
    for (int attempt = 0; attempt < 100 && !added; ++attempt)
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            added = e2etest::tryAddTask(files, e2etest::dailyTask("Call Anna", "Display Message"),
                                        "About the quarterly report")
                        .has_value();
            files.Access<data::SCHEDULE>().Close();
        });
    ASSERT_TRUE(added) << "the reminder's task could not be added";
    platform::WindowId reminder = 0;
    ASSERT_TRUE(watch->until([&] { return (reminder = shown(ReminderTitle, true)) != 0; }, std::chrono::seconds(40)))
        << "no reminder";
    EXPECT_TRUE(watch->until([&] { return stackPlace(reminder) == 0; })) << "the reminder is not on top";
    EXPECT_EQ(windows->foreground(), box) << "the reminder took the keyboard from the box";

    // The Return meant for the box, typed where the keyboard is.
    xdotool({"key", "Return"});
    EXPECT_TRUE(watch->until([&] { return shown(InvalidDateTitle, true) == 0; })) << "the box did not get the Return";
    // Back in the wizard, the unreadable date and a Return bring the box again: the keys still go there.
    EXPECT_TRUE(keyboardIn(wizard)) << "the closed box did not give the keyboard back: " << keyboardReport();
    // The box takes the keyboard (settled, so that it asks for it no more) before the reminder is brought forward.
    xdotool({"key", "Return"});
    EXPECT_NE(opened(InvalidDateTitle, true), 0u) << "the wizard did not get Return: " << keyboardReport();
    EXPECT_NE(shown(ReminderTitle, true), 0u) << "the reminder was closed by keys meant for another window";
    EXPECT_FALSE(e2etest::logged(folder.path(), "Message Closed"));

    // Closed on purpose: brought forward, its Close taken with Return once it has had the keyboard a moment.
    bool firstIgnored = false;
    ASSERT_TRUE(returnOnceSettled(reminder, ReminderTitle, firstIgnored)) << keyboardReport();
    EXPECT_TRUE(firstIgnored) << "the Return given as the keyboard came closed it";
    EXPECT_TRUE(folder.waitFor([&] {
        return e2etest::logged(folder.path(), "Message Closed", "Call Anna (Close) by key");
    })) << "no log line of the reminder's closing";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace
