// A reminder that falls due while the user types in another window of the program, under a real window manager
// (openbox): it comes up on top, the Return typed for the other window's box a moment later goes to that box, and
// the reminder stays until it is closed on purpose; the event log says how it was closed.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

constexpr std::string_view WizardTitle = "Birthday/Anniversary Wizard";
constexpr std::string_view InvalidDateTitle = "Invalid Date";
constexpr std::string_view ReminderTitle = "Message";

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
};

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

    // Closed on purpose: brought forward, its Close taken with Return.
    ASSERT_TRUE(keys(reminder, {"Return"})) << keyboardReport();
    EXPECT_TRUE(watch->until([&] { return shown(ReminderTitle, true) == 0; })) << "the reminder did not close";
    EXPECT_TRUE(folder.waitFor([&] { return e2etest::logged(folder.path(), "Message Closed", "Call Anna (Close)"); }))
        << "no log line of the reminder's closing";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace
