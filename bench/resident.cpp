// The resident program as the desktop runs it: the real qv started on a data folder of its own and measured from
// outside, through /proc. Idle: the CPU time a minute of doing nothing costs, the program's and its X server's, with
// the busy animation and the status bar running, its wake-ups and its resident size. Start-up: from the start to the
// "Started" line of the log, over an empty folder and one of 10^6 tasks. Big jobs (on Xvfb, driven by keys as a user
// drives them): the resident size before, at the peak of and a minute after a report of 10^4 tasks, a CSV import of
// 10^5 tasks, an export of them all and the event log of 10^6 lines read in its viewer. Working: the resident size over
// 10^3 runs of program and message tasks, one a second as the tick runs them, the reminder windows closed as they come.

#include "EventLogLines.h"
#include "data/QvFileSet.h"
#include "desktop/FolderChangeNotification.h"
#include "platform/X11Session.h"
#include "platform/X11WindowSystem.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "support/ChildProcess.h"
#include "support/CurrentFolder.h"
#include "support/DailyTask.h"
#include "support/TempDir.h"
#include "support/TestWindowProgram.h"
#include "support/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view FrameTitle = "Velmora 2000";
constexpr std::string_view SplashTitle = "Velmora";

// What /proc tells of a process: CPU time (clock ticks of utime and stime, and the scheduler's nanoseconds summed
// over its threads), wake-ups (voluntary context switches) of its main thread and of all its threads now running, and
// resident sizes.
struct ProcessFigures {
    double cpuSeconds = 0;
    double cpuNanoseconds = 0;
    long wakeUps = 0;
    long allThreadsWakeUps = 0;
    long rssKiB = 0;
    long anonKiB = 0; // of it, what no file backs: the heap and the like
    long peakKiB = 0;
};

std::string fileText(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

long statusValue(const std::string& status, const std::string& key) {
    const std::size_t at = status.find(key + ":");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + key.size() + 1);
}

ProcessFigures figures(pid_t pid) {
    ProcessFigures f;
    const fs::path proc = "/proc/" + std::to_string(pid);
    const std::string stat = fileText(proc / "stat");
    // The fields after the command name, which may hold blanks: utime and stime are the 14th and 15th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    f.cpuSeconds = ticks / double(sysconf(_SC_CLK_TCK));
    // The process's CPU clock: every thread's time to the nanosecond, those that ended included.
    clockid_t clock{};
    timespec spent{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &spent) == 0)
        f.cpuNanoseconds = double(spent.tv_sec) * 1e9 + double(spent.tv_nsec);
    const std::string status = fileText(proc / "status");
    f.wakeUps = statusValue(status, "voluntary_ctxt_switches"); // of the main thread, where the frame runs
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator(proc / "task", error))
        f.allThreadsWakeUps += statusValue(fileText(task.path() / "status"), "voluntary_ctxt_switches");
    f.rssKiB = statusValue(status, "VmRSS");
    f.anonKiB = statusValue(status, "RssAnon");
    f.peakKiB = statusValue(status, "VmHWM");
    return f;
}

// The machine's load average over the last minute.
double loadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// Starts the peak resident size afresh.
void resetPeak(pid_t pid) {
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

double mib(long kib) {
    return double(kib) / 1024.0;
}

// The program measured: this build's, or another build's named by VELMORA_QV (to compare the two).
std::string program() {
    const char* other = std::getenv("VELMORA_QV");
    return other && *other ? other : VELMORA_QV;
}

// A data folder of the benchmark's own, already chosen and upgraded, logging on, the schedule list closed at start.
class Folder {
public:
    explicit Folder(const std::string& settings = {}) {
        for (const char* marker : {"QV97.TPS", "UPG.TPS"})
            std::ofstream(dir_ / marker);
        std::ofstream(dir_ / "qv98.INI") << "[Settings]\nStartUpSchedule=1\nLogEvents=1\n" << settings;
    }

    const fs::path& path() const { return dir_.path(); }

    // Adds count tasks made by make(i, task) in one stream of writes.
    void addTasks(int count, const std::function<void(int, data::SCHEDULE&)>& make) {
        withTasks([&](data::QvFileSet& files) {
            runtime::DataFile& file = files.File<data::SCHEDULE>();
            file.stream();
            data::SCHEDULE& sch = files.record<data::SCHEDULE>();
            for (int i = 0; i < count; ++i) {
                file.clear();
                data::clearRecord(sch);
                sch.ID = i + 1;
                make(i, sch);
                file.add();
            }
            file.flush();
        });
    }

    // The tasks for which counted(task) holds.
    long countTasks(const std::function<bool(const data::SCHEDULE&)>& counted) {
        long count = 0;
        withTasks([&](data::QvFileSet& files) {
            runtime::DataFile& file = files.File<data::SCHEDULE>();
            if (file.set(data::SCHEDULE::KeyID) == runtime::ErrorCode::NoError)
                while (file.next() == runtime::ErrorCode::NoError)
                    count += counted(files.record<data::SCHEDULE>());
        });
        return count;
    }

    long taskCount() {
        long count = 0;
        withTasks([&](data::QvFileSet& files) { count = long(files.File<data::SCHEDULE>().records()); });
        return count;
    }

    // Whether the log holds a line with that label.
    bool logged(std::string_view label) const {
        std::ifstream log(dir_ / "QV98Evnt.LOG");
        for (std::string line; std::getline(log, line);)
            if (line.size() > 22 && runtime::clip(line.substr(22, 32)) == label)
                return true;
        return false;
    }

    // Waits until done() holds, looking again whenever a file of the folder is written.
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds timeout = 120s) const {
        desktop::FolderChangeNotification written;
        written.Open(dir_.path());
        const auto deadline = Clock::now() + timeout;
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            written.Signalled(200);
        }
        return true;
    }

    std::unique_ptr<testsupport::ChildProcess> startQv(const std::string& display = {},
                                                       const std::string& platform = "offscreen") const {
        return std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{program(), "PATH=" + dir_.path().string()},
            std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", platform},
                                                             {"DISPLAY", display},
                                                             {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                                                             {"XDG_DATA_HOME", (dir_ / "share").string()}},
            true);
    }

    // Runs use on the folder's files with the task file open.
    void withTasks(const std::function<void(data::QvFileSet&)>& use) {
        testsupport::CurrentFolder here(dir_.path());
        runtime::ErrorClass errors;
        data::QvGlobals globals;
        data::QvFileSet files(errors, runtime::SystemClock::instance(), globals);
        files.Init();
        files.Access<data::SCHEDULE>().Open();
        use(files);
        files.Access<data::SCHEDULE>().Close();
        files.Kill();
    }

