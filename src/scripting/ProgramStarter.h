#pragma once
// Starting what a task or a step names, in the two ways the task runner knows: process creation (the command line
// split into its arguments and the program started directly) and the shell start (a program with parameters, or a
// document, folder or address handed to the desktop's opener). Companion programs are found only next to this
// program; other bare program names next to it, in the start folder, then on PATH.

#include "platform/ProcessLauncher.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct StartResult {
    platform::ProcessHandle process = 0;
    platform::WindowsErrorCode error = platform::kErrorSuccess;
    bool watched = false; // the process is the started program itself (not an opener that hands a document on)
    bool ok() const { return error == platform::kErrorSuccess; }
};

class ProgramStarter {
public:
    explicit ProgramStarter(platform::ProcessLauncher& launcher) : launcher_(launcher) {}

    platform::ProcessLauncher& launcher() { return launcher_; }

    // The program a name stands for, by the companion rule above.
    platform::ProgramLookup findProgram(std::string_view program, const std::filesystem::path& folder) const;

    // Process creation: the command line's first argument is the program; it must be one.
    StartResult CreateProcess(std::string_view commandLine, const std::filesystem::path& folder,
                              platform::ProcessPriority priority, int showMode);

    // The runtime's RUN without waiting: process creation at normal priority in this program's current folder,
    // and nothing kept to watch. 0 or the Win32 code of the failure.
    platform::WindowsErrorCode RunWithoutWaiting(std::string_view commandLine);

    // One shell start: a program gets the parameters as its further arguments; a document, a folder or an address
    // goes to the opener (parameters are not passed to it).
    StartResult ShellStart(std::string_view file, std::string_view parameters, const std::filesystem::path& folder,
                           int showMode);

    // The shell start of a whole command with the task runner's retries (ShellStartTries), until one reading
    // starts; the failure of the last reading otherwise.
    StartResult ShellStartCommand(std::string_view command, const std::filesystem::path& folder, int showMode);

private:
    platform::ProcessLauncher& launcher_;
};

} // namespace engine
