/*
 * Tests finding, activating, measuring and closing windows on a real X server. Each test starts
 * small window programs, waits until they are ready, and compares what finder and windows report
 * with the ids the programs give or with xdotool's answers. The first fixture expects changes to
 * show directly, while the window manager fixture has to wait for another process to carry them
 * out. Changes made over watch or session are followed by XSync, so that the server has them
 * before the next question. The last test needs no window and looks only at the messages for a
 * failed connection.
 */
#include "support/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace platform {
namespace {

using testsupport::TestWindowProgram;

class X11WindowSystemTest : public testsupport::X11DesktopTest {};

TEST_F(X11WindowSystemTest, EachTitlePatternKindFindsTheProgramsWindow) {
    auto editor = startWindow({"--title", "Untitled - Editor", "--class", "Editor"});
    auto viewer = startWindow({"--title", "Report - Viewer"});
    ASSERT_TRUE(editor->ready() && viewer->ready());
    // Without a star the whole title must match, ignoring case and trailing spaces, so "Editor"
    // alone finds nothing. A leading star matches anywhere in the title: "*port -" is found inside
    // "Report - Viewer". A trailing star matches the beginning only, and text after it does not
    // count, as in "Report*anything". A tilde in front does not change which window is found.
    const struct {
        const char* pattern;
        WindowId window;
    } cases[] = {
        {"Untitled - Editor", editor->window()},
        {"untitled - editor   ", editor->window()},
        {"*VIEWER", viewer->window()},
        {"*port -", viewer->window()},
        {"untitled*", editor->window()},
        {"Report*anything", viewer->window()},
        {"~*Editor", editor->window()},
        {"Editor", 0},
        {"*Nowhere", 0},
        {"Viewer*", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(finder->FindWindowByTitle(c.pattern), c.window) << c.pattern;
    // The last search, for "Viewer*", matched nothing, yet the editor must still be in the list:
    // it holds the windows looked through, not just the matches.
    const auto& list = finder->WindowList;
    const auto entry = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.id == editor->window(); });
    ASSERT_NE(entry, list.end());
    EXPECT_EQ(entry->className, "Editor");
    EXPECT_TRUE(entry->visible);
}

TEST_F(X11WindowSystemTest, TheTopmostMatchingWindowIsFoundFirst) {
    auto first = startWindow({"--title", "Alpha One"});
    auto second = startWindow({"--title", "Alpha Two"});
    ASSERT_TRUE(first->ready() && second->ready());
    EXPECT_EQ(finder->FindWindowByTitle("alpha*"), second->window()); // mapped last: on top
    XRaiseWindow(watch->display(), first->window());
    // Without the sync the raise could still wait in the connection's buffer while finder reads
    // the stacking order.
    XSync(watch->display(), False);
    EXPECT_EQ(finder->FindWindowByTitle("alpha*"), first->window());
}

TEST_F(X11WindowSystemTest, AChildTextPicksTheWindowThatHasIt) {
    auto plain = startWindow({"--title", "Setup", "--child", "Cancel"});
    auto asking = startWindow({"--title", "Setup", "--child", "Cancel", "--child", "OK"});
    ASSERT_TRUE(plain->ready() && asking->ready());
    XRaiseWindow(watch->display(), plain->window()); // the window without "OK" is listed first
    XSync(watch->display(), False);
    // An empty child text sets no condition, so the topmost "Setup" wins. With "ok" that window is
    // passed over, because its only child is "Cancel"; case does not matter here either.
    EXPECT_EQ(finder->MatchWindowTitle("Setup", ""), plain->window());
    EXPECT_EQ(finder->MatchWindowTitle("Setup", "ok"), asking->window());
    EXPECT_EQ(finder->MatchWindowTitle("*set", "Retry"), 0u);
    // Searched again because ListChildWindows takes no window and lists the children of the last
    // match, and the search just above found none.
    finder->MatchWindowTitle("Setup", "ok");
    finder->ListChildWindows();
    std::vector<std::string> texts;
    for (const auto& child : finder->ChildWindowList)
        texts.push_back(child.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"OK", "Cancel"})); // topmost first
}

TEST_F(X11WindowSystemTest, AHiddenWindowIsFoundOnlyWhileHiddenWindowsCount) {
    auto hidden = startWindow({"--title", "Hidden Tool", "--unmapped"});
    ASSERT_TRUE(hidden->ready());
    EXPECT_EQ(finder->FindWindowByTitle("Hidden Tool"), hidden->window());
    // Unmapped windows count as matches until this is set; afterwards the same search for the same
    // window, which still exists, gives 0.
    finder->setExcludeHiddenWindows(true);
    EXPECT_EQ(finder->FindWindowByTitle("Hidden Tool"), 0u);
}

