#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace runtime {

// A file on disk, apart from its name: a copy put in place of another is another file. The system hands a freed
// inode number to the next file made, often at once, so the birth time tells the two apart where the file system
// keeps one.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t bornSeconds = 0;
    std::uint32_t bornNanoseconds = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// None when the file is not there.
std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& file);

} // namespace runtime
