#pragma once
// Programs started with posix_spawn from an argument vector (never through a shell), documents opened with
// xdg-open, and every started process watched until it ends: a reaper thread waits on the processes' pidfds (or
// polls them where pidfds are not available), reaps each one as it ends and keeps its exit code, so no started
// program is left a zombie while the launcher lives.
//
// Started programs get their own process group (a Ctrl+C meant for this program does not reach them), standard
// input from /dev/null, none of this program's other open files, default signal handling, and this program's
// environment with what tells their toolkits to answer on the accessibility bus (ProgramEnvironment). The priority is
// set right after the start: idle is nice 19, high is nice -5 where the user may raise priorities (otherwise normal).

#include "platform/ProcessLauncher.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

class PosixProcessLauncher final : public ProcessLauncher {
public:
    struct Options {
        std::filesystem::path programFolder = CurrentProgramFolder(); // searched first for bare program names
        // How long an opener is given to report that it cannot open a document; one still running then has taken
        // the document.
        std::chrono::milliseconds documentWait{2000};
    };

    PosixProcessLauncher();
    explicit PosixProcessLauncher(Options options);
    ~PosixProcessLauncher() override;
    PosixProcessLauncher(const PosixProcessLauncher&) = delete;
    PosixProcessLauncher& operator=(const PosixProcessLauncher&) = delete;

    ProgramLookup findProgram(std::string_view name, const std::filesystem::path& startFolder,
                              ProgramSearch search = ProgramSearch::Everywhere) const override;
    SpawnResult spawn(const SpawnRequest& request) override;
    SpawnResult openDocument(const std::string& target, const std::filesystem::path& folder) override;
    ProcessStatus status(ProcessHandle process) override;
    ProcessStatus waitFor(ProcessHandle process, std::chrono::milliseconds timeout) override;
    int processId(ProcessHandle process) const override;
    void release(ProcessHandle process) override;

    static constexpr int kIdleNice = 19;
    static constexpr int kHighNice = -5;
    static constexpr std::string_view kDocumentOpener = "xdg-open";

private:
    struct Child {
        int pid = 0;
        int pidfd = -1; // -1: watched by polling
        ProcessStatus status{ProcessState::Running, 0};
        bool released = false;
    };

    void startReaper();
    void reaperLoop();
    bool reap(Child& child); // with the mutex held; true when the child has ended
    void forget(std::unordered_map<ProcessHandle, Child>::iterator it);

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::unordered_map<ProcessHandle, Child> children_;
    ProcessHandle next_ = 1;
    std::size_t polled_ = 0; // children without a pidfd
    int epoll_ = -1;
    int wake_ = -1;
    bool stopping_ = false;
    std::thread reaper_;
};

} // namespace platform