TEST_F(X11WindowSystemTest, AWaitEndsWhenTheWindowAppearsAndWhenItGoes) {
    // Makes sure no such window exists beforehand, so that a later match can only be the program
    // started next.
    ASSERT_EQ(finder->FindWindowByTitle("*Late Comer"), 0u);
    testsupport::ChildProcess late({VELMORA_TEST_WINDOW, "--title", "The Late Comer"},
                                   {{"DISPLAY", server->display()}});
    WindowId found = 0;
    // Nothing has waited for the new program to be ready, so the search runs repeatedly while it
    // is still starting.
    ASSERT_TRUE(watch->until([&] { return (found = finder->FindWindowByTitle("*Late Comer")) != 0; }));
    // The program prints "window " and then its id in hexadecimal. substr(7) skips that prefix, so
    // "window 1a" would give 26.
    EXPECT_EQ(found, std::strtoul(late.waitForLineStartingWith("window ")->substr(7).c_str(), nullptr, 16));
    // "~*Late Comer": wait until it is gone.
    late.signal(SIGTERM);
    // The signal returns before the process has ended and the server has removed its window, so
    // the result is polled.
    EXPECT_TRUE(watch->until([&] { return finder->FindWindowByTitle("~*Late Comer") == 0; }));
}

TEST_F(X11WindowSystemTest, SetFocusGivesTheWindowTheKeyboard) {
    auto left = startWindow({"--title", "Left"});
    auto right = startWindow({"--title", "Right"});
    ASSERT_TRUE(left->ready() && right->ready());
    for (const auto& program : {left.get(), right.get()}) {
        ASSERT_TRUE(windows->activate(program->window()));
        // xdotool asks the server on its own, which makes this a check on activate that does not
        // depend on windows.
        EXPECT_EQ(xdotool({"getwindowfocus"}), std::to_string(program->window()));
        EXPECT_EQ(windows->foreground(), program->window());
        EXPECT_EQ(program->nextLine("FocusIn"), "FocusIn");
    }
    EXPECT_FALSE(windows->activate(0));
}

TEST_F(X11WindowSystemTest, TheWindowInFrontHasItsTitleRead) {
    // The three escaped bytes are an em dash in UTF-8; they must come back unchanged.
    auto mail = startWindow({"--title", "Inbox \xe2\x80\x94 Mail"});
    ASSERT_TRUE(mail->ready());
    ASSERT_TRUE(windows->activate(mail->window()));
    EXPECT_EQ(windows->windowTitle(windows->foreground()), "Inbox \xe2\x80\x94 Mail");
    // No window and an id that belongs to no window both give an empty title, so a caller cannot
    // tell them from an untitled window by the text alone.
    EXPECT_EQ(windows->windowTitle(0), "");
    EXPECT_EQ(windows->windowTitle(0x7fffff0), ""); // no such window
}

TEST_F(X11WindowSystemTest, TellsWhereTheWindowIsAndWhichProgramOwnsIt) {
    auto program = startWindow({"--title", "Placed", "--geometry", "320x240+50+60"});
    ASSERT_TRUE(program->ready());
    const auto rect = windows->screenRect(program->window());
    ASSERT_TRUE(rect);
    // Confirms first that the server really put the window at 50,60; otherwise a misplaced window
    // would look like a wrong answer from screenRect.
    EXPECT_EQ(xdotool({"getwindowgeometry", std::to_string(program->window())}).find("Position: 50,60") !=
                  std::string::npos,
              true);
    EXPECT_EQ(rect->left, 50);
    EXPECT_EQ(rect->top, 60);
    EXPECT_EQ(rect->width, 320);
    EXPECT_EQ(rect->height, 240);
    // The path given to the test may contain links or relative parts; canonical resolves them
    // before it is compared with the path of the running program.
    EXPECT_EQ(std::filesystem::path(windows->programOf(program->window())),
              std::filesystem::canonical(VELMORA_TEST_WINDOW));
    EXPECT_FALSE(windows->screenRect(0x7fffff0));
}

TEST_F(X11WindowSystemTest, TellsWhereTheMouseIsAndWhichWindowAndChildWindowAreUnderIt) {
    auto program =
        startWindow({"--title", "Pointed At", "--class", "Tool", "--child", "OK", "--geometry", "320x240+50+60"});
    ASSERT_TRUE(program->ready());
    auto moveTo = [this](int x, int y) {
        // With no source window and the root as destination, x and y are positions on the screen,
        // whatever the pointer's place was before.
        XWarpPointer(session->display(), None, session->root(), 0, 0, 0, 0, x, y);
        XSync(session->display(), False);
        return windows->pointer();
    };
    struct Case {
        int x, y;
        WindowId window;
        const char* title;
        const char* className;
        const char* control; // nullptr: none
    };
    // The window covers x 50 to 369 and y 60 to 299, so 300,280 lies inside it but off the child,
    // and 10,10 lies outside.
    const Case cases[] = {
        {80, 80, program->window(), "Pointed At", "Tool", "OK"},      // over the child window
        {300, 280, program->window(), "Pointed At", "Tool", nullptr}, // on the window itself
        {10, 10, 0, "", "", nullptr},                                 // on the desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto place = moveTo(c.x, c.y);
        // A place is expected over the bare desktop too; there only the ids in it are 0 and the
        // texts empty.
        ASSERT_TRUE(place);
        EXPECT_EQ(place->x, c.x);
        EXPECT_EQ(place->y, c.y);
        EXPECT_EQ(place->window.id, c.window);
        EXPECT_EQ(place->window.text, c.title);
        EXPECT_EQ(place->window.className, c.className);
        EXPECT_EQ(place->control.id != 0, c.control != nullptr);
        EXPECT_EQ(place->control.text, c.control ? c.control : "");
    }
}

