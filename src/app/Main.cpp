#include "app/Main.h"

#include "app/FrameFace.h"
#include "app/FrameHooks.h"
#include "app/LoadHotKeys.h"
#include "app/LoadSettings.h"
#include "app/MainOptions.h"
#include "app/PasswordValidation.h"
#include "app/ProgramCommandLine.h"
#include "app/RegistryMailAccount.h"
#include "app/RemoteStatus.h"
#include "app/ResidentScheduler.h"
#include "app/UserLock.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/FrameEvents.h"
#include "common/Halt.h"
#include "common/ProgramServices.h"
#include "common/SettingKeys.h"
#include "common/StandardWarning.h"
#include "common/WindowsErrorText.h"
#include "data/QvFileSet.h"
#include "data/QvGlobals.h"
#include "desktop/AnimationPicture.h"
#include "desktop/AppIcons.h"
#include "desktop/KTRegistryClass.h"
#include "desktop/SysHotKeyClass.h"
#include "mail/SendEmail.h"
#include "organiser/UpdateContacts.h"
#include "platform/ProcessLauncher.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "scripting/CompanionPrograms.h"
#include "scripting/ProgramStarter.h"
#include "tasks/Calendar.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"
#include "ui/Events.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui_Main.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// Task types a new task is primed with.
constexpr std::string_view DisplayMessageType = "Display Message";
constexpr std::string_view RunProgramType = "Run Program";

// The shell targets of the support items.
constexpr std::string_view MailTo = "mailto:";
constexpr std::string_view HomePage = "https://www.dunvarra.example/";

// The captions of the messages of the support items.
constexpr std::string_view FileManagerTitle = "File Manager";
constexpr std::string_view BackupTitle = "Backup/Restore";
constexpr std::string_view WebSiteTitle = "Web Site";
constexpr std::string_view HelpTitle = "Help";
constexpr std::string_view EmailForSupportTitle = "E-mail for Support";
constexpr std::string_view ConfigSwitchText = "/CONFIG";

// Whether the command line carries /CONFIG (any case).
bool ConfigSwitch(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return runtime::equalNoCase(argument, ConfigSwitchText); });
}

constexpr std::string_view UnknownKeyPrefix = "Unknown: ";

enum class Thread { New, This };

struct Routine {
    std::string_view item;      // the menu item or tool-bar control
    std::string_view procedure; // what it starts
    Thread thread;
};

// The menu routines and the frame's own controls that start a procedure and nothing more.
constexpr Routine routines[] = {
    {"SetupOptions", procedure::Setup, Thread::This},
    {"SetupTaskCategories", "BrowseScheduleCategories", Thread::New},
    {"SetupContactCategories", "BrowseContactCategories2Pane", Thread::New},
    {"SetupClipboardCategories", "BrowseClipboardCategories", Thread::New},
    {"SetupHolidays", "BrowseHolidays", Thread::New},
    {"SetupScriptTemplates", "BrowseScriptTemplates", Thread::New},
    {"SetupHousekeeping", procedure::Housekeeping, Thread::This},
    {"ImportSchedule", "ImportScheduleCSV", Thread::New},
    {"ImportContacts", "ImportContactCSV", Thread::New},
    {"ImportToDo", "ImportTodoCSV", Thread::New},
    {"ExportSchedule", "ExportScheduleCSV", Thread::New},
    {"ExportContacts", "ExportContactCSV", Thread::New},
    {"ExportToDo", "ExportTodoCSV", Thread::New},
    {"ViewLog", procedure::ViewAsciiLog, Thread::New},
    {"ViewCurrentScript", "ViewQueueScript", Thread::New},
    {"ReportBug", "BugReport", Thread::New},
    {"SupportExploreSchedule", procedure::ExploreSchedule, Thread::New},
    {"ListHotKeys", "BrowseHotKeys", Thread::New},
    {"ListToDoItems", procedure::BrowseToDoList, Thread::New},
    {"ListContacts", procedure::BrowseContacts, Thread::New},
    {"ListEmailMessages", procedure::BrowseMessages, Thread::New},
    {"ListClipboardSaver", procedure::BrowseClipboard, Thread::New},
    {"ListUsers", "BrowseUsers", Thread::New},
    {"ListTaskCategories", "BrowseScheduleCategories", Thread::New},
    {"ListContactCategories", "BrowseContactCategories2Pane", Thread::New},
    {"ListClipboardCategories", "BrowseClipboardCategories", Thread::New},
    {"NewScript", procedure::WizardScript, Thread::New},
    {"EnterBirthdays", "WizardNewBirthdays", Thread::New},
    {"NewHotKey", "UpdateHotKeys", Thread::New},
    {"NewContact", "UpdateContacts", Thread::New},
    {"BriefSchedule", "PrintBriefSchedule", Thread::New},
    {"AllInDateOrder", "PrintSCHAllDateOrder", Thread::New},
    {"AllInCategoryOrder", "PrintSCHAllCategoryOrder", Thread::New},
    {"SpecificCategory", "PrintSCHOneCategory", Thread::New},
    {"ChecklistStyle", "PrintChecklistSchedule", Thread::New},
    {"ToDoByPriority", "PrintToDoByPriority", Thread::New},
    {"ToDoByCategory", "PrintToDoByCategory", Thread::New},
    {"ContactsReport", "PrintContactList", Thread::New},
    {"CategoriesReport", "PrintCATKeyCategory", Thread::New},
    {"CustomReports", "PrintSchedule", Thread::New},
    {"OptionsButton", procedure::Setup, Thread::This},
    {"EmailMessagesButton", procedure::BrowseMessages, Thread::New},
    {"ClipboardSaverButton", procedure::BrowseClipboard, Thread::New},
    {"ContactsButton", procedure::BrowseContacts, Thread::New},
    {"ToDoListButton", procedure::BrowseToDoList, Thread::New},
    {"ScriptWizardButton", procedure::WizardScript, Thread::New},
    {"HelpAbout", procedure::About, Thread::This},
};

