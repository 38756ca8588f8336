// The program as a new user meets it, drawn on a real X server: a start with the default settings shows the frame
// and no message box, and a message task on a fresh data folder shows its reminder, without the outside message
// viewer (which is not there) and without an error box; minimised under a window manager, the frame goes into the
// tray and comes back from it, its busy animation turning before and after; with "Minimize at start up" every start
// leaves it away, with a tray or without one, and the first Windows+W brings it back.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "support/Deadline.h"
#include "support/X11WindowManager.h"

#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

namespace {

constexpr std::string_view ScheduleListTitle = "Scheduled Tasks"; // opened at start by default

// What the program shows on the test's display, for a test on a bare X server or one with a window manager.
template <class Desktop> class QvOnX11 : public e2etest::QvX11TestOn<Desktop> {
protected:
    // The frame's title: the product and version, or the product alone once the scheduler runs.
    using e2etest::QvX11TestOn<Desktop>::FrameTitle;
    using e2etest::QvX11TestOn<Desktop>::SplashTitle;

    // The titles of the shown top-level windows.
    std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        for (const platform::WindowEntry& entry : this->windows->topWindows())
            if (entry.visible && !entry.text.empty())
                titles.push_back(entry.text);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    bool shows(std::string_view title) {
        const std::vector<std::string> titles = shownTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    static bool frameTitle(std::string_view title) { return title.substr(0, FrameTitle.size()) == FrameTitle; }
    // A data folder with nothing set: only the event log is switched on, to read what happened.
    static void defaultSettings(e2etest::QvDataFolder& folder) {
        std::ofstream(folder / "qv98.INI") << "[Settings]\nLogEvents=1\n";
    }
};

using QvFrameX11Test = QvOnX11<testsupport::X11DesktopTest>;

TEST_F(QvFrameX11Test, AStartWithTheDefaultSettingsShowsTheFrameAndNoMessageBox) {
    e2etest::QvDataFolder folder;
    defaultSettings(folder);
    // The splash comes and goes on its timer; what stays is the frame and the schedule list.
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(splashSeen) << "no splash";
    ASSERT_TRUE(watch->until([&] { return shows(ScheduleListTitle); })) << "no schedule list";
    const std::vector<std::string> titles = shownTitles();
    ASSERT_EQ(titles.size(), 2u) << titles.back();
    for (const std::string& title : titles)
        EXPECT_TRUE(title == ScheduleListTitle || frameTitle(title)) << title;
    const std::vector<std::string> labels = e2etest::logLabels(folder.path());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Started"), labels.end());

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvFrameX11Test, AMessageTaskOnAFreshFolderShowsItsReminderAndNoErrorBox) {
    e2etest::QvDataFolder folder;
    defaultSettings(folder);
    folder.withFiles([](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.File<data::SCHEDULE>().clear();
        data::SCHEDULE& task = files.record<data::SCHEDULE>();
        const runtime::Moment now = runtime::SystemClock::instance().now();
        runtime::setText(task.Description, "Call Anna");
        runtime::setText(task.TaskType, "Display Message");
        runtime::setText(task.ScheduleType, "Once");
        task.Date = now.date;
        task.Time = std::max(now.time - 100, 1);
        files.File<data::SCHEDULE>().setMemo(0, "About the quarterly report");
        EXPECT_EQ(files.Access<data::SCHEDULE>().TryInsert(), runtime::Level::Benign);
        files.Access<data::SCHEDULE>().Close();
    });
    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(watch->until([&] { return shows("Message"); }, std::chrono::seconds(40))) << "no reminder";
    for (const std::string& title : shownTitles())
        EXPECT_TRUE(title == "Message" || title == SplashTitle || title == ScheduleListTitle || frameTitle(title))
            << title;
    const std::vector<std::string> labels = e2etest::logLabels(folder.path());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Message"), 1) << "one line: the reminder's";
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Run Program"), 0) << "no viewer was started";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

namespace {

// The frame on a desktop with a window manager and a tray: minimising puts it away into the tray, leaving nothing
// of it on the screen, and a double click on the tray icon brings it back.
class QvTrayX11Test : public QvOnX11<testsupport::X11WindowManagerTest> {
protected:
    // Mapped by the window manager as a normal window: viewable, with WM_STATE Normal. A window of another client
    // can go between two requests; its error is trapped here (Xlib's default handler would end the test program
    // and leave the programs it started running).
    enum class Shown { Normal, Withdrawn, Other, Gone };
    Shown frameShown(unsigned long window) {
        Display* display = watch->display();
        platform::X11ErrorTrap trap(display);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes))
            return Shown::Gone;
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data);
        const long state = data && count > 0 ? reinterpret_cast<long*>(data)[0] : WithdrawnState;
        if (data)
            XFree(data);
        if (attributes.map_state == IsViewable && state == NormalState)
            return Shown::Normal;
        if (attributes.map_state == IsUnmapped && state == WithdrawnState)
            return Shown::Withdrawn;
        return Shown::Other;
    }
    // What a failed wait on the frame found.
    std::string frameState(unsigned long window) {
        switch (frameShown(window)) {
        case Shown::Normal:
            return "the frame is shown";
        case Shown::Withdrawn:
            return "the frame is withdrawn";
        case Shown::Gone:
            return "the frame's window is gone";
        case Shown::Other:
            break;
        }
        return "the frame is neither shown nor withdrawn";
    }
    // A pop-up window (menu or tip) of the program on the screen.
    bool popupOf(pid_t program) {
        Display* display = watch->display();
        platform::X11ErrorTrap trap(display);
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, children[i], &attributes) || !attributes.override_redirect ||
                attributes.map_state != IsViewable)
                continue;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data);
            found = data && items == 1 && reinterpret_cast<long*>(data)[0] == program;
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        return found;
    }
    // The pictures the frame's tool-bar band shows over a few seconds, as the server has them: only the busy
    // animation moves there. A band drawn in one colour (nothing drawn yet) is left out.
    std::set<std::string> animationPictures(unsigned long frame) {
        constexpr unsigned ToolBarBand = 100; // pixels from the top: the menu bar and the tool bar
        Display* display = watch->display();
        std::set<std::string> pictures;
        const auto until = testsupport::deadlineIn(std::chrono::seconds(5)); // longer on a busy machine
        while (pictures.size() < 3 && std::chrono::steady_clock::now() < until) {
            platform::X11ErrorTrap trap(display);
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, frame, &attributes) || attributes.map_state != IsViewable) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            if (XImage* image = XGetImage(display, frame, 0, 0, unsigned(attributes.width),
                                          std::min(unsigned(attributes.height), ToolBarBand), AllPlanes, ZPixmap)) {
                std::set<unsigned long> colours;
                std::string pixels;
                for (int y = 0; y < image->height; ++y)
                    for (int x = 0; x < image->width; ++x) {
                        const unsigned long pixel = XGetPixel(image, x, y);
                        colours.insert(pixel);
                        pixels.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
                    }
                XDestroyImage(image);
                if (colours.size() > 1)
                    pictures.insert(pixels);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return pictures;
    }
    // Waits until the window manager has handled every request made before this call: it answers a change of the
    // desktop count only after them.
    bool windowManagerCaughtUp() {
        const int desktops = std::atoi(xdotool({"get_num_desktops"}).c_str()) % 8 + 1;
        xdotool({"set_num_desktops", std::to_string(desktops)});
        return watch->until([&] { return xdotool({"get_num_desktops"}) == std::to_string(desktops); });
    }
};

