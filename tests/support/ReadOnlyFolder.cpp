/*
 * Makes a folder refuse writes in up to two tries. The constructor takes the write bits away and
 * proves the result by creating a probe file; if that still succeeds, it gives the bits back and
 * mounts the folder over itself read-only, then probes again. The errno of the last probe is kept
 * for cause(), and mounted_ records which way was taken, so the destructor undoes that one.
 */
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

void setWritable(const fs::path& folder, bool writable) {
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Failures here are dropped because the probe that follows decides whether the folder is
    // really closed.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        fs::permissions(entry.path(), write, how, ignored);
    fs::permissions(folder, write, how, ignored);
}

// The errno a new file in the folder meets, 0 when it can be made.
int writeError(const fs::path& folder) {
    const fs::path probe = folder / ".write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    setWritable(folder_, false);
    if ((errno_ = writeError(folder_)) != 0)
        return;
    setWritable(folder_, true);
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        problem_ = std::string("permissions do not stop this user and a folder cannot be mounted here: ") +
                   std::strerror(errno);
        return;
    }
    // Set before the remount, so the destructor takes the bind mount away even when making it
    // read-only fails.
    mounted_ = true;
    // Linux ignores MS_RDONLY on the call that creates a bind mount, so it takes this second call.
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        problem_ = std::string("the folder cannot be mounted read-only: ") + std::strerror(errno);
    else if ((errno_ = writeError(folder_)) == 0)
        problem_ = "the folder mounted read-only still takes new files";
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
    else
        setWritable(folder_, true);
}

std::string ReadOnlyFolder::cause() const {
    return std::strerror(errno_);
}

} // namespace testsupport
