/*
 * Starts and stops an Xvfb process for a test. The constructor spawns it with the write end of a
 * pipe as descriptor 9 and reads the display number the server writes there; the destructor asks
 * it to end, kills it if need be and reaps it. A failed start sets problem_ and leaves display_
 * empty, so running() is false and X11Test::SetUp fails with that text.
 */
#include "support/XvfbServer.h"

#include "support/ChildProcess.h"
#include "support/Deadline.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace testsupport {

namespace {

constexpr int DisplayFd = 9; // where Xvfb finds the pipe for its display number
constexpr int StartTimeoutMs = 30000;
constexpr int StopTimeoutMs = 10000;

} // namespace

XvfbServer::XvfbServer(const std::string& screen) {
    int pipeFds[2];
    // Close-on-exec keeps the two original ends out of the server; the copy that adddup2 makes on
    // DisplayFd does not carry the flag and stays open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], DisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(DisplayFd);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 once a server that dies early has dropped
    // its own.
    close(pipeFds[1]);
    if (result != 0) {
        close(pipeFds[0]);
        problem_ = "Xvfb cannot be started (is it installed?)";
        return;
    }
    // Set before the display is known, so the destructor also ends a server that never names one.
    pid_ = pid;
    EndAtExit(pid);
    std::string number;
    const auto deadline = deadlineIn(std::chrono::milliseconds(StartTimeoutMs));
    while (number.find('\n') == std::string::npos) {
        // Worked out afresh each turn, so a number that comes in pieces cannot stretch the
        // deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd wait{pipeFds[0], POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[16];
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not name its display";
        return;
    }
    // A line holding 99 becomes ":99".
    display_ = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Killed when it does not end in time: a server that hangs on its way out must not hold the test up.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // A pidfd turns readable when its process ends, which gives the wait a time limit that waitpid
    // lacks.
    pollfd wait{ended, POLLIN, 0};
    if (ended < 0 || poll(&wait, 1, StopTimeoutMs) <= 0)
        kill(pid_, SIGKILL);
    if (ended >= 0)
        close(ended);
    int status = 0;
    waitpid(pid_, &status, 0);
    ForgetAtExit(pid_);
}

bool XvfbServer::testsEnabled() {
    return VELMORA_X11_TESTS;
}

void X11Test::SetUp() {
    if (!XvfbServer::testsEnabled())
        GTEST_SKIP() << "the X11 tests are switched off (VELMORA_X11_TESTS)";
    server = std::make_unique<XvfbServer>(screen);
    ASSERT_TRUE(server->running()) << server->problem();
}

} // namespace testsupport
