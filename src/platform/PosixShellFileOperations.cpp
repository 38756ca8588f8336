/*
 * Carries out one delete, copy, move or rename request in two stages: the source names are first
 * turned into a list of existing items, then the handler for the operation works through that
 * list. Every source must match something before a handler runs, so a misspelt name fails the
 * request while the disk is still untouched. Source and target names go through the same
 * resolution, which makes them absolute against the base folder. The two folders set at
 * construction are the only state kept between requests.
 */
#include "platform/PosixShellFileOperations.h"

#include "platform/DirectoryListing.h"
#include "platform/FileTree.h"
#include "platform/FreedesktopTrash.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Also true for an empty name; only spaces count as blank, so a tab is text.
bool isBlank(const std::string& name) {
    return name.find_first_not_of(' ') == std::string::npos;
}

// Looks at a symbolic link itself, so a dangling link still counts as a taken name.
bool existsNoFollow(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The name a copy takes when its own is taken.
fs::path freeName(const fs::path& wanted) {
    const fs::path folder = wanted.parent_path();
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar - Copy.gz", and ".profile",
    // which has no extension, becomes ".profile - Copy".
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    fs::path candidate = folder / (stem + " - Copy" + extension);
    for (int n = 2; existsNoFollow(candidate); ++n)
        candidate = folder / (stem + " - Copy (" + std::to_string(n) + ")" + extension);
    return candidate;
}

} // namespace

PosixShellFileOperations::PosixShellFileOperations(fs::path baseFolder, fs::path trashFolder)
    : baseFolder_(std::move(baseFolder)), trashFolder_(std::move(trashFolder)) {}

