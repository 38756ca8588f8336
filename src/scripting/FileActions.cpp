/*
 * Carries out one file step: DoFileAction expands both names, picks the work by the sub-action,
 * and leaves the result and error code in script variables. Copies, moves, renames and deletions
 * go through ShellFileAction with the names as translated, while the other work turns a name into
 * a path with resolve first. The methods share lastError_, which DoFileAction clears at the start
 * and publishes at the end. A lookup or folder method called directly therefore leaves an earlier
 * code in place when it succeeds; ShellFileAction overwrites it either way.
 */
#include "scripting/FileActions.h"

#include "common/DateToYYYYMMDD.h"
#include "platform/DirectoryListing.h"
#include "platform/SysShFileOpClass.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Records are written as raw bytes, so the struct's size is the line width: 40 + 12 + 40 + 20 + 12
// = 124, without the newline.
static_assert(sizeof(WindowLogRecord) == 124, "WINDOWLOG lines are 124 characters wide");

constexpr std::string_view kFileTimePicture = "@t5";
constexpr std::string_view kChildClassMark = "Win";

std::optional<platform::DirectoryEntry> firstFile(const fs::path& name) {
    for (platform::DirectoryEntry& entry : platform::ListDirectory(name))
        if (!entry.isFolder)
            return std::move(entry);
    return std::nullopt;
}

// A stream that has failed stays failed, so after one bad write the later calls answer false too.
bool writeRecord(std::ofstream& out, const WindowLogRecord& record) {
    out.write(reinterpret_cast<const char*>(&record), sizeof record);
    out.put('\n');
    return static_cast<bool>(out);
}

} // namespace

FileActions::FileActions(FileActionServices services) : services_(std::move(services)) {}

// A blank name gives an empty path, which callers test for, instead of the current folder. The
// path is tidied as text without looking at the disk: "x/../a.txt" under "/data" becomes
// "/data/a.txt" whether or not x exists.
fs::path FileActions::resolve(std::string_view name) const {
    const std::string_view clipped = runtime::clip(name);
    if (clipped.empty())
        return {};
    fs::path path{std::string(clipped)};
    if (path.is_relative()) {
        std::error_code ec;
        path = (services_.currentFolder.empty() ? fs::current_path(ec) : services_.currentFolder) / path;
    }
    return path.lexically_normal();
}

std::string FileActions::translate(std::string_view text) {
    const std::string expanded =
        services_.translator != nullptr ? services_.translator->TranslateText(text) : std::string(text);
    // The cut comes after expansion, because a short name can grow past the limit once it is
    // translated.
    return std::string(runtime::fitUtf8(expanded, kNameSize));
}

void FileActions::set(std::string_view variable, std::string_view value) {
    services_.variables.SetVariable(variable, value);
}

void FileActions::set(std::string_view variable, std::int64_t value) {
    set(variable, std::to_string(value));
}

std::int64_t FileActions::DoFileAction(std::string_view subAction, std::string_view file1, std::string_view file2,
                                       std::string_view, std::string_view) {
    lastError_ = platform::kErrorSuccess;
    // The event log may be among the files copied or moved.
    if (services_.log != nullptr)
        services_.log->closeLogFile();
    const std::string source = translate(file1);
    const std::string target = translate(file2);
    const std::string_view action = runtime::clip(subAction);

    // The meaning of the result depends on the sub-action: for the shell operations it is an error
    // code with 0 for success, for the folder steps 1 is success, and for the lookups it is the
    // value read.
    std::int64_t result = 0;
    if (action == kFileCopy) {
        result = ShellFileAction(action, source, target);
        set(kVarFileCopy, result);
    } else if (action == kFileRename) {
        // A rename reports its code in FileCopy as well as in FileRename.
        result = ShellFileAction(action, source, target);
        set(kVarFileCopy, result);
        set(kVarFileRename, result);
    } else if (action == kFileMove) {
        result = ShellFileAction(action, source, target);
        set(kVarFileMove, result);
    } else if (action == kFileDelete || action == kFileRecycle) {
        result = ShellFileAction(action, source, target);
        set(kVarFileDelete, result);
    } else if (action == kMakeDirectory) {
        result = MakeDirectory(source);
        set(kVarDirCreate, result);
    } else if (action == kRemoveDirectory) {
        result = RemoveDirectoryStep(source);
        set(kVarDirRemove, result);
    } else if (action == kGetFileDate) {
        // A missing file still sets FileDate, from a date of 0; Errorcode tells the difference.
        result = FileDateOf(source);
        set(kVarFileDate, DateToYYYYMMDD(static_cast<std::int32_t>(result)));
    } else if (action == kGetFileTime) {
        result = FileTimeOf(source);
        set(kVarFileTime, runtime::formatPicture(static_cast<double>(result), kFileTimePicture));
    } else if (action == kGetFileSize) {
        result = FileSizeOf(source);
        set(kVarFileSize, result);
    } else if (action == kLogWindows) {
        // The window count goes to the caller alone; no script variable of its own receives it.
        result = LogWindows(source);
    } else if (action == kFileExists || action == kIfFileExists) {
        const fs::path path = resolve(source);
        // Folders count here too, unlike in the date, time and size lookups. A name that is not
        // found is an answer and not a failure, so Errorcode stays 0.
        result = !path.empty() && !platform::ListDirectory(path).empty() ? 1 : 0;
        set(kVarFileExists, result);
    }
    set(kVarErrorcode, static_cast<std::int64_t>(lastError_));
    return result;
}