private:
    testsupport::TempDir dir_;
};

// Future tasks, a day's worth from tomorrow on, so the tip shows the next one and nothing falls due.
void futureTasks(Folder& folder, int count) {
    const runtime::Moment now = runtime::SystemClock::instance().now();
    folder.addTasks(count, [&](int i, data::SCHEDULE& sch) {
        testsupport::setDailyTask(sch, "Task " + std::to_string(i), "Display Message",
                                  {now.date + 1 + i / 40, (i % 40) * 200000 + 100});
    });
}

bool started(testsupport::ChildProcess& qv, const Folder& folder) {
    return qv.started() && folder.waitFor([&] { return folder.logged("Started"); });
}

// Waits until the process has used no CPU for a whole quiet span: the start-up windows are up and the splash gone.
void settle(pid_t pid, std::chrono::milliseconds quiet = 1500ms, std::chrono::seconds timeout = 120s) {
    const auto deadline = Clock::now() + timeout;
    double last = figures(pid).cpuNanoseconds;
    auto since = Clock::now();
    while (Clock::now() < deadline && Clock::now() - since < quiet) {
        std::this_thread::sleep_for(100ms);
        const double now = figures(pid).cpuNanoseconds;
        // A tick costs well under a few milliseconds.
        if (now - last > 5e6)
            since = Clock::now();
        last = now;
    }
}

// Waits until the threads the toolkit started to draw the first windows have ended (they end half a minute after
// their last use): the minute measured is then the resident program's own, not the tail of its start.
void waitForStartHelpers(pid_t pid, std::chrono::seconds timeout = 45s) {
    const auto deadline = Clock::now() + timeout;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (; Clock::now() < deadline; std::this_thread::sleep_for(500ms)) {
        int helpers = 0;
        std::error_code error;
        for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            helpers += name == "Thread (pooled)";
        }
        if (helpers == 0)
            return;
    }
}

