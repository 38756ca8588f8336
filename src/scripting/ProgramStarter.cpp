/*
 * Turns a program name, a command line or a document into something running. Each start resolves
 * its name through findProgram, hands the path found to the launcher, and reports a process
 * handle, an error code and whether the process is the program itself. CreateProcess accepts
 * programs only, while ShellStart falls back to the opener for what is not one. A non-zero handle
 * in a StartResult is still open when the caller gets it.
 */
#include "scripting/ProgramStarter.h"

#include "runtime/FixedText.h"
#include "scripting/CommandLine.h"
#include "scripting/CompanionPrograms.h"

namespace engine {

using platform::kErrorAccessDenied;
using platform::kErrorBadExeFormat;
using platform::kErrorFileNotFound;

platform::ProgramLookup ProgramStarter::findProgram(std::string_view program,
                                                    const std::filesystem::path& folder) const {
    // A companion named with a slash is taken as a path and looked up like any other program.
    if (!IsCompanionProgram(program) || program.find('/') != std::string_view::npos)
        return launcher_.findProgram(program, folder);
    platform::ProgramLookup lookup{{}, kErrorFileNotFound};
    for (const std::string& name : CompanionFileNames(program)) {
        // One companion may go by several file names: the first one found wins, and if none is,
        // the error of the last name tried is returned.
        lookup = launcher_.findProgram(name, folder, platform::ProgramSearch::ProgramFolderOnly);
        if (lookup.found())
            break;
    }
    return lookup;
}

StartResult ProgramStarter::CreateProcess(std::string_view commandLine, const std::filesystem::path& folder,
                                          platform::ProcessPriority priority, int showMode) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty())
        return {0, kErrorFileNotFound, false};
    const platform::ProgramLookup program = findProgram(arguments.front(), folder);
    if (!program.found())
        return {0, program.error, false};
    // The program is started by the path that was found, not by the name as written in the command
    // line.
    arguments.front() = program.path.string();
    const platform::SpawnResult started = launcher_.spawn({std::move(arguments), folder, priority, showMode});
    return {started.process, started.error, started.ok()};
}

platform::WindowsErrorCode ProgramStarter::RunWithoutWaiting(std::string_view commandLine) {
    const StartResult started = CreateProcess(commandLine, {}, platform::ProcessPriority::Normal, 1);
    // Nothing will wait for this process, so its handle is given back at once and only the error
    // code is left to report.
    if (started.process != 0)
        launcher_.release(started.process);
    return started.error;
}

StartResult ProgramStarter::ShellStart(std::string_view file, std::string_view parameters,
                                       const std::filesystem::path& folder, int showMode) {
    const std::string_view name = runtime::clip(file);
    if (name.empty())
        return {0, kErrorFileNotFound, false};
    const platform::ProgramLookup program = findProgram(name, folder);
    if (program.found()) {
        // The path goes in as one argument, even with blanks in it; only the parameters are split.
        std::vector<std::string> arguments{program.path.string()};
        for (std::string& argument : SplitCommandLine(parameters))
            arguments.push_back(std::move(argument));
        const platform::SpawnResult started =
            launcher_.spawn({std::move(arguments), folder, platform::ProcessPriority::Normal, showMode});
        return {started.process, started.error, started.ok()};
    }
    // A file that is not a program, a folder, or an address: the opener takes it.
    std::string target;
    // With these two errors the lookup still carries a path: something was found there, but it
    // cannot be started as a program.
    if (program.error == kErrorBadExeFormat || program.error == kErrorAccessDenied)
        target = program.path.string();
    else if (platform::IsAddress(name) && !IsCompanionProgram(name))
        target = std::string(name);
    else
        return {0, program.error, false};
    const platform::SpawnResult opened = launcher_.openDocument(target, folder);
    if (opened.process != 0)
        launcher_.release(opened.process); // the opener is not the program: nothing waits for it
    // No process is handed on here, so a caller learns from the error code alone whether the
    // opener took the target.
    return {0, opened.error, false};
}

StartResult ProgramStarter::ShellStartCommand(std::string_view command, const std::filesystem::path& folder,
                                              int showMode) {
    // This value stands when the command yields no readings at all.
    StartResult result{0, kErrorFileNotFound, false};
    for (const ShellTry& reading : ShellStartTries(command)) {
        result = ShellStart(reading.file, reading.parameters, folder, showMode);
        if (result.ok())
            break;
    }
    return result;
}

} // namespace engine