// The tray's pop-up menu: item name, text, picture; an empty name is a separator.
struct TrayItem {
    std::string_view name;
    std::string_view text;
    std::string_view icon;
};

constexpr TrayItem trayItems[] = {
    {"Restore", "&Restore", desktop::icon::Restore},
    {},
    {"AddProgram", "&Program Wizard", desktop::icon::ProgramWizard},
    {"AddMessage", "&Message Wizard", desktop::icon::MessageWizard},
    {"AddScript", "&Scripting Wizard", desktop::icon::ScriptWizard},
    {},
    {"StopScript", "Stop Active Scripts", desktop::icon::StopScript},
    {},
    {"HotKeys", "&Hot Keys", desktop::icon::HotKeys},
    {"Options", "&Options", desktop::icon::Options},
    {"About", "&About", desktop::icon::About},
    {},
    {"Exit", "E&xit Velmora", desktop::icon::Exit},
};

// A tray choice that restores the frame and then presses a control of it.
struct TrayAccept {
    std::string_view choice;
    std::string_view control;
    bool restore;
};

constexpr TrayAccept trayAccepts[] = {
    {"AddProgram", "ProgramWizardButton", true},
    {"AddMessage", "MessageWizardButton", true},
    {"AddScript", "ScriptWizardButton", true},
    {"HotKeys", "ListHotKeys", true},
    {"Options", "OptionsButton", false},
    {"About", "HelpAbout", false},
    {"Exit", "FileExit", false},
};

// Tool-bar controls that press a menu item.
constexpr std::pair<std::string_view, std::string_view> controlAccepts[] = {
    {"ViewScheduleButton", "ListScheduledTasks"},
    {"MessageWizardButton", "NewMessage"},
    {"ProgramWizardButton", "NewProgram"},
};

// The pictures of the tool bar.
constexpr std::pair<std::string_view, std::string_view> toolIcons[] = {
    {"ProgramWizardButton", desktop::icon::ProgramWizard},
    {"MessageWizardButton", desktop::icon::MessageWizard},
    {"ScriptWizardButton", desktop::icon::ScriptWizard},
    {"ViewScheduleButton", desktop::icon::Schedule},
    {"ToDoListButton", desktop::icon::ToDo},
    {"ContactsButton", desktop::icon::Contacts},
    {"ClipboardSaverButton", desktop::icon::Clipboard},
    {"EmailMessagesButton", desktop::icon::Messages},
    {"OptionsButton", desktop::icon::Options},
    {"StopScriptsButton", desktop::icon::StopScript},
    {"FileExit", desktop::icon::Exit},
    {"HelpAbout", desktop::icon::About},
};

