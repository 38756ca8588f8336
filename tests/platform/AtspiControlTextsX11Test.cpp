// The control texts read from a real accessibility bus on the test's own X server: a program that stops answering
// on the bus is passed over, not waited on, and read again once it answers; and a session without a bus of its own
// gets one for the reader's life, named on the display, and has it taken away again.

#include "platform/AtspiControlTexts.h"

#include "support/ChildProcess.h"
#include "support/SessionBus.h"
#include "support/X11Desktop.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <csignal>
#include <cstdlib>

namespace platform {
namespace {

class AtspiControlTextsX11Test : public testsupport::X11DesktopTest {
protected:
    // The accessibility bus the display names to the programs on it; empty when it names none.
    std::string busOnDisplay() {
        Display* display = session->display();
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string address;
        if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "AT_SPI_BUS", False), 0,
                               LONG_MAX / 4, False, XA_STRING, &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            address.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return address;
    }
    ControlOwner owner(unsigned long window, const char* title) { return {window, windows->processId(window), title}; }
};

TEST_F(AtspiControlTextsX11Test, AProgramThatStopsAnsweringIsPassedOverAndReadAgainOnceItAnswers) {
    testsupport::SessionBus bus(server->display());
    ASSERT_TRUE(bus.started());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    AtspiControlTexts controls(session);
    auto bare = startWindow({"--title", "Bare Window"});
    ASSERT_TRUE(bare->ready());
    const ControlTextsAnswer nothing = controls.textsOf(owner(bare->window(), "Bare Window"));
    EXPECT_TRUE(nothing.texts.empty());
    ASSERT_TRUE(watch->until([&] { return bus.accessibilityEnabled(); }));

    testsupport::ChildProcess dialog({VELMORA_ACCESSIBLE_WINDOW, "Stopping Dialog", "Saved"},
                                     {{"DISPLAY", server->display()}, {"QT_QPA_PLATFORM", "xcb"}});
    const auto shown = dialog.waitForLineStartingWith("window 0x");
    ASSERT_TRUE(shown);
    const unsigned long window = std::stoul(shown->substr(std::string("window ").size()), nullptr, 16);
    const std::vector<std::string> both{"Saved", "OK"};
    ASSERT_TRUE(watch->until([&] { return controls.textsOf(owner(window, "Stopping Dialog")).texts == both; }));

    // Stopped, it answers nothing: the look gives up, and it is not taken for a window without texts.
    ::kill(dialog.pid(), SIGSTOP);
    const ControlTextsAnswer stopped = controls.textsOf(owner(window, "Stopping Dialog"));
    EXPECT_FALSE(stopped.answered) << testing::PrintToString(stopped.texts);
    EXPECT_TRUE(stopped.texts.empty());
    ::kill(dialog.pid(), SIGCONT);
    EXPECT_TRUE(watch->until([&] {
        const ControlTextsAnswer again = controls.textsOf(owner(window, "Stopping Dialog"));
        return again.answered && again.texts == both;
    }));
}

TEST_F(AtspiControlTextsX11Test, ASessionWithoutABusGetsOneForTheReadersLife) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("AT_SPI_BUS_ADDRESS");
    auto bare = startWindow({"--title", "Bare Window"});
    ASSERT_TRUE(bare->ready());
    std::string address;
    {
        AtspiControlTexts controls(session);
        EXPECT_EQ(busOnDisplay(), "") << "started before a text was wanted";
        const ControlTextsAnswer answer = controls.textsOf(owner(bare->window(), "Bare Window"));
        EXPECT_TRUE(answer.texts.empty());
        address = busOnDisplay();
        ASSERT_NE(address, "");
        // The bus answers: a client can say hello to it.
        testsupport::ChildProcess hello({"dbus-send", "--bus=" + address, "--print-reply",
                                         "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus.GetId"});
        EXPECT_EQ(hello.waitForExit(), 0);
    }
    EXPECT_EQ(busOnDisplay(), "");
    testsupport::ChildProcess hello({"dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                                     "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"});
    EXPECT_NE(hello.waitForExit(), 0) << "the bus outlived its reader";
}

} // namespace
} // namespace platform
