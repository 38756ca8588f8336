/*
 * Does for a single file or a folder what the permission bits or a read-only bind mount can do,
 * trying them in that order. After each try writeError makes a real attempt to write, and its
 * errno both decides whether to go on and feeds cause(). The destructor unmounts when a mount was
 * made and otherwise gives the write bits back.
 */
#include "support/ReadOnlyPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

void setWritable(const fs::path& path, bool writable) {
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code ignored;
    // A plain file has no entries to walk, so only its own bits change.
    if (fs::is_directory(path))
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ignored))
            fs::permissions(entry.path(), write, how, ignored);
    fs::permissions(path, write, how, ignored);
}

// The errno a write there meets (to the file, or to a new file in the folder), 0 when it succeeds.
int writeError(const fs::path& path) {
    const bool folder = fs::is_directory(path);
    const fs::path target = folder ? path / ".write-probe" : path;
    // A file is opened without O_CREAT or O_TRUNC, so probing neither makes it nor empties it; a
    // folder needs a new file to show whether it takes one.
    const int fd =
        ::open(target.c_str(), folder ? O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC : O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    // Only the folder's probe is deleted; for a file the target is the caller's own.
    if (folder)
        ::unlink(target.c_str());
    return 0;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(const fs::path& path) : path_(path) {
    setWritable(path_, false);
    if ((errno_ = writeError(path_)) != 0)
        return;
    setWritable(path_, true);
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        problem_ =
            std::string("permissions do not stop this user and nothing can be mounted here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        problem_ = std::string("the path cannot be mounted read-only: ") + std::strerror(errno);
    else if ((errno_ = writeError(path_)) == 0)
        problem_ = "the path mounted read-only can still be written";
}

ReadOnlyPath::~ReadOnlyPath() {
    // MNT_DETACH takes the mount out of the tree at once, even while something still has a file
    // open in it.
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
    else
        setWritable(path_, true);
}

std::string ReadOnlyPath::cause() const {
    return std::strerror(errno_);
}

} // namespace testsupport