TEST_F(X11WindowSystemTest, ClosesAProgramFoundByItsTitle) {
    auto program = startWindow({"--title", "Closing Time"});
    ASSERT_TRUE(program->ready());
    const WindowId window = finder->FindWindowByTitle("closing*");
    ASSERT_EQ(window, program->window());
    ASSERT_TRUE(windows->close(window));
    // The program gets to print this line and ends with exit code 0, so it was asked to close and
    // not killed.
    EXPECT_EQ(program->nextLine("closing"), "closing");
    EXPECT_EQ(program->process().waitForExit(), 0);
    EXPECT_TRUE(watch->until([&] { return finder->FindWindowByTitle("Closing Time") == 0; }));
    // The id is kept from before the program ended; closing a window that is gone must report
    // failure.
    EXPECT_FALSE(windows->close(window));
}

// The same services with an EWMH window manager: the client list, activation and closing go through it.
using X11WindowManagerTest = testsupport::X11WindowManagerTest;

TEST_F(X11WindowManagerTest, FindsFocusesAndClosesThroughTheWindowManager) {
    auto editor = startWindow({"--title", "Untitled - Editor", "--child", "OK"});
    auto viewer = startWindow({"--title", "Report - Viewer"});
    ASSERT_TRUE(editor->ready() && viewer->ready());
    // Both must be managed before one is activated: a window manager ignores requests for windows it has not
    // taken on yet.
    ASSERT_TRUE(watch->until([&] { return finder->FindWindowByTitle("*viewer") == viewer->window(); }));
    ASSERT_TRUE(watch->until([&] { return finder->MatchWindowTitle("untitled*", "OK") == editor->window(); }));

    ASSERT_TRUE(windows->activate(editor->window()));
    // Activation is now a request that the window manager carries out in its own time, so the
    // foreground is polled instead of compared at once.
    EXPECT_TRUE(watch->until([&] { return windows->foreground() == editor->window(); }));
    EXPECT_EQ(xdotool({"getactivewindow"}), std::to_string(editor->window()));
    // Focused and raised: it is now the topmost match.
    EXPECT_TRUE(watch->until([&] { return finder->FindWindowByTitle("* - ") == editor->window(); }));

    const auto rect = windows->screenRect(editor->window());
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->top, 0); // below the window manager's title bar
    // Under the mouse is the program's window, not the frame around it.
    XWarpPointer(session->display(), None, session->root(), 0, 0, 0, 0, rect->left + rect->width - 5,
                 rect->top + rect->height - 5);
    XSync(session->display(), False);
    const auto place = windows->pointer();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->window.id, editor->window());
    EXPECT_EQ(place->window.text, "Untitled - Editor");

    // The editor is in front at this point: a window in the background can be closed without being
    // activated first.
    ASSERT_TRUE(windows->close(viewer->window()));
    EXPECT_EQ(viewer->process().waitForExit(), 0);
    EXPECT_TRUE(watch->until([&] { return finder->FindWindowByTitle("*viewer") == 0; }));
}

TEST(X11Session, SaysWhyThereIsNoX11Session) {
    const char* saved = std::getenv("DISPLAY");
    // Copied before the environment changes, since the pointer from getenv may not stay valid
    // after unsetenv or setenv.
    const std::string display = saved ? saved : "";
    unsetenv("DISPLAY");
    std::string error;
    // DISPLAY is already unset, so this variable is what leads to the Wayland message.
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_FALSE(X11Session::Open(&error));
    EXPECT_EQ(error,
              std::string(X11NeededText) + ": this is a Wayland session that offers programs no X server (XWayland).");
    unsetenv("WAYLAND_DISPLAY");
    // Both signs of a Wayland session have to go before the plain message about DISPLAY can be
    // expected.
    unsetenv("XDG_SESSION_TYPE");
    EXPECT_FALSE(X11Session::Open(&error));
    EXPECT_EQ(error, std::string(X11NeededText) + ": no X display is set (DISPLAY is empty).");
    // A display named by the caller is tried although DISPLAY is still unset, and the message
    // quotes that name.
    EXPECT_FALSE(X11Session::Open(&error, "/nonexistent/socket:77"));
    EXPECT_EQ(error, std::string(X11NeededText) + ": the X display \"/nonexistent/socket:77\" cannot be opened.");
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
} // namespace platform
