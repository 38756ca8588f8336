/*
 * Identifies the file a path leads to, following symbolic links, by asking Linux statx.
 */
#include "runtime/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace runtime {

std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& file) {
    struct statx status {};
    if (file.empty() || ::statx(AT_FDCWD, file.c_str(), 0, STATX_INO | STATX_BTIME, &status) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    identity.inode = status.stx_ino;
    // The kernel leaves this bit unset when it has no birth time; both fields then stay 0.
    if (status.stx_mask & STATX_BTIME) {
        identity.bornSeconds = status.stx_btime.tv_sec;
        identity.bornNanoseconds = status.stx_btime.tv_nsec;
    }
    return identity;
}

} // namespace runtime