// From the start to the "Started" line of the log, over an empty folder and one of 10^6 tasks.
void BM_StartUp(benchmark::State& state) {
    static std::map<std::int64_t, std::unique_ptr<Folder>> folders;
    auto& folder = folders[state.range(0)];
    if (!folder) {
        folder = std::make_unique<Folder>();
        if (state.range(0) > 0)
            futureTasks(*folder, int(state.range(0)));
    }
    for (auto _ : state) {
        fs::remove(folder->path() / "QV98Evnt.LOG");
        const auto start = Clock::now();
        auto qv = folder->startQv();
        if (!started(*qv, *folder)) {
            state.SkipWithError("qv did not start");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
    }
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the start to the first run of a task due at start, on a container just under the size that is read through
// before its first write (32 MiB) and on one just over it: the look runs beside the start, so the run comes as soon
// on either. The container is filled with e-mail messages, which no start reads.
void BM_FirstDueRun(benchmark::State& state) {
    static std::map<std::int64_t, std::unique_ptr<Folder>> folders;
    auto& folder = folders[state.range(0)];
    if (!folder) {
        folder = std::make_unique<Folder>();
        folder->withTasks([&](data::QvFileSet& files) {
            runtime::DataFile& messages = files.File<data::MESSAGES>();
            files.Access<data::MESSAGES>().Open();
            messages.stream();
            constexpr int MessageSize = 10000;
            for (std::int64_t i = 1; i * (MessageSize + 200) < state.range(0) << 20; ++i) {
                messages.clear();
                files.record<data::MESSAGES>().EmailID = std::int32_t(i);
                messages.setMemo(0, std::string(MessageSize, 'm'));
                messages.add();
            }
            messages.flush();
            files.Access<data::MESSAGES>().Close();
        });
        const fs::path program = folder->path() / "mark";
        std::ofstream(program) << "#!/bin/sh\ntouch \"$1\"\n";
        fs::permissions(program, fs::perms::owner_all);
        folder->addTasks(1, [&](int, data::SCHEDULE& sch) {
            testsupport::setDailyTask(sch, "Mark", "Run Program", {1, 1});
            runtime::setText(sch.Command, "\"" + program.string() + "\" \"" + (folder->path() / "ran").string() + "\"");
        });
        state.counters["MiB"] = double(fs::file_size(folder->path() / "QV97.TPS")) / double(1 << 20);
    }
    const fs::path ran = folder->path() / "ran";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(ran);
        folder->withTasks([](data::QvFileSet& files) {
            runtime::DataFile& file = files.File<data::SCHEDULE>();
            file.set(data::SCHEDULE::KeyID);
            if (file.next() != runtime::ErrorCode::NoError)
                return;
            const runtime::Moment now = runtime::SystemClock::instance().now();
            const runtime::Moment due = runtime::normalized({now.date, now.time - runtime::kSecond});
            files.record<data::SCHEDULE>().Date = due.date;
            files.record<data::SCHEDULE>().Time = due.time;
            file.put();
        });
        state.ResumeTiming();
        const auto start = Clock::now();
        auto qv = folder->startQv();
        if (!qv->started() || !folder->waitFor([&] { return fs::exists(ran); }, 60s)) {
            state.SkipWithError("the task due at start did not run");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
    }
}
BENCHMARK(BM_FirstDueRun)->Arg(31)->Arg(33)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program on an X server of its own, driven by keys from outside: with a window manager (openbox) as on a
// user's desktop or on the bare server, and with a tray (the test window program holding the tray's selection)
// when asked.
class Desktop {
public:
    struct Options {
        bool windowManager = true;
        bool tray = false;
    };

    explicit Desktop(Options options) {
        std::string error;
        if (server_.running())
            session_ = platform::X11Session::Open(&error, server_.display());
        if (!session_)
            return;
        windows_ = std::make_unique<platform::X11WindowSystem>(session_);
        if (options.windowManager && !startWindowManager()) {
            windows_.reset();
            return;
        }
        if (options.tray) {
            tray_ = std::make_unique<testsupport::TestWindowProgram>(
                VELMORA_TEST_WINDOW, server_.display(),
                std::vector<std::string>{"--title", "Tray", "--tray", "--geometry", "96x32+0+0"});
            if (!tray_->ready())
                windows_.reset();
        }
    }
    ~Desktop() { nudge(false); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool running() const { return windows_ != nullptr; }
    const std::string& display() const { return server_.display(); }
    // The X server's process: what the program has it draw is counted with the program.
    pid_t serverPid() const { return server_.pid(); }

    // While a window manager starts or answers a request it can sleep on the request until another event comes:
    // a root property touched now and then is that event. Off while the program is measured, since the program
    // hears of root properties too.
    void nudge(bool on) {
        if (!on || !manager_) {
            stopNudging_ = true;
            if (nudger_.joinable())
                nudger_.join();
            return;
        }
        if (nudger_.joinable())
            return;
        stopNudging_ = false;
        nudger_ = std::thread([this, display = server_.display()] {
            Display* own = XOpenDisplay(display.c_str());
            if (!own)
                return;
            const Atom ping = XInternAtom(own, "VELMORA_BENCH_PING", False);
            for (long count = 0; !stopNudging_; ++count) {
                XChangeProperty(own, DefaultRootWindow(own), ping, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&count), 1);
                XFlush(own);
                std::this_thread::sleep_for(100ms);
            }
            XCloseDisplay(own);
        });
    }

    // The shown top-level window whose title begins with the text (or is the text, when exact); 0 when none.
    platform::WindowId shown(std::string_view title, bool exact = false) {
        for (const platform::WindowEntry& entry : windows_->topWindows())
            if (entry.visible && (exact ? entry.text == title : entry.text.substr(0, title.size()) == title))
                return entry.id;
        return 0;
    }
    platform::WindowId waitShown(std::string_view title, std::chrono::seconds timeout = 60s) {
        const auto deadline = Clock::now() + timeout;
        for (platform::WindowId id = 0; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
            if ((id = shown(title)) != 0)
                return id;
        return 0;
    }
    std::string title(platform::WindowId window) { return windows_->windowTitle(window); }
    // The shown top-level windows; without a window manager the pop-up menus are among the server's top windows,
    // and are left out as a window manager leaves them out.
    std::vector<platform::WindowId> shownWindows() {
        std::vector<platform::WindowId> ids;
        for (const platform::WindowEntry& entry : windows_->topWindows())
            if (entry.visible && !popup(entry.id))
                ids.push_back(entry.id);
        return ids;
    }
    // A window shown that was not among those before.
    platform::WindowId waitNew(const std::vector<platform::WindowId>& before, std::chrono::seconds timeout = 120s) {
        const auto deadline = Clock::now() + timeout;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
            for (platform::WindowId id : shownWindows())
                if (std::find(before.begin(), before.end(), id) == before.end())
                    return id;
        return 0;
    }
    bool waitGone(platform::WindowId window, std::chrono::seconds timeout = 120s) {
        const auto deadline = Clock::now() + timeout;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
            const std::vector<platform::WindowId> ids = shownWindows();
            if (std::find(ids.begin(), ids.end(), window) == ids.end())
                return true;
        }
        return false;
    }
    bool waitGone(std::string_view title, std::chrono::seconds timeout = 600s, bool exact = false) {
        const auto deadline = Clock::now() + timeout;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
            if (shown(title, exact) == 0)
                return true;
        return false;
    }
    // Whether the window is on the screen (mapped, its parents too).
    bool viewable(platform::WindowId window) {
        platform::X11ErrorTrap trap(session_->display());
        XWindowAttributes attributes{};
        return XGetWindowAttributes(session_->display(), window, &attributes) && attributes.map_state == IsViewable;
    }
    bool waitHidden(platform::WindowId window, std::chrono::seconds timeout = 30s) {
        const auto deadline = Clock::now() + timeout;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
            if (!viewable(window))
                return true;
        return false;
    }
    // Brings the window forward and presses the keys there, paced as a person types.
    bool keys(platform::WindowId window, const std::vector<std::string>& presses) {
        windows_->activate(window);
        const auto deadline = Clock::now() + 20s;
        while (windows_->foreground() != window) {
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        for (const std::string& press : presses)
            xdotool({"key", "--clearmodifiers", "--delay", "150", press});
        return true;
    }
    void type(const std::string& text) { xdotool({"type", "--delay", "20", text}); }
    void minimise(platform::WindowId window) { xdotool({"windowminimize", std::to_string(window)}); }
    bool close(platform::WindowId window) { return windows_->close(window); }
    // Closes every shown window of that title, as its close box would.
    int closeAll(std::string_view title) {
        int closed = 0;
        for (const platform::WindowEntry& entry : windows_->topWindows())
            if (entry.visible && entry.text == title)
                closed += windows_->close(entry.id);
        return closed;
    }
    // The titles of the shown windows, for a message.
    std::string shownTitles() {
        std::string titles;
        for (platform::WindowId id : shownWindows())
            titles += " [" + title(id) + "]";
        return titles;
    }

private:
    bool startWindowManager() {
        manager_ = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"openbox", "--sm-disable"},
            std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server_.display()}});
        if (!manager_->started())
            return false;
        nudge(true);
        // Ready once it has taken over the screen and published its client list.
        const auto deadline = Clock::now() + 30s;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
            if (windows_->windowManagerSupports("_NET_ACTIVE_WINDOW") &&
                windows_->windowManagerSupports("_NET_CLIENT_LIST_STACKING"))
                return true;
        return false;
    }
    // A window that no window manager handles: a menu, a tip.
    bool popup(platform::WindowId window) {
        platform::X11ErrorTrap trap(session_->display());
        XWindowAttributes attributes{};
        return XGetWindowAttributes(session_->display(), window, &attributes) && attributes.override_redirect;
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        testsupport::RunAndRead(args, {{"DISPLAY", server_.display()}});
    }

    testsupport::XvfbServer server_;
    std::shared_ptr<platform::X11Session> session_;
    std::unique_ptr<platform::X11WindowSystem> windows_;
    std::unique_ptr<testsupport::ChildProcess> manager_;
    std::unique_ptr<testsupport::TestWindowProgram> tray_;
    std::thread nudger_;
    std::atomic<bool> stopNudging_{true};
};

