/*
 * Keeps a second program off a data folder with a non-blocking exclusive flock on the lock file,
 * or on the folder itself when that file cannot be opened. The open descriptor is the lock: take
 * stores it in fd_, and release or the destructor closes it.
 */
#include "data/DataFolderLock.h"
#include "runtime/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

DataFolderLock::~DataFolderLock() {
    release();
}

bool DataFolderLock::take(const std::filesystem::path& folder, std::string_view holder) {
    // A flock belongs to one opening of the file, so a lock still held here would turn away this
    // object's own second opening.
    release();
    const std::filesystem::path file = folder / std::string(DataFolderLockFile);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, runtime::NewFileMode);
    const bool writable = fd >= 0;
    if (fd < 0)
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) // a read-only folder without the file: the folder itself is locked
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Looked at before the close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    fd_ = fd;
    // Done only under the lock; truncating earlier would wipe the name of the program that holds
    // the folder.
    if (writable && !holder.empty() && ::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.data(), holder.size(), 0);
    }
    return true;
}

std::string DataFolderLock::heldBy(const std::filesystem::path& folder) {
    const int fd = ::open((folder / std::string(DataFolderLockFile)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char name[64];
    const ssize_t read = ::pread(fd, name, sizeof name, 0);
    ::close(fd);
    return read > 0 ? std::string(name, std::size_t(read)) : std::string();
}

void DataFolderLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a repeated release harmless.
    fd_ = -1;
}

std::string DataFolderLock::alreadyRunningText(const std::filesystem::path& folder) {
    return "Velmora already runs on the data folder " + folder.string() + ".  This second start ends here.";
}

std::string DataFolderLock::upgradeRunningText(const std::filesystem::path& folder) {
    return "The upgrade program (qvupg) is upgrading the data files in " + folder.string() +
           ".  Start Velmora again once it has finished.";
}

} // namespace data
