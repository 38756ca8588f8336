// Every window on the screen, as a person works with the program on a small or a common screen under a real window
// manager (openbox): each menu item's window, its frame (title bar and border, as the window manager reports them)
// inside the screen's work area when it first opens, after it was moved to a corner and partly past the edge (its
// kept place), and again with three list windows open; and the windows called from a list or form moved to each
// corner of the screen. Boxes that come up on the way are held to the same.

#include "QvMenu.h"
#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "support/FakePrograms.h"
#include "support/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2etest::Menu;
using e2etest::MenuItem;

constexpr int KeyDelayMs = 80;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(const Rect& other) const {
        return other.left >= left && other.top >= top && other.right() <= right() && other.bottom() <= bottom();
    }
    std::string text() const {
        return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(left) + "," +
               std::to_string(top);
    }
};

// The lists left open while the rest of the menu is walked; they are the callers of the called windows too.
const std::vector<std::string_view> OpenLists = {"Lists > Scheduled Tasks", "Lists > Hot Keys", "Lists > Contacts"};

bool isOpenList(const MenuItem& item) {
    return std::find(OpenLists.begin(), OpenLists.end(), item.item) != OpenLists.end();
}

const MenuItem& menuItem(std::string_view name) {
    return *std::find_if(Menu.begin(), Menu.end(), [&](const MenuItem& item) { return item.item == name; });
}

class QvScreenPlacementX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest>,
                                 public ::testing::WithParamInterface<std::string> {
protected:
    QvScreenPlacementX11Test() { screen = GetParam() + "x24"; }

    long cardinal(Window window, const char* property, int index, long fallback) {
        Display* display = watch->display();
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long value = fallback;
        if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 16, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32 && count > unsigned(index))
            value = reinterpret_cast<long*>(data)[index];
        if (data)
            XFree(data);
        return value;
    }

    // The work area the window manager gives out (the whole screen where it names none).
    Rect workArea() {
        const Window root = DefaultRootWindow(watch->display());
        const Screen* whole = DefaultScreenOfDisplay(watch->display());
        return Rect{int(cardinal(root, "_NET_WORKAREA", 0, 0)), int(cardinal(root, "_NET_WORKAREA", 1, 0)),
                    int(cardinal(root, "_NET_WORKAREA", 2, whole->width)),
                    int(cardinal(root, "_NET_WORKAREA", 3, whole->height))};
    }

    // The window's frame: its client area grown by the frame extents the window manager set on it; nothing until
    // the window manager has framed it.
    std::optional<Rect> frameOf(platform::WindowId window) {
        const std::optional<platform::ScreenRect> client = windows->screenRect(window);
        const long left = cardinal(window, "_NET_FRAME_EXTENTS", 0, -1);
        if (!client || left < 0)
            return std::nullopt;
        const long right = cardinal(window, "_NET_FRAME_EXTENTS", 1, 0);
        const long top = cardinal(window, "_NET_FRAME_EXTENTS", 2, 0);
        const long bottom = cardinal(window, "_NET_FRAME_EXTENTS", 3, 0);
        return Rect{client->left - int(left), client->top - int(top), client->width + int(left + right),
                    client->height + int(top + bottom)};
    }

    // Empty when the window's frame lies inside the work area, as it must once the program has placed it; else
    // where it is. The program may still be moving it in: it is given a moment to settle.
    std::string offScreen(const platform::WindowEntry& window) {
        const Rect area = workArea();
        std::optional<Rect> frame;
        if (watch->until([&] { return (frame = frameOf(window.id)) && area.contains(*frame); },
                         std::chrono::seconds(3)))
            return {};
        return "[" + window.text + "] " + (frame ? "frame " + frame->text() : "never framed") + " outside " +
               area.text();
    }

    // The shown top-level windows other than the frame (and the ones given), topmost first.
    std::vector<platform::WindowEntry> others(const std::vector<platform::WindowId>& besides = {}) {
        std::vector<platform::WindowEntry> found;
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible && entry.id != frame &&
                std::find(besides.begin(), besides.end(), entry.id) == besides.end())
                found.push_back(entry);
        return found;
    }

    // Presses the keys in the window and waits for a window whose title begins with `title` (any new window when
    // empty) among those not in `before`; every window that came up is checked. Answers the window (0: none) and
    // adds what was off the screen, and a window that must open and did not, to `faults`.
    platform::WindowId openFrom(platform::WindowId caller, const std::vector<std::string>& presses,
                                std::string_view title, const std::vector<platform::WindowId>& before,
                                const std::string& what, bool mustOpen = true) {
        platform::WindowId opened = 0;
        std::vector<platform::WindowEntry> shownNow;
        if (!keys(caller, presses, KeyDelayMs)) {
            faults.push_back(what + ": the caller could not be brought forward (" + keyboardReport() + ")");
            return 0;
        }
        const bool found = watch->until(
            [&] {
                shownNow = others(before);
                const auto it = std::find_if(shownNow.begin(), shownNow.end(), [&](const platform::WindowEntry& entry) {
                    return entry.text.starts_with(title);
                });
                opened = it == shownNow.end() ? 0 : it->id;
                return opened != 0;
            },
            std::chrono::seconds(10));
        for (const platform::WindowEntry& entry : shownNow)
            if (std::string fault = offScreen(entry); !fault.empty())
                faults.push_back(what + ": " + fault);
        if (found && !settledWithKeyboard(opened))
            faults.push_back(what + ": [" + windows->windowTitle(opened) + "] did not take the keyboard (" +
                             keyboardReport() + ")");
        if (!found && mustOpen)
            faults.push_back(what + ": no window [" + std::string(title) + "] opened (" + keyboardReport() + ")");
        return opened;
    }

    // Closes what is shown besides the windows kept, with Escape in the window given first, checking the windows
    // that come up on the way (a question answered by Escape leads to the next window).
    void closeAllBut(platform::WindowId escapeIn, const std::vector<platform::WindowId>& kept,
                     const std::string& what) {
        if (escapeIn)
            keys(escapeIn, {"Escape"}, KeyDelayMs);
        for (int round = 0; round < 3 && !others(kept).empty(); ++round) {
            if (watch->until([&] { return others(kept).empty(); }, std::chrono::seconds(2)))
                break;
            for (const platform::WindowEntry& entry : others(kept)) {
                if (std::string fault = offScreen(entry); !fault.empty())
                    faults.push_back(what + ", closing: " + fault);
                windows->close(entry.id);
            }
        }
        if (!watch->until([&] { return others(kept).empty(); }, std::chrono::seconds(5)))
            faults.push_back(what + ": windows left open");
    }

    // Moves the window's frame into a corner of the work area (0 top-left, 1 top-right, 2 bottom-right, 3
    // bottom-left), `past` pixels beyond its edges.
    void moveToCorner(platform::WindowId window, int corner, int past) {
        const Rect area = workArea();
        const std::optional<Rect> frame = frameOf(window);
        if (!frame)
            return;
        const int left = corner == 1 || corner == 2 ? area.right() - frame->width + past : area.left;
        const int top = corner >= 2 ? area.bottom() - frame->height + past : area.top;
        // Waits until the window has moved (not at all when it stands there already).
        xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(left), std::to_string(top)});
    }

    std::string faultList() const {
        std::string text;
        for (const std::string& fault : faults)
            text += "\n  " + fault;
        return text;
    }

    std::vector<std::string> faults;
};

