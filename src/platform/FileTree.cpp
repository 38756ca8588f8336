/*
 * Copies and moves files and folder trees, reporting failures as error codes. CopyTree chooses
 * between copyFile and copyFolder, which calls itself for subfolders and copyLink for links.
 * MoveTree merges when both sides are folders, otherwise tries a rename and falls back to CopyTree
 * plus a delete when the two names are on different file systems. The first failure ends the work,
 * and what was copied or moved before it is mostly left in place.
 */
#include "platform/FileTree.h"

#include <cerrno>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A copy keeps the time of the last change, as the shell's copies do.
std::error_code copyModifiedTime(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(from, ec);
    if (!ec)
        fs::last_write_time(to, modified, ec);
    return ec;
}

std::error_code copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(to, ec)))
        return std::make_error_code(std::errc::is_a_directory);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return ec;
    // The time is set after the content, since writing the content changes it.
    return copyModifiedTime(from, to);
}

std::error_code copyLink(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status target = fs::symlink_status(to, ec);
    // A link cannot be created over an existing name, so a file or link there is removed first. A
    // folder is left alone, and the copy then reports the error.
    if (fs::exists(target) && !fs::is_directory(target))
        fs::remove(to, ec);
    fs::copy_symlink(from, to, ec);
    return ec;
}

std::error_code copyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status target = fs::symlink_status(to, ec);
    if (fs::exists(target) && !fs::is_directory(target))
        return std::make_error_code(std::errc::file_exists);
    if (!fs::exists(target)) {
        // Passing from as the model gives the new folder its permissions.
        fs::create_directory(to, from, ec);
        if (ec)
            return ec;
    }
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path child = to / it->path().filename();
        // The entry's own type is read without following links, so a link to a folder is copied as
        // a link and cannot lead the recursion out of the tree or round in a circle.
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            return ec;
        std::error_code failed;
        if (fs::is_symlink(status))
            failed = copyLink(it->path(), child);
        else if (fs::is_directory(status))
            failed = copyFolder(it->path(), child);
        else
            failed = copyFile(it->path(), child);
        if (failed)
            return failed;
    }
    if (ec)
        return ec;
    // This comes last because adding entries changes the folder's time.
    return copyModifiedTime(from, to);
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

} // namespace

bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    // Whole path parts are compared, not text: "/a/bc" is not within "/a/b", while "/a/b" is
    // within itself.
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

std::error_code CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The type is taken through links here, so a link given as from is copied as what it points
    // to, unlike the links found inside a folder.
    return fs::is_directory(fs::status(from, ec)) ? copyFolder(from, to) : copyFile(from, to);
}

std::error_code MoveTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const bool fromFolder = isFolder(from);
    if (fromFolder && isFolder(to)) {
        // Merge into the folder that is there already, then drop the emptied source. The names are read first, as
        // a folder changes under a reader while its entries leave.
        std::vector<fs::path> children;
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(it->path());
        if (ec)
            return ec;
        for (const fs::path& child : children)
            if (std::error_code failed = MoveTree(child, to / child.filename()))
                return failed;
        // This removes only an empty folder, so an entry that appeared meanwhile makes it fail
        // instead of being lost.
        fs::remove(from, ec);
        return ec;
    }
    if (!fromFolder && isFolder(to))
        return std::make_error_code(std::errc::is_a_directory);
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    // Only a move between file systems goes on to copy; other errors are final.
    if (errno != EXDEV)
        return {errno, std::generic_category()};
    const bool existed = fs::exists(fs::symlink_status(to, ec));
    if (std::error_code failed = CopyTree(from, to)) {
        // A partial copy is cleaned up only if nothing had the target name before.
        if (!existed)
            fs::remove_all(to, ec);
        return failed;
    }
    fs::remove_all(from, ec);
    return ec;
}

} // namespace platform
