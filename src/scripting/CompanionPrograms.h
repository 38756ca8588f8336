#pragma once
// The companion programs: outside programs this one starts by fixed command lines (the message viewer, the service
// companion, the transfers, the chaining program, the database tool, the backup program and the closing program).
// They are looked for only next to this program; a command naming one that is not there starts nothing.

#include "data/QvRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kMessageViewerProgram = "QVMsg.EXE";
inline constexpr std::string_view kServiceCompanionProgram = "QVNT.EXE";
inline constexpr std::string_view kFtpProgram = "QVFTP";
inline constexpr std::string_view kHttpProgram = "HTTPGET";
inline constexpr std::string_view kChainProgramPrefix = "QVCHAIN"; // any program whose name begins so
inline constexpr std::string_view kDatabaseProgram = "QV_DBASE.EXE";
inline constexpr std::string_view kBackupProgram = "KZBBACK.EXE";
inline constexpr std::string_view kCloseProgram = "KillProc";

// The transfer sub-actions of "File Actions" that become "Start Program" steps.
inline constexpr std::string_view kFtpUpload = "FTP Upload";
inline constexpr std::string_view kFtpDownload = "FTP Download";
inline constexpr std::string_view kHttpDownload = "HTTP Download";
inline constexpr std::string_view kStartProgramAction = "Start Program";
// Option characters of the transfer steps (wait, normal priority, normal window, translate) and their wait limit.
inline constexpr std::string_view kFtpUploadOptions = "12111";
inline constexpr std::string_view kDownloadOptions = "1211";
inline constexpr std::int32_t kTransferWaitSeconds = 360000;
// What the log shows in place of a transfer password.
inline constexpr std::string_view kHiddenPassword = "********";

// True when the first word of a command (a program name, with or without ".EXE", any case) names a companion.
bool IsCompanionProgram(std::string_view program);

// The file names a companion may have next to this program: the name as written, and without ".EXE".
std::vector<std::string> CompanionFileNames(std::string_view program);

// Command lines of the companions.
std::string FtpTransferCommand(bool upload, std::string_view localFile, std::string_view remoteFile,
                               std::string_view host, std::string_view user, std::string_view password);
std::string HttpDownloadCommand(std::string_view address, std::string_view file);
std::string MessageViewerCommand(std::int32_t messageId);
std::string KillProcCommand(std::string_view windowTitle);
// The menu items File > Backup/Restore and File > Support Tools > File Manager.
std::string BackupCommand();
std::string DatabaseToolCommand();

// A "File Actions" step with a transfer sub-action becomes the "Start Program" step that runs the transfer
// program: its command, option characters, wait limit and blank verb. False (step unchanged) for other steps.
// The two transfer parameters (user and password) are the two 128-character halves of the step's topic.
bool ConvertTransferStep(data::ScriptingLayout& step);

// A command line as the event log and the status show it: a transfer password is replaced by kHiddenPassword.
std::string CommandForLog(std::string_view command);

} // namespace engine
