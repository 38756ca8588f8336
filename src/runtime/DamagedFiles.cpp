/*
 * Keeps one process-wide, mutex-guarded record of container files, keyed by their identity on
 * disk: damage noted, runs stored, and files already claimed for a write check. Damage enters
 * through NoteDamage or TellDamage and is read back through KnownDamage. Each function works out
 * the file's identity before it takes the lock, and the listener is called only after the lock is
 * released.
 */
#include "runtime/DamagedFiles.h"

#include "runtime/DataFile.h"
#include "runtime/FileIdentity.h"
#include "runtime/PhysicalName.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <string>

namespace runtime {

namespace fs = std::filesystem;

namespace {

// A file on disk under its name: a copy put in place of a damaged file is another file, and so is a new file that
// the system gives the number of one deleted before.
struct Identity {
    FileIdentity file;
    std::string path;
    auto operator<=>(const Identity&) const = default;
};

// Without a file identity there is no key, and the callers then answer as for a file with nothing
// noted. The path is made absolute and canonical so that a relative and a full spelling of one
// file give the same key.
std::optional<Identity> identityOf(const fs::path& file) {
    const std::optional<FileIdentity> identity = FileIdentityOf(file);
    if (!identity)
        return std::nullopt;
    std::error_code ignored;
    return Identity{*identity, fs::weakly_canonical(fs::absolute(file, ignored), ignored).string()};
}

struct Damage {
    FileErrorState error;
    bool told = false;
};

struct Registry {
    std::mutex mutex;
    std::map<Identity, Damage> damaged;
    std::set<Identity> checked;
    std::map<Identity, StoredRuns> stored;
    // Not owned: whoever installs it keeps it alive for as long as TellDamage may run.
    DamageListener* listener = nullptr;
    // Set with the first damage: until then no write asks the disk who its file is.
    std::atomic<bool> any{false};
};

// Built on first use, which C++ makes safe between threads and independent of the order of static
// initialisation.
Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

namespace {
std::atomic<bool> upgradeAdvised{false};
} // namespace

void AdviseUpgradeProgram(bool advise) {
    upgradeAdvised = advise;
}

bool UpgradeProgramAdvised() {
    return upgradeAdvised;
}

bool IsDamage(const FileErrorState& error) {
    return error.code == ErrorCode::DriverError &&
           (error.driverCode == SQLITE_CORRUPT || error.driverCode == SQLITE_NOTADB);
}

void SetDamageListener(DamageListener* listener) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.listener = listener;
}

void NoteDamage(const FileErrorState& error) {
    if (!IsDamage(error))
        return;
    const std::optional<Identity> file = identityOf(error.file);
    if (!file)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // try_emplace leaves an existing entry alone, so a second finding for the same file changes
    // neither the first error nor its told flag.
    r.damaged.try_emplace(*file, Damage{error});
    r.any = true;
}

std::optional<FileErrorState> KnownDamage(const fs::path& container) {
    Registry& r = registry();
    // Read without the lock, hence atomic. Nothing sets it back, so after the first damage each
    // call goes on to the lookup.
    if (!r.any)
        return std::nullopt;
    const std::optional<Identity> file = identityOf(container);
    if (!file)
        return std::nullopt;
    std::lock_guard lock(r.mutex);
    const auto found = r.damaged.find(*file);
    if (found == r.damaged.end())
        return std::nullopt;
    return found->second.error;
}

std::optional<FileErrorState> KnownDamage(const DataFile& file) {
    // Tested here too, so that the physical name is not resolved while no damage is known.
    if (!registry().any)
        return std::nullopt;
    return KnownDamage(resolvePhysicalName(file.name(), file.declaration()).file);
}

bool TellDamage(const FileErrorState& error, bool callerShows) {
    if (!IsDamage(error))
        return true;
    NoteDamage(error);
    const std::optional<Identity> file = identityOf(error.file);
    Registry& r = registry();
    DamageListener* listener = nullptr;
    FileErrorState told = error;
    bool again = false;
    {
        std::lock_guard lock(r.mutex);
        // Leaves before the told flag is set, so a listener installed later still gets the first
        // telling.
        if (!r.listener)
            return true;
        // A file that cannot be identified has no entry and so no told flag: each meeting then
        // goes to damaged() as if it were the first.
        const auto found = file ? r.damaged.find(*file) : r.damaged.end();
        listener = r.listener;
        if (found != r.damaged.end()) {
            told = found->second.error; // the words of the first finding, however later reads put it
            again = found->second.told;
            // Set under the same lock that read it: of two threads meeting the damage together,
            // just one finds it untold.
            found->second.told = true;
        }
    }
    if (again) {
        listener->metAgain(told);
        return false;
    }
    // Outside the lock: a box waits for the user while other windows go on meeting the damage.
    listener->damaged(told, callerShows);
    return callerShows;
}

void NoteRunStored(const DataFile& file, std::string_view task) {
    const std::optional<Identity> container = identityOf(resolvePhysicalName(file.name(), file.declaration()).file);
    if (!container)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The first run creates the entry with count 0; runs of tasks A and then B leave count 2 and
    // last B.
    StoredRuns& runs = r.stored[*container];
    ++runs.count;
    runs.last = task;
}

StoredRuns RunsStored(const fs::path& container) {
    const std::optional<Identity> file = identityOf(container);
    if (!file)
        return {};
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.stored.find(*file);
    return found == r.stored.end() ? StoredRuns{} : found->second;
}

bool WriteCheckDue(const fs::path& container) {
    const std::optional<Identity> file = identityOf(container);
    if (!file)
        return false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The insertion is both the question and the claim: of two threads asking at once, one gets
    // true and the other false.
    return r.checked.insert(*file).second;
}

void ReleaseWriteCheck(const fs::path& container) {
    const std::optional<Identity> file = identityOf(container);
    if (!file)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.checked.erase(*file);
}

} // namespace runtime
