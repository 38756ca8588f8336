// A hot key defined in the running program's form, driven only by keys from outside on a real X server: once the
// form closes the program grabs the new key, and pressing it types the key's text into the window in front, with
// no restart.

#include "QvProgram.h"
#include "QvX11Test.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using QvHotKeyFormX11Test = e2etest::QvX11Test;

} // namespace

TEST_F(QvHotKeyFormX11Test, AKeyDefinedInTheFormTypesItsTextAtOnce) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    auto target = startWindow({"--title", "Notes"});
    ASSERT_TRUE(target->ready());
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(ctrlAltGrabbedElsewhere(XK_t));

    // Actions > New Hot Key.
    ASSERT_TRUE(keys(frame, {"alt+a", "h"}));
    platform::WindowId form = 0;
    ASSERT_TRUE(watch->until([&] { return (form = shown("New Hot Key")) != 0; })) << "no hot-key form";
    // From Control (ticked, as Shift is): tick Alt, clear Shift, pass Win, choose T in the key list.
    ASSERT_TRUE(keys(form, {"Tab", "space", "Tab", "space", "Tab", "Tab", "t"}));
    ASSERT_TRUE(keys(form, {"alt+n"})); // the Text page, on the text box
    xdotool({"type", "--delay", "40", "Dear Sir,"});
    ASSERT_TRUE(keys(form, {"alt+o"}));
    ASSERT_TRUE(watch->until([&] { return shown("New Hot Key") == 0; })) << "the form stayed open";
    ASSERT_TRUE(pumpUntil([&] { return ctrlAltGrabbedElsewhere(XK_t); })) << "qv did not take the new hot key";

    ASSERT_TRUE(windows->activate(target->window()));
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == target->window(); }));
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_EQ(target->typedText(9), "Dear Sir,");

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}
