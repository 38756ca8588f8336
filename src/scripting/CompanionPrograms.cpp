/*
 * Recognises the companion programs by name and builds the command lines that start them. A script
 * step that asks for a transfer is rewritten in place into a step that starts the matching
 * program, with its files and login moved into the command. CommandForLog later takes such a
 * command apart again to hide the password, so it depends on the argument order FtpTransferCommand
 * writes. The values of the transfer commands go through QuoteIfNeeded, which keeps that order
 * intact when one is empty.
 */
#include "scripting/CompanionPrograms.h"

#include "runtime/FixedText.h"
#include "scripting/CommandLine.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::string_view kExeSuffix = ".EXE";
constexpr std::string_view kFileActionsPrefix = "File";
// The user fills the first 128 characters of the field and the password has the rest;
// ConvertTransferStep reads both by this offset.
constexpr std::size_t kTransferHalf = 128;      // each transfer parameter's share of the topic field
constexpr std::size_t kFtpPasswordArgument = 6; // QVFTP, U|D, file, file, host, user, password

// The name without ".EXE", upper-cased.
std::string baseName(std::string_view program) {
    std::string name = runtime::upper(program);
    // A name that is nothing but the suffix is kept, so the result is not cut down to an empty
    // string.
    if (name.size() > kExeSuffix.size() &&
        name.compare(name.size() - kExeSuffix.size(), kExeSuffix.size(), kExeSuffix) == 0)
        name.resize(name.size() - kExeSuffix.size());
    return name;
}

} // namespace

bool IsCompanionProgram(std::string_view program) {
    // Only case and the suffix are evened out; a folder in front of the name stays part of it and
    // takes part in the comparison.
    const std::string name = baseName(program);
    if (name.compare(0, kChainProgramPrefix.size(), kChainProgramPrefix) == 0)
        return true;
    for (const std::string_view companion : {kMessageViewerProgram, kServiceCompanionProgram, kFtpProgram, kHttpProgram,
                                             kDatabaseProgram, kBackupProgram, kCloseProgram})
        if (name == baseName(companion))
            return true;
    return false;
}

std::vector<std::string> CompanionFileNames(std::string_view program) {
    std::vector<std::string> names{std::string(program)};
    // For example, "Tool.exe" gives "Tool.exe" and then "Tool", while a name without the suffix
    // gives just itself.
    if (program.size() > kExeSuffix.size() &&
        runtime::equalNoCase(program.substr(program.size() - kExeSuffix.size()), kExeSuffix))
        names.emplace_back(program.substr(0, program.size() - kExeSuffix.size()));
    return names;
}

std::string FtpTransferCommand(bool upload, std::string_view localFile, std::string_view remoteFile,
                               std::string_view host, std::string_view user, std::string_view password) {
    // An empty user still becomes "" and takes its place, so the password stays argument 6,
    // counting the program as 0.
    return std::string(kFtpProgram) + (upload ? " U " : " D ") + QuoteIfNeeded(localFile) + " " +
           QuoteIfNeeded(remoteFile) + " " + QuoteIfNeeded(host) + " " + QuoteIfNeeded(user) + " " +
           QuoteIfNeeded(password);
}

std::string HttpDownloadCommand(std::string_view address, std::string_view file) {
    return std::string(kHttpProgram) + " " + QuoteIfNeeded(address) + " " + QuoteIfNeeded(file) + " /AUTO";
}

std::string MessageViewerCommand(std::int32_t messageId) {
    return std::string(kMessageViewerProgram) + " ID=" + std::to_string(messageId);
}

std::string KillProcCommand(std::string_view windowTitle) {
    // The title is added as it stands, without the quoting the transfer commands use.
    return std::string(kCloseProgram) + " " + std::string(windowTitle);
}

std::string BackupCommand() {
    return std::string(kBackupProgram) + " QV97.TPS";
}

std::string DatabaseToolCommand() {
    return std::string(kDatabaseProgram);
}

bool ConvertTransferStep(data::ScriptingLayout& step) {
    const std::string_view action = runtime::text(step.Action);
    const std::string_view kind = runtime::text(step.DDEType);
    if (action.compare(0, kFileActionsPrefix.size(), kFileActionsPrefix) != 0)
        return false;
    const bool upload = kind == kFtpUpload;
    const bool download = kind == kFtpDownload;
    // Other file actions leave here with the step untouched; false means that nothing was
    // converted.
    if (!upload && !download && kind != kHttpDownload)
        return false;
    const std::string file1(runtime::text(step.Command));
    const std::string file2(runtime::text(step.Path));
    std::string command;
    // The command is built in full before any field is overwritten, because user and password are
    // views into the topic field that is emptied below.
    if (upload || download) {
        const std::string_view user = runtime::fieldText(step.DDEApplicationTopic, kTransferHalf);
        const std::string_view password = runtime::fieldText(step.DDEApplicationTopic + kTransferHalf,
                                                             sizeof step.DDEApplicationTopic - kTransferHalf);
        command = FtpTransferCommand(upload, file1, file2, runtime::text(step.DDEApplicationName), user, password);
    } else {
        command = HttpDownloadCommand(file1, file2);
    }
    runtime::setText(step.Action, kStartProgramAction);
    runtime::setText(step.Command, command);
    runtime::setText(step.DDEApplicationName, upload ? kFtpUploadOptions : kDownloadOptions);
    step.TimeElapsed = kTransferWaitSeconds;
    // The login now stands in the command, so its old place is blanked; a download by HTTP loses
    // the field's content too.
    runtime::setText(step.DDEApplicationTopic, "");
    return true;
}

std::string CommandForLog(std::string_view command) {
    const std::vector<std::string> arguments = SplitCommandLine(command);
    // baseName gives upper case without ".EXE", so kFtpProgram has to be written that way to
    // match. With six arguments or fewer there is no password position, and the command is
    // returned unchanged.
    if (arguments.size() <= kFtpPasswordArgument || baseName(arguments.front()) != kFtpProgram)
        return std::string(command);
    // Everything from the password on is hidden: a password holding a double quote may split into several words.
    std::string shown = arguments.front();
    // Splitting dropped the quotes, so arguments 1 to 5 are quoted again where they need it.
    for (std::size_t i = 1; i < kFtpPasswordArgument; ++i)
        shown += " " + QuoteIfNeeded(arguments[i]);
    return shown + " " + std::string(kHiddenPassword);
}

} // namespace engine
