/*
 * Starts programs and keeps hold of their processes, so that exit codes can be asked for later.
 * RunProgram deals with the chaining command itself and leaves other commands to startCommand,
 * which chooses between creating a process and a shell start and hands a success to remember. A
 * process handle may be held by lastProcess_, by the exit watch list or by both, and it is
 * released when the last of them lets go. Programs that have ended stay in the watch list until
 * CollectEndedPrograms is called.
 */
#include "scripting/TaskRunner.h"

#include "common/WindowsErrorText.h"
#include "runtime/FixedText.h"
#include "scripting/CompanionPrograms.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kOpenVerb = "open";
constexpr std::string_view kCouldNotStart = "Could not start ";
constexpr std::string_view kErrorCodeCaption = "Error Code ";

// The show values a started program's window may be given; any other becomes 1 (normal).
int windowShowValue(int showMode) {
    switch (showMode) {
    case 0:
    case 2:
    case 3:
    case 7:
    case 8:
        return showMode;
    default:
        return 1;
    }
}

// The default flag wins over the number, and a number other than the idle and high constants also
// means normal.
platform::ProcessPriority priorityOf(bool defaultPriority, int priority) {
    if (defaultPriority)
        return platform::ProcessPriority::Normal;
    if (priority == kPriorityIdle)
        return platform::ProcessPriority::Idle;
    if (priority == kPriorityHigh)
        return platform::ProcessPriority::High;
    return platform::ProcessPriority::Normal;
}

// Callers read 0 as a successful start, so a failure that carries no code becomes -1.
std::int32_t errorCodeOf(platform::WindowsErrorCode code) {
    return code == 0 ? -1 : static_cast<std::int32_t>(code);
}

// Holds the scripting lock for one call when it could be had in time.
class ScriptingLock {
public:
    ScriptingLock(std::timed_mutex& mutex, std::chrono::milliseconds wait) : mutex_(mutex) {
        held_ = mutex_.try_lock_for(wait);
    }
    ~ScriptingLock() {
        // Unlocking a mutex this thread does not hold is undefined behaviour, so a wait that ran
        // out must not reach the unlock.
        if (held_)
            mutex_.unlock();
    }
    // A copy would unlock the same mutex a second time.
    ScriptingLock(const ScriptingLock&) = delete;
    ScriptingLock& operator=(const ScriptingLock&) = delete;
    bool held() const { return held_; }

private:
    std::timed_mutex& mutex_;
    bool held_ = false;
};

} // namespace

StartFailure CouldNotStart(std::string_view command, std::int32_t code) {
    return {std::string(kCouldNotStart) + CommandForLog(command) + ".",
            std::string(kErrorCodeCaption) + std::to_string(code)};
}

void LogStartFailure(EventLogSink& log, std::string_view command, std::int32_t code) {
    const std::string name = WindowsErrorText(static_cast<std::uint32_t>(code));
    log.WriteLog(CommandForLog(command) + ", error code " + std::to_string(code), "Error \"" + name + "\" starting");
}

TaskRunner::TaskRunner(platform::ProcessLauncher& launcher, EventLogSink& log, TaskRunnerHost& host)
    : starter_(launcher), log_(log), host_(host) {}

// Answers 0 for success or an error code. When result is given, it ends as 1 if the started
// program has a process that can be watched, and as 0 otherwise.
std::int32_t TaskRunner::RunProgram(std::int32_t taskId, std::int32_t* result, int showMode, bool normalWindow,
                                    bool noVerb, bool defaultPriority, int priority, std::string_view command,
                                    std::string_view folder, std::string_view verb) {
    const ScriptingLock lock(addingScripting_, lockWait_);
    if (!lock.held())
        log_.WriteLog(kLockErrorText, kScriptingLabel);
    // Cleared before anything can return, so a value left by an earlier call is not taken for a
    // started process.
    if (result != nullptr)
        *result = 0;

    const std::string_view line = runtime::clip(command);
    const std::string upperLine = runtime::upper(line);
    // The prefix is compared in upper case, so the command's own letter case does not matter. A
    // line shorter than the prefix simply does not match.
    if (!settings_.NTService && upperLine.compare(0, kChainProgramPrefix.size(), kChainProgramPrefix) == 0) {
        // This branch returns in both cases before the task's steps are queued.
        const platform::WindowsErrorCode failed = RunWithoutWaiting(line);
        if (failed == platform::kErrorSuccess) {
            host_.postCloseDown();
            return 0;
        }
        // Without its chaining program the program stays: closing would leave nothing to run the tasks.
        return errorCodeOf(failed);
    }

    host_.setBusyCursor(true);
    const int show = normalWindow ? 1 : showMode;
    log_.WriteLog(CommandForLog(line), kRunProgramLabel);
    lpOperation_ = std::string(kOpenVerb);
    if (!noVerb)
        lpOperation_ = runtime::lower(runtime::clip(verb));
    const std::filesystem::path startFolder{std::string(runtime::clip(folder))};

    std::int32_t error = 0;
    bool abandon = false;
    // With the no-command word nothing is started, yet the task's steps are still queued below.
    if (upperLine != kNoCommand) {
        active_.PrgName = std::string(line);
        error = startCommand(line, startFolder, show, defaultPriority, priority, result, abandon);
    }
    // The steps are dropped only when a plain shell start failed. After a failed process creation
    // they are queued even though an error is returned.
    if (taskId != 0 && !abandon)
        host_.QueueTaskSteps(taskId);
    host_.setBusyCursor(false);
    return error;
}