platform::WindowsErrorCode FileActions::ShellFileAction(std::string_view subAction, std::string_view source,
                                                        std::string_view target) {
    platform::SysShFileOpClass operation(services_.shell, services_.currentFolder);
    operation.Init();
    // Stays in place when the sub-action matches none of those below, so an unknown word is
    // reported as an error.
    platform::WindowsErrorCode result = platform::kErrorInvalidParameter;
    const std::string_view action = runtime::clip(subAction);
    if (action == kFileCopy)
        result = operation.Copy(source, target);
    else if (action == kFileMove)
        result = operation.Move(source, target);
    else if (action == kFileRename)
        result = operation.Rename(source, target);
    else if (action == kFileDelete)
        result = operation.Delete(source, false);
    else if (action == kFileRecycle)
        result = operation.Recycle(source);
    operation.Kill();
    lastError_ = result;
    return result;
}

std::int32_t FileActions::FileDateOf(std::string_view name) {
    const auto file = firstFile(resolve(name));
    if (!file)
        lastError_ = platform::kErrorFileNotFound;
    return file ? file->modified.date : 0;
}

std::int32_t FileActions::FileTimeOf(std::string_view name) {
    const auto file = firstFile(resolve(name));
    if (!file)
        lastError_ = platform::kErrorFileNotFound;
    return file ? file->modified.time : 0;
}

std::int64_t FileActions::FileSizeOf(std::string_view name) {
    const auto file = firstFile(resolve(name));
    if (!file)
        lastError_ = platform::kErrorFileNotFound;
    // An empty file also gives 0, so a caller has to look at lastError_ to tell it from a missing
    // one.
    return file ? static_cast<std::int64_t>(file->size) : 0;
}

int FileActions::MakeDirectory(std::string_view folder) {
    const fs::path path = resolve(folder);
    if (path.empty()) {
        lastError_ = platform::kErrorPathNotFound;
        return 0;
    }
    std::error_code ec;
    fs::create_directory(path, ec);
    std::error_code exists;
    // The folder's presence decides, not the outcome of the creation, so a folder that was already
    // there counts as success.
    if (fs::is_directory(path, exists))
        return 1;
    // mkdir meets a missing name only in the folders above the new one.
    lastError_ = ec == std::errc::no_such_file_or_directory ? platform::kErrorPathNotFound
                 : ec                                       ? platform::WindowsErrorFromErrorCode(ec)
                                                            : platform::kErrorAlreadyExists;
    return 0;
}

int FileActions::RemoveDirectoryStep(std::string_view folder) {
    const fs::path path = resolve(folder);
    if (path.empty()) {
        lastError_ = platform::kErrorPathNotFound;
        return 0;
    }
    // errno is saved at once, since the check that follows makes system calls that may change it.
    const int failure = ::rmdir(path.c_str()) == 0 ? 0 : errno;
    std::error_code ec;
    // A name that was never there also counts as removed. The status is taken without following
    // links, so a link whose target is gone still counts as present.
    if (!fs::exists(fs::symlink_status(path, ec)))
        return 1;
    // If rmdir succeeded and the name is there all the same, there is no errno to report and
    // EEXIST stands in for it.
    lastError_ = platform::WindowsErrorFromErrno(failure == 0 ? EEXIST : failure);
    return 0;
}

std::int64_t FileActions::LogWindows(std::string_view file) {
    const fs::path path = resolve(file);
    // Earlier contents are dropped on opening, even if no windows are listed afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        lastError_ = path.empty() ? platform::kErrorPathNotFound : platform::WindowsErrorFromErrno(errno);
        return 0;
    }
    std::vector<WindowListEntry> list;
    if (services_.windows != nullptr)
        list = services_.windows->ListTopWindows();
    bool written = true;
    // The list grows while it is walked: child windows of a window class are listed with their own children.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // This has to be a copy: push_back below may move the list's storage, and window.text is
        // still read afterwards.
        const WindowListEntry window = list[i];
        WindowLogRecord record{};
        runtime::setText(record.TITLE, window.text);
        runtime::setText(record.HANDLE, std::to_string(window.handle));
        runtime::setText(record.CHILDTEXT, "");
        runtime::setText(record.CHILDCLASS, "");
        runtime::setText(record.CHILDHANDLE, "");
        written = writeRecord(out, record) && written;
        if (services_.windows == nullptr)
            continue;
        for (const WindowListEntry& child : services_.windows->ListChildWindows(window.handle)) {
            // A child without text is neither written nor walked, so its own children do not
            // appear through it.
            if (runtime::clip(child.text).empty())
                continue;
            WindowLogRecord line{};
            runtime::setText(line.TITLE, "");
            runtime::setText(line.HANDLE, "");
            runtime::setText(line.CHILDTEXT, child.text);
            runtime::setText(line.CHILDCLASS, child.className);
            runtime::setText(line.CHILDHANDLE, std::to_string(child.handle));
            // The write stands first so that it is tried even after an earlier failure; the other
            // order would skip it.
            written = writeRecord(out, line) && written;
            // A child whose class contains "Win" gets its line here and later a record of its own
            // when the loop reaches it. Titles nest as the walk goes deeper: C under B under A
            // becomes "C (Child of B (Child of A))". The limit stops the list from growing, while
            // children found after that still get their lines.
            if (child.className.find(kChildClassMark) != std::string::npos && list.size() < kMaxListedWindows)
                list.push_back({child.handle, child.className, child.text + " (Child of " + window.text + ")"});
        }
    }
    // Closing flushes what is still buffered, so a full disk may show up just here; the stream is
    // tested afterwards for that reason.
    out.close();
    if (!written || !out)
        lastError_ = platform::WindowsErrorFromErrno(errno != 0 ? errno : EIO);
    return static_cast<std::int64_t>(list.size());
}

} // namespace engine
