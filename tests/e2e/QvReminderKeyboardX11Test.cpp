// What the scheduler raises by itself while the user types, under a real window manager (openbox): a reminder that
// falls due while the user types in another window of the program, a run's error box, a question or a reminder
// while the user types at full speed in another program (a terminal). Each comes up on top without the keyboard,
// the keys typed go on where they were typed, a key that reaches it the moment it has the keyboard does not close
// it, and once closed on purpose the keyboard goes back where it was; the event log says how a reminder was closed.
// A window of the program that closes gives the keyboard back to the window that opened it, never to a reminder
// that came up meanwhile; Escape closes a reminder wherever its keyboard sits once the user has given it the
// keyboard. A box a task raises holds the frame: its menus refuse until it is answered, and what was typed there is
// never acted on later. The mail server's late refusal of a message sent from the message list comes up the same way.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/SchedulerTick.h"
#include "support/FakePrograms.h"
#include "support/SmtpServer.h"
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
constexpr std::string_view MailErrorTitle = "Mail Error";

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
    // The shown top-level window whose title is the text, other than the one given; 0 when none.
    platform::WindowId shownBesides(std::string_view title, platform::WindowId besides) {
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible && entry.text == title && entry.id != besides)
                return entry.id;
        return 0;
    }
    // Waits for the reminder of a task added now, due a second ago.
    platform::WindowId reminderOf(e2etest::QvDataFolder& folder, std::string_view description) {
        platform::WindowId reminder = 0;
        if (!addWhileRunning(folder, e2etest::dailyTask(description, "Display Message"), "About the quarterly report"))
            return 0;
        watch->until([&] { return (reminder = shown(ReminderTitle, true)) != 0; }, std::chrono::seconds(40));
        return reminder;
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

// A window of the program over which a reminder comes up, and how the user closes it.
struct OverCase {
    const char* name;
    std::vector<std::string> openerKeys; // typed in the frame: the window beneath
    std::string_view openerTitle;
    std::vector<std::string> overKeys; // typed in that window: the window over it
    std::string_view overTitle;
    std::vector<std::string> closeKeys; // typed in the window over it: it closes
};

class KeyboardBackToTheOpenerTest : public QvReminderKeyboardX11Test, public ::testing::WithParamInterface<OverCase> {};

TEST_P(KeyboardBackToTheOpenerTest, AWindowClosingOverAReminderGivesTheKeyboardToItsOpenerAndTheReminderStays) {
    const OverCase& c = GetParam();
    e2etest::QvDataFolder folder("LogEvents=1\n");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    ASSERT_TRUE(keys(frame, c.openerKeys));
    const platform::WindowId opener = opened(c.openerTitle, true);
    ASSERT_NE(opener, 0u) << "no " << c.openerTitle << ": " << keyboardReport();
    ASSERT_TRUE(keys(opener, c.overKeys));
    platform::WindowId over = 0;
    ASSERT_TRUE(watch->until([&] { return (over = shownBesides(c.overTitle, opener)) != 0; })) << "no " << c.overTitle;
    ASSERT_TRUE(settledWithKeyboard(over)) << keyboardReport();

    // The reminder comes up while the window over the opener has the keyboard, and leaves it there.
    const platform::WindowId reminder = reminderOf(folder, "Call Anna");
    ASSERT_NE(reminder, 0u) << "no reminder";
    EXPECT_TRUE(keyboardIn(over)) << "the reminder took the keyboard: " << keyboardReport();

    for (const std::string& key : c.closeKeys)
        xdotool({"key", key});
    EXPECT_TRUE(watch->until([&] { return shownBesides(c.overTitle, opener) == 0; })) << "it did not close";
    EXPECT_TRUE(keyboardIn(opener)) << "the keyboard did not go back to the window beneath: " << keyboardReport();

    // The user goes on in the windows beneath, by habit and over more than the moment a window waits for its keys:
    // the first Escape closes the opener, the others find the frame.
    xdotool({"key", "--delay", "400", "Escape", "Return", "Escape", "Return", "Escape"});
    ASSERT_TRUE(watch->caughtUp(reminder)) << "the program does not answer";
    EXPECT_NE(shown(ReminderTitle, true), 0u) << "keys meant for the program's other windows closed the reminder";
    EXPECT_FALSE(e2etest::logged(folder.path(), "Message Closed"));
    EXPECT_EQ(shown(c.openerTitle, true), 0u) << "the Escape meant for the window beneath went elsewhere";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Over, KeyboardBackToTheOpenerTest,
    ::testing::Values(
        OverCase{
            "NewScriptTemplate", {"alt+f", "s", "s"}, "Script Templates", {"alt+n"}, "New Script Template", {"Escape"}},
        // The file dialog's own box, its title the dialog's, closed with the Return meant for it.
        OverCase{"FileNotFound",
                 {"alt+f", "i", "s"},
                 "Import File",
                 {"n", "o", "n", "e", "period", "c", "s", "v", "Return"},
                 "Import File",
                 {"Return"}}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

TEST_F(QvReminderKeyboardX11Test, EscapeFromTheRemindersTextClosesItOnceItHasHadTheKeyboard) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    const platform::WindowId reminder = reminderOf(folder, "Call Anna");
    ASSERT_NE(reminder, 0u) << "no reminder";

    // A click in the middle of the reminder puts the keyboard in its text.
    const std::optional<platform::ScreenRect> place = windows->screenRect(reminder);
    ASSERT_TRUE(place);
    xdotool({"mousemove", "--window", std::to_string(reminder), std::to_string(place->width / 2),
             std::to_string(place->height / 2), "click", "1"});
    bool firstIgnored = false;
    ASSERT_TRUE(keyOnceSettled(reminder, ReminderTitle, "Escape", firstIgnored)) << "Escape did not close it";
    EXPECT_TRUE(firstIgnored) << "the Escape given as the keyboard came closed it";
    EXPECT_TRUE(folder.waitFor([&] {
        return e2etest::logged(folder.path(), "Message Closed", "Call Anna (Close) by key");
    })) << "no log line of the reminder's closing by key";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvReminderKeyboardX11Test, ConfirmTaskHoldsTheFrameWhoseMenusRefuseAndNothingTypedThereActsLater) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::filesystem::path mark = folder / "ran.txt";
    const std::filesystem::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    ASSERT_TRUE(keys(frame, {}));

    // Two tasks fall due: the first asks before it runs.
    data::SCHEDULE asking = e2etest::markingTask("confirm", program, mark, -200);
    asking.UserSkip = 1;
    ASSERT_TRUE(addWhileRunning(folder, asking));
    ASSERT_TRUE(addWhileRunning(folder, e2etest::markingTask("next", program, mark)));
    platform::WindowId box = 0;
    ASSERT_TRUE(
        watch->until([&] { return (box = shown(engine::kConfirmTaskTitle, true)) != 0; }, std::chrono::seconds(40)))
        << "no " << engine::kConfirmTaskTitle;
    ASSERT_TRUE(keyboardIn(frame)) << "the question took the keyboard: " << keyboardReport();

    // File > Exit and Lists > Scheduled Tasks typed in the frame, and its File menu clicked and Exit's letter typed:
    // the frame refuses all of it while the question stands.
    xdotool({"key", "--delay", "0", "alt+f", "x", "alt+l", "s"});
    xdotool({"mousemove", "--window", std::to_string(frame), "20", "10", "click", "1"});
    xdotool({"key", "x"});
    ASSERT_TRUE(watch->caughtUp(frame)) << "the program does not answer";
    EXPECT_FALSE(qv->waitForExit(std::chrono::milliseconds(0)))
        << "the Exit chosen under the question ended the program";
    EXPECT_NE(shown(engine::kConfirmTaskTitle, true), 0u) << "the keys typed in the frame answered the question";
    EXPECT_EQ(shown("Scheduled Tasks", true), 0u) << "the frame's menu opened a window under the question";
    EXPECT_TRUE(e2etest::linesOf(mark).empty()) << "a task ran while the question held the scheduler";

    // Answered No by its close box: the first task is skipped, the second runs, and nothing typed in the frame
    // meanwhile acts now: the program still runs and opened nothing.
    ASSERT_TRUE(windows->close(box));
    EXPECT_TRUE(folder.waitFor([&] { return e2etest::linesOf(mark) == std::vector<std::string>{"next"}; }))
        << "the second task did not run once the question was answered";
    EXPECT_TRUE(e2etest::logged(folder.path(), "Task skipped", "confirm"));
    ASSERT_TRUE(watch->caughtUp(frame)) << "the program does not answer";
    EXPECT_FALSE(qv->waitForExit(std::chrono::milliseconds(0)))
        << "an Exit typed under the question ended the program later";
    EXPECT_EQ(shown("Scheduled Tasks", true), 0u) << "a choice typed under the question acted later";

    // The frame acts again: File > Exit ends the program, and no task runs after it.
    ASSERT_TRUE(keys(frame, {"alt+f", "x"}));
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(e2etest::linesOf(mark), std::vector<std::string>{"next"});
}

TEST_F(QvReminderKeyboardX11Test, AMailErrorAfterSendComesUpWithoutTheKeyboardWhileTheUserTypesInAContact) {
    testsupport::SmtpServer server({.refusedRecipients = {"nobody@example.net"}, .auth = {}, .refusalDelaySeconds = 4});
    e2etest::QvDataFolder folder("LogEvents=1\nHost=" + server.host() + "\nSender=me@example.net\n");
    folder.withFiles([](data::QvFileSet& files) {
        auto& access = files.Access<data::MESSAGES>();
        access.Open();
        access.PrimeRecord();
        runtime::setText(files.record<data::MESSAGES>().EmailTo, "nobody@example.net");
        runtime::setText(files.record<data::MESSAGES>().Subject, "Quarterly report");
        EXPECT_EQ(access.Insert(), runtime::Level::Benign);
        access.Close();
    });
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";

    // A new contact, its name typed and the keyboard on its notes.
    ASSERT_TRUE(keys(frame, {"alt+a", "c"}));
    const platform::WindowId contact = opened("New Contact");
    ASSERT_NE(contact, 0u) << "no contact form: " << keyboardReport();
    xdotool({"type", "--delay", "40", "Berg"});
    ASSERT_TRUE(keys(contact, {"ctrl+Tab", "ctrl+Tab"}));

    // The message sent from the list, and the user back in the contact's notes typing at full speed.
    ASSERT_TRUE(keys(frame, {"alt+l", "e"}));
    const platform::WindowId list = opened("E-mail Messages", true);
    ASSERT_NE(list, 0u) << "no message list";
    ASSERT_TRUE(keys(list, {"alt+m"}));
    ASSERT_TRUE(keys(contact, {}));
    std::string typed;
    platform::WindowId box = 0;
    ASSERT_TRUE(watch->until(
        [&] {
            const std::string chunk = "notes " + std::to_string(typed.size()) + " ";
            typeFast(chunk);
            typed += chunk;
            return (box = shown(MailErrorTitle, true)) != 0;
        },
        std::chrono::seconds(60)))
        << "no " << MailErrorTitle;
    typeFast("after it came");
    typed += "after it came";
    ASSERT_TRUE(watch->caughtUp(box)) << "the program does not answer";
    EXPECT_TRUE(watch->until([&] { return stackPlace(box) == 0; })) << "it is not on top";
    EXPECT_TRUE(keyboardIn(contact)) << "it took the keyboard: " << keyboardReport();

    // The contact saved keeps every key typed.
    ASSERT_TRUE(keys(contact, {"alt+o"}));
    ASSERT_TRUE(watch->until([&] { return shown("New Contact") == 0; })) << "the contact form did not close";
    std::string notes;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::CONTACT>().Open();
        runtime::DataFile& file = files.File<data::CONTACT>();
        if (file.set(data::CONTACT::KeyLastName) == runtime::ErrorCode::NoError &&
            file.next() == runtime::ErrorCode::NoError)
            notes = file.memo(std::size_t(file.declaration().memoIndex(data::CONTACT::NotesMemo.name)));
        files.Access<data::CONTACT>().Close();
    });
    EXPECT_EQ(notes, typed) << "keys typed in the contact went elsewhere";

    // Read and closed on purpose.
    EXPECT_NE(shown(MailErrorTitle, true), 0u) << "keys typed in the contact closed the box";
    bool firstIgnored = false;
    ASSERT_TRUE(returnOnceSettled(box, MailErrorTitle, firstIgnored)) << keyboardReport();
    EXPECT_TRUE(firstIgnored) << "the Return given as the keyboard came closed it";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace
