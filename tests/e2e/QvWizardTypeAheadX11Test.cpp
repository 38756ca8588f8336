// The program wizard under a real window manager, typed into at full speed as a person who knows the keys does:
// the remembered category puts the cursor in the description; Tab goes on to Next, whose Space turns the page, and
// Alt+N turns the next. Each page turn is acted on a moment after its key, and keys that arrive in that moment
// belong to the new page: none is lost to the button that turned it or lands in the page it left.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using QvWizardTypeAheadX11Test = e2etest::QvX11TestOn<testsupport::X11WindowManagerTest>;

TEST_F(QvWizardTypeAheadX11Test, KeysTypedWhileAPageTurnsLandOnTheNewPage) {
    e2etest::QvDataFolder folder;
    e2etest::putSetting(folder, "QVCATRun Program", "Work");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";

    ASSERT_TRUE(keys(frame, {"alt+a", "p"})); // Actions > New Program (Wizard)
    platform::WindowId wizard = 0;
    ASSERT_TRUE(watch->until([&] { return (wizard = shown("Start Program Wizard")) != 0; })) << "no wizard";
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == wizard; })) << "the wizard never had the keys";

    // A weekday a week or more ahead, so the Monday-to-Friday rule takes it without a warning.
    std::int32_t start = runtime::SystemClock::instance().now().date + 7;
    while (start % 7 == 0 || start % 7 == 6)
        ++start;
    const std::string startText = runtime::Picture::parse("@d3").format(double(start));
    // The description is left by Tab for Next, whose Space turns to the command ("Mnemonic" meets only the
    // button); Alt+N turns on to the schedule, where the start date is typed over; Alt+O ends the wizard.
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "0", "Mnemonic test"});
    xdotool({"key", "alt+n"});
    xdotool({"type", "--delay", "0", startText});
    xdotool({"key", "alt+o"});
    const bool closed = watch->until([&] { return shown("Start Program Wizard") == 0; });
    if (!closed)
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible)
                ADD_FAILURE() << "shown: " << entry.text;
    ASSERT_TRUE(closed) << "the wizard stayed open";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    const std::vector<data::SCHEDULE> rows = e2etest::taskRows(folder);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].Command))), "test");
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].Description))), "Program: test");
    EXPECT_EQ(rows[0].Date, start) << startText;
    EXPECT_EQ(std::string(runtime::clip(runtime::text(rows[0].Category))), "Work");
}

} // namespace
