#pragma once
// The shell's file operation: copy, move, rename or delete one name, a wildcard or a list of names, with no
// questions and no error windows. The program's file actions go through this interface; PosixShellFileOperations
// does the work on Linux and FakeShellFileOperations records the calls for tests.

#include "platform/WindowsErrorCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The shell's operation codes.
enum class FileOperation : std::uint8_t { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

// The shell's option flags that change what happens (the others only silence questions and windows, and this
// service never asks).
inline constexpr std::uint32_t kFofRenameOnCollision = 8;
inline constexpr std::uint32_t kFofNoConfirmation = 16;
inline constexpr std::uint32_t kFofAllowUndo = 64;  // delete to the Trash
inline constexpr std::uint32_t kFofFilesOnly = 128; // a wildcard stands for files, not folders
inline constexpr std::uint32_t kFofNoConfirmMkdir = 512;
inline constexpr std::uint32_t kFofNoErrorUi = 1024;

struct FileOperationRequest {
    FileOperation operation = FileOperation::Copy;
    std::vector<std::string> sources; // names, each possibly with a wildcard in its last part
    std::vector<std::string> targets; // the first one is the destination; ignored by Delete
    std::uint32_t flags = 0;
};

class ShellFileOperations {
public:
    virtual ~ShellFileOperations() = default;

    // 0 when everything was done, otherwise the Win32 code of the first failure. Sources are checked before
    // anything is touched: a name that stands for nothing fails the whole request with "FILE NOT FOUND".
    virtual WindowsErrorCode execute(const FileOperationRequest& request) = 0;
};

} // namespace platform
