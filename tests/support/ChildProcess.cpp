/*
 * Starts a program with its output on a pipe, cuts that output into lines and waits for a line or
 * for the program's end. The constructor spawns the child and keeps two descriptors: the pipe's
 * read end, and a pidfd that polls readable once the child has ended. waitForLine drives readSome,
 * which appends to lines_, while next_ marks how far earlier waits have looked. waitForExit reaps
 * the child and sets status_; from then on the number in pid_ may belong to another process, so
 * signal and the destructor test status_ before they call kill.
 */
#include "support/ChildProcess.h"

#include "support/Deadline.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

extern char** environ;

namespace testsupport {

namespace {

// Never negative, because poll takes a negative timeout as a wait without end. Part milliseconds
// are cut off, so 0.6 ms left counts as 0.
int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The programs started and not yet ended, killed when the test program exits. Kept for the whole run: a
// program's owner can end it after the exit handlers ran.
struct Survivors {
    std::mutex mutex;
    std::set<pid_t> pids;
};

Survivors& survivors() {
    // The initialiser runs once, at the first call, so one handler is registered. The set is never
    // deleted, which keeps ForgetAtExit usable from destructors that run late in the exit.
    static Survivors* running = [] {
        std::atexit([] {
            Survivors& left = survivors();
            const std::lock_guard lock(left.mutex);
            for (const pid_t pid : left.pids)
                ::kill(pid, SIGKILL);
        });
        return new Survivors;
    }();
    return *running;
}

} // namespace

void EndAtExit(pid_t pid) {
    Survivors& running = survivors();
    const std::lock_guard lock(running.mutex);
    running.pids.insert(pid);
}

void ForgetAtExit(pid_t pid) {
    Survivors& running = survivors();
    const std::lock_guard lock(running.mutex);
    running.pids.erase(pid);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::pair<std::string, std::string>>& env, bool withErrors) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        // Comparing with the "=" included matches whole names: an env entry for HOME drops
        // "HOME=/root" but keeps "HOMEDIR=/y".
        for (const auto& [name, value] : env)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : env)
        environment.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // Pointers are taken only now that the list is complete; a later push_back could move the
    // strings and leave them dangling.
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile, whose copy of the
    // write end would hold the output open. The copies dup2 makes for the child do not carry the
    // flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, read would never report the end of the output.
    close(pipeFds[1]);
    if (result != 0) {
        close(pipeFds[0]);
        return;
    }
    pid_ = pid;
    EndAtExit(pid);
    output_ = pipeFds[0];
    // (glibc 2.36 declares pidfd_open without C linkage, so the system call is made directly.)
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGTERM);
        waitForExit(std::chrono::seconds(10));
        if (!status_) {
            ::kill(pid_, SIGKILL);
            // Waiting again after SIGKILL reaps the child, so no zombie is left and its pid leaves
            // the exit handler's set.
            waitForExit(std::chrono::seconds(10));
        }
    }
    if (output_ >= 0)
        close(output_);
    if (pidfd_ >= 0)
        close(pidfd_);
}

// True only when bytes were added; false on a timeout, an error or the end of the output. At the
// end output_ becomes -1, which waitForLine takes as its sign to stop, and text without a final
// newline becomes the last line.
bool ChildProcess::readSome(int timeoutMs) {
    if (output_ < 0)
        return false;
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    if (count <= 0) {
        close(output_);
        output_ = -1;
        if (!partial_.empty())
            lines_.push_back(std::move(partial_));
        partial_.clear();
        return false;
    }
    partial_.append(buffer, static_cast<std::size_t>(count));
    // With "ab" held over and "c\nde\nf" just read, this stores "abc" and "de" and keeps "f" for
    // the next read.
    for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
        lines_.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return true;
}

std::optional<std::string> ChildProcess::waitForLine(const std::function<bool(const std::string&)>& wanted,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = deadlineIn(timeout);
    for (;;) {
        // Stored lines are searched before the deadline is checked, so a line brought by the last
        // read is still found.
        while (next_ < lines_.size()) {
            const std::string& line = lines_[next_++];
            if (wanted(line))
                return line;
        }
        if (output_ < 0 || remainingMs(deadline) == 0)
            return std::nullopt;
        readSome(remainingMs(deadline));
    }
}

std::optional<std::string> ChildProcess::waitForLineStartingWith(const std::string& prefix,
                                                                 std::chrono::milliseconds timeout) {
    return waitForLine([&](const std::string& line) { return line.rfind(prefix, 0) == 0; }, timeout);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored status.
    if (status_ || pid_ <= 0)
        return status_;
    if (pidfd_ >= 0) {
        pollfd fd{pidfd_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(scaled(timeout).count())) <= 0)
            return std::nullopt;
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_)
        return std::nullopt;
    // An exit with code 3 gives 3; a death by SIGKILL gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    // The kernel may reuse a reaped pid, and the exit handler would then kill an unrelated
    // process.
    ForgetAtExit(pid_);
    return status_;
}

void ChildProcess::signal(int number) {
    if (pid_ > 0 && !status_)
        ::kill(pid_, number);
}

std::string RunAndRead(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& env) {
    ChildProcess process(argv, env);
    if (!process.started())
        return {};
    // Reading comes before waitForExit because a child blocked on a full pipe would never end.
    process.waitForLine([](const std::string&) { return false; }); // reads to the end of the output
    process.waitForExit();
    std::string text;
    for (const auto& line : process.lines())
        text += line + "\n";
    return text;
}

} // namespace testsupport
