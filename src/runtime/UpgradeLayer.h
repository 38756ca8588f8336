#pragma once
// The upgrade layer: keeps each registered table's structure version and field list in "UPG.TPS" in the data
// folder, and on open brings an older table to its declaration by field names (new fields blank or zero, a field
// renamed through its registered older name, every row kept, rowids and so the order of duplicates too) and stamps
// the version; a table written by a newer version is refused with LayoutMismatch. A damaged container is reported
// clearly (SQLite's own message, or the integrity check's) and can be rebuilt, keeping every row still readable; a
// rebuild cut short is finished by the next open.
// The upgrade program drives the same layer.

#include "runtime/FileManager.h"
#include "runtime/PhysicalName.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class SqliteConnection;
class SqliteSchema;
struct SalvagedSchemaRow;
class PageSalvage;

class UpgradeLayer : public FileOpener {
public:
    static constexpr std::string_view RegistryName = "UPG.TPS";
    // In the data folder: what rebuilds that lost rows said, for the main program to show once at its next start.
    static constexpr std::string_view RowsLostNotice = "REBUILT.TXT";

    explicit UpgradeLayer(std::filesystem::path dataFolder = ".");

    // The data folder, where UPG.TPS lives.
    void SetUpgradePath(std::filesystem::path folder);
    const std::filesystem::path& UpgradePath() const { return folder_; }
    // Registers a file at its declared version under the label and prefix given; registering again changes
    // nothing.
    void UsingFile(const FileDeclaration& decl, std::string_view label, std::string_view prefix);
    // Older stored files hold the field currentName ("QVT:DOSFilename") under olderName ("QVT:Filename").
    void AlternateFieldName(std::string_view currentName, std::string_view olderName);
    bool IsRegistered(const FileDeclaration& decl) const;
    // Look for damage before each table is first opened (the upgrade program does; the quick check reads every
    // page, so the main program leaves it off): each container gets the quick check once (its pages and rows), and
    // each table a look whether its keys hold the rows found at both ends of every key. Only a sign of damage there
    // has the table fully checked: keys that no longer agree with their rows answer InvalidKeys, which a key
    // rebuild mends; any other damage answers DriverError, which UpgradeFile mends by rebuilding the container.
    bool CheckContainers = false;

    // Opens a file, upgrading a registered table whose stored version is older. The error codes are those of an
    // ordinary open, with LayoutMismatch for a table of a newer version or one that cannot be converted.
    ErrorCode FileOpen(DataFile& file, unsigned mode);
    ErrorCode open(DataFile& file, unsigned mode) override { return FileOpen(file, mode); }
    // Removes the closed file and its table's entry in the registry, so a file made for one run (the forecast's
    // work file) leaves nothing behind.
    ErrorCode remove(DataFile& file) override;
    // Converts the closed file's stored table to its declaration, after rebuilding its container when damaged. A
    // table stamped with a newer version is left as it is and refused with LayoutMismatch.
    ErrorCode UpgradeFile(DataFile& file);
    // The integrity of the file's container: NoError, or DriverError with the problems found.
    FileErrorState Check(DataFile& file);

