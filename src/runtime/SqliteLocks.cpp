#include "runtime/SqliteLocks.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {

namespace {

using FcntlCall = int (*)(int, int, ...);
using CloseCall = int (*)(int);

FcntlCall systemFcntl = nullptr;
CloseCall systemClose = nullptr;
// Cleared when the system refuses description locks: SQLite's calls then go through as they came.
std::atomic<bool> describedLocks{true};

using FileId = std::pair<dev_t, ino_t>;

// The description that holds the process's locks on one file, and SQLite's descriptors of the file that have
// locked through it. It goes when SQLite closes the last of them: SQLite closes a descriptor of a file only once the
// process holds no lock on it, as a close would drop them all.
struct Holder {
    int fd = -1;
    std::set<int> users;
};

struct Registry {
    std::mutex mutex;
    std::map<FileId, Holder> holders;
    std::unordered_map<int, FileId> fileOf; // SQLite's descriptor -> its file
};

Registry& registry() {
    static Registry* theRegistry = new Registry; // used by SQLite's closes until the very end of the process
    return *theRegistry;
}

bool fileIdOf(const std::filesystem::path& file, FileId& id) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return false;
    id = {status.st_dev, status.st_ino};
    return true;
}

// A description of our own on the file behind fd, readable and writable where the file allows, so every lock the
// process's connections ask for can be had on it. Never inherited by the programs qv starts: a lock held there
// would outlive qv.
int ownDescription(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    int own = ::open(link.c_str(), O_RDWR | O_CLOEXEC);
    if (own < 0)
        own = systemFcntl(fd, F_DUPFD_CLOEXEC, 0);
    return own;
}

int ofdCommand(int command) {
    switch (command) {
    case F_SETLK:
        return F_OFD_SETLK;
    case F_SETLKW:
        return F_OFD_SETLKW;
    default:
        return F_OFD_GETLK;
    }
}

// The description holding the locks of the file behind fd, made when the file has none; -1 when none can be had.
int holderFor(int fd) {
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    FileId id;
    if (const auto known = r.fileOf.find(fd); known != r.fileOf.end()) {
        id = known->second;
    } else {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            return -1;
        id = {status.st_dev, status.st_ino};
    }
    Holder& holder = r.holders[id];
    if (holder.fd < 0 && (holder.fd = ownDescription(fd)) < 0) {
        r.holders.erase(id);
        return -1;
    }
    holder.users.insert(fd);
    r.fileOf[fd] = id;
    return holder.fd;
}

int lockThroughHolder(int fd, int command, struct flock* lock) {
    if (describedLocks.load(std::memory_order_relaxed)) {
        if (const int holder = holderFor(fd); holder >= 0) {
            struct flock own = *lock;
            own.l_pid = 0; // SQLite leaves it unset; description locks want 0
            const int result = systemFcntl(holder, ofdCommand(command), &own);
            if (result == 0 || errno != EINVAL) {
                if (command == F_GETLK)
                    *lock = own;
                return result;
            }
            describedLocks = false; // a kernel without description locks: SQLite's own
        }
    }
    return systemFcntl(fd, command, lock);
}

int lockingFcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    int result;
    switch (command) {
    case F_SETLK:
    case F_SETLKW:
    case F_GETLK:
        result = lockThroughHolder(fd, command, va_arg(arguments, struct flock*));
        break;
    case F_GETFD:
    case F_GETFL:
        result = systemFcntl(fd, command);
        break;
    default: // every other command SQLite uses takes a number
        result = systemFcntl(fd, command, va_arg(arguments, int));
    }
    va_end(arguments);
    return result;
}

int lockingClose(int fd) {
    Registry& r = registry();
    {
        const std::lock_guard guard(r.mutex);
        if (const auto known = r.fileOf.find(fd); known != r.fileOf.end()) {
            const auto holder = r.holders.find(known->second);
            r.fileOf.erase(known);
            if (holder != r.holders.end()) {
                holder->second.users.erase(fd);
                if (holder->second.users.empty()) {
                    systemClose(holder->second.fd);
                    r.holders.erase(holder);
                }
            }
        }
    }
    return systemClose(fd);
}

bool install() {
    // Set while SQLite is not yet initialised, which the look-up below does. Nothing here reads SQLite's
    // process-wide memory figures, and keeping them takes a lock on every allocation.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
        return false;
    systemFcntl = reinterpret_cast<FcntlCall>(vfs->xGetSystemCall(vfs, "fcntl"));
    systemClose = reinterpret_cast<CloseCall>(vfs->xGetSystemCall(vfs, "close"));
    if (!systemFcntl || !systemClose)
        return false;
    if (vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(lockingFcntl)) != SQLITE_OK)
        return false;
    if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(lockingClose)) != SQLITE_OK) {
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(systemFcntl));
        return false;
    }
    return true;
}

} // namespace

bool UseDescriptionLocks() {
    static const bool installed = install();
    return installed && describedLocks;
}

bool HeldDatabaseFile(const std::filesystem::path& file) {
    std::vector<FileId> ids;
    FileId id;
    if (fileIdOf(file, id))
        ids.push_back(id);
    // The log has no lock of its own: it belongs to the database whose name it extends.
    const std::string name = file.string();
    for (const std::string_view suffix : {"-wal", "-shm", "-journal"})
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            fileIdOf(name.substr(0, name.size() - suffix.size()), id))
            ids.push_back(id);
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    for (const FileId& held : ids)
        if (r.holders.count(held))
            return true;
    return false;
}

} // namespace runtime