// Answers the file dialog of that title with the file.
bool answerFileDialog(Desktop& desktop, std::string_view title, const fs::path& file) {
    const platform::WindowId dialog = desktop.waitShown(title);
    if (dialog == 0 || !desktop.keys(dialog, {"ctrl+a"}))
        return false;
    desktop.type(file.string());
    return desktop.keys(dialog, {"Return"}) && desktop.waitGone(title, 60s);
}

// A CSV file of count tasks with the labels of their fields in its first line, dated from tomorrow on.
void writeTaskCsv(const fs::path& file, int count) {
    const runtime::Moment now = runtime::SystemClock::instance().now();
    std::ofstream csv(file, std::ios::binary);
    csv << "\"SCH:TaskType\",\"SCH:Description\",\"SCH:ScheduleType\",\"SCH:Every\",\"SCH:EveryType\",\"SCH:Date\","
           "\"SCH:Time\"\r\n";
    for (int i = 0; i < count; ++i)
        csv << "\"Display Message\",\"Imported " << i << "\",\"Custom\",1,\"day(s)\",\""
            << runtime::formatPicture(double(now.date + 1 + i / 40), "@d17") << "\",\""
            << runtime::formatPicture(double((i % 40) * 200000 + 100), "@t7") << "\"\r\n";
}