// Starts qv on a folder with "Minimize at start up" a number of times: each start leaves the frame away (in the tray,
// or minimised where there is none), and the first Windows+W of the last start brings it back.
class QvStartMinimizedX11Test : public QvTrayX11Test {
protected:
    static constexpr int Starts = 20;

    // The frame's window of the program, mapped or not: a window of its process whose title begins as the frame's.
    unsigned long frameOf(pid_t program) {
        Display* display = watch->display();
        platform::X11ErrorTrap trap(display);
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        std::vector<Window> next{DefaultRootWindow(display)};
        for (int depth = 0; depth < 3 && !next.empty(); ++depth) {
            std::vector<Window> below;
            for (Window parent : next) {
                Window root = 0, up = 0;
                Window* children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(display, parent, &root, &up, &children, &count))
                    continue;
                below.insert(below.end(), children, children + count);
                if (children)
                    XFree(children);
            }
            for (Window window : below) {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data);
                const bool ours = data && items == 1 && reinterpret_cast<long*>(data)[0] == program;
                if (data)
                    XFree(data);
                char* name = nullptr;
                if (ours && XFetchName(display, window, &name) && name) {
                    const bool frame = frameTitle(name);
                    XFree(name);
                    if (frame)
                        return window;
                }
            }
            next = std::move(below);
        }
        return 0;
    }
    std::string titleOf(unsigned long window) {
        Display* display = watch->display();
        platform::X11ErrorTrap trap(display);
        char* name = nullptr;
        std::string title;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    void startsMinimized() {
        e2etest::QvDataFolder folder("StartUpMinimized=1\n");
        for (int start = 1; start <= Starts; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            auto qv = folder.startQv(server->display(), "xcb");
            ASSERT_TRUE(qv->started());
            unsigned long frame = 0;
            // The start is over once the scheduler has ticked (the title is the product alone) and the splash has
            // come and gone.
            ASSERT_TRUE(watch->until([&] { return (frame = frameOf(qv->pid())) != 0 && titleOf(frame) == FrameTitle; }))
                << "the scheduler did not start";
            ASSERT_TRUE(splashCameAndWent());
            ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager did not answer";
            EXPECT_NE(frameShown(frame), Shown::Normal) << "the frame came up shown";
            if (start == Starts) {
                xdotool({"key", "super+w"});
                EXPECT_TRUE(watch->until([&] { return frameShown(frame) == Shown::Normal; }))
                    << "Windows+W did not bring the frame back: " << frameState(frame);
            }
            qv->signal(SIGTERM);
            ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
            if (HasFailure())
                return;
        }
    }
};

