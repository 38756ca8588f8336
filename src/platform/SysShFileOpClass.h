#pragma once
// One shell file operation as the file actions of scripts ask for it: names prepared into the shell's NUL-separated
// lists, the operation traced into the DEBUG.INI file (section "ShFileOp": "Exec", "Source", "Target"), and handed
// to the shell service with its flags. An object serves one caller; the program makes one per operation.

#include "platform/ShellFileOperations.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SysShFileOpClass {
public:
    static constexpr std::size_t kListSize = 4096; // CSTRING(4096) of each name list
    // No confirmation, allow undo, files only, no confirmation to make folders, no error windows.
    static constexpr std::uint32_t kInitFlags =
        kFofNoConfirmation | kFofAllowUndo | kFofFilesOnly | kFofNoConfirmMkdir | kFofNoErrorUi;
    static constexpr std::string_view kTraceSection = "ShFileOp";

    // currentFolder completes bare names and holds the trace file; empty: the process's current folder.
    explicit SysShFileOpClass(ShellFileOperations& shell, std::filesystem::path currentFolder = {});

    void Init(bool renameOnCollision = false);
    void Kill() {}

    WindowsErrorCode Copy(std::string_view source, std::string_view target);
    WindowsErrorCode Move(std::string_view source, std::string_view target);
    WindowsErrorCode Rename(std::string_view source, std::string_view target);
    // With undo the name goes to the Trash; the choice stays with the object for its later calls.
    WindowsErrorCode Delete(std::string_view name, bool undo);
    WindowsErrorCode Recycle(std::string_view name) { return Delete(name, true); }

    void Assign(std::string_view source, std::string_view target);
    // A name holding "|" or ";" becomes a NUL-separated list; a bare name of an existing file or folder is
    // completed with the current folder.
    void ConvertMulti(std::string& name) const;

    // The lists as the shell gets them: names separated by a NUL, the list ended by two NULs.
    const std::string& source() const { return source_; }
    const std::string& target() const { return target_; }
    std::uint32_t flags() const { return flags_; }
    FileOperation operation() const { return operation_; }
    std::filesystem::path traceFile() const;

private:
    WindowsErrorCode Execute(FileOperation operation);
    void initOnce();

    ShellFileOperations& shell_;
    std::filesystem::path currentFolder_;
    bool initialised_ = false;
    std::string source_;
    std::string target_;
    std::uint32_t flags_ = 0;
    FileOperation operation_ = FileOperation::Copy;
};

} // namespace platform
