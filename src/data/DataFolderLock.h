#pragma once
// One resident program per data folder on one machine: an advisory lock on a file in the data folder, held for
// the program's life and freed by the system however the program ends. Task programs started meanwhile do not
// inherit it. Programs on other machines sharing the folder are kept apart by the claim of each run instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace data {

// The file locked in the data folder.
inline constexpr std::string_view DataFolderLockFile = "QV.LCK";

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock; false only when another program holds it. Where no lock can be had at all (a folder that
    // cannot be written on a file system without locks), the program goes on without one.
    bool take(const std::filesystem::path& folder);
    void release();

    // What a second program is told.
    static std::string alreadyRunningText(const std::filesystem::path& folder);

private:
    int fd_ = -1;
};

} // namespace data