    // What a rebuild of a damaged container kept, and what it could not read.
    struct RebuildReport {
        std::filesystem::path container;
        std::filesystem::path damaged;            // where the damaged file was kept
        std::map<std::string, std::int64_t> rows; // rows kept, by table
        // Rows the damaged file names (in its indexes) that no readable page held, by table.
        std::map<std::string, std::int64_t> unread;
        // Pages of a table's tree that could not be read, by table.
        std::map<std::string, std::size_t> failedPages;
        // The label a table is registered under ("Schedule" for the table "s"), by table: what the user is told.
        std::map<std::string, std::string> labels;
        // Whether rows were or may have been lost.
        bool lossy() const;
        // What the user is told: per table with losses, rows kept and rows lost, and where the damaged file is.
        std::string text() const;
    };
    const RebuildReport& LastRebuild() const { return rebuild_; }
    // Every rebuild this layer finished.
    const std::vector<RebuildReport>& Rebuilds() const { return rebuilds_; }
    // What the rebuilds whose copies this layer put in place lost (a rebuild cut short is put in place by the next
    // open), as the notice tells it.
    const std::vector<std::string>& RowsLost() const { return rowsLost_; }

private:
    struct Registration {
        const FileDeclaration* decl;
        std::string label;
        std::string prefix;
    };
    struct Stamp {
        bool found = false;
        int version = 0;
    };
    const Registration* registration(const FileDeclaration& decl) const;
    std::string containerKey(const std::filesystem::path& container) const;
    std::filesystem::path registryPath() const;
    // Marks a failure as the registry's; false when there is none.
    bool registryFailed(FileErrorState& error) const;
    std::shared_ptr<SqliteConnection> registry(FileErrorState& error);
    // The stored version of a table, and stamping the declared one; a failure names the registry.
    Stamp stored(const PhysicalName& where, FileErrorState& error);
    ErrorCode stamp(const PhysicalName& where, const Registration& registration, FileErrorState& error);
    Stamp readStamp(const PhysicalName& where, FileErrorState& error);
    ErrorCode writeStamp(const PhysicalName& where, const Registration& registration, FileErrorState& error);
    ErrorCode migrate(SqliteConnection& connection, const std::string& table, const FileDeclaration& decl,
                      FileErrorState& error);
    struct InPlaceChange {
        std::vector<std::pair<std::string, std::string>> renamed; // stored name, declared name
        std::vector<std::string> dropped;                         // stored names
        std::vector<std::size_t> added;                           // declared columns
        std::vector<std::size_t> kept;                            // declared text columns with stored values
    };
    // The conversion that keeps every column's type: the rows stay where they are, columns are renamed, dropped and
    // added, texts longer than their fields cut, and only the keys that changed are built.
    ErrorCode changeInPlace(SqliteConnection& connection, const SqliteSchema& schema, const InPlaceChange& change,
                            FileErrorState& error);
    // Commits or rolls back a conversion; a conversion counts as done only once committed.
    ErrorCode endConversion(SqliteConnection& connection, bool opened, bool done, const FileDeclaration& decl,
                            FileErrorState& error);
    // A rebuild builds a copy beside the container, keeps the damaged file aside under a second name, marks the
    // copy whole and only then lets it replace the container, so a run cut short at any point leaves either the
    // container as it was or a whole copy that the next open puts in its place.
    ErrorCode rebuildContainer(const std::filesystem::path& container, FileErrorState& error);
    ErrorCode finishRebuild(const std::filesystem::path& container, FileErrorState& error);
    // A container cut to nothing reads as a new empty database, whose tables an open would make afresh, empty:
    // when the registry says tables were kept in it, it is damaged (DriverError), and noted so. Otherwise NoError.
    FileErrorState emptiedContainer(const std::filesystem::path& container);
    // The tables the registry holds for the container that the schema found no longer lists.
    std::vector<std::string> lostTables(const std::filesystem::path& container,
                                        const std::vector<SalvagedSchemaRow>& entries);
    // Takes table trees that no schema entry leads to for the lost tables they fit (by the declared columns), adds
    // their entries, and answers the tables so found; those stay in lost that were not.
    std::set<std::string> adoptOrphans(const std::filesystem::path& container, PageSalvage& pages,
                                       std::vector<SalvagedSchemaRow>& entries, std::vector<std::string>& lost);
    // Once the copy of a rebuild that lost rows is in the container's place: adds what it lost to the notice in
    // the data folder that the main program shows at its next start.
    ErrorCode tellLoss(const std::filesystem::path& container, FileErrorState& error);
    // quick: the pages and rows only, not whether every key holds its rows.
    FileErrorState checkContainer(const std::filesystem::path& container, bool quick = false);
    FileErrorState checkTable(const std::filesystem::path& container, const std::string& table);
    // The damage of a table: none unless the container's quick check or the table's keys show a sign of it.
    FileErrorState damageOf(const std::filesystem::path& container, const std::string& table,
                            const FileDeclaration& decl);
    // Whether every key of the table holds the rows at both ends of every key (false: a sign of damage). A table of
    // another layout is the conversion's: it shows no sign here.
    bool keysHoldTheirEnds(const std::filesystem::path& container, const std::string& table,
                           const FileDeclaration& decl);
    std::vector<std::string> olderNames(const FileDeclaration& decl, std::string_view name) const;

    std::filesystem::path folder_;
    std::vector<Registration> registrations_;
    std::multimap<std::string, std::string> alternates_; // current full name (upper case) -> older full name
    std::set<std::string> checked_;
    std::map<std::string, FileErrorState> quickChecked_; // by container
    RebuildReport rebuild_;
    std::vector<RebuildReport> rebuilds_;
    std::vector<std::string> rowsLost_;
};

} // namespace runtime
