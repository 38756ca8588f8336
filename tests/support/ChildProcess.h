#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A program started for a test, its standard output read line by line. Waits end on what the program does or at
// a deadline, never after a fixed time; the timeouts given are stretched on a busy machine (support/Deadline.h). The
// program is ended (SIGTERM) when the object dies.
class ChildProcess {
public:
    // argv[0] is looked up on PATH; env adds to (or replaces in) the test's environment. withErrors: the standard
    // error output is read among the lines too.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env = {}, bool withErrors = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line (after the ones earlier waits returned) for which wanted is true; the lines before it are
    // passed over. Empty when the deadline passes or the output ends first.
    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& wanted,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The next line that starts with prefix.
    std::optional<std::string> waitForLineStartingWith(const std::string& prefix,
                                                       std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Every line read so far.
    const std::vector<std::string>& lines() const { return lines_; }

    // The exit status once the program has ended (-signal when a signal ended it); empty at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void signal(int number);

private:
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int output_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A program a test started is killed when the test program exits before it ends it (Xlib's default error handler,
// for one, calls exit): left running, it would hold the test's output open and the test would never end.
void EndAtExit(pid_t pid);
void ForgetAtExit(pid_t pid);

// Runs a program to its end and gives its standard output (empty when it could not be run).
std::string RunAndRead(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& env = {});

} // namespace testsupport
