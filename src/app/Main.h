#pragma once
// The main frame: the program's resident window on the main thread. It carries the menu bar and tool bar, owns the
// tray icon with its pop-up menu, the system hot keys and the shut-down watcher, watches the data folder, shows
// the day, date and time in its status bar, opens the start-up windows, and hands each timer event to the
// scheduler. Other threads reach it only through the events they post to it.

#include "desktop/FolderChangeNotification.h"
#include "desktop/SysShutdownClass.h"
#include "desktop/SysTrayClass.h"
#include "desktop/TrayIcon.h"
#include "runtime/Clock.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"

#include <QPixmap>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QSocketNotifier;
class QMenu;

namespace Ui {
class Main;
}

namespace platform {
class HotKeySystem;
class ProcessLauncher;
} // namespace platform

namespace desktop {
class AnimationPicture;
class KTRegistryClass;
class SysHotKeyClass;
} // namespace desktop

namespace data {
class QvFileSet;
}

namespace engine {

class ConfigurationStore;
class EventLog;
class Main;
class FrameFace;
class RemoteStatus;
class ResidentScheduler;

inline constexpr std::string_view MainProcedure = "Main";

// The procedures the frame starts by name; each window registers itself under its name.
namespace procedure {
constexpr std::string_view Setup = "Setup";
constexpr std::string_view About = "About";
constexpr std::string_view Splash = "Splash";
constexpr std::string_view Housekeeping = "Housekeeping";
constexpr std::string_view BrowseSchedule = "BrowseSchedule";
constexpr std::string_view ExploreSchedule = "ExploreSchedule";
constexpr std::string_view UpdateSchedule = "UpdateSchedule";
constexpr std::string_view WizardScript = "WizardScript";
constexpr std::string_view BrowseContacts = "BrowseContacts";
constexpr std::string_view BrowseClipboard = "BrowseClipboard";
constexpr std::string_view BrowseToDoList = "BrowseToDoList";
constexpr std::string_view BrowseMessages = "BrowseMessages";
constexpr std::string_view ViewAsciiLog = "ViewAsciiLog";
} // namespace procedure

inline constexpr std::string_view ProductNameText = "Velmora 2000";
inline constexpr std::string_view VersionNumberText = "2.2";
inline constexpr std::string_view ExitQuestion =
    "No tasks will execute while Velmora is not active.  Are you sure you want to close Velmora?";
inline constexpr std::string_view ExitQuestionCaption = "Warning";
inline constexpr std::string_view HotKeyRetrievalError = "Error retrieving hot key.";
// The one notice of the keys the desktop refused (also the event log's line): one key, or several listed.
inline constexpr std::string_view HotKeyRefusedPrefix = "The hot key ";
inline constexpr std::string_view HotKeyRefusedText =
    " cannot be used: another program already holds it, or the key does not reach programs.";
inline constexpr std::string_view HotKeysRefusedPrefix = "The hot keys ";
inline constexpr std::string_view HotKeysRefusedText =
    " cannot be used: other programs already hold them, or the keys do not reach programs.";
inline constexpr std::string_view HotKeyRefusedAdvice = "  Choose other keys under Lists > Hot Keys.";
inline constexpr std::string_view HotKeyRefusedTitle = "Hot Key";
inline constexpr long TrayIconId = 99;
inline constexpr int FrameTimer = 100; // hundredths of a second
// The event log's labels of the frame.
inline constexpr std::string_view StartedLabel = "Started";
inline constexpr std::string_view ExitLabel = "Exit Velmora";
inline constexpr std::string_view DebuggingLabel = "Debugging Active";
inline constexpr std::string_view DebuggingText = "Debug";
// What the frame writes into the configuration store at every start.
inline constexpr std::string_view ProgramKey = "QVV";
inline constexpr std::string_view ProgramKeyValue = "QV";
inline constexpr std::string_view VersionKey = "Version";

// What the frame works through: its thread's data files, the configuration store, the event log and the registry;
// the desktop's tray, the hot-key service (none where the desktop has no system hot keys), the process launcher
// for the companion programs and the support items, the clock, and the procedures it starts by name.
struct MainServices {
    data::QvFileSet& files;
    ConfigurationStore& configuration;
    EventLog& log;
    desktop::KTRegistryClass& registry;
    desktop::TrayIcon& tray;
    platform::HotKeySystem* hotKeys;
    platform::ProcessLauncher& launcher;
    const runtime::Clock& clock;
    ui::ProcedureRegistry& procedures;
    // Makes the scheduler once the frame's files are open (none: the frame runs no tasks). The maker keeps it until
    // every thread has ended, since reminder windows still open when the frame closes use its sound and files.
    std::function<ResidentScheduler*(Main&)> scheduler = {};
};

class Main : public ui::WindowManager {
public:
    explicit Main(MainServices services);
    ~Main() override;

