#pragma once
// The upgrade program: registers 22 data files with the upgrade layer at the versions the data dictionary declares
// and opens each one once, so that it is upgraded, recovered, rebuilt or created, then closes them. Every failure
// that cannot be mended shows its standard warning and ends the run at once, leaving the later files as they are;
// each table is converted in one transaction, so an end mid-way leaves no table half converted.

#include "data/DataFolderAsker.h"
#include "data/QvRecords.h"
#include "runtime/DataFile.h"
#include "runtime/UpgradeLayer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace upgrade {

inline constexpr std::string_view WindowTitle = "Upgrading Files";
// A file another program holds locked is waited for this many seconds before its open fails.
inline constexpr std::string_view LockRecoveryCommand = "Recover=10";
// The open mode: read and write, others may read and write.
inline constexpr unsigned SharedMode = runtime::OpenMode::Shared;

class UpgradeProgram {
public:
    // Files are opened by names relative to the current folder, which must be the data folder.
    UpgradeProgram();
    ~UpgradeProgram();
    UpgradeProgram(const UpgradeProgram&) = delete;
    UpgradeProgram& operator=(const UpgradeProgram&) = delete;

    // Registers the files with the upgrade layer, once.
    void Register();
    // Opens every file in registration order, then closes them all. False when the run ended on an error.
    bool Main();
    // Opens one file, upgrading, recovering, rebuilding or creating it as its error asks. False when the run ends.
    bool CheckOpen(runtime::DataFile& file);

    // The text the run ended with, when it ended on an error.
    const std::optional<std::string>& Halted() const { return halted_; }
    runtime::UpgradeLayer& Layer() { return layer_; }
    // The files in registration order.
    const std::vector<runtime::DataFile*>& Files() const { return order_; }

private:
    struct FileSlots;
    // Shows a standard warning; one that ends the program ends the run.
    int warn(int number, const runtime::DataFile& file);
    void halt(std::string_view text);
    // The upgrade layer's conversion, then the open again.
    runtime::ErrorCode upgradeAndOpen(runtime::DataFile& file);
    bool create(runtime::DataFile& file);
    void closeAll();

    runtime::UpgradeLayer layer_;
    std::unique_ptr<FileSlots> files_;
    std::vector<runtime::DataFile*> order_;
    bool registered_ = false;
    std::optional<std::string> halted_;
};

// What the program says when Velmora holds the data folder: the files are in use and are left alone.
std::string FolderInUseText(const std::filesystem::path& folder);

// What the program says when a folder named by DATA= or PATH= (name) does not exist, and when a folder named by PATH=
// leads to no data folder: nothing is done, and nothing made.
std::string MissingFolderText(std::string_view name, const std::filesystem::path& folder);
std::string NoDataFolderText(const std::filesystem::path& folder);

// Exit codes of the whole program.
namespace status {
inline constexpr int Done = 0;     // every file current; a damaged container rebuilt with every row
inline constexpr int Failed = 1;   // the run ended on an error, or the data folder is in use
inline constexpr int Usage = 2;    // an argument it does not know: nothing was done
inline constexpr int RowsLost = 3; // a damaged container was rebuilt without rows it could not read
} // namespace status

// How to call the program, said for an argument it does not know.
std::string UsageText();

// The whole program on its arguments: settles the data folder as the main program does (DATA= and PATH=, the
// marker, PATHS.INI, the user's answer; a folder named that does not exist, or a PATH= folder that leads to no data
// folder, ends the run with Failed before anything is made), takes the folder's lock as the main program does, runs the
// upgrade there, says what each rebuild of a damaged container kept and lost, and answers the exit code (status above).
// Any other argument is answered with how to call it, and nothing is done.
int RunUpgrade(std::span<const std::string> arguments, data::DataFolderAsker& asker);

} // namespace upgrade