Main* running = nullptr;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string name(const QObject* object) {
    return object ? object->objectName().toStdString() : std::string();
}

void call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

} // namespace

// The frame's tray: a left click does nothing, a double click brings the frame back, the right button opens the
// pop-up menu.
class Main::FrameTray : public desktop::SysTrayClass {
public:
    explicit FrameTray(Main& frame) : frame_(frame) {}

    void TakeTrayLeftClick() override {}
    void TakeTrayLeftDoubleClick() override {
        call(frameHooks().RefreshScheduleBrowses);
        Restore();
    }
    void TakeTrayRightClick() override { frame_.openTrayMenu(); }

private:
    Main& frame_;
};

Main::Main(MainServices services)
    : WindowManager(std::string(MainProcedure)), services_(services), form_(std::make_unique<Ui::Main>()),
      tray_(std::make_unique<FrameTray>(*this)), hotKeys_(std::make_unique<desktop::SysHotKeyClass>()) {}

Main::~Main() = default;

Main* Main::Running() {
    return running;
}

desktop::SysTrayClass& Main::Tray() {
    return *tray_;
}

QAction* Main::action(std::string_view item) const {
    return Window() ? Window()->findChild<QAction*>(qt(item)) : nullptr;
}

ui::Level Main::Init() {
    data::QvGlobals& globals = data::globals();
    const runtime::Moment now = services_.clock.now();
    globals.GLO.StartupTime = now.time;
    globals.GLO.StartupDate = now.date;
    globals.GLO.LastCheckDate = now.date;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    // The frame's thread is the main one before its files open: a halt there ends the whole program with a failure.
    globals.GLO.MainThread = Thread();
    if (!openFiles()) {
        // The settings live in these files: whether to log cannot be known, and the lines that tell why the start
        // ended are written.
        globals.GLO.UseLog = 1;
        if (!engine::ProgramHalt()) // a file's own reaction may have ended the start already
            engine::Halt(halt::DiskError);
        return ui::Level::Fatal;
    }

    std::error_code error;
    changeNotification_.Open(std::filesystem::current_path(error));
    if (changeNotification_.IsOpen()) {
        // Read by the tick; seen here only to wake a tick that waits.
        folderWritten_ = std::make_unique<QSocketNotifier>(changeNotification_.Descriptor(), QSocketNotifier::Read);
        QObject::connect(folderWritten_.get(), &QSocketNotifier::activated, folderWritten_.get(), [this] {
            folderWritten_->setEnabled(false);
            WakeTick();
        });
    }

    // A frame that starts put away is never mapped shown first: a window manager still mapping it when it is put
    // away would show it all the same. (Read here ahead of the other settings, which load once it is open.)
    const bool startsAway =
        SettingNumber(services_.configuration.GetConfiguration(setting::StartUpMinimized, "", ProgramIniName), "") != 0;
    // Nor is it asked to take the keyboard: the toolkit would ask again once it is mapped, minimised, and the window
    // manager would bring it back for that.
    if (startsAway)
        OpenWithoutKeyboard();
    Open(*form_, [startsAway](QWidget& window) { window.setAttribute(Qt::WA_DontShowOnScreen, startsAway); });
    // The frame stays until it is closed or the program exits; Escape is no way to do either.
    SetEscapeCloses(false);
    running = this;
    Window()->setWindowIcon(desktop::AppIcon(desktop::icon::Tray));
    buildToolBar();
    buildStatusBar();
    face_ = std::make_unique<FrameFace>(*Window(), zones_, animation_, [this] { updateStatusZones(); });

    tray_->Init(services_.tray, Window(), TrayIconId, Window()->windowTitle().toStdString(), desktop::icon::Tray, false,
                false);
    const int thread = Thread();
    services_.tray.setClickHandler([thread](desktop::TrayClick click) {
        ui::LogicalThreads::instance().post(desktop::TrayClickEvent(click), thread);
    });
    tray_->AlwaysRefresh = true;
    SyncTrayMode();

    if (services_.hotKeys) {
        hotKeys_->Init(*services_.hotKeys, [thread](int event) { ui::LogicalThreads::instance().post(event, thread); });
        hotKeys_->AddKey(BuiltInHotKey);
        Post(EVENT::ReloadHotKeys);
        hotKeys_->Activate();
    }

    shutdown_.Init(1, 1, [this] { closeForSessionEnd(); });
    buildTrayMenu();
    lendServices();

    if (!startUp())
        return ui::Level::Fatal;
    showAtStart(startsAway);
    for (std::string_view item : {"NewHotKey", "ListHotKeys"})
        if (QAction* enabled = action(item))
            enabled->setEnabled(true);
    trayItems_.at("HotKeys")->setEnabled(true);
    // The users list is not offered from the menu at start.
    if (QAction* users = action("ListUsers"))
        users->setEnabled(false);
    restoreClipboard();
    if (services_.scheduler)
        scheduler_ = services_.scheduler(*this);
    return ui::Level::Benign;
}

