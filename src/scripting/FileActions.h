#pragma once
// The "File Actions" script step: copy, move, rename, delete or recycle files through the shell file operations,
// make and remove folders, read a file's date, time and size, test that a file exists, and write the list of the
// desktop's windows to a file. DoFileAction carries one sub-action out and leaves its results in script variables;
// "Errorcode" always receives the Win32 code of what failed in it (0 when nothing did).
//
// Relative names are taken from the current folder given here, as the shell operations take them. The transfer
// sub-actions never arrive here: they become "Start Program" steps when queued (ConvertTransferStep).

#include "common/EventLogSink.h"
#include "common/TextTranslator.h"
#include "platform/ShellFileOperations.h"
#include "scripting/ScriptWords.h"
#include "scripting/VariableSink.h"
#include "scripting/WindowListSource.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Sub-actions: the stored words of the steps, named once with the script words.
inline constexpr std::string_view kFileCopy = scripts::fileaction::Copy;
inline constexpr std::string_view kFileRename = scripts::fileaction::Rename;
inline constexpr std::string_view kFileMove = scripts::fileaction::Move;
inline constexpr std::string_view kFileDelete = scripts::fileaction::Delete;
inline constexpr std::string_view kFileRecycle = scripts::fileaction::Recycle;
inline constexpr std::string_view kMakeDirectory = scripts::fileaction::MakeDirectory;
inline constexpr std::string_view kRemoveDirectory = scripts::fileaction::RemoveDirectory;
inline constexpr std::string_view kGetFileDate = scripts::fileaction::GetFileDate;
inline constexpr std::string_view kGetFileTime = scripts::fileaction::GetFileTime;
inline constexpr std::string_view kGetFileSize = scripts::fileaction::GetFileSize;
inline constexpr std::string_view kLogWindows = scripts::fileaction::LogWindows;
inline constexpr std::string_view kFileExists = "File Exists";
inline constexpr std::string_view kIfFileExists = scripts::fileaction::IfFileExists;

// Result variables.
inline constexpr std::string_view kVarFileCopy = "FileCopy";
inline constexpr std::string_view kVarFileRename = "FileRename";
inline constexpr std::string_view kVarFileMove = "FileMove";
inline constexpr std::string_view kVarFileDelete = "FileDelete";
inline constexpr std::string_view kVarDirCreate = "DirCreate";
inline constexpr std::string_view kVarDirRemove = "DirRemove";
inline constexpr std::string_view kVarFileDate = "FileDate";
inline constexpr std::string_view kVarFileTime = "FileTime";
inline constexpr std::string_view kVarFileSize = "FileSize";
inline constexpr std::string_view kVarFileExists = "FileExists";
inline constexpr std::string_view kVarErrorcode = "Errorcode";

// The WINDOWLOG file of "Log Windows": one fixed-width line per record.
struct WindowLogRecord {
    char TITLE[40];
    char HANDLE[12];
    char CHILDTEXT[40];
    char CHILDCLASS[20];
    char CHILDHANDLE[12];
};

struct FileActionServices {
    platform::ShellFileOperations& shell;
    VariableSink& variables;
    TextTranslator* translator = nullptr; // none: names are used as written
    EventLogSink* log = nullptr;
    WindowListSource* windows = nullptr; // none: "Log Windows" lists nothing
    std::filesystem::path currentFolder; // empty: the process's current folder
};

class FileActions {
public:
    static constexpr std::size_t kNameSize = 255;           // file names are cut to this many bytes after expansion
    static constexpr std::size_t kMaxListedWindows = 10000; // child windows can be nested without end

    explicit FileActions(FileActionServices services);

    std::int64_t DoFileAction(std::string_view subAction, std::string_view file1, std::string_view file2,
                              std::string_view name = {}, std::string_view topic = {});

    // One shell operation by sub-action ("Copy", "Move", "Rename", "Delete" without undo, "Recycle").
    platform::WindowsErrorCode ShellFileAction(std::string_view subAction, std::string_view source,
                                               std::string_view target);
    // Of the first file (not folder) the name stands for; 0 when there is none.
    std::int32_t FileDateOf(std::string_view name);
    std::int32_t FileTimeOf(std::string_view name);
    std::int64_t FileSizeOf(std::string_view name);
    // 1 when the folder exists afterwards (one level is made), else 0; a blank name gives 0.
    int MakeDirectory(std::string_view folder);
    // 1 when the folder no longer exists afterwards (only an empty folder is removed), else 0; blank: 0.
    int RemoveDirectoryStep(std::string_view folder);
    // Writes the window list; answers the number of windows listed (top-level and walked children).
    std::int64_t LogWindows(std::string_view file);

    // The Win32 code of the last failure of the action under way.
    platform::WindowsErrorCode lastError() const { return lastError_; }

private:
    std::filesystem::path resolve(std::string_view name) const;
    std::string translate(std::string_view text);
    void set(std::string_view variable, std::string_view value);
    void set(std::string_view variable, std::int64_t value);

    FileActionServices services_;
    platform::WindowsErrorCode lastError_ = platform::kErrorSuccess;
};

} // namespace engine
