/*
 * Follows a folder tree through one non-blocking inotify descriptor and a map from watch number to
 * folder path. Open fills the map through watchTree; drain reads the waiting events, follows
 * folders that appear and drops watches that end. Signalled drains first and polls only when no
 * write was waiting.
 */
#include "desktop/FolderChangeNotification.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace desktop {

namespace {
// Writes signal the notification; new folders are only followed.
constexpr uint32_t WriteMask = IN_MODIFY | IN_CLOSE_WRITE;
} // namespace

FolderChangeNotification::~FolderChangeNotification() {
    Close();
}

bool FolderChangeNotification::Open(const std::filesystem::path& folder) {
    Close();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return false;
    watchTree(folder);
    if (watches_.empty()) {
        Close();
        return false;
    }
    return true;
}

void FolderChangeNotification::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    watches_.clear();
}

bool FolderChangeNotification::watchTree(const std::filesystem::path& folder) {
    // The watch is set before the folder is listed, so a file written while the listing runs still
    // raises an event.
    const int watch = ::inotify_add_watch(fd_, folder.c_str(), WriteMask | IN_CREATE | IN_MOVED_TO);
    if (watch < 0)
        return false;
    watches_[watch] = folder;
    bool holdsFiles = false;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A link to a folder is not entered, so a link back to a parent cannot recurse without
        // end; it counts as a file.
        if (it->is_directory(error) && !it->is_symlink(error))
            holdsFiles = watchTree(it->path()) || holdsFiles;
        else
            holdsFiles = true;
    }
    return holdsFiles;
}

bool FolderChangeNotification::drain() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool written = false;
    for (;;) {
        // With nothing left to read, the non-blocking descriptor gives -1, which ends the loop.
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A record is its 16-byte header plus len bytes of padded name: with len 16 the next
            // one starts 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & WriteMask)
                written = true;
            // A folder made or moved in since the last look: files already in it were written unseen.
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0)
                if (auto parent = watches_.find(event->wd); parent != watches_.end())
                    written = watchTree(parent->second / event->name) || written;
            if (event->mask & IN_IGNORED)
                watches_.erase(event->wd);
            if (event->mask & IN_Q_OVERFLOW)
                written = true; // too much changed to tell what
        }
    }
    return written;
}

bool FolderChangeNotification::Signalled(int waitMs) {
    if (fd_ < 0)
        return false;
    if (drain())
        return true;
    if (waitMs <= 0)
        return false;
    pollfd ready{fd_, POLLIN, 0};
    int result;
    do
        result = ::poll(&ready, 1, waitMs);
    while (result < 0 && errno == EINTR);
    // Waking up is not yet a change: a new empty folder also makes the descriptor readable, and
    // the answer is then false before waitMs has passed.
    return result > 0 && drain();
}

} // namespace desktop
