/*
 * Creates files with their permissions already narrowed, and narrows those of data files found in
 * a folder. The mode goes to open itself, so a new file is at no moment open to others; the folder
 * pass picks entries by name, then by type and mode, and changes only those that still grant
 * something.
 */
#include "runtime/NewFile.h"

#include "runtime/FixedText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace runtime {

namespace {
constexpr std::string_view ContainerExtension = ".TPS";
constexpr mode_t GroupAndOthers = 077;

// "QV97.TPS", "QV97.TPS-wal", "QV97.TPS.damaged": the extension, then the end or what a companion adds.
bool dataFileName(std::string_view name) {
    for (std::size_t at = 0; at + ContainerExtension.size() <= name.size(); ++at) {
        if (compareNoCase(name.substr(at, ContainerExtension.size()), ContainerExtension) != 0)
            continue;
        // "A.TPSX" fails here and the search goes on behind it; a bare ".TPS" is refused because
        // nothing stands before the extension.
        const std::size_t after = at + ContainerExtension.size();
        if (after == name.size() || name[after] == '-' || name[after] == '.')
            return at > 0;
    }
    return false;
}
} // namespace

std::FILE* openForWriting(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NewFileMode);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    // fdopen takes the descriptor over only when it succeeds, so after a failure it must be closed
    // here or it leaks.
    if (!file)
        ::close(fd);
    return file;
}

void KeepDataFilesOwnOnly(const std::filesystem::path& folder, std::initializer_list<std::string_view> alsoNamed) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const bool named = std::any_of(alsoNamed.begin(), alsoNamed.end(),
                                       [&](std::string_view other) { return compareNoCase(name, other) == 0; });
        struct stat status {};
        // A symbolic link is left alone: what it points at is no file of this folder.
        if (!(named || dataFileName(name)) || ::lstat(entry.path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode) || (status.st_mode & GroupAndOthers) == 0)
            continue;
        ::chmod(entry.path().c_str(), status.st_mode & 07777 & ~GroupAndOthers);
    }
}

} // namespace runtime
