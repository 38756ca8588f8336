#pragma once
// RunProgram: starts what a task or a "Start Program" step names (a program, a document or a command line) with
// a show mode and a priority, logs what fails, hands a chaining command over to the chaining program and closes
// this one, and, given a task ID, has the task's script steps queued.
//
// With a result reference, or with the event log or exit-code logging on, the command is started by process
// creation, and the shell start follows when that fails; otherwise only the shell start is made, and its failure
// is shown in a message box. The program started last by process creation is remembered for "Wait for Program
// End"; with both logging settings on it is also put on the exit-watch queue, which the tick reads.
//
// Three behaviours differ on purpose from a literal reading: a start that fails by process creation but succeeds
// by the shell start is a success (no error, no error line, and the program is the one watched); each process
// creation forgets the program remembered from before, so a later wait never watches an unrelated process; a
// chaining command whose program is not there closes nothing and reports the error.

#include "common/EventLogSink.h"
#include "scripting/ProgramStarter.h"
#include "scripting/TaskRunnerHost.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Commands and texts of the task runner.
inline constexpr std::string_view kNoCommand = "N/A"; // queue the steps, start nothing
inline constexpr std::string_view kRunProgramLabel = "Run Program";
inline constexpr std::string_view kScriptingLabel = "Scripting";
inline constexpr std::string_view kLockErrorText = "Lock Error";

// The priority values of tasks and steps.
inline constexpr int kPriorityIdle = 1;
inline constexpr int kPriorityNormal = 2;
inline constexpr int kPriorityHigh = 3;

// What a shell start that failed shows: "Could not start " and the command, under "Error Code " and the code.
struct StartFailure {
    std::string text;
    std::string caption;
};
StartFailure CouldNotStart(std::string_view command, std::int32_t code);
// The event log's line of a start that failed: the error's name in the label, the command and the code in the text.
void LogStartFailure(EventLogSink& log, std::string_view command, std::int32_t code);

// The settings RunProgram reads.
struct TaskRunnerSettings {
    bool UseLog = false;       // the event log is on
    bool LogExitCodes = false; // programs started are watched for their exit codes
    bool NTService = false;    // a service companion runs the tasks: chaining commands are ordinary commands
    bool NewProc16 = false;    // separate machine for 16-bit programs: no Linux counterpart
};

// A program watched for its exit code by the tick.
struct ExitWatchEntry {
    std::string PrgName; // the command, 80 bytes at most
    platform::ProcessHandle process = 0;
    std::uint32_t ExitCode = 0;
};

// What was started last: the command and the process the shell start or process creation gave (0: none).
struct ActiveProgram {
    std::string PrgName;
    platform::ProcessHandle PrgHandle = 0;
};

class TaskRunner {
public:
    static constexpr std::size_t kWatchNameSize = 80;

    TaskRunner(platform::ProcessLauncher& launcher, EventLogSink& log, TaskRunnerHost& host);

    TaskRunnerSettings& settings() { return settings_; }
    // Whether the program a name stands for is there to start (a companion next to this program).
    bool ProgramPresent(std::string_view program) const { return starter_.findProgram(program, {}).found(); }

    // The error code: 0 when nothing failed, otherwise the Win32 code of the failure (-1 when there is none). The
    // result reference, when given, receives 1 when a program was started that can be waited for, else 0.
    std::int32_t RunProgram(std::int32_t taskId, std::int32_t* result, int showMode, bool normalWindow, bool noVerb,
                            bool defaultPriority, int priority, std::string_view command, std::string_view folder,
                            std::string_view verb);

    // A companion's command line started without waiting (the chaining program, the closing program). A failure to
    // start it is written to the event log; 0 or the Win32 code of the failure.
    platform::WindowsErrorCode RunWithoutWaiting(std::string_view commandLine);

    // The exit code of the program started last by process creation: kStillActive while it runs; empty when there
    // is none to ask about.
    std::optional<std::uint32_t> LastProcessExitCode();
    platform::ProcessHandle lastProcess() const { return lastProcess_; }

    std::vector<ExitWatchEntry>& ExitWatchQueue() { return exitWatch_; }
    // Takes the watched programs that have ended off the queue, with their exit codes.
    std::vector<ExitWatchEntry> CollectEndedPrograms();

    const ActiveProgram& ActiveQueue() const { return active_; }
    // The verb the last shell start was asked for ("open" when none); Linux opens documents one way only.
    const std::string& lpOperation() const { return lpOperation_; }

    // Serialises the queueing of script steps; a caller waits this long at most before going on without it.
    std::timed_mutex& AddingScripting() { return addingScripting_; }
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

private:
    std::int32_t startCommand(std::string_view command, const std::filesystem::path& folder, int showMode,
                              bool defaultPriority, int priority, std::int32_t* result, bool& abandon);
    void remember(const StartResult& started, std::string_view command, std::int32_t* result);
    void forgetLastProcess();

    ProgramStarter starter_;
    EventLogSink& log_;
    TaskRunnerHost& host_;
    TaskRunnerSettings settings_;
    std::vector<ExitWatchEntry> exitWatch_;
    ActiveProgram active_;
    std::string lpOperation_;
    platform::ProcessHandle lastProcess_ = 0;
    std::timed_mutex addingScripting_;
    std::chrono::milliseconds lockWait_{3000};
};

} // namespace engine
