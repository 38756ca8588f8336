/*
 * Opens data files for the program and deals with what can go wrong: a lock, a missing file,
 * another layout, invalid keys. OpenDataFile tries the open, repairs or creates where it may, and
 * returns true only with the file open. Errors without a remedy are shown and passed to Halt. All
 * opens go through openThrough, so the opener set by SetDataFileOpener also sees retries and newly
 * created files.
 */
#include "common/OpenDataFile.h"

#include "common/Halt.h"
#include "common/StandardWarning.h"
#include "platform/QtClipboard.h"
#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"

#include <filesystem>

namespace engine {

namespace {

using runtime::ErrorCode;

runtime::FileOpener*& opener() {
    // Null until SetDataFileOpener is called, and then files open plainly. The pointer is not
    // owned, so the opener must outlive its use or be reset to null.
    static runtime::FileOpener* current = nullptr;
    return current;
}

ErrorCode openThrough(runtime::DataFile& file, unsigned mode) {
    return opener() ? opener()->open(file, mode) : file.open(mode);
}

bool createDataFile(runtime::DataFile& file, unsigned mode) {
    if (file.create() != ErrorCode::NoError) {
        StandardWarning(warning::FileCreationError, file.name(), file.error());
        return false;
    }
    // Creating does not count as opening here; the new file is opened in the mode the caller asked
    // for.
    if (openThrough(file, mode) != ErrorCode::NoError) {
        StandardWarning(warning::CreatedFileOpenError, file.name(), file.error());
        return false;
    }
    return true;
}

// The error and the data folder go on the clipboard, for a message to support.
void reportUpgradeError(const runtime::DataFile& file) {
    ui::dialogs().message(UpgradeErrorText, UpgradeErrorCaption, ui::Icon::Information);
    // Passing an error code keeps current_path from throwing when the folder cannot be read.
    std::error_code error;
    const std::string text = "\r\nError:  " + std::string(runtime::clip(runtime::errorText(file.errorCode()))) +
                             "\r\nPath:  " + std::string(runtime::clip(std::filesystem::current_path(error).string())) +
                             "\r\n";
    // Without a clipboard the copy is skipped, but the messages and the halt still follow.
    if (platform::QtClipboard::available())
        platform::QtClipboard().setText(text);
    ui::dialogs().message(ErrorOnClipboardText, AssistantCaption, ui::Icon::Information);
    Halt(halt::CannotProceed);
}

} // namespace

void SetDataFileOpener(runtime::FileOpener* fileOpener) {
    opener() = fileOpener;
}

bool OpenDataFile(runtime::DataFile& file, bool createWhenMissing, bool ignoreMissing, unsigned accessMode,
                  bool forceSharedReadWrite) {
    const unsigned mode = forceSharedReadWrite ? runtime::OpenMode::ReadWrite : accessMode;
    ErrorCode code = openThrough(file, mode);
    if (code == ErrorCode::FileLocked) {
        // One recovery and one more try; a file that is still locked falls to the default case and
        // ends in the disk error below.
        file.send(LockRecoveryCommand);
        code = openThrough(file, mode);
    }
    switch (code) {
    // A file that is already open counts as success, so callers may ask again.
    case ErrorCode::NoError:
    case ErrorCode::AlreadyOpen:
        return true;
    case ErrorCode::FileNotFound:
        if (ignoreMissing)
            break;
        if (createWhenMissing)
            return createDataFile(file, mode);
        StandardWarning(warning::FileCreationError, file.name(), file.error());
        return false;
    case ErrorCode::LayoutMismatch:
        reportUpgradeError(file);
        return false;
    case ErrorCode::InvalidKeys:
        // Keys are rebuilt only after the user answers Yes; any other answer leaves the file as it
        // is and returns false without a halt.
        if (StandardWarning(warning::InvalidKey, file.name(), file.error()) != ui::button::Yes)
            return false;
        if (file.build() != ErrorCode::NoError) {
            StandardWarning(warning::KeyRebuildError, file.name(), file.error());
            return false;
        }
        // The rebuilt file is opened anew, and the check after the switch judges the result.
        code = openThrough(file, mode);
        break;
    default:
        break;
    }
    if (code != ErrorCode::NoError && code != ErrorCode::AlreadyOpen) {
        // A damaged file is also written down in the log, once; the warning that ends the program shows it.
        runtime::TellDamage(file.error(), true);
        StandardWarning(warning::FileAccessError, file.name(), file.error());
        Halt(halt::DiskError);
        // Halt returns to its caller, so the failure still has to be reported from here.
        return false;
    }
    return true;
}

} // namespace engine