TEST_P(QvScreenPlacementX11Test, EveryWindowsFrameIsInsideTheWorkAreaWhereverItWasLeftAndWhereverItsCallerIs) {
    e2etest::QvDataFolder folder;
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(folder / "bin"));
    testsupport::writeProgram(folder / "bin" / "xdg-open", "exit 3");
    // A task due later today, so the schedule list shows a row to edit, and not within the walk: a run due in it
    // brought its box up over the frame and took the keys meant for the frame's menu.
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        e2etest::addTask(
            files, e2etest::dailyTask("Water the plants", "Run Program", e2etest::laterToday(3 * runtime::kHour)));
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    // What the program opens at start (the schedule list) is checked and closed: the walk starts from the frame.
    closeAllBut(0, {}, "at start");

    // Each item's window as it first opens; then moved to a corner, a little past the edge on the right and at the
    // bottom, where it is kept when it closes.
    int corner = 0;
    for (const MenuItem& item : Menu) {
        const std::string what = std::string(item.item) + ", first opening";
        const platform::WindowId window = openFrom(frame, item.keys, item.window, {}, what);
        if (window)
            moveToCorner(window, corner++ % 4, 40);
        closeAllBut(window, {}, what);
    }

    // Three lists opened from their kept places and left open; every other item's window opens from its kept place
    // among them.
    std::vector<platform::WindowId> lists;
    for (std::string_view name : OpenLists) {
        const MenuItem& item = menuItem(name);
        if (platform::WindowId list = openFrom(frame, item.keys, item.window, lists, std::string(name) + ", kept"))
            lists.push_back(list);
    }
    ASSERT_EQ(lists.size(), OpenLists.size()) << faultList();
    for (const MenuItem& item : Menu) {
        if (isOpenList(item))
            continue;
        const std::string what = std::string(item.item) + ", kept, three lists open";
        // An item may open nothing while a list is open (New Hot Key with the hot keys listed); it opened its
        // window in the first round.
        closeAllBut(openFrom(frame, item.keys, item.window, lists, what, false), lists, what);
    }

    // The windows the lists call, with the list in each corner in turn.
    struct Called {
        std::size_t list;
        std::vector<std::string> keys;
        std::string_view title;
    };
    const std::vector<Called> called = {
        {0, {"alt+n"}, "New Task"},    {0, {"alt+e"}, ""}, {0, {"alt+s", "space"}, ""},
        {1, {"alt+n"}, "New Hot Key"}, {2, {"alt+n"}, ""},
    };
    for (int at = 0; at < 4; ++at)
        for (const Called& call : called) {
            const platform::WindowId caller = lists[call.list];
            moveToCorner(caller, at, 0);
            const std::string what =
                std::string(OpenLists[call.list]) + " in corner " + std::to_string(at) + ", " + call.keys.front();
            closeAllBut(openFrom(caller, call.keys, call.title, lists, what), lists, what);
        }

    EXPECT_TRUE(faults.empty()) << faults.size() << " windows off the screen:" << faultList();
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, QvScreenPlacementX11Test, ::testing::Values("1280x1024", "1024x768"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "Screen" + info.param; });

} // namespace
