#pragma once
// Opening a data file outside its relation manager (the event log, the configuration store at start-up, the
// message links, reports, imports and exports). The open goes through the upgrade layer, so an older stored layout
// is upgraded on the way, and each failure has one reaction: a locked file is recovered once, a missing one
// created, damaged keys rebuilt when the user agrees; a layout the program cannot upgrade, or any other error, ends
// the program with its standard warning (away from the main frame, only the procedure that opened the file).

#include "runtime/DataFile.h"
#include "runtime/FileManager.h"

namespace engine {

// Every caller in the program opens so: create when missing, shared read-write.
bool OpenDataFile(runtime::DataFile& file, bool createWhenMissing = true, bool ignoreMissing = false,
                  unsigned accessMode = runtime::OpenMode::ReadOnly, bool forceSharedReadWrite = true);

// The upgrade layer files are opened through; without one they are opened plainly.
void SetDataFileOpener(runtime::FileOpener* opener);

inline constexpr std::string_view UpgradeErrorCaption = "Upgrade Error";
inline constexpr std::string_view UpgradeErrorText =
    "The databases must be upgraded before using this version or the version you are installing is not the "
    "latest.  Re-install this application, or contact Dunvarra.";
inline constexpr std::string_view AssistantCaption = "Assistant";
inline constexpr std::string_view ErrorOnClipboardText =
    "The error has been placed in the clipboard.  Press CTRL-V in your email message to paste it.";
inline constexpr std::string_view LockRecoveryCommand = "Recover=3";

} // namespace engine
