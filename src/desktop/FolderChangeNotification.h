#pragma once
// A change notification on a folder and every folder below it: it is signalled once a file there is written, and
// stays signalled until it is read. The program's scheduler looks at it on each tick to notice that another
// program (or another copy of this one) changed the data.

#include <filesystem>
#include <map>

namespace desktop {

class FolderChangeNotification {
public:
    FolderChangeNotification() = default;
    ~FolderChangeNotification();
    FolderChangeNotification(const FolderChangeNotification&) = delete;
    FolderChangeNotification& operator=(const FolderChangeNotification&) = delete;

    // Watches the folder and its subfolders (also those made later); false when the folder cannot be watched.
    bool Open(const std::filesystem::path& folder);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // Readable once a change is waiting (-1 when not open), for an event loop to watch.
    int Descriptor() const { return fd_; }

    // Whether a file was written since the last call, waiting up to waitMs for the first change; reading re-arms
    // the notification.
    bool Signalled(int waitMs = 0);

private:
    // Watches the folder and those below it; true when any of them holds a file.
    bool watchTree(const std::filesystem::path& folder);
    bool drain();

    int fd_ = -1;
    std::map<int, std::filesystem::path> watches_;
};

} // namespace desktop
