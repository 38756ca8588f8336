/*
 * Starts and shuts down the library's shared state, with free functions that pass each call to one
 * process-wide QvFiles object. Load comes first: it initialises the main file set, applies the
 * command line, settles the data folder and registers the files for upgrading. Init relies on the
 * asker that Load stored to settle the folder again, and Unload releases the managers and queues.
 * Sets from NewFileSet share the clock, the globals, the upgrade layer and the error object
 * current at that time.
 */
#include "data/QvFiles.h"

#include "runtime/FixedText.h"

#include <system_error>

namespace data {

namespace fs = std::filesystem;

namespace {

fs::path currentFolder() {
    // With an error code the call returns an empty path on failure instead of throwing.
    std::error_code error;
    return fs::current_path(error);
}

// Registers a file under the label and prefix the upgrade layer knows it by.
template <class Record> void registerFile(runtime::UpgradeLayer& upgrade) {
    upgrade.UsingFile(Record::Declaration, Record::Facts.upgradeLabel, Record::Facts.prefix);
}

} // namespace

std::string commandValue(std::span<const std::string> arguments, std::string_view name) {
    for (const std::string& argument : arguments) {
        // Only the first equals sign splits, so data=D:\x=1 looked up as DATA gives D:\x=1. The
        // first matching argument wins, and arguments without an equals sign are passed over.
        const std::size_t equals = argument.find('=');
        if (equals != std::string::npos && runtime::equalNoCase(std::string_view(argument).substr(0, equals), name))
            return argument.substr(equals + 1);
    }
    return {};
}

QvFiles::QvFiles(const runtime::Clock& clock, QvGlobals& globals, fs::path installFolder)
    : clock_(clock), globals_(globals), files_(ownErrors_, clock, globals), search_(std::move(installFolder)) {}

QvFiles::~QvFiles() {
    // The relation managers' trace is static, so it has to be reset before trace_ is destroyed
    // with this object.
    Unload();
}

void QvFiles::Load(std::span<const std::string> arguments, DataFolderAsker& asker) {
    if (loaded_)
        return;
    // Set before the work starts, so that Unload still tears down if a later step throws.
    loaded_ = true;
    // Only the address is kept, so the asker has to live as long as Init may be called.
    asker_ = &asker;
    globals_.clearOnLoad();
    files_.Init(&upgrade_);
    runtime::RelationManager::SetTrace(&trace_);

    if (const std::string data = commandValue(arguments, DataSwitch); !data.empty()) {
        std::error_code ignored;
        // If the folder cannot be entered, the current one stays in force.
        fs::current_path(data, ignored);
    }
    startFolder_ = currentFolder();
    // Resolved after DATA= has taken effect and before the search can change folders: DATA=D:\Base
    // with PATH=sub gives D:\Base\sub.
    if (const std::string path = commandValue(arguments, PathSwitch); !path.empty())
        pathFolder_ = fs::absolute(path);
    settleDataFolder();
    registerFiles();
}

void QvFiles::settleDataFolder() {
    search_.settle(DataFolderMarker, pathFolder_, *asker_);
    // Read after the search, which may have changed the current folder.
    upgrade_.SetUpgradePath(currentFolder());
}

// Every data file but the event log and the script-file lines, in the order the upgrade layer is told them.
void QvFiles::registerFiles() {
    registerFile<ACTIONS>(upgrade_);
    registerFile<CATEGORIES>(upgrade_);
    registerFile<CLIPBOARD>(upgrade_);
    registerFile<CLIPBOARDCATEGORIES>(upgrade_);
    registerFile<COMMANDS>(upgrade_);
    registerFile<CONFIGURATION>(upgrade_);
    registerFile<CONTACT>(upgrade_);
    registerFile<CONTACTCATEGORIES>(upgrade_);
    registerFile<CONTACTDETAILS>(upgrade_);
    registerFile<FAVORITES>(upgrade_);
    registerFile<HOLIDAYS>(upgrade_);
    registerFile<MESSAGES>(upgrade_);
    registerFile<MSGLINK>(upgrade_);
    registerFile<QVSCD>(upgrade_);
    registerFile<QVUSD>(upgrade_);
    registerFile<SCHEDULE>(upgrade_);
    registerFile<SCHEDULEWORKFILE>(upgrade_);
    registerFile<SCRIPTTEMPLATEDETAILS>(upgrade_);
    registerFile<SCRIPTTEMPLATES>(upgrade_);
    upgrade_.AlternateFieldName(TemplateFileName, OlderTemplateFileName);
    registerFile<SCRIPTING>(upgrade_);
    registerFile<SYNCSCHEDULE>(upgrade_);
    registerFile<SYNCSCRIPTING>(upgrade_);
    registerFile<SYNCTODO>(upgrade_);
    registerFile<SYSHOTKEYS>(upgrade_);
    registerFile<TODO>(upgrade_);
    registerFile<USERS>(upgrade_);
}

void QvFiles::Init(runtime::ErrorClass* errors, runtime::IniFile* ini) {
    startFolder_ = currentFolder();
    // Without an earlier Load there is no asker, and the folder is left alone.
    if (asker_)
        settleDataFolder();
    if (errors) {
        errors_ = errors;
        // Reaches the main set only; sets already made by NewFileSet keep the error object they
        // were given.
        files_.SetErrors(*errors);
    }
    if (ini)
        ini_ = ini;
}

void QvFiles::Unload() {
    if (!loaded_)
        return;
    files_.Kill();
    runtime::RelationManager::SetTrace(nullptr);
    globals_.ActiveQueue.free();
    globals_.TokenQueue.free();
    globals_.VarQ.free();
    globals_.BrowseScheduleThreadQueue.free();
    loaded_ = false;
}

std::unique_ptr<QvFileSet> QvFiles::NewFileSet() {
    // The caller owns the set and has to drop it before this object goes, because its managers are
    // given the address of upgrade_.
    auto files = std::make_unique<QvFileSet>(*errors_, clock_, globals_);
    files->Init(&upgrade_);
    return files;
}

QvFiles& QvFiles::library() {
    // The default argument creates the global data first, so it is destroyed after this object and
    // Unload can still free its queues at exit.
    static QvFiles theLibrary;
    return theLibrary;
}

void QvFilesLoad(std::span<const std::string> arguments, DataFolderAsker& asker) {
    QvFiles::library().Load(arguments, asker);
}

void QvFilesInit(runtime::ErrorClass* errors, runtime::IniFile* ini) {
    QvFiles::library().Init(errors, ini);
}

void QvFilesKill() {
    // Closes nothing, since Kill is empty; the files are closed by QvFilesUnload.
    QvFiles::library().Kill();
}

void QvFilesUnload() {
    QvFiles::library().Unload();
}

} // namespace data
