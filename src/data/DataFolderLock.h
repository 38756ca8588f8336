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
// What the holder writes into the file, so that a program turned away can say who holds the folder.
inline constexpr std::string_view MainProgramHolder = "qv";
inline constexpr std::string_view UpgradeProgramHolder = "qvupg";

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock; false only when another program holds it. Where no lock can be had at all (a folder that
    // cannot be written on a file system without locks), the program goes on without one. A holder name given is
    // written into the lock file while the lock is held.
    bool take(const std::filesystem::path& folder, std::string_view holder = {});
    void release();

    // The name the program holding the folder wrote (empty when it wrote none, or the folder is not held).
    static std::string heldBy(const std::filesystem::path& folder);

    // What a second program is told.
    static std::string alreadyRunningText(const std::filesystem::path& folder);
    // What the main program is told while the upgrade program works on the folder.
    static std::string upgradeRunningText(const std::filesystem::path& folder);

private:
    int fd_ = -1;
};

} // namespace data