// Start-up iconizes the frame when the option says so: into the tray where minimising hides it there, else
// minimised on the task bar, in either case without being shown first. The lock asks again as after any iconizing.
void Main::showAtStart(bool unshown) {
    QWidget* window = Window();
    if (unshown) { // opened without a window on the screen: now an ordinary hidden one
        window->hide();
        window->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    if (!data::globals().StartUpMinimized) {
        if (unshown) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return;
    }
    userLock().UnlockedForRun = false;
    if (tray_->MinimizeToTaskbar) {
        if (!unshown)
            window->hide(); // mapped again below as a minimised window
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        window->show();
    } else if (!unshown) {
        tray_->Iconized();
    }
}

// Minimising hides the frame in the tray unless the NoTray option leaves it on the task bar, or the desktop has no
// tray to find it in again.
void Main::SyncTrayMode() {
    if (data::globals().NoTray || !services_.tray.available())
        tray_->AllowMinimize();
    else
        tray_->DisallowMinimize();
}

void Main::buildToolBar() {
    for (const auto& [item, icon] : toolIcons)
        if (QAction* tool = action(item))
            tool->setIcon(desktop::AppIcon(icon));
    // The script control's marker stands beside it, the busy animation at the end.
    scriptMarker_ = new QLabel(form_->ToolBar);
    scriptMarker_->setObjectName(QStringLiteral("ScriptMarker"));
    form_->ToolBar->addWidget(scriptMarker_);
    form_->ToolBar->addSeparator();
    // Each picture is drawn once for the run; the tick shows one of a handful every second.
    animation_ = new desktop::AnimationPicture(
        form_->ToolBar, [](const std::string& icon, QSize size) { return desktop::AppIcon(icon).pixmap(size); });
    animation_->setObjectName(QStringLiteral("Animation"));
    // A fixed size: a new picture every second then leaves the laid-out tool bar alone.
    animation_->setFixedSize(form_->ToolBar->iconSize());
    form_->ToolBar->addWidget(animation_);
    SetScriptMarker({}, false);
}

void Main::SetAnimation(std::string_view icon) {
    if (face_)
        face_->setAnimation(icon);
}

std::string Main::Animation() const {
    return face_ ? face_->animation() : std::string();
}

void Main::SetScriptMarker(std::string_view marker, bool enabled) {
    if (scriptMarker_)
        scriptMarker_->setText(qt(marker));
    form_->StopScriptsButton->setEnabled(enabled);
}

std::string Main::ScriptMarker() const {
    return scriptMarker_ ? scriptMarker_->text().toStdString() : std::string();
}

void Main::buildStatusBar() {
    auto* frame = static_cast<QMainWindow*>(Window());
    // A zone cuts a text longer than its share with an ellipsis: the frame keeps its size whatever a task or script
    // step is called. The first two take what the day and the clock leave.
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        zones_[i] = new ui::ElidedLabel(frame->statusBar());
        zones_[i]->setObjectName(QStringLiteral("StatusZone%1").arg(i + 1));
        if (i < 2)
            zones_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    frame->statusBar()->addWidget(zones_[0], 1);
    frame->statusBar()->addWidget(zones_[1], 2);
    frame->statusBar()->addPermanentWidget(zones_[2]);
    frame->statusBar()->addPermanentWidget(zones_[3]);
}

void Main::buildTrayMenu() {
    trayMenu_ = new QMenu(Window());
    trayMenu_->setObjectName(QStringLiteral("TrayMenu"));
    for (const TrayItem& item : trayItems) {
        if (item.name.empty()) {
            trayMenu_->addSeparator();
            continue;
        }
        QAction* choice = trayMenu_->addAction(desktop::AppIcon(item.icon), qt(item.text));
        choice->setObjectName(qt(item.name));
        QObject::connect(choice, &QAction::triggered, trayMenu_, [this, choice] { Post(ui::event::Accepted, choice); });
        trayItems_.emplace(std::string(item.name), choice);
    }
    trayItems_.at("StopScript")->setEnabled(false);
}

void Main::SetStatusText(int zone, std::string_view text) {
    if (face_)
        face_->setStatus(zone, text);
}

std::string Main::StatusText(int zone) const {
    return face_ ? face_->status(zone) : std::string();
}

void Main::updateStatusZones() {
    if (serviceCompanion_) {
        remote_->ShowRemoteTime();
        SetStatusText(3, remote_->DateZone());
    } else if (const std::int32_t today = services_.clock.today(); today != statusDate_) {
        // The day's text is made once a day, not on every tick.
        statusDate_ = today;
        SetStatusText(3, StatusDateText(today));
    }
    // The clock is read only while it shows.
    static const runtime::Picture time = runtime::Picture::parse("@t7");
    if (face_ && face_->inSight())
        SetStatusText(4, time.format(double(services_.clock.timeOfDay())));
}

void Main::ShowIdleIcon() {
    tray_->ChangeIcon(desktop::icon::Tray);
}

void Main::ShowBusyIcon() {
    busyIcon_ = busyIcon_ % 4 + 1;
    switch (busyIcon_) {
    case 1:
    case 3:
        tray_->ChangeIcon(desktop::icon::TrayBusy2);
        break;
    case 2:
        tray_->ChangeIcon(desktop::icon::TrayBusy);
        break;
    default:
        break;
    }
}

bool Main::DataFolderChanged(int waitMs) {
    return changeNotification_.Signalled(waitMs);
}

void Main::Ask() {
    SetTimer(FrameTimer);
    updateStatusZones();
    WindowManager::Ask();
}

// A tick comes every second while the tick has work in hand; otherwise it says how long it may wait, and while the
// frame shows, its clock's minute ends the wait and the busy animation alone moves every second meanwhile. Any event
// for the frame, a change in the data folder or a script queued elsewhere brings back the tick every second.
void Main::WakeTick() {
    animateBetweenTicks(false);
    if (tickSeconds_ == 1 || TimerInterval() == 0)
        return;
    tickSeconds_ = 1;
    SetTimer(FrameTimer);
}

void Main::paceTick() {
    if (folderWritten_)
        folderWritten_->setEnabled(true);
    int seconds = 1;
    const QWidget* window = Window();
    const bool shown = window && window->isVisible() && !window->isMinimized();
    if (!serviceCompanion_ && tickHeld_ == 0 && frameHooks().TickSeconds) {
        seconds = std::max(1, frameHooks().TickSeconds());
        if (shown) {
            const int second = int(services_.clock.timeOfDay() / runtime::kSecond % 60);
            seconds = std::min(seconds, 60 - second);
        }
    }
    animateBetweenTicks(shown && seconds > 1);
    if (seconds == tickSeconds_ || TimerInterval() == 0)
        return;
    tickSeconds_ = seconds;
    SetTimer(seconds * FrameTimer);
}

bool Main::AnimatesBetweenTicks() const {
    return animation_ && animation_->playing();
}

// The pictures the waiting tick would have shown are played from the tick on; the program's loop sleeps meanwhile.
void Main::animateBetweenTicks(bool on) {
    if (!animation_)
        return;
    if (on && frameHooks().AnimationAhead)
        animation_->playPictures(frameHooks().AnimationAhead(), std::chrono::seconds(1));
    else
        animation_->stopPlaying();
}

ui::Level Main::TakeEvent() {
    if (Event() != ui::event::Timer)
        WakeTick();
    switch (Event()) {
    case EVENT::ReloadHotKeys:
        reloadHotKeys();
        break;
    case EVENT::ScheduleChanged:
        call(frameHooks().ForgetNextCheck);
        break;
    case EVENT::StopScripts:
        call(frameHooks().StopScripts);
        break;
    default:
        break;
    }
    return WindowManager::TakeEvent();
}

ui::Level Main::TakeWindowEvent() {
    switch (Event()) {
    case desktop::EVENT::TrayLeftClick:
        tray_->TakeTrayLeftClick();
        break;
    case desktop::EVENT::TrayDoubleClick:
        tray_->TakeTrayLeftDoubleClick();
        break;
    case desktop::EVENT::TrayRightClick:
        tray_->TakeTrayRightClick();
        break;
    case desktop::EVENT::TaskbarCreated:
        tray_->AddIcon(tray_->GetTip(), tray_->GetIcon());
        break;
    case desktop::EVENT::HotKeyPressed:
        takeHotKeyPressed();
        break;
    case ui::event::CloseWindow:
        if (data::globals().MinimizeOnCloseRequest && !exitConfirmed_) {
            Post(ui::event::Iconize);
            return ui::Level::Notify;
        }
        break;
    case ui::event::Timer:
        if (tickHeld_ == 0)
            call(frameHooks().SchedulerTick);
        break;
    case ui::event::Iconize:
    case ui::event::Iconized:
        // The lock asks again once the frame was put away, into the tray or not.
        userLock().UnlockedForRun = false;
        break;
    default:
        break;
    }
    const ui::Level level = WindowManager::TakeWindowEvent();
    switch (Event()) {
    case ui::event::OpenWindow:
        if (Window()->isVisible() && !Window()->isMinimized()) // a frame started away stays away
            Window()->activateWindow();
        splashThread_ = services_.procedures.start(procedure::Splash);
        break;
    case ui::event::Timer:
        updateStatusZones();
        paceTick();
        break;
    case ui::event::Moved:
    case ui::event::Sized:
        if (Window() && !Window()->isMaximized()) {
            const QPoint at = Window()->pos();
            if (at.x() < 0 || at.y() < 0)
                Window()->move(std::max(at.x(), 1), std::max(at.y(), 1));
            SaveWindowState();
        }
        break;
    default:
        break;
    }
    return level;
}

ui::Level Main::TakeAccepted() {
    const QObject* control = Field();
    if (runMenuRoutine(control) || runTrayChoice(control))
        return ui::Level::Benign;
    const ui::Level level = WindowManager::TakeAccepted();
    runFrameControl(control);
    return level;
}

bool Main::runMenuRoutine(const QObject* control) {
    const std::string item = name(control);
    if (item.empty())
        return false;
    for (const Routine& routine : routines)
        if (routine.item == item) {
            if (routine.thread == Thread::This)
                callHoldingTick(routine.procedure);
            else
                services_.procedures.start(routine.procedure);
            return true;
        }
    if (item == "NewMessage")
        startUpdateSchedule(DisplayMessageType);
    else if (item == "NewProgram")
        startUpdateSchedule(RunProgramType);
    else if (item == "NewTask")
        startUpdateSchedule({});
    else if (item == "ListScheduledTasks")
        services_.procedures.start(mainOptions().AltFmt ? procedure::ExploreSchedule : procedure::BrowseSchedule);
    else if (item == "FileManager")
        runCompanion(DatabaseToolCommand(), FileManagerTitle);
    else
        return false;
    return true;
}

bool Main::runFrameControl(const QObject* control) {
    const std::string item = name(control);
    for (const auto& [from, to] : controlAccepts)
        if (from == item) {
            accept(action(to));
            return true;
        }
    if (item == "StopScriptsButton") {
        if (frameHooks().ScriptsQueued && frameHooks().ScriptsQueued())
            call(frameHooks().StopScripts);
    } else if (item == "EmailForSupport" || item == "WebSite") {
        const bool web = item == "WebSite";
        openAddress(web ? std::string(HomePage) : std::string(MailTo) + std::string(SupportAddress),
                    web ? WebSiteTitle : EmailForSupportTitle);
    } else if (item == "FileExit") {
        confirmExit();
    } else if (item == "BackupRestore") {
        runCompanion(BackupCommand(), BackupTitle);
    } else {
        return false;
    }
    return true;
}

bool Main::runTrayChoice(const QObject* control) {
    const auto found = std::find_if(trayItems_.begin(), trayItems_.end(),
                                    [control](const auto& entry) { return entry.second == control; });
    if (found == trayItems_.end())
        return false;
    const std::string& choice = found->first;
    if (choice == "Restore") {
        restoreFromTray();
    } else if (choice == "StopScript") {
        Post(EVENT::StopScripts);
    } else {
        for (const TrayAccept& accepted : trayAccepts)
            if (accepted.choice == choice) {
                if (accepted.restore)
                    tray_->Restore();
                accept(action(accepted.control));
            }
    }
    return true;
}

void Main::accept(QAction* item) {
    if (item)
        Post(ui::event::Accepted, item);
}

void Main::startUpdateSchedule(std::string_view primeTaskType) {
    runtime::setText(data::globals().GLO.PrimeTaskType, primeTaskType);
    services_.procedures.start(procedure::UpdateSchedule);
}

void Main::runCompanion(const std::string& commandLine, std::string_view title) {
    const platform::WindowsErrorCode failed = ProgramStarter(services_.launcher).RunWithoutWaiting(commandLine);
    Reset();
    if (failed == platform::kErrorSuccess)
        return;
    const std::string program = commandLine.substr(0, commandLine.find(' '));
    ui::dialogs().message("Could not start " + program + " (" + WindowsErrorText(failed) + ").\r\n\r\n" + program +
                              " is no part of Velmora: put it in Velmora's program folder to use this item.",
                          title, ui::Icon::Exclamation);
}

// Hands an address to the desktop's opener, and says so when there is none to take it.
void Main::openAddress(const std::string& address, std::string_view title) {
    std::error_code error;
    const platform::SpawnResult opened = services_.launcher.openDocument(address, std::filesystem::current_path(error));
    if (opened.process != 0)
        services_.launcher.release(opened.process);
    if (opened.ok())
        return;
    ui::dialogs().message("Could not open " + address + " (" + WindowsErrorText(opened.error) +
                              ").\r\n\r\nThe desktop has no program that opens it: install xdg-open (xdg-utils) "
                              "and a web browser or mail program.",
                          title, ui::Icon::Exclamation);
}

// The procedures called on this thread (the options and about windows, housekeeping) hold the scheduler until they
// return: their window's loop would otherwise let the frame's timer run tasks underneath them.
void Main::callHoldingTick(std::string_view procedure) {
    ++tickHeld_;
    animateBetweenTicks(false);
    services_.procedures.call(procedure);
    --tickHeld_;
    WakeTick();
}

// What the windows of the lower subsystems use of the program: its store, log, lock and settings loaders.
void Main::lendServices() {
    ProgramServices& lent = programServices();
    lent.configuration = &services_.configuration;
    lent.log = &services_.log;
    lent.passwordValidation = [] { return fPasswordValidation() != 0; };
    // The month calendar for the windows below the task windows (the schedule lists, holidays, reports, the contact
    // form).
    lent.calendar = &tasks::Calendar;
    lent.loadSettings = [this] { loadSettings(); };
    lent.help = [this] { openAddress(std::string(HomePage), HelpTitle); };
    lent.loadEmailSettings = [this] {
        data::QvGlobals& g = data::globals();
        EmailSettings email{std::string(runtime::text(g.Email.Host)),
                            std::string(runtime::text(g.Email.Sender)),
                            std::string(runtime::text(g.Email.SenderName)),
                            std::string(runtime::text(g.Email.Organization)),
                            {}};
        std::string newsSender(runtime::text(g.News.Sender));
        RegistryMailAccount account(services_.registry);
        LoadEmailSettings(email, newsSender, account);
        runtime::setText(g.Email.Host, email.Host);
        runtime::setText(g.Email.Sender, email.Sender);
        runtime::setText(g.Email.SenderName, email.SenderName);
        runtime::setText(g.News.Sender, newsSender);
    };
    lent.ownOptions = [] { return OwnOptions{userLock().LockOn, userLock().LockPassword, mainOptions().AltFmt}; };
    lent.keepOwnOptions = [this](const OwnOptions& own) {
        userLock().LockOn = own.SysLock;
        userLock().LockPassword = own.SysPwd;
        mainOptions().AltFmt = own.AltFmt;
    };
    lent.inactiveStart = ReadCommandLineOptions(ProgramArguments()).Inactive && !ConfigSwitch(ProgramArguments());
}

void Main::confirmExit() {
    if (data::globals().MinimizeOnCloseRequest) {
        exitConfirmed_ = false;
        Window()->raise();
        Window()->activateWindow();
        if (ui::dialogs().message(ExitQuestion, ExitQuestionCaption, ui::Icon::Information,
                                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
            return;
        exitConfirmed_ = true;
    }
    Close();
}

void Main::restoreFromTray() {
    tray_->Restore();
    call(frameHooks().RefreshScheduleBrowses);
}

void Main::openTrayMenu() {
    trayItems_.at("StopScript")->setEnabled(frameHooks().ScriptsQueued && frameHooks().ScriptsQueued());
    trayItems_.at("Restore")->setEnabled(!Window()->isVisible() || Window()->isMinimized());
    trayMenu_->popup(QCursor::pos());
}

void Main::takeHotKeyPressed() {
    if (!services_.hotKeys || hotKeys_->PressedKeyQ.empty())
        return;
    const desktop::HotKeyEntry pressed = hotKeys_->PressedKeyQ.front();
    hotKeys_->PressedKeyQ.erase(hotKeys_->PressedKeyQ.begin());
    const std::string keyName = pressed.ID <= 0 ? std::string(UnknownKeyPrefix) + pressed.KEY : pressed.KEY;
    if (pressed.ID == hotKeys_->TrnKeyName(BuiltInHotKey)) {
        tray_->Restore();
        return;
    }
    runtime::setText(services_.files.record<data::SYSHOTKEYS>().HotKey, keyName);
    if (services_.files.Access<data::SYSHOTKEYS>().TryFetch(data::SYSHOTKEYS::K_HotKey) != runtime::Level::Benign) {
        // A key whose row went: the keys are loaded again without it.
        Window()->raise();
        ui::dialogs().message(HotKeyRetrievalError, keyName, ui::Icon::Exclamation, ui::button::Ok);
        Post(EVENT::ReloadHotKeys);
        return;
    }
    call(frameHooks().TakeHotKey);
}

void Main::reloadHotKeys() {
    if (!services_.hotKeys)
        return;
    hotKeys_->Unactivate();
    // Keys deleted or switched off since the last load must go too.
    hotKeys_->KeyQ.clear();
    hotKeys_->FailedKeyQ.clear();
    LoadHotKeys(*hotKeys_, services_.files);
    hotKeys_->Activate();
    // A key another program holds would otherwise never fire without a word. The user hears of the new ones in
    // one notice that holds nothing up (a start at login with nobody there still runs its tasks), and the log
    // keeps them.
    std::string refused;
    int count = 0;
    for (const desktop::HotKeyEntry& failed : hotKeys_->FailedKeyQ)
        if (failed.KEY != BuiltInHotKey && reportedKeys_.insert(failed.KEY).second) {
            refused += (count++ ? ", " : "") + failed.KEY;
        }
    if (count == 0)
        return;
    const std::string text = count == 1 ? std::string(HotKeyRefusedPrefix) + refused + std::string(HotKeyRefusedText)
                                        : std::string(HotKeysRefusedPrefix) + refused + std::string(HotKeysRefusedText);
    services_.log.WriteLog(text, HotKeyRefusedTitle);
    ui::dialogs().notify(text + std::string(HotKeyRefusedAdvice), HotKeyRefusedTitle, ui::Icon::Exclamation);
}

void Main::closeForSessionEnd() {
    exitConfirmed_ = true;
    CloseDownProgram();
}

ui::Level Main::Kill() {
    programServices() = ProgramServices{};
    if (scheduler_)
        scheduler_->Detach();
    scheduler_ = nullptr;
    const ui::Level level = WindowManager::Kill();
    folderWritten_.reset();
    changeNotification_.Close();
    if (openedFiles_) {
        services_.log.WriteLog({}, ExitLabel);
        closeFiles();
        openedFiles_ = false;
    }
    shutdown_.Kill();
    if (services_.hotKeys)
        hotKeys_->Kill();
    services_.tray.setClickHandler({});
    tray_->Kill();
    trayItems_.clear();
    trayMenu_ = nullptr;
    if (running == this)
        running = nullptr;
    if (data::globals().GLO.MainThread == Thread())
        data::globals().GLO.MainThread = 0;
    return level;
}

} // namespace engine
