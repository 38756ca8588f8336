#include "app/Main.h"

#include "app/LoadSettings.h"
#include "app/MainOptions.h"
#include "app/ProgramCommandLine.h"
#include "app/RegistryMailAccount.h"
#include "app/RemoteStatus.h"
#include "app/SaveUserPath.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/OpenDataFile.h"
#include "common/RowsLostNotice.h"
#include "data/QvFileSet.h"
#include "data/QvGlobals.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "schedule/TaskReservations.h"
#include "scripting/CompanionPrograms.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowPositionIni.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

constexpr std::string_view DebugKey = "Debug";
constexpr std::string_view CloseHandleKey = "CloseHandle";
constexpr std::string_view UserPositionFile = " POSITION.INI";

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// Every file the frame's managers open goes first through the data-file open and its reactions (a missing file made,
// damaged keys rebuilt when the user agrees, a layout this version cannot read reported for support, any other
// error named), then its manager opens it as before. The first file that cannot be opened ends the start: the files
// after it (most in the same container) would only fail the same way, one message each.
bool Main::openFiles() {
    data::QvFileSet& files = services_.files;
    const std::vector<runtime::RelationManager*> related = {
        &files.Relate<data::CATEGORIES>(), &files.Relate<data::CLIPBOARD>(), &files.Relate<data::CONFIGURATION>(),
        &files.Relate<data::HOLIDAYS>()};
    const std::vector<runtime::FileManager*> used = {&files.Access<data::SCHEDULE>(), &files.Access<data::MESSAGES>(),
                                                     &files.Access<data::SCRIPTING>(),
                                                     &files.Access<data::SYSHOTKEYS>(), &files.Access<data::QVUSD>()};
    std::vector<runtime::FileManager*> opened;
    const auto add = [&opened](runtime::FileManager* manager) {
        if (std::find(opened.begin(), opened.end(), manager) == opened.end())
            opened.push_back(manager);
    };
    for (runtime::RelationManager* relation : related)
        for (runtime::FileManager* manager : relation->Managers())
            add(manager);
    for (runtime::FileManager* manager : used)
        add(manager);
    // They stay open until all are, as the managers hold them: a container is never mended under the files of it
    // already open (that is the upgrade program's work).
    std::vector<runtime::DataFile*> held;
    const auto release = [&held] {
        for (runtime::DataFile* file : held)
            file->close();
    };
    for (runtime::FileManager* manager : opened) {
        if (manager->File().isOpen())
            continue;
        manager->NameFile();
        if (!OpenDataFile(manager->File())) {
            release();
            return false;
        }
        held.push_back(&manager->File());
    }
    release();

    for (std::size_t i = 0; i < related.size(); ++i)
        if (related[i]->Open() != runtime::Level::Benign) {
            while (i-- > 0)
                related[i]->Close();
            return false;
        }
    for (runtime::FileManager* file : used)
        if (file->UseFile() != runtime::Level::Benign) {
            closeFiles();
            return false;
        }
    openedFiles_ = true;
    return true;
}

void Main::closeFiles() {
    data::QvFileSet& files = services_.files;
    files.Relate<data::CATEGORIES>().Close();
    files.Relate<data::CLIPBOARD>().Close();
    files.Relate<data::CONFIGURATION>().Close();
    files.Relate<data::HOLIDAYS>().Close();
}

// An empty clipboard gets the newest entry the clipboard saver kept.
void Main::restoreClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->text().isEmpty())
        return;
    runtime::DataFile& file = services_.files.File<data::CLIPBOARD>();
    const int contents = file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name);
    if (contents < 0 || file.set(data::CLIPBOARD::KeyClipDate) != runtime::ErrorCode::NoError ||
        file.next() != runtime::ErrorCode::NoError)
        return;
    clipboard->setText(QString::fromStdString(file.memo(std::size_t(contents))));
}

bool Main::startUp() {
    data::QvGlobals& globals = data::globals();
    runtime::setText(globals.ProductName, ProductNameText);
    runtime::setText(globals.VersionNumber, VersionNumberText);
    const std::string title =
        std::string(runtime::text(globals.ProductName)) + " " + std::string(runtime::text(globals.VersionNumber));
    Window()->setWindowTitle(qt(title));
    if (!OpenDataFile(services_.files.File<data::CONFIGURATION>())) {
        globals.GLO.UseLog = 1; // as when the frame's files could not be opened
        return false;
    }
    services_.configuration.PutConfiguration(ProgramKey, ProgramKeyValue);
    runtime::setText(globals.ININame, ProgramIniName);
    services_.configuration.PutConfiguration(VersionKey, runtime::text(globals.VersionNumber));
    loadSettings();
    // The loaded option takes effect at once rather than at the tick's next look.
    SyncTrayMode();
    // What a task window killed with its program left half made goes before any list shows it.
    tasks::RemoveUnfilledReservations(services_.files);

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const runtime::IniFile programIni(runtime::resolveNoCase(folder, ProgramIniName));
    globals.DebugMode = static_cast<data::BYTE>(programIni.getLong(SettingsSection, DebugKey, 0));
    mainOptions().CloseHandle = programIni.getLong(SettingsSection, CloseHandleKey, 0);
    if (globals.DebugMode)
        services_.log.WriteLog(DebuggingText, DebuggingLabel);

    const std::pair<bool, std::string_view> startUpWindows[] = {
        {globals.StartupContacts != 0, procedure::BrowseContacts},
        {globals.StartupClipboardSaver != 0, procedure::BrowseClipboard},
        {globals.StartUpTodo != 0, procedure::BrowseToDoList},
        {globals.StartUpSchedule != 0, mainOptions().AltFmt ? procedure::ExploreSchedule : procedure::BrowseSchedule}};
    // A start-up window this program does not have yet is left out rather than reported at every start.
    for (const auto& [wanted, window] : startUpWindows)
        if (wanted && services_.procedures.has(window)) {
            services_.procedures.start(window);
            ui::LogicalThreads::instance().yield();
        }
    globals.ParentHandle = globals.FrameHandle = static_cast<data::ULONG>(Window()->winId());
    services_.log.WriteLog(title, StartedLabel);
    TellRowsLost(folder, services_.log, ui::dialogs());

    if (std::filesystem::is_regular_file(runtime::resolveNoCase(folder, kServiceCompanionProgram), error)) {
        serviceCompanion_ = true;
        remote_ = std::make_unique<RemoteStatus>(runtime::resolveNoCase(folder, ServiceCompanionIni), services_.clock);
        // Each user keeps the frame's place in a file of their own: read it from there as it is saved there.
        ui::WindowPositionIni::global().init(
            folder / (std::string(runtime::text(globals.GLO.User)) + std::string(UserPositionFile)));
        ui::WindowPositionIni::global().fetch(MainProcedure, *Window());
    }
    return true;
}

void Main::loadSettings() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    RegistryMailAccount account(services_.registry);
    SettingsSources sources{
        services_.configuration,
        account,
        ReadCommandLineOptions(ProgramArguments()),
        [this, folder](std::string_view user) { SaveUserPath(services_.files.File<data::USERS>(), user, folder); },
        {},
        &data::globals()};
    ProgramSettings settings;
    LoadSettings(settings, sources);
    HideUserPasswords(services_.files.File<data::USERS>(), services_.log);
    KeepOwnSettings(settings);
}

} // namespace engine
