// The program on a real X server: a hot key stored in its data folder is grabbed when it starts, and pressing it
// (with xdotool, from outside) types the key's text into the program in front; keys another client holds are
// told of without holding up the scheduler.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "app/HotKeyRows.h"
#include "platform/VirtualKeys.h"
#include "platform/X11HotKeys.h"
#include "platform/X11Session.h"
#include "runtime/FixedText.h"
#include "support/FakePrograms.h"
#include "support/X11Desktop.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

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

TEST_F(QvHotKeyX11Test, KeysAnotherClientHoldsAreLoggedAndTheTaskDueMeanwhileRunsOnTime) {
    // Another client has Ctrl+Alt+J and Ctrl+Alt+G first: the server refuses qv's grabs of them.
    constexpr unsigned CtrlAlt = platform::hotkeymod::Ctrl | platform::hotkeymod::Alt;
    platform::X11HotKeys other(platform::X11Session::Open(nullptr, server->display()));
    ASSERT_TRUE(other.registerHotKey(1, CtrlAlt, 'J'));
    ASSERT_TRUE(other.registerHotKey(2, CtrlAlt, 'G'));

    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::filesystem::path mark = folder / "ran.txt";
    const std::filesystem::path program = testsupport::writeProgram(folder / "mark", "echo ran > \"$1\"");
    constexpr std::int32_t DueIn = 500; // hundredths: five seconds after the folder is made
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    folder.withFiles([&](data::QvFileSet& files) {
        for (const char* key : {"Ctrl-Alt-J", "Ctrl-Alt-G", "Ctrl-Alt-K"})
            enginetest::storeHotKey(files, {.key = key, .textType = "Type", .text = "x"});
        files.Access<data::SCHEDULE>().Open();
        data::SCHEDULE task = e2etest::dailyTask("Marks", "Run Program", DueIn);
        runtime::setText(task.Command, "\"" + program.string() + "\" \"" + mark.string() + "\"");
        e2etest::addTask(files, task);
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = folder.startQv(server->display());
    ASSERT_TRUE(qv->started());
    // The free key is taken; the refused two are logged together, once.
    ASSERT_TRUE(pumpUntil([&] { return ctrlAltGrabbedElsewhere(XK_k); })) << "qv did not take the free hot key";
    ASSERT_TRUE(folder.waitFor([&] { return e2etest::logged(folder.path(), "Hot Key"); }, std::chrono::seconds(30)));
    const std::vector<e2etest::LogLine> lines = e2etest::logLines(folder.path());
    int told = 0;
    for (const e2etest::LogLine& line : lines)
        if (line.label == "Hot Key") {
            ++told;
            EXPECT_NE(line.text.find("Ctrl-Alt-J"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("Ctrl-Alt-G"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("Ctrl-Alt-K"), std::string::npos) << line.text;
        }
    EXPECT_EQ(told, 1);

    // Nobody answers the notice, and the task due meanwhile runs all the same, within moments of its time.
    ASSERT_TRUE(folder.waitFor([&] { return std::filesystem::exists(mark); }, std::chrono::seconds(60)))
        << "the task never ran: the refused keys held the scheduler";
    EXPECT_LT(std::chrono::steady_clock::now() - due, std::chrono::seconds(15)) << "the task ran late";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}