    // The frame while it runs (the scheduler's tick reaches it so).
    static Main* Running();

    // The tray picture of an idle scheduler, and the next picture of a busy one.
    void ShowIdleIcon();
    void ShowBusyIcon();
    // The tool bar's busy animation picture (an icon name such as "~wrka.ico").
    void SetAnimation(std::string_view icon);
    std::string Animation() const;
    // The script control: enabled with its marker while a script runs, disabled without one otherwise.
    void SetScriptMarker(std::string_view marker, bool enabled);
    std::string ScriptMarker() const;
    // Status bar zones 1 to 4.
    void SetStatusText(int zone, std::string_view text);
    std::string StatusText(int zone) const;
    desktop::SysTrayClass& Tray();
    // Sets whether minimising hides the frame in the tray from the NoTray option and the desktop's tray (the
    // scheduler looks again now and then).
    void SyncTrayMode();
    // Whether a file in the data folder was written since the last look.
    bool DataFolderChanged(int waitMs = 0);
    // While a procedure called on the frame's thread is open, the timer runs no scheduler tick.
    bool TickHeld() const { return tickHeld_ != 0; }
    // The seconds between two ticks now: 1, or more while nothing of the frame shows and the tick lets it wait.
    int TickSeconds() const { return tickSeconds_; }
    bool AnimatesBetweenTicks() const;
    // Back to a tick every second: the frame shows, or work for the tick came.
    void WakeTick();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void Ask() override;
    ui::Level TakeEvent() override;
    ui::Level TakeWindowEvent() override;
    ui::Level TakeAccepted() override;

private:
    class FrameTray;

    bool openFiles();
    void closeFiles();
    void buildStatusBar();
    void buildToolBar();
    // After a tick: how long until the next.
    void paceTick();
    void animateBetweenTicks(bool on);
    void buildTrayMenu();
    bool startUp();
    // Shows the frame, or puts it away when it is to start minimized; unshown: Open left it unmapped.
    void showAtStart(bool unshown);
    void loadSettings();
    void restoreClipboard();
    void updateStatusZones();
    void takeHotKeyPressed();
    void reloadHotKeys();
    void closeForSessionEnd();
    bool runMenuRoutine(const QObject* control);
    bool runFrameControl(const QObject* control);
    bool runTrayChoice(const QObject* control);
    void accept(QAction* item);
    void startUpdateSchedule(std::string_view primeTaskType);
    void confirmExit();
    void restoreFromTray();
    void openTrayMenu();
    void runCompanion(const std::string& commandLine, std::string_view title);
    void openAddress(const std::string& address, std::string_view title);
    void callHoldingTick(std::string_view procedure);
    void lendServices();
    QAction* action(std::string_view name) const;

    MainServices services_;
    std::unique_ptr<Ui::Main> form_;
    std::unique_ptr<FrameTray> tray_;
    std::unique_ptr<desktop::SysHotKeyClass> hotKeys_;
    // Keys the desktop refused that the user was told of, once each in a run.
    std::set<std::string> reportedKeys_;
    desktop::SysShutdownClass shutdown_;
    desktop::FolderChangeNotification changeNotification_;
    std::unique_ptr<RemoteStatus> remote_;
    ResidentScheduler* scheduler_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    std::map<std::string, QAction*, std::less<>> trayItems_;
    std::array<QLabel*, 4> zones_{};
    desktop::AnimationPicture* animation_ = nullptr;
    std::unique_ptr<FrameFace> face_; // over the zones and the animation
    QLabel* scriptMarker_ = nullptr;
    bool openedFiles_ = false;
    bool exitConfirmed_ = false;
    bool serviceCompanion_ = false;
    int splashThread_ = 0;
    int busyIcon_ = 0;
    std::int32_t statusDate_ = 0; // the day status zone 3 shows
    int tickHeld_ = 0;            // procedures called on this thread that hold the scheduler
    int tickSeconds_ = 1;
    std::unique_ptr<QSocketNotifier> folderWritten_; // wakes a waiting tick when the data folder changes
};

} // namespace engine
