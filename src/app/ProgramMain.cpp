#include "app/ProgramMain.h"

#include "app/DialogErrorDisplay.h"
#include "app/ProgramCommandLine.h"
#include "app/ResidentScheduler.h"
#include "app/ResidentServices.h"
#include "common/ConfigurationStore.h"
#include "common/DamageNotice.h"
#include "common/EventLog.h"
#include "common/Halt.h"
#include "common/OpenDataFile.h"
#include "data/DataFolderLock.h"
#include "data/DialogFolderAsker.h"
#include "data/QvFiles.h"
#include "desktop/QtTrayIcon.h"
#include "desktop/TerminationSignals.h"
#include "desktop/X11EventPump.h"
#include "platform/CanberraSoundPlayer.h"
#include "platform/PosixProcessLauncher.h"
#include "platform/X11HotKeys.h"
#include "platform/X11Session.h"
#include "print/QueryWizardTexts.h"
#include "print/ReportDisplayStrings.h"
#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/NewFile.h"
#include "runtime/SystemClock.h"
#include "tasks/TaskWindowServices.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowPositionIni.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>
#include <iostream>

namespace engine {

namespace {

constexpr std::string_view PositionIni = "POSITION.INI";
constexpr std::string_view ContainerExtension = ".TPS";

// Set once the shared library has the program's objects.
bool filesInitialised = false;

// Runs the frame on a logical thread of its own (the main thread, number 1) until it closes, then lets every
// other thread close its windows and end.
void runFrame(const MainServices& services) {
    ui::LogicalThreads& threads = ui::LogicalThreads::instance();
    bool ended = false;
    threads.start([&] {
        ui::CallProcedure<Main>(services);
        ended = true;
        threads.wake(*threads.find(0));
    });
    threads.waitUntil([&] { return ended; });
    CloseDownProgram();
    while (threads.count() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

runtime::ErrorClass& GlobalErrorHandler() {
    static runtime::ErrorClass errors;
    return errors;
}

desktop::KTRegistryClass& GlobalRegistry() {
    static desktop::KTRegistryClass registry;
    return registry;
}

int ProgramMain(const std::vector<std::string>& arguments, const DesktopServices& desktop) {
    // An end signal during start-up closes the question or error box that is up and ends the start; once the frame
    // runs, its session watch takes the signals over.
    static bool endRequested;
    endRequested = false;
    desktop::TerminationSignals::instance().setHandler([](int) {
        endRequested = true;
        CloseDownProgram();
    });
    SetProgramArguments(arguments);
    ClearProgramHalt();
    // A damaged data file is rebuilt by the upgrade program: the texts that name one say so first.
    runtime::AdviseUpgradeProgram(true);

    // The library keeps asking through these for the whole run.
    static data::DialogFolderAsker asker;
    static DialogErrorDisplay display;
    data::QvFiles& library = data::QvFiles::library();
    data::QvFilesLoad(arguments, asker);
    // The same search as the library's, so the user is asked at most once.
    library.FolderSearch().settle(DataMarkerFile, library.PathFolder(), asker);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);

    data::DataFolderLock lock;
    if (!endRequested && !lock.take(folder, data::MainProgramHolder)) {
        const std::string text = data::DataFolderLock::heldBy(folder) == data::UpgradeProgramHolder
                                     ? data::DataFolderLock::upgradeRunningText(folder)
                                     : data::DataFolderLock::alreadyRunningText(folder);
        std::cerr << "velmora: " << text << '\n';
        ui::dialogs().message(text, ProductNameText, ui::Icon::Exclamation);
        desktop::TerminationSignals::instance().setHandler({});
        return 1;
    }
    if (endRequested) {
        desktop::TerminationSignals::instance().setHandler({});
        return 0;
    }

    // The folder is this program's now: what a run killed mid-save left goes, and data files copied or kept from
    // before are made the owner's only, as the files made here are, the event log among them.
    runtime::RemoveUnfinishedSaves(folder);
    runtime::KeepDataFilesOwnOnly(folder, {data::QV_LOG::Declaration.physicalName});
    // Their pages are read through on workers meanwhile, ahead of the first writes into them (which wait for what is
    // left of the look rather than make it on the frame's thread).
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        if (runtime::compareNoCase(entry.path().extension().string(), ContainerExtension) == 0)
            runtime::StartWriteCheck(entry.path());

    GlobalErrorHandler().SetDisplay(&display);
    ui::WindowPositionIni::global().init(folder / std::string(PositionIni));
    SetDataFileOpener(&library.Upgrade());
    GlobalRegistry().Init(true);
    if (!filesInitialised) {
        data::QvFilesInit(&GlobalErrorHandler(), &ui::WindowPositionIni::global().ini());
        filesInitialised = true;
    }
    print::SetQueryWizardTexts();
    print::SetReportSystemIni(SystemIniPath());

    ConfigurationStore configuration(folder, ui::dialogs(), folder, SystemIniPath(), &library.Upgrade());
    // The event log is no registered file: it is opened plainly and made when missing.
    EventLog log(folder, desktop.clock, EventLog::Settings::of(data::globals()));
    DialogNoticeSink notices;
    DamageNotice damage(log, notices);
    runtime::SetDamageListener(&damage);
    // The task windows play an alarm on trial and keep their settings through these.
    platform::CanberraSoundPlayer trialSound;
    tasks::TaskWindowServices taskWindows(configuration, trialSound, folder);
    MainServices services{library.Files(), configuration,    log,           GlobalRegistry(),  desktop.tray,
                          desktop.hotKeys, desktop.launcher, desktop.clock, desktop.procedures};
    std::unique_ptr<ResidentScheduler> scheduler;
    if (desktop.runsTasks)
        services.scheduler = [&](Main& frame) {
            scheduler = std::make_unique<ResidentScheduler>(
                frame, ResidentDesktop{library.Files(), configuration, log, desktop.launcher, desktop.clock,
                                       desktop.session, desktop.sessionProblem});
            return scheduler.get();
        };
    if (!endRequested)
        runFrame(services);
    scheduler.reset();
    damage.writeWaiting(); // met before the settings, which could then not be read
    runtime::SetDamageListener(nullptr);
    desktop::TerminationSignals::instance().setHandler({});

    GlobalRegistry().Kill();
    SetDataFileOpener(nullptr);
    if (filesInitialised) {
        data::QvFilesKill();
        filesInitialised = false;
    }
    GlobalErrorHandler().SetDisplay(nullptr);
    return ProgramHalt() ? 1 : 0;
}

int ProgramMain(const std::vector<std::string>& arguments) {
    desktop::QtTrayIcon tray;
    std::string problem;
    const std::shared_ptr<platform::X11Session> session = platform::X11Session::Open(&problem);
    std::unique_ptr<platform::X11HotKeys> hotKeys;
    std::unique_ptr<desktop::X11EventPump> pump;
    if (session) {
        hotKeys = std::make_unique<platform::X11HotKeys>(session);
        pump = std::make_unique<desktop::X11EventPump>(session);
    } else {
        std::cerr << "velmora: no system hot keys: " << problem << '\n';
    }
    platform::PosixProcessLauncher launcher;
    DesktopServices desktop{tray, hotKeys.get(), launcher, runtime::SystemClock::instance(),
                            ui::ProcedureRegistry::global()};
    desktop.session = session;
    desktop.sessionProblem = problem;
    desktop.runsTasks = true;
    return ProgramMain(arguments, desktop);
}

} // namespace engine