TEST_F(QvStartMinimizedX11Test, EveryStartPutsTheFrameAwayInTheTrayAndWindowsWBringsItBack) {
    auto tray = startWindow({"--title", "Tray", "--tray", "--geometry", "96x32+0+0"});
    ASSERT_TRUE(tray->ready());
    startsMinimized();
}

TEST_F(QvStartMinimizedX11Test, WithoutATrayEveryStartMinimisesTheFrameAndWindowsWBringsItBack) {
    startsMinimized();
}

TEST_F(QvTrayX11Test, MinimisingPutsTheFrameAwayInTheTrayAndADoubleClickOnTheIconBringsItBack) {
    auto tray = startWindow({"--title", "Tray", "--tray", "--geometry", "96x32+0+0"});
    ASSERT_TRUE(tray->ready());
    e2etest::QvDataFolder folder;
    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    const std::string docked = tray->nextLine("docked ");
    ASSERT_FALSE(docked.empty()) << "the frame put no icon in the tray";
    const std::string icon = std::to_string(std::stoul(docked.substr(7), nullptr, 16));
    ASSERT_TRUE(watch->until([&] { return (frame = finder->FindWindowByTitle(std::string(FrameTitle) + "*")) != 0; }))
        << "no frame";
    {
        platform::X11ErrorTrap gone(watch->display()); // the waits below tell a frame gone already
        watch->watchProperties(frame);
    }
    ASSERT_TRUE(watch->until([&] { return frameShown(frame) == Shown::Normal; })) << frameState(frame);
    // Minimised once the start is over (the start brings the frame forward): the scheduler has ticked (the title
    // is the product alone) and the splash is not up. The splash may come and go between two looks, so its
    // coming is no sign to wait for.
    ASSERT_TRUE(watch->until([&] { return shows(FrameTitle) && !shows(SplashTitle); }))
        << "the scheduler did not start or the splash stayed";
    ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager did not answer";
    // The busy animation turns every second, also while the tick waits for the clock's next minute.
    EXPECT_EQ(animationPictures(frame).size(), 3u) << "the busy animation does not show or does not move";
    EXPECT_EQ(animationPictures(frame).size(), 3u) << "the busy animation stopped";

    xdotool({"windowminimize", std::to_string(frame)});
    ASSERT_TRUE(watch->until([&] { return frameShown(frame) == Shown::Withdrawn; }))
        << "minimised, " << frameState(frame);
    // It stays away: once the program has answered the tray's right button (so it is past its own handling of
    // the minimising) and the window manager has caught up, nothing of the frame is mapped again.
    // Under load a right click now and then leaves no menu up (two runs in a hundred): the frame's hiding leaves
    // the program without an active window, and the toolkit's late notice of that (or of the menu taking the
    // focus) closes every open pop-up, the menu just opened among them. It is clicked again, twice at most.
    bool menu = false;
    for (int click = 0; click < 3 && !menu; ++click) {
        xdotool({"mousemove", "--window", icon, "4", "4", "click", "3"});
        menu = watch->until([&] { return popupOf(qv->pid()); }, std::chrono::seconds(5));
    }
    ASSERT_TRUE(menu) << "no tray menu after three right clicks on the icon";
    ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager did not answer";
    EXPECT_EQ(frameShown(frame), Shown::Withdrawn) << frameState(frame);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(watch->until([&] { return !popupOf(qv->pid()); })) << "the tray menu stayed";

    xdotool({"mousemove", "--window", icon, "4", "4", "click", "--repeat", "2", "1"});
    EXPECT_TRUE(watch->until([&] { return frameShown(frame) == Shown::Normal; }))
        << "the frame did not come back: " << frameState(frame);
    EXPECT_EQ(animationPictures(frame).size(), 3u) << "back from the tray, the busy animation is not drawn";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0) << "qv did not end on SIGTERM";
}

} // namespace