// The floor under the shown frame's figure: a bare X program, no toolkit, on a desktop of its own beside the
// program's, moving its window's background on to the next of seven pictures the X server keeps, once a second as
// the busy animation turns. Its CPU and its X server's over the same minute as the program's are what a picture a
// second costs on this machine at the least, under the same load.
class PictureASecondFloor {
public:
    PictureASecondFloor() {
        if (desktop_.running())
            pictures_ = std::make_unique<testsupport::TestWindowProgram>(
                VELMORA_TEST_WINDOW, desktop_.display(),
                std::vector<std::string>{"--title", "Pictures", "--geometry", "24x24+10+10", "--pictures", "7"});
    }
    bool ready() const { return pictures_ && pictures_->ready(); }
    void settleDown() {
        desktop_.nudge(false);
        settle(desktop_.serverPid());
    }
    void begin() { before_ = {figures(pictures_->process().pid()), figures(desktop_.serverPid())}; }
    void end(benchmark::State& state, double programAndServer) {
        const ProcessFigures after = figures(pictures_->process().pid());
        const ProcessFigures serverAfter = figures(desktop_.serverPid());
        const double exact = (after.cpuNanoseconds - before_.program.cpuNanoseconds) / 1e9;
        const double serverExact = (serverAfter.cpuNanoseconds - before_.server.cpuNanoseconds) / 1e9;
        state.counters["floor_cpu_s_per_min_exact"] = exact;
        state.counters["floor_x_cpu_s_per_min_exact"] = serverExact;
        state.counters["floor_sum_cpu_s_per_min_exact"] = exact + serverExact;
        state.counters["floor_wakeups_per_min"] = double(after.wakeUps - before_.program.wakeUps);
        state.counters["floor_x_wakeups_per_min"] =
            double(serverAfter.allThreadsWakeUps - before_.server.allThreadsWakeUps);
        if (exact + serverExact > 0)
            state.counters["sum_to_floor_ratio"] = programAndServer / (exact + serverExact);
    }

private:
    struct Pair {
        ProcessFigures program, server;
    };
    Desktop desktop_{{.windowManager = true}};
    std::unique_ptr<testsupport::TestWindowProgram> pictures_;
    Pair before_;
};

// A minute of doing nothing, with the next task ahead, on a desktop with a window manager as a user has it: the
// frame shown (its busy animation and clock running) or put away in the tray. CPU seconds a minute of the program and
// of its X server (what the program has it draw costs there), each from utime+stime and exactly from the process's
// CPU clock, and their sum against the goal for the place; wake-ups of the main thread and of all threads a minute,
// and the resident size at the start and end of the minute. The load average is printed with the figures: a minute
// taken on a busy machine costs more than on a quiet one. The shown frame's minute is measured side by side with the
// floor under it (PictureASecondFloor), in the same seconds, and their ratio printed.
void BM_IdleMinute(benchmark::State& state) {
    const bool inTray = state.range(0) != 0;
    const double goal = inTray ? 0.005 : 0.02;
    Desktop desktop({.windowManager = true, .tray = inTray});
    if (!desktop.running()) {
        state.SkipWithError("no X server (Xvfb) with openbox (and a tray) for the program");
        return;
    }
    std::unique_ptr<PictureASecondFloor> pictureFloor;
    if (!inTray && !(pictureFloor = std::make_unique<PictureASecondFloor>())->ready()) {
        state.SkipWithError("the picture program of the floor did not start");
        return;
    }
    Folder folder;
    futureTasks(folder, 1000);
    for (auto _ : state) {
        desktop.nudge(true);
        auto qv = folder.startQv(desktop.display(), "xcb");
        const platform::WindowId frame = started(*qv, folder) ? desktop.waitShown(FrameTitle) : 0;
        if (frame == 0) {
            state.SkipWithError("qv did not start");
            return;
        }
        settle(qv->pid());
        if (!desktop.waitGone(SplashTitle, 60s, true)) {
            state.SkipWithError("the splash window stayed");
            return;
        }
        if (inTray) {
            desktop.minimise(frame);
            if (!desktop.waitHidden(frame)) {
                state.SkipWithError(("the frame did not go into the tray; shown:" + desktop.shownTitles()).c_str());
                return;
            }
        }
        desktop.nudge(false);
        settle(qv->pid());
        waitForStartHelpers(qv->pid());
        std::this_thread::sleep_for(5s); // past the first history chore
        if (pictureFloor)
            pictureFloor->settleDown();
        const double loadBefore = loadAverage();
        const ProcessFigures before = figures(qv->pid());
        const ProcessFigures serverBefore = figures(desktop.serverPid());
        if (pictureFloor)
            pictureFloor->begin();
        std::this_thread::sleep_for(60s);
        const ProcessFigures after = figures(qv->pid());
        const ProcessFigures serverAfter = figures(desktop.serverPid());
        const bool stayed = inTray ? !desktop.viewable(frame) : desktop.viewable(frame);
        state.SetIterationTime(60);
        const double exact = (after.cpuNanoseconds - before.cpuNanoseconds) / 1e9;
        const double serverExact = (serverAfter.cpuNanoseconds - serverBefore.cpuNanoseconds) / 1e9;
        state.counters["cpu_s_per_min"] = after.cpuSeconds - before.cpuSeconds;
        state.counters["cpu_s_per_min_exact"] = exact;
        state.counters["x_cpu_s_per_min"] = serverAfter.cpuSeconds - serverBefore.cpuSeconds;
        state.counters["x_cpu_s_per_min_exact"] = serverExact;
        state.counters["sum_cpu_s_per_min_exact"] = exact + serverExact;
        state.counters["goal_sum_cpu_s_per_min"] = goal;
        state.counters["within_goal"] = exact + serverExact <= goal ? 1 : 0;
        state.counters["wakeups_per_min"] = double(after.wakeUps - before.wakeUps);
        state.counters["wakeups_all_threads_per_min"] = double(after.allThreadsWakeUps - before.allThreadsWakeUps);
        state.counters["x_wakeups_per_min"] = double(serverAfter.allThreadsWakeUps - serverBefore.allThreadsWakeUps);
        state.counters["rss_mb_start"] = mib(before.rssKiB);
        state.counters["rss_mb_end"] = mib(after.rssKiB);
        state.counters["load_1min_start"] = loadBefore;
        state.counters["load_1min_end"] = loadAverage();
        if (pictureFloor)
            pictureFloor->end(state, exact + serverExact);
        if (!stayed)
            state.SkipWithError(inTray ? "the frame came out of the tray" : "the frame was hidden");
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
    }
}
BENCHMARK(BM_IdleMinute)->ArgName("in_tray")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The resident size before a job, at its peak, and after it: within a minute of its end the size should be back
// within 5 MB of where it was. The size after is taken once it is back, or at the end of that minute; the seconds
// it took are kept too.
constexpr long BackWithinKiB = 5 * 1024;
constexpr auto BackWithin = 60s;

