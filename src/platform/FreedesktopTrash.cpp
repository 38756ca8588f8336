/*
 * Moves an item into a trash folder with two parts: "files" takes the item and "info" a small text
 * with its old path and the time of deletion. trash() checks the item, makes the folders, then
 * looks for a name that is free in both parts, writes the info file and moves the item last. When
 * writing or moving fails, the info file is removed again, so no record is left for an item that
 * was not stored.
 */
#include "platform/FreedesktopTrash.h"

#include "platform/FileTree.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

// "name", then "name.2.ext", "name.3.ext", ... so the copy keeps its extension.
std::string candidateName(const fs::path& original, int attempt) {
    // Only the last extension counts: the second try for "archive.tar.gz" is "archive.tar.2.gz".
    if (attempt == 1)
        return original.filename().string();
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    return stem + "." + std::to_string(attempt) + extension;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text, so the loop drops what was written and goes on;
        // an interrupted call is repeated.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

FreedesktopTrash::FreedesktopTrash(fs::path folder, const runtime::Clock* clock)
    : folder_(std::move(folder)), clock_(clock) {}

fs::path FreedesktopTrash::homeTrash() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored and the folder under HOME is used.
    if (dataHome != nullptr && dataHome[0] == '/')
        return fs::path(dataHome) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / ".local" / "share" / "Trash";
}

std::string FreedesktopTrash::escapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        // Without the cast a byte above 127 could be negative and index outside kHex. Escaping
        // goes byte by byte: a blank becomes "%20" and "é" in UTF-8 becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~' || u == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

WindowsErrorCode FreedesktopTrash::trash(const fs::path& item) const {
    std::error_code ec;
    const fs::path original = item.lexically_normal();
    // A path that ends in a slash has no file name and is refused too, as is the root.
    if (!original.is_absolute() || !original.has_filename())
        return kErrorInvalidParameter;
    // The link itself is looked at, so one whose target is gone can still be trashed.
    if (!fs::exists(fs::symlink_status(original, ec)))
        return kErrorFileNotFound;
    // The trash cannot take itself, nor a folder that holds it.
    if (IsWithin(folder_.lexically_normal(), original) || IsWithin(original, folder_.lexically_normal()))
        return kErrorInvalidParameter;

    const fs::path files = folder_ / "files";
    const fs::path info = folder_ / "info";
    for (const fs::path& folder : {folder_, files, info}) {
        // Folders made here are for the user alone.
        if (fs::create_directories(folder, ec))
            fs::permissions(folder, fs::perms::owner_all, ec);
        if (ec)
            return WindowsErrorFromErrorCode(ec);
    }

    const runtime::Moment now = (clock_ != nullptr ? *clock_ : runtime::SystemClock::instance()).now();
    const std::string text = "[Trash Info]\nPath=" + escapePath(original.string()) +
                             "\nDeletionDate=" + runtime::formatPicture(now.date, "@d10-") + "T" +
                             runtime::formatPicture(now.time, "@t04") + "\n";

    // The info file is created first and exclusively: it reserves the name against other programs trashing now.
    for (int attempt = 1;; ++attempt) {
        const std::string name = candidateName(original, attempt);
        const fs::path infoFile = info / (name + std::string(kInfoSuffix));
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A taken name leads to the next attempt; any other error would come back each time
            // and ends the search.
            if (errno == EEXIST)
                continue;
            return WindowsErrorFromErrno(errno);
        }
        const fs::path stored = files / name;
        // An item can lie in "files" without an info file. Moving onto it would overwrite or
        // merge, so the reserved name is given up and the next one tried.
        if (fs::exists(fs::symlink_status(stored, ec))) {
            ::close(fd);
            fs::remove(infoFile, ec);
            continue;
        }
        const bool written = writeAll(fd, text);
        // close() may change errno, so the reason for a failed write is saved before it.
        const int savedErrno = errno;
        ::close(fd);
        if (!written) {
            fs::remove(infoFile, ec);
            return WindowsErrorFromErrno(savedErrno);
        }
        if (const std::error_code failed = MoveTree(original, stored)) {
            fs::remove(infoFile, ec);
            return WindowsErrorFromErrorCode(failed);
        }
        return kErrorSuccess;
    }
}

} // namespace platform