fs::path PosixShellFileOperations::resolve(const std::string& name) const {
    fs::path path(name);
    if (path.is_relative()) {
        std::error_code ec;
        path = (baseFolder_.empty() ? fs::current_path(ec) : baseFolder_) / path;
    }
    path = path.lexically_normal();
    // A trailing slash leaves an empty last component, which would hide the name from filename()
    // later: "docs/" becomes "docs". The root has no relative part and stays "/".
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

WindowsErrorCode PosixShellFileOperations::expand(const FileOperationRequest& request, std::vector<Item>& items,
                                                  bool& wildcard) const {
    for (const std::string& source : request.sources) {
        if (isBlank(source))
            continue;
        const fs::path path = resolve(source);
        const std::vector<DirectoryEntry> entries = ListDirectory(path);
        // Only the last component is tested, so a wildcard in a folder part does not make the
        // source a pattern.
        if (HasWildcard(path.filename().string())) {
            wildcard = true;
            std::size_t matched = 0;
            for (const DirectoryEntry& entry : entries) {
                if (entry.isFolder && (request.flags & kFofFilesOnly) != 0)
                    continue;
                items.push_back({entry.path, entry.isFolder});
                ++matched;
            }
            // A pattern that matched only folders under kFofFilesOnly also ends here, failing the
            // whole request even when earlier sources matched.
            if (matched == 0)
                return kErrorFileNotFound;
        } else if (entries.empty()) {
            std::error_code ec;
            // The parent folder decides the code: for "x/a.txt", file not found when "x" is a
            // folder, path not found when it is not.
            return fs::is_directory(path.parent_path(), ec) ? kErrorFileNotFound : kErrorPathNotFound;
        } else {
            items.push_back({entries.front().path, entries.front().isFolder});
        }
    }
    return items.empty() ? kErrorFileNotFound : kErrorSuccess;
}

WindowsErrorCode PosixShellFileOperations::execute(const FileOperationRequest& request) {
    std::vector<Item> items;
    bool wildcard = false;
    if (const WindowsErrorCode failed = expand(request, items, wildcard))
        return failed;
    switch (request.operation) {
    case FileOperation::Delete:
        return remove(items, (request.flags & kFofAllowUndo) != 0);
    case FileOperation::Rename:
        return rename(items, wildcard, request);
    case FileOperation::Copy:
    case FileOperation::Move:
        return transfer(items, wildcard, request);
    }
    return kErrorInvalidParameter;
}

WindowsErrorCode PosixShellFileOperations::remove(const std::vector<Item>& items, bool toTrash) const {
    const FreedesktopTrash trash(trashFolder_.empty() ? FreedesktopTrash::homeTrash() : trashFolder_);
    for (const Item& item : items) {
        if (toTrash) {
            if (const WindowsErrorCode failed = trash.trash(item.path))
                return failed;
            continue;
        }
        std::error_code ec;
        // Takes a folder with its contents, but removes a symbolic link without following it.
        fs::remove_all(item.path, ec);
        if (ec)
            return WindowsErrorFromErrorCode(ec);
    }
    return kErrorSuccess;
}

WindowsErrorCode PosixShellFileOperations::transfer(const std::vector<Item>& items, bool wildcard,
                                                    const FileOperationRequest& request) {
    if (request.targets.empty() || isBlank(request.targets.front()))
        return kErrorInvalidParameter;
    const bool move = request.operation == FileOperation::Move;
    const bool renameOnCollision = (request.flags & kFofRenameOnCollision) != 0;
    const fs::path destination = resolve(request.targets.front());
    std::error_code ec;
    bool intoFolder = fs::is_directory(destination, ec);
    // Several items cannot share one name, so the destination has to be a folder; anything else
    // already holding that name is refused.
    if (!intoFolder && (wildcard || items.size() > 1)) {
        if (existsNoFollow(destination))
            return kErrorAlreadyExists;
        fs::create_directories(destination, ec);
        if (ec)
            return WindowsErrorFromErrorCode(ec);
        intoFolder = true;
    }
    for (const Item& item : items) {
        fs::path to = intoFolder ? destination / item.path.filename() : destination;
        if (!intoFolder) {
            fs::create_directories(to.parent_path(), ec);
            if (ec)
                return WindowsErrorFromErrorCode(ec);
        }
        // The item is its own destination, as when "a.txt" is copied into the folder it is in. A
        // move then has nothing to do, a copy needs kFofRenameOnCollision, and with it goes on
        // below to become "a - Copy.txt".
        if (fs::equivalent(item.path, to, ec)) {
            if (move)
                continue;
            if (!renameOnCollision)
                return kErrorFileExists;
        }
        if (renameOnCollision && existsNoFollow(to))
            to = freeName(to);
        // Tested on the final name, after freeName may have changed it; a folder copied into
        // itself would keep meeting its own copy.
        if (item.isFolder && IsWithin(to, item.path))
            return kErrorInvalidParameter;
        const std::error_code failed = move ? MoveTree(item.path, to) : CopyTree(item.path, to);
        if (failed)
            return WindowsErrorFromErrorCode(failed);
    }
    return kErrorSuccess;
}

WindowsErrorCode PosixShellFileOperations::rename(const std::vector<Item>& items, bool wildcard,
                                                  const FileOperationRequest& request) const {
    if (wildcard || items.size() != 1 || request.targets.empty() || isBlank(request.targets.front()))
        return kErrorInvalidParameter;
    const fs::path& from = items.front().path;
    const fs::path to = resolve(request.targets.front());
    if (to == from)
        return kErrorSuccess;
    std::error_code ec;
    // An existing target is let through only when it is the same file as the source under another
    // spelling or link.
    if (existsNoFollow(to) && !fs::equivalent(from, to, ec))
        return kErrorAlreadyExists;
    // Unlike a copy or move, a rename does not create the target's missing folder.
    if (!fs::is_directory(to.parent_path(), ec))
        return kErrorPathNotFound;
    if (items.front().isFolder && IsWithin(to, from))
        return kErrorInvalidParameter;
    return WindowsErrorFromErrorCode(MoveTree(from, to));
}

} // namespace platform