struct JobFigures {
    long before = 0, peak = 0, after = 0;
    long anonBefore = 0, anonAfter = 0;
    double backSeconds = -1; // -1: not back within the minute
    double jobSeconds = 0;
};

// Samples the size once a second from the job's end for the full minute; the size after is the one at its end.
void watchAfterJob(pid_t pid, Clock::time_point ended, JobFigures& job) {
    for (auto at = ended;; at += 1s) {
        const ProcessFigures now = figures(pid);
        job.after = now.rssKiB;
        job.anonAfter = now.anonKiB;
        job.peak = std::max(job.peak, now.peakKiB);
        if (job.backSeconds < 0 && now.rssKiB - job.before <= BackWithinKiB)
            job.backSeconds = std::chrono::duration<double>(Clock::now() - ended).count();
        if (at + 1s > ended + BackWithin)
            return;
        std::this_thread::sleep_until(at + 1s);
    }
}

template <class Job> bool measureJob(pid_t pid, Job&& job, JobFigures& figuresOut) {
    settle(pid);
    const ProcessFigures before = figures(pid);
    figuresOut.before = before.rssKiB;
    figuresOut.anonBefore = before.anonKiB;
    resetPeak(pid);
    const auto start = Clock::now();
    if (!job())
        return false;
    const auto ended = Clock::now();
    figuresOut.jobSeconds = std::chrono::duration<double>(ended - start).count();
    watchAfterJob(pid, ended, figuresOut);
    return true;
}

// The job's sizes as counters: before, peak and a minute after; what it kept, of it what no file backs (the heap)
// and what files back (mapped pages); how far that is over the goal (negative: under it), whether it is within,
// and the seconds until the size was back within it (-1: not within the minute). Whether it was within the goal.
bool report(benchmark::State& state, const std::string& name, const JobFigures& job) {
    const long kept = job.after - job.before;
    const long keptAnon = job.anonAfter - job.anonBefore;
    state.counters[name + "_before_mb"] = mib(job.before);
    state.counters[name + "_peak_mb"] = mib(job.peak);
    state.counters[name + "_after_60s_mb"] = mib(job.after);
    state.counters[name + "_kept_mb"] = mib(kept);
    state.counters[name + "_kept_anon_mb"] = mib(keptAnon);
    state.counters[name + "_kept_file_mb"] = mib(kept - keptAnon);
    state.counters[name + "_over_goal_mb"] = mib(kept - BackWithinKiB);
    state.counters[name + "_within_goal"] = kept <= BackWithinKiB ? 1 : 0;
    state.counters[name + "_back_s"] = job.backSeconds;
    return kept <= BackWithinKiB;
}

constexpr std::string_view LastLogLine = "Written before the start";