std::int32_t TaskRunner::startCommand(std::string_view command, const std::filesystem::path& folder, int showMode,
                                      bool defaultPriority, int priority, std::int32_t* result, bool& abandon) {
    // A process is created when the caller wants a result or one of the log settings is on;
    // otherwise the shell start is enough.
    const bool creation = result != nullptr || settings_.UseLog || settings_.LogExitCodes;
    if (!creation) {
        const StartResult shell = starter_.ShellStartCommand(command, folder, showMode);
        if (shell.ok()) {
            remember(shell, command, nullptr);
            return 0;
        }
        const std::int32_t code = errorCodeOf(shell.error);
        const StartFailure failure = CouldNotStart(command, code);
        host_.showMessage(failure.text, failure.caption);
        abandon = true;
        return code;
    }

    // Lets go of the previous process before the new one is remembered, as overwriting its handle
    // would leave it unreleased.
    forgetLastProcess();
    const StartResult created =
        starter_.CreateProcess(command, folder, priorityOf(defaultPriority, priority), windowShowValue(showMode));
    if (created.ok()) {
        remember(created, command, result);
        return 0;
    }
    // CreateProcess runs executables only, so a document, for example, fails there but can still
    // be opened by the shell.
    const StartResult shell = starter_.ShellStartCommand(command, folder, showMode);
    if (shell.ok()) {
        remember(shell, command, result);
        return 0;
    }
    // Two errors are at hand. If creation failed with 193 and the shell with 2, the answer is 2
    // without the log; with the log on, 193 is logged and returned.
    if (!settings_.UseLog)
        return errorCodeOf(shell.error);
    const std::int32_t code = errorCodeOf(created.error);
    LogStartFailure(log_, command, code);
    return code;
}

void TaskRunner::remember(const StartResult& started, std::string_view command, std::int32_t* result) {
    active_.PrgHandle = started.process;
    // Without a watchable process result stays 0, which tells the caller that there is nothing to
    // wait for.
    if (!started.watched)
        return;
    if (result == nullptr && !settings_.UseLog && !settings_.LogExitCodes) {
        // A plain shell start: nothing will ask about this program.
        starter_.launcher().release(started.process);
        return;
    }
    lastProcess_ = started.process;
    if (result != nullptr)
        *result = 1;
    // Both settings are needed here, while either one was enough to have the process created.
    if (settings_.UseLog && settings_.LogExitCodes)
        exitWatch_.push_back({std::string(runtime::fitUtf8(command, kWatchNameSize)), started.process, 0});
}

void TaskRunner::forgetLastProcess() {
    const platform::ProcessHandle previous = lastProcess_;
    lastProcess_ = 0;
    if (previous == 0)
        return;
    // A handle still in the watch list is left alone, because CollectEndedPrograms needs it for
    // the exit code and releases it afterwards.
    const bool watched = std::any_of(exitWatch_.begin(), exitWatch_.end(),
                                     [previous](const ExitWatchEntry& entry) { return entry.process == previous; });
    if (!watched)
        starter_.launcher().release(previous);
}

// A failure is logged whatever the log setting, and the code is passed on for the caller to act
// on.
platform::WindowsErrorCode TaskRunner::RunWithoutWaiting(std::string_view commandLine) {
    const platform::WindowsErrorCode failed = starter_.RunWithoutWaiting(commandLine);
    if (failed != platform::kErrorSuccess)
        LogStartFailure(log_, commandLine, errorCodeOf(failed));
    return failed;
}

// No value means that no process is remembered or its state is unknown; a running program gives
// kStillActive instead of an exit code.
std::optional<std::uint32_t> TaskRunner::LastProcessExitCode() {
    if (lastProcess_ == 0)
        return std::nullopt;
    const platform::ProcessStatus status = starter_.launcher().status(lastProcess_);
    switch (status.state) {
    case platform::ProcessState::Running:
        return platform::kStillActive;
    case platform::ProcessState::Exited:
        return status.exitCode;
    case platform::ProcessState::Unknown:
        break;
    }
    return std::nullopt;
}

// Moves the ended programs out of the watch list, so each is reported once. A process whose state
// is unknown counts as ended too.
std::vector<ExitWatchEntry> TaskRunner::CollectEndedPrograms() {
    std::vector<ExitWatchEntry> ended;
    for (auto it = exitWatch_.begin(); it != exitWatch_.end();) {
        const platform::ProcessStatus status = starter_.launcher().status(it->process);
        if (status.state == platform::ProcessState::Running) {
            ++it;
            continue;
        }
        it->ExitCode = status.exitCode;
        // The program started last keeps its handle so that LastProcessExitCode can still ask
        // about it. forgetLastProcess releases it later, as it is then no longer in the list.
        if (it->process != lastProcess_)
            starter_.launcher().release(it->process);
        ended.push_back(std::move(*it));
        // Erasing yields the iterator of the following entry, so the loop steps forward itself
        // only past running programs.
        it = exitWatch_.erase(it);
    }
    return ended;
}

} // namespace engine
