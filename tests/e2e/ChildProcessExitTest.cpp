// A test program that ends through exit() (Xlib's default error handler ends it so) takes the programs it started
// with it: left running, they would hold the test's output open and the suite would wait on them to its timeout.

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(ChildProcessExitTest, ExitingTheTestProgramEndsTheProgramsItStarted) {
    // The started program (cat, reading a pipe the test keeps open, so it runs until it is ended) inherits the
    // write end of another; that one's read end sees the program's pid, then the end of the pipe once the last
    // holder (the program) has gone.
    int input[2], ends[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(input[1], F_SETFD, FD_CLOEXEC);
    EXPECT_EXIT(
        {
            dup2(input[0], STDIN_FILENO);
            // Only the two pipes reach the program: one of the test framework's, kept open, would hang the test.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != ends[1])
                    fcntl(fd, F_SETFD, FD_CLOEXEC);
            testsupport::ChildProcess program({"cat"});
            const pid_t pid = program.pid();
            if (write(ends[1], &pid, sizeof pid) != sizeof pid)
                std::exit(2);
            std::exit(program.started() ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
    close(input[0]);
    close(ends[1]);
    pid_t pid = 0;
    ASSERT_EQ(read(ends[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
    pollfd end{ends[0], POLLIN, 0};
    char more = 0;
    const bool ended = poll(&end, 1, 20000) == 1 && read(ends[0], &more, 1) == 0;
    if (!ended)
        kill(pid, SIGKILL);
    EXPECT_TRUE(ended) << "the program outlived the test program";
    close(ends[0]);
    close(input[1]);
}

} // namespace