// A report of 10^4 tasks shown in its preview and closed, a CSV import of 10^5 tasks, an export of all of them, and
// the event log of 10^6 lines read through in its viewer, searched to its last line and closed; on a desktop with a
// window manager and on the bare X server.
void BM_BigJobs(benchmark::State& state) {
    Desktop desktop({.windowManager = state.range(1) != 0});
    if (!desktop.running()) {
        state.SkipWithError("no X server (Xvfb) for the program, or no window manager there");
        return;
    }
    Folder folder;
    futureTasks(folder, 10000);
    const fs::path imported = folder.path() / "import.csv";
    writeTaskCsv(imported, int(state.range(0)));
    benchdata::writeEventLog(folder.path(), 1000000, LastLogLine);
    for (auto _ : state) {
        auto qv = folder.startQv(desktop.display(), "xcb");
        const platform::WindowId frame = started(*qv, folder) ? desktop.waitShown(FrameTitle) : 0;
        if (frame == 0) {
            state.SkipWithError("qv did not start");
            return;
        }
        const pid_t pid = qv->pid();
        JobFigures reportJob, importJob, exportJob, logJob;
        const bool reported = measureJob(
            pid,
            [&] {
                const std::vector<platform::WindowId> before = desktop.shownWindows();
                if (!desktop.keys(frame, {"alt+r", "s", "a"}) || desktop.waitNew(before) == 0)
                    return false;
                settle(pid);
                // The first new window may be the progress of the report, gone by now: the preview is the one left.
                const platform::WindowId preview = desktop.waitNew(before);
                // Escape closes the preview; its close box when a key went astray.
                return preview != 0 && desktop.keys(preview, {"Escape"}) &&
                       (desktop.waitGone(preview, 15s) || (desktop.close(preview) && desktop.waitGone(preview)));
            },
            reportJob);
        const bool importedAll = reported && measureJob(
                                                 pid,
                                                 [&] {
                                                     if (!desktop.keys(frame, {"alt+f", "i", "s"}) ||
                                                         !answerFileDialog(desktop, "Import File", imported))
                                                         return false;
                                                     const platform::WindowId assign =
                                                         desktop.waitShown("Assign fields for Import");
                                                     return assign != 0 && desktop.keys(assign, {"alt+o"}) &&
                                                            desktop.waitGone("Assign fields for Import");
                                                 },
                                                 importJob);
        const bool exported =
            importedAll && measureJob(
                               pid,
                               [&] {
                                   if (!desktop.keys(frame, {"alt+f", "e", "s"}))
                                       return false;
                                   const platform::WindowId fields = desktop.waitShown("Choose Fields for Export");
                                   return fields != 0 && desktop.keys(fields, {"alt+o"}) &&
                                          answerFileDialog(desktop, "Export File", folder.path() / "export.csv") &&
                                          desktop.waitGone("Choose Fields for Export");
                               },
                               exportJob);
        const bool viewed = exported && measureJob(
                                            pid,
                                            [&] {
                                                if (!desktop.keys(frame, {"alt+f", "l"}))
                                                    return false;
                                                const platform::WindowId viewer = desktop.waitShown("Event Log");
                                                if (viewer == 0)
                                                    return false;
                                                settle(pid); // read through the whole log on its timer
                                                // A search that finds the last line scrolls the list to its end.
                                                if (!desktop.keys(viewer, {"alt+s"}))
                                                    return false;
                                                const platform::WindowId search = desktop.waitShown("Search");
                                                if (search == 0 || !desktop.keys(search, {"ctrl+a"}))
                                                    return false;
                                                desktop.type(std::string(LastLogLine));
                                                if (!desktop.keys(search, {"Return"}) || !desktop.waitGone(search))
                                                    return false;
                                                settle(pid);
                                                return desktop.keys(viewer, {"Escape"}) &&
                                                       (desktop.waitGone(viewer, 15s) ||
                                                        (desktop.close(viewer) && desktop.waitGone(viewer)));
                                            },
                                            logJob);
        if (!viewed) {
            const std::string failed = !reported      ? "the report"
                                       : !importedAll ? "the import"
                                       : !exported    ? "the export"
                                                      : "the log viewer";
            state.SkipWithError((failed + " did not run through; shown:" + desktop.shownTitles()).c_str());
            return;
        }
        const bool within = report(state, "report", reportJob) & report(state, "import", importJob) &
                            report(state, "export", exportJob) & report(state, "log_viewer", logJob);
        state.counters["within_goal"] = within ? 1 : 0;
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
        // What the jobs did: the tasks there are after the import, the lines the export wrote.
        state.counters["tasks"] = double(folder.taskCount());
        std::ifstream exportedFile(folder.path() / "export.csv");
        state.counters["exported_lines"] =
            double(std::count(std::istreambuf_iterator<char>(exportedFile), std::istreambuf_iterator<char>(), '\n'));
    }
}
BENCHMARK(BM_BigJobs)
    ->ArgsProduct({{100000}, {1, 0}})
    ->ArgNames({"tasks", "wm"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Reschedule All Tasks through the frame's File > Setup > Housekeeping, as a user runs it, over 10^5 tasks that
// each repeat daily from a week back (disabled, so that none falls due meanwhile): every one moves. The time it
// took, and the resident size before it, at its peak and over the minute after its end (the Housekeeping window
// closed), with the seconds until the size was back within 5 MB of where it was.
void BM_RescheduleAll(benchmark::State& state) {
    Desktop desktop({.windowManager = state.range(1) != 0});
    if (!desktop.running()) {
        state.SkipWithError("no X server (Xvfb) for the program, or no window manager there");
        return;
    }
    Folder folder;
    const runtime::Moment now = runtime::SystemClock::instance().now();
    folder.addTasks(int(state.range(0)), [&](int i, data::SCHEDULE& sch) {
        testsupport::setDailyTask(sch, "Task " + std::to_string(i), "Display Message",
                                  {now.date - 7, (i % 40) * 200000 + 100});
        sch.Disabled = 1;
    });
    for (auto _ : state) {
        const runtime::Moment start = runtime::SystemClock::instance().now();
        const runtime::Moment moment = runtime::normalized({start.date, start.time + 10 * 60 * 100});
        if (moment.date != start.date) {
            state.SkipWithError("too near midnight: the moment typed would be taken as today's");
            return;
        }
        auto qv = folder.startQv(desktop.display(), "xcb");
        const platform::WindowId frame = started(*qv, folder) ? desktop.waitShown(FrameTitle) : 0;
        if (frame == 0 || !desktop.waitGone(SplashTitle, 60s, true)) {
            state.SkipWithError("qv did not start");
            return;
        }
        const pid_t pid = qv->pid();
        JobFigures job;
        platform::WindowId housekeeping = 0;
        const bool done = measureJob(
            pid,
            [&] {
                // The fourth button of the window, Reschedule All Tasks, has no key of its own. The window opens
                // with the focus on its default button, Close, the last in the tab order: four tabs go round to it.
                if (!desktop.keys(frame, {"alt+f", "s", "k"}) ||
                    (housekeeping = desktop.waitShown("Housekeeping")) == 0 ||
                    !desktop.keys(housekeeping, {"Tab", "Tab", "Tab", "Tab", "space"}))
                    return false;
                // The moment offered is a minute ahead, too near by the time OK is pressed: the time entry, the
                // third control, gets one ten minutes ahead.
                const platform::WindowId redate = desktop.waitShown("Re-Date Tasks");
                if (redate == 0 || !desktop.keys(redate, {"Tab", "Tab", "ctrl+a"}))
                    return false;
                desktop.type(runtime::formatPicture(double(moment.time), "@t4"));
                return desktop.keys(redate, {"alt+o"}) && desktop.waitGone(redate) &&
                       desktop.keys(housekeeping, {"alt+o"}) && desktop.waitGone(housekeeping);
            },
            job);
        if (!done) {
            state.SkipWithError(("the rescheduling did not run through; shown:" + desktop.shownTitles()).c_str());
            return;
        }
        state.SetIterationTime(job.jobSeconds);
        state.counters["reschedule_s"] = job.jobSeconds;
        state.counters["within_goal"] = report(state, "reschedule", job) ? 1 : 0;
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
        // Every task moved past the moment it was rescheduled after.
        state.counters["tasks_moved"] =
            double(folder.countTasks([&](const data::SCHEDULE& sch) { return sch.Date >= now.date; }));
    }
}
BENCHMARK(BM_RescheduleAll)
    ->ArgsProduct({{100000}, {1, 0}})
    ->ArgNames({"tasks", "wm"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Runs of program and message tasks, one a second as the tick runs them, out of 10^5 tasks due at once; the
// reminder windows closed as they come. The resident size after the first 100 runs and at the end, and its growth
// per run between them.
void BM_WorkingRuns(benchmark::State& state) {
    Desktop desktop({.windowManager = false});
    if (!desktop.running()) {
        state.SkipWithError("no X server (Xvfb) for the program");
        return;
    }
    const int runs = int(state.range(0));
    // The messages in reminder windows, or (the default) handed to the outside viewer first, which is not there.
    Folder folder(state.range(1) ? "" : "UseQVMsg=0\n");
    const runtime::Moment now = runtime::SystemClock::instance().now();
    folder.addTasks(100000, [&](int i, data::SCHEDULE& sch) {
        const bool program = i % 2 == 0;
        testsupport::setDailyTask(sch, (program ? "Program " : "Message ") + std::to_string(i),
                                  program ? "Run Program" : "Display Message",
                                  runtime::normalized({now.date, now.time - 6000}));
        if (program)
            runtime::setText(sch.Command, "/bin/true");
    });
    for (auto _ : state) {
        auto qv = folder.startQv(desktop.display(), "xcb");
        if (!started(*qv, folder) || desktop.waitShown(FrameTitle) == 0) {
            state.SkipWithError("qv did not start");
            return;
        }
        const pid_t pid = qv->pid();
        const auto start = Clock::now();
        long afterWarmUp = 0;
        for (int second = 1; second <= runs; ++second) {
            std::this_thread::sleep_until(start + std::chrono::seconds(second));
            desktop.closeAll("Message");
            if (second == 100)
                afterWarmUp = figures(pid).rssKiB;
        }
        const long end = figures(pid).rssKiB;
        state.counters["rss_mb_after_100_runs"] = mib(afterWarmUp);
        state.counters["rss_mb_end"] = mib(end);
        state.counters["rss_kb_per_run"] = double(end - afterWarmUp) / double(runs - 100);
        qv->signal(SIGTERM);
        qv->waitForExit(30s);
    }
}
BENCHMARK(BM_WorkingRuns)
    ->ArgsProduct({{1000}, {0, 1}})
    ->ArgNames({"runs", "viewer"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
