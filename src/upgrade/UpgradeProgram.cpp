#include "upgrade/UpgradeProgram.h"

#include "data/DataFolderLock.h"
#include "data/DataFolderSearch.h"
#include "data/QvFiles.h"
#include "data/StandardWarningBox.h"
#include "runtime/DriverFactory.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/PhysicalName.h"
#include "ui/ConsoleDialogs.h"
#include "ui/Dialogs.h"

#include <algorithm>
#include <iostream>
#include <system_error>

namespace upgrade {

namespace {

using runtime::ErrorCode;

// Errors after which the conversion is tried once more before the file is given up: a damaged file (36), a
// driver-specific failure (88) and the driver's own errors (90).
bool worthAnUpgrade(ErrorCode code) {
    const int number = static_cast<int>(code);
    return number == 36 || number == 88 || code == ErrorCode::DriverError;
}

bool opened(ErrorCode code) {
    return code == ErrorCode::NoError || code == ErrorCode::AlreadyOpen;
}

} // namespace

template <class Record> struct Slot {
    Slot() : file(runtime::makeDataFile(Record::Declaration, &record)) { file->clear(); }
    Record record{};
    std::unique_ptr<runtime::DataFile> file;
};

template <class... Records> struct Slots : Slot<Records>... {
    template <class Use> void forEach(Use&& use) { (use(static_cast<Slot<Records>&>(*this)), ...); }
};

// The files this program upgrades, in the order they are registered and opened. Not here: the event log, the
// export lines, the forecast work file and the synchronisation files.
struct UpgradeProgram::FileSlots
    : Slots<data::ACTIONS, data::CATEGORIES, data::CLIPBOARD, data::CLIPBOARDCATEGORIES, data::COMMANDS,
            data::CONFIGURATION, data::CONTACT, data::CONTACTCATEGORIES, data::CONTACTDETAILS, data::FAVORITES,
            data::HOLIDAYS, data::MESSAGES, data::MSGLINK, data::QVSCD, data::QVUSD, data::SCHEDULE,
            data::SCRIPTTEMPLATEDETAILS, data::SCRIPTTEMPLATES, data::SCRIPTING, data::SYSHOTKEYS, data::TODO,
            data::USERS> {};

UpgradeProgram::UpgradeProgram() : files_(std::make_unique<FileSlots>()) {
    files_->forEach([this](auto& slot) { order_.push_back(slot.file.get()); });
    std::error_code ignored;
    layer_.SetUpgradePath(std::filesystem::current_path(ignored));
    // Each table is checked once for damage before it is opened: the key rebuild and the container rebuild can
    // only mend what is found.
    layer_.CheckContainers = true;
}

UpgradeProgram::~UpgradeProgram() {
    closeAll();
}

void UpgradeProgram::Register() {
    if (registered_)
        return;
    registered_ = true;
    // Versions, labels and prefixes are the data dictionary's own, so both programs agree on them.
    files_->forEach([this](auto& slot) {
        using Record = std::remove_reference_t<decltype(slot.record)>;
        layer_.UsingFile(Record::Declaration, Record::Facts.upgradeLabel, Record::Facts.prefix);
        if constexpr (std::is_same_v<Record, data::SCRIPTTEMPLATES>)
            layer_.AlternateFieldName(data::TemplateFileName, data::OlderTemplateFileName);
    });
}

bool UpgradeProgram::Main() {
    Register();
    halted_.reset();
    // Fields and memos need no binding by name: the layer matches old and new fields through the declarations.
    for (runtime::DataFile* file : order_)
        if (!file->isOpen() && !CheckOpen(*file))
            return false; // the run ends here: the later files stay as they are
    closeAll();
    return true;
}

bool UpgradeProgram::CheckOpen(runtime::DataFile& file) {
    ErrorCode code = layer_.FileOpen(file, SharedMode);
    if (code == ErrorCode::FileLocked) {
        file.send(LockRecoveryCommand);
        code = layer_.FileOpen(file, SharedMode);
    }
    switch (code) {
    case ErrorCode::NoError:
    case ErrorCode::AlreadyOpen:
        return true;
    case ErrorCode::FileNotFound:
        // The layer may find the table under an older layout first; otherwise it is made empty.
        code = upgradeAndOpen(file);
        if (opened(code))
            return true;
        if (code != ErrorCode::DriverError)
            return create(file);
        break;
    case ErrorCode::InvalidKeys:
        if (warn(data::warning::InvalidKey, file) != ui::button::Yes)
            return false;
        if (file.build() != ErrorCode::NoError) {
            warn(data::warning::KeyRebuildError, file);
            return false;
        }
        code = layer_.FileOpen(file, SharedMode);
        break;
    case ErrorCode::LayoutMismatch:
        if (opened(upgradeAndOpen(file)))
            return true;
        warn(data::warning::InvalidFile, file);
        return false;
    default:
        break;
    }
    if (opened(code))
        return true;
    if (worthAnUpgrade(code) && opened(upgradeAndOpen(file)))
        return true;
    warn(data::warning::FileAccessError, file);
    halt(data::halt::DiskError);
    return false;
}

ErrorCode UpgradeProgram::upgradeAndOpen(runtime::DataFile& file) {
    // A damaged container is rebuilt as a new file: the files opened before must let go of the old one. They were
    // only open to be closed at the end.
    closeAll();
    // The open that follows tells how the conversion went; a damaged container that could not be rebuilt is named
    // as the rebuild found it, and nothing is made in it.
    if (layer_.UpgradeFile(file) == ErrorCode::DriverError)
        return ErrorCode::DriverError;
    return layer_.FileOpen(file, SharedMode);
}

bool UpgradeProgram::create(runtime::DataFile& file) {
    if (file.create() != ErrorCode::NoError) {
        warn(data::warning::FileCreationError, file);
        return false;
    }
    if (layer_.FileOpen(file, SharedMode) != ErrorCode::NoError) {
        warn(data::warning::CreatedFileOpenError, file);
        return false;
    }
    return true;
}

int UpgradeProgram::warn(int number, const runtime::DataFile& file) {
    return data::ShowStandardWarning(number, file.name(), file.error(), [this](std::string_view text) { halt(text); });
}

void UpgradeProgram::halt(std::string_view text) {
    std::cerr << "qvupg: " << text << '\n';
    if (!halted_)
        halted_ = std::string(text);
}

void UpgradeProgram::closeAll() {
    for (runtime::DataFile* file : order_)
        file->close();
}

std::string FolderInUseText(const std::filesystem::path& folder) {
    return "Velmora is running on the data folder " + folder.string() +
           ".  Its files were left as they are: close Velmora, then run the upgrade again.";
}

std::string MissingFolderText(std::string_view name, const std::filesystem::path& folder) {
    return "The folder " + folder.string() + " named by " + std::string(name) +
           "= does not exist. Nothing was changed: name the data folder as it is spelt, qvupg DATA=<data folder>.";
}

std::string NoDataFolderText(const std::filesystem::path& folder) {
    return "No data folder was found in " + folder.string() +
           ": it holds no Velmora data files, and no PATHS.INI in it names a folder that does. Nothing was changed: "
           "name the data folder itself, qvupg DATA=<data folder>; a folder named by DATA= that holds no data files "
           "gets new empty ones.";
}

std::string UsageText() {
    return "Usage: qvupg [DATA=<data folder>] [PATH=<folder where the data folder is looked for>]\n"
           "Brings every data file of the data folder to the layout this version uses, creating those missing and "
           "rebuilding a damaged one from the rows it can still read.\n"
           "Exit status: 0 done; 1 ended on an error, or Velmora holds the folder; 2 an argument it does not know; "
           "3 a damaged file was rebuilt without rows that could not be read.";
}

namespace {

bool knownArgument(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string_view name = std::string_view(argument).substr(0, equals);
    return runtime::equalNoCase(name, data::DataSwitch) || runtime::equalNoCase(name, data::PathSwitch);
}

// Where the data folder is looked for in a folder named by PATH=: the folder itself when it holds data files (the
// upgrade layer's registry or the task container), else the folder its PATHS.INI names when that one does; empty
// when neither.
std::filesystem::path dataFolderIn(const std::filesystem::path& folder) {
    const auto holdsData = [](const std::filesystem::path& candidate) {
        const std::string container =
            runtime::resolvePhysicalName(data::SCHEDULE::Declaration.physicalName, data::SCHEDULE::Declaration)
                .file.string();
        return !candidate.empty() &&
               (data::fileInFolder(candidate, data::DataFolderMarker) || data::fileInFolder(candidate, container));
    };
    if (holdsData(folder))
        return folder;
    if (!data::fileInFolder(folder, data::PathsIniName))
        return {};
    const std::string named = runtime::IniFile(runtime::resolveNoCase(folder, data::PathsIniName))
                                  .get(data::PathsSection, data::PathsDataKey);
    return !named.empty() && holdsData(folder / named) ? folder / named : std::filesystem::path();
}

// Says why the run does nothing: on stderr as well when a box may be seen, since the box alone may go unnoticed.
void refuse(const std::string& text) {
    if (ui::DisplayReachable()) // without one the message itself goes to stderr
        std::cerr << "qvupg: " << text << '\n';
    ui::dialogs().message(text, WindowTitle, ui::Icon::Exclamation);
}

// Each rebuild of a damaged container is told once, with what it kept and lost (one cut short by the run before is
// told by the run that puts it in place); the answer is whether rows were lost.
bool tellRebuilds(const runtime::UpgradeLayer& layer) {
    for (const runtime::UpgradeLayer::RebuildReport& rebuild : layer.Rebuilds())
        if (!rebuild.lossy())
            ui::dialogs().message(rebuild.text(), WindowTitle, ui::Icon::Information);
    for (const std::string& lost : layer.RowsLost())
        ui::dialogs().message(lost, WindowTitle, ui::Icon::Exclamation);
    return !layer.RowsLost().empty();
}

} // namespace

int RunUpgrade(std::span<const std::string> arguments, data::DataFolderAsker& asker) {
    namespace fs = std::filesystem;
    if (!std::all_of(arguments.begin(), arguments.end(), knownArgument)) {
        std::cerr << UsageText() << '\n';
        return status::Usage;
    }
    std::error_code ignored;
    // A folder named that is not there is a slip of the hand: the current folder is no stand-in for it, and nothing
    // is made anywhere.
    const std::string dataFolder = data::commandValue(arguments, data::DataSwitch);
    const std::string path = data::commandValue(arguments, data::PathSwitch);
    for (const auto& [name, named] : {std::pair{data::DataSwitch, dataFolder}, std::pair{data::PathSwitch, path}})
        if (!named.empty() && !fs::is_directory(named, ignored)) {
            refuse(MissingFolderText(name, fs::absolute(named, ignored)));
            return status::Failed;
        }
    // Both named from where the program was started.
    const fs::path pathFolder = path.empty() ? fs::path() : fs::absolute(path, ignored);
    if (!dataFolder.empty())
        fs::current_path(dataFolder, ignored);
    // A folder the data folder is looked for in that leads to none: new empty files there would stand beside the
    // real ones, wherever those are.
    if (!path.empty() && dataFolderIn(pathFolder).empty()) {
        refuse(NoDataFolderText(pathFolder));
        return status::Failed;
    }
    data::DataFolderSearch search;
    search.settle(data::DataFolderMarker, pathFolder, asker);
    // Rewriting files that a running qv has open would pull them from under it.
    data::DataFolderLock lock;
    const fs::path folder = fs::current_path(ignored);
    if (!lock.take(folder, data::UpgradeProgramHolder)) {
        refuse(FolderInUseText(folder));
        return status::Failed;
    }
    UpgradeProgram program;
    const bool done = program.Main();
    const bool lost = tellRebuilds(program.Layer());
    return !done ? status::Failed : lost ? status::RowsLost : status::Done;
}

} // namespace upgrade
