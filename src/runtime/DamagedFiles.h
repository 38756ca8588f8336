#pragma once
// The data containers found damaged in this run, whichever read, write or check found them: nothing more is written
// into them (the driver refuses with the damage), and the user is told of each once, by the listener the program
// installs, however many windows and ticks meet the damage after. A container is known by the file on disk: one put
// in its place (a rebuild, a copy from a backup) is another file, not known damaged.

#include "runtime/ErrorCode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class DataFile;

// Tells of a damaged container (which file, that nothing more was changed, what to do): writes it down, and shows it
// unless the caller shows a message of its own.
class DamageListener {
public:
    virtual ~DamageListener() = default;
    virtual void damaged(const FileErrorState& error, bool callerShows) = 0;
    // The damage told of before is met again: whatever could not be written down then may be now.
    virtual void metAgain(const FileErrorState&) {}
};

// Whether the failure is a damaged container: the driver found its pages or its header unreadable (SQLite's
// "database disk image is malformed" or "file is not a database"), or a check found them so.
bool IsDamage(const FileErrorState& error);

// The listener that TellDamage calls; null: none (nothing is told once only, callers show their own messages).
void SetDamageListener(DamageListener* listener);

// Notes the container an error of damage names (its file) as damaged; another error changes nothing.
void NoteDamage(const FileErrorState& error);
// The damage noted for the container, while the file there is the one found damaged.
std::optional<FileErrorState> KnownDamage(const std::filesystem::path& container);
// The same for the container that holds the data file.
std::optional<FileErrorState> KnownDamage(const DataFile& file);
// The first time a container's damage is met, the listener tells of it; answers whether the caller is to show
// its own message: true for the first telling when callerShows, for any error that is no damage, and always
// without a listener; false once the damage has been told (the listener hears it was met again) or the listener
// showed it.
bool TellDamage(const FileErrorState& error, bool callerShows);

// The runs of tasks stored into a container in this run of the program: how many, and the last one's task.
struct StoredRuns {
    int count = 0;
    std::string last;
};
// Notes a run of the task stored into the container that holds the data file.
void NoteRunStored(const DataFile& file, std::string_view task);
// The runs noted stored into the container (while the file there is the one they were stored in).
StoredRuns RunsStored(const std::filesystem::path& container);

// Whether the texts of damage send the user to the upgrade program first (the main program does; off at start): a
// file whose first page cannot be read is then named as damaged with the upgrade program before a backup.
void AdviseUpgradeProgram(bool advise);
bool UpgradeProgramAdvised();

// Begins the look at the container's pages that comes before the run's first write into it, on a worker thread with
// a connection of its own, so that the first write finds the verdict in or waits only for the rest of the look. A
// container too large to be read through at start, empty or missing, is not looked at.
void StartWriteCheck(const std::filesystem::path& container);

// Whether the container is still to be looked at before the first write of the run into it; answers true once per
// file, and again after ReleaseWriteCheck (a check that could not run).
bool WriteCheckDue(const std::filesystem::path& container);
void ReleaseWriteCheck(const std::filesystem::path& container);

} // namespace runtime
