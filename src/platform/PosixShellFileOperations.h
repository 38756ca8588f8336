#pragma once
// The shell's file operation on Linux, over std::filesystem and the freedesktop Trash.
//
// Sources: a plain name is the file or folder it names (a folder with everything in it); a wildcard stands for its
// matches, files only while kFofFilesOnly is set. Relative names are taken from the base folder.
// Copy and Move: the first target is the destination. An existing folder receives the items under their own
// names; otherwise a single plain source is copied or moved to that name (its folder made when missing), and
// several sources or a wildcard make the destination a new folder. Files are overwritten; with
// kFofRenameOnCollision the new item takes a free name instead ("a - Copy.txt", "a - Copy (2).txt", ...).
// Rename: one plain source to the target name, which must not exist. Delete: permanent, or to the Trash with
// kFofAllowUndo. The work stops at the first failure; the items done before it stay done.

#include "platform/ShellFileOperations.h"

#include <filesystem>

namespace platform {

class PosixShellFileOperations final : public ShellFileOperations {
public:
    // An empty base folder is the current folder at the time of each call; an empty trash folder is the home
    // trash at the time of each call.
    explicit PosixShellFileOperations(std::filesystem::path baseFolder = {}, std::filesystem::path trashFolder = {});

    WindowsErrorCode execute(const FileOperationRequest& request) override;

private:
    struct Item {
        std::filesystem::path path;
        bool isFolder = false;
    };

    std::filesystem::path resolve(const std::string& name) const;
    WindowsErrorCode expand(const FileOperationRequest& request, std::vector<Item>& items, bool& wildcard) const;
    WindowsErrorCode remove(const std::vector<Item>& items, bool toTrash) const;
    WindowsErrorCode transfer(const std::vector<Item>& items, bool wildcard, const FileOperationRequest& request);
    WindowsErrorCode rename(const std::vector<Item>& items, bool wildcard, const FileOperationRequest& request) const;

    std::filesystem::path baseFolder_;
    std::filesystem::path trashFolder_;
};

} // namespace platform
