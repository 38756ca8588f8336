// The program on a real X server: a hot key stored in its data folder is grabbed when it starts, and pressing it
// (with xdotool, from outside) types the key's text into the program in front.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "app/HotKeyRows.h"
#include "support/X11Desktop.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

using QvHotKeyX11Test = e2etest::QvX11Test;

} // namespace

TEST_F(QvHotKeyX11Test, AStoredHotKeyTypesItsTextIntoTheProgramInFront) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    folder.withFiles([](data::QvFileSet& files) {
        enginetest::storeHotKey(files, {.key = "Ctrl-Alt-T", .textType = "Type", .text = "Dear Sir,\r\nyours[ENTER]"});
    });
    auto target = startWindow({"--title", "Notes"});
    ASSERT_TRUE(target->ready());

    auto qv = folder.startQv(server->display());
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(pumpUntil([&] { return ctrlAltGrabbedElsewhere(XK_t); })) << "qv did not take the hot key";
    ASSERT_TRUE(windows->activate(target->window()));
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == target->window(); }));

    xdotool({"key", "ctrl+alt+t"});
    // One Enter for the line break, none of the hot key's modifiers on the letters.
    EXPECT_EQ(target->typedText(16), "Dear Sir,\ryours\r");

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}
