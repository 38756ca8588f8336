#pragma once
// What the frame's tests share: the frame started on a thread of its own over fakes of the tray, hot keys and
// launcher, a fixed clock and real data files in a temporary folder, with a registry whose procedures record how
// they were started.

#include "HotKeyRows.h"
#include "app/FrameHooks.h"
#include "app/Main.h"
#include "app/MainOptions.h"
#include "app/ProgramCommandLine.h"
#include "app/UserLock.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "data/QvFileSet.h"
#include "data/QvGlobals.h"
#include "data/ThreadFiles.h"
#include "desktop/FakeTrayIcon.h"
#include "desktop/KTRegistryClass.h"
#include "platform/FakeHotKeys.h"
#include "platform/FakeProcessLauncher.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace frametest {

constexpr std::int32_t Wednesday = 72768; // 22 March 2000
constexpr std::int32_t Noon = 4320001;

struct Started {
    std::string procedure;
    int thread;
    std::string primeTaskType;
};

// A window of the procedure name given that stays open until it is closed; with once set, a second start brings
// the first forward instead, as the frame's lists do.
class StandInWindow : public ui::WindowManager {
public:
    explicit StandInWindow(std::string name, bool once = false) : WindowManager(name), once_(once) {}

protected:
    ui::Level Init() override {
        if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
            return level;
        if (once_ && SingleInstance() != ui::Level::Benign)
            return ui::Level::Fatal;
        auto* window = new QWidget;
        window->setObjectName(QString::fromStdString(ProcedureName() + "Window"));
        OpenWindow(window);
        return ui::Level::Benign;
    }

private:
    bool once_;
};

// A list that exists once.
class OnceList : public StandInWindow {
public:
    OnceList() : StandInWindow("BrowseHotKeys", true) {}
};

// The main frame on fakes of the desktop in a data folder of its own, with the procedures it starts recorded.
class FrameFixture {
public:
    FrameFixture() {
        std::filesystem::current_path(folder.path());
        files.Init();
        registry.Init(true);
        engine::SetProgramArguments({});
        // The store writes into an existing file, as it does once the frame has opened it.
        files.Relate<data::CONFIGURATION>().Open();
        files.Relate<data::CONFIGURATION>().Close();
        // No schedule list at start (the option is stored the other way round).
        setting("StartUpSchedule", "1");
        engine::mainOptions() = {};
        engine::userLock() = {};
        engine::FrameHooks& hooks = engine::frameHooks();
        hooks = {};
        hooks.SchedulerTick = [this] { ++ticks; };
        hooks.ForgetNextCheck = [this] { ++forgotten; };
        hooks.ScriptsQueued = [this] { return scriptsQueued; };
        hooks.StopScripts = [this] { ++stopped; };
        hooks.RefreshScheduleBrowses = [this] { ++refreshed; };
        for (std::string_view name : registered)
            procedures.add(name, [this, name] {
                started.push_back({std::string(name), ui::LogicalThreads::instance().current().number(),
                                   std::string(runtime::text(data::globals().GLO.PrimeTaskType))});
            });
    }
    ~FrameFixture() {
        // The frame ends before the services it works through.
        ui::LogicalThreads::instance().closeDown();
        driver.waitIdle();
        for (const std::string& prompt : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected " << prompt;
        engine::frameHooks() = {};
        files.Kill();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }

    // The labels and texts of the event log's lines, in order.
    std::vector<std::pair<std::string, std::string>> logLines() const {
        std::vector<std::pair<std::string, std::string>> lines;
        std::ifstream file(folder / "QV98Evnt.LOG");
        for (std::string line; std::getline(file, line);) {
            auto field = [&line](std::size_t at, std::size_t width) {
                return at < line.size() ? std::string(runtime::clip(line.substr(at, width))) : std::string();
            };
            lines.emplace_back(field(22, 32), field(54, 128));
        }
        return lines;
    }

    // An option as the options window stores it, read when the frame starts.
    void setting(std::string_view name, std::string_view value) { configuration.PutConfiguration(name, value); }

    engine::MainServices services() {
        return {files, configuration, log, registry, tray, hotKeys, launcher, clock, procedures};
    }
    void startFrame() {
        frameThread = driver.start([this] { ui::CallProcedure<engine::Main>(services()); });
        started.clear();
    }
    engine::Main* frame() const { return dynamic_cast<engine::Main*>(driver.window("Main")); }
    QWidget* frameWindow() const { return frame() ? frame()->Window() : nullptr; }
    bool frameRuns() const { return ui::LogicalThreads::instance().find(frameThread) != nullptr; }

    QAction* item(std::string_view name) const { return qobject_cast<QAction*>(driver.control(name)); }
    void choose(std::string_view name) {
        QAction* action = item(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        ASSERT_TRUE(driver.waitIdle());
    }
    void post(int event) {
        ui::LogicalThreads::instance().post(event, frameThread);
        driver.waitIdle();
    }
    void click(desktop::TrayClick button) {
        tray.click(button);
        driver.waitIdle();
    }
    // A SYSHOTKEYS row as the hot-key form would store it.
    void addHotKey(std::string_view key, bool active) {
        enginetest::storeHotKey(files, {.key = std::string(key), .active = active});
    }
    // The registered keys as (modifiers, virtual key) pairs.
    std::vector<std::pair<unsigned, int>> grabbed() const {
        std::vector<std::pair<unsigned, int>> keys;
        for (const auto& [id, key] : fakeHotKeys.registered())
            keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    QMenu* trayMenu() const { return frameWindow() ? frameWindow()->findChild<QMenu*>("TrayMenu") : nullptr; }
    void minimize() {
        frameWindow()->showMinimized();
        driver.waitIdle();
    }

    // The procedures this test's registry knows; every other name is not defined.
    static constexpr std::string_view registered[] = {"Setup",          "About",
                                                      "Housekeeping",   "Splash",
                                                      "BrowseSchedule", "ExploreSchedule",
                                                      "UpdateSchedule", "WizardScript",
                                                      "BrowseContacts", "BrowseClipboard",
                                                      "BrowseToDoList", "BrowseMessages",
                                                      "BrowseUsers",    "ViewAsciiLog",
                                                      "PrintSchedule",  "BrowseScheduleCategories",
                                                      "BrowseHolidays", "WizardNewBirthdays",
                                                      "UpdateHotKeys",  "PrintSCHAllDateOrder"};

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    desktop::FakeTrayIcon tray;
    platform::FakeHotKeys fakeHotKeys;
    platform::HotKeySystem* hotKeys = &fakeHotKeys; // the desktop's own in the X11 tests
    platform::FakeProcessLauncher launcher;
    runtime::FixedClock clock{Wednesday, Noon};
    runtime::ErrorClass errors;
    data::QvFileSet files{errors, clock};
    // The windows the frame calls on its own thread work on its files; others get sets of their own.
    data::ThreadFileSource source{files, [this] {
                                      auto own = std::make_unique<data::QvFileSet>(errors, clock);
                                      own->Init();
                                      return own;
                                  }};
    engine::ConfigurationStore configuration{folder.path(), driver.dialogs(), folder.path(), folder / "win.ini"};
    engine::EventLog log{folder.path(), clock, engine::EventLog::Settings::of(data::globals())};
    desktop::KTRegistryClass registry{folder / "registry.ini"};
    ui::ProcedureRegistry procedures;
    int frameThread = 0;
    std::vector<Started> started;
    int ticks = 0;
    int forgotten = 0;
    int stopped = 0;
    int refreshed = 0;
    bool scriptsQueued = false;
};

} // namespace frametest
