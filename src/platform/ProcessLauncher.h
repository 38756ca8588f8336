#pragma once
// Starting programs and opening documents, and watching what was started. Programs are started from an argument
// vector, never through a shell. PosixProcessLauncher does it on Linux; FakeProcessLauncher serves tests that look
// at what would have been started.

#include "platform/WindowsErrorCode.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A started process, as the launcher knows it; 0 is no process. Numbers are never reused within a run.
using ProcessHandle = std::uint64_t;

// The exit code a process reports while it runs (the Win32 STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;

enum class ProcessPriority : std::uint8_t { Normal, Idle, High };

// Where a bare program name (one without a folder) is looked for.
enum class ProgramSearch : std::uint8_t {
    Everywhere,        // the program's own folder, then the start folder, then PATH
    ProgramFolderOnly, // companion programs: only next to this program
};

struct ProgramLookup {
    std::filesystem::path path;             // the file found (also when it is not a program)
    WindowsErrorCode error = kErrorSuccess; // 0: an executable; "BAD EXE FORMAT": a file that is not a program
    bool found() const { return error == kErrorSuccess; }
};

struct SpawnRequest {
    std::vector<std::string> arguments; // arguments[0] is the program: a path, or a name found by findProgram
    std::filesystem::path folder;       // the start folder; empty: this program's current folder
    ProcessPriority priority = ProcessPriority::Normal;
    int showMode = 1; // the Windows show value asked for; Linux has no counterpart, it is kept for the record
};

struct SpawnResult {
    ProcessHandle process = 0;
    WindowsErrorCode error = kErrorSuccess;
    bool ok() const { return error == kErrorSuccess; }
};

enum class ProcessState : std::uint8_t { Running, Exited, Unknown };

struct ProcessStatus {
    ProcessState state = ProcessState::Unknown;
    std::uint32_t exitCode = 0; // the code the program ended with; 128 + the signal's number when a signal ended it
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Finds the program a command names. A name holding "/" is taken from the start folder when relative.
    virtual ProgramLookup findProgram(std::string_view name, const std::filesystem::path& startFolder,
                                      ProgramSearch search = ProgramSearch::Everywhere) const = 0;

    // Starts a program. A missing start folder fails with "DIRECTORY", a program that cannot be run with the Win32
    // code nearest to the reason.
    virtual SpawnResult spawn(const SpawnRequest& request) = 0;

    // Opens a document, a folder or an address with the program the desktop associates with it. The result's
    // process is the opener, which may end at once after handing the document on.
    virtual SpawnResult openDocument(const std::string& target, const std::filesystem::path& folder) = 0;

    virtual ProcessStatus status(ProcessHandle process) = 0;
    // Waits until the process ends or the time is up, and answers its status then.
    virtual ProcessStatus waitFor(ProcessHandle process, std::chrono::milliseconds timeout) = 0;
    // The system's process id (for finding its windows); 0 when unknown.
    virtual int processId(ProcessHandle process) const = 0;
    // Forgets a process the caller no longer asks about (it goes on running).
    virtual void release(ProcessHandle process) = 0;

    bool isRunning(ProcessHandle process) { return status(process).state == ProcessState::Running; }
};

// The folder this program was started from (companion programs live there).
std::filesystem::path CurrentProgramFolder();

// "scheme:..." with a scheme of two or more letters, digits, "+", "-" or ".": an address for the document opener
// rather than a file name ("C:..." is a drive, not a scheme).
bool IsAddress(std::string_view target);

} // namespace platform
