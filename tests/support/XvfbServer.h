#pragma once
#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>

namespace testsupport {

// An X server of the test's own: Xvfb on a free display, which it names through -displayfd (no waiting for a
// time). It is stopped when the object dies.
class XvfbServer {
public:
    // screen: width x height x depth, as Xvfb's -screen option takes it.
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    // ":N"
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }
    // Why it is not running.
    const std::string& problem() const { return problem_; }

    // The build runs the tests that need an X server (the VELMORA_X11_TESTS option).
    static bool testsEnabled();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

// A test that needs an X server: SetUp starts one, or skips the test when the X11 tests are switched off. With
// them on, a missing Xvfb is a failure.
class X11Test : public testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<XvfbServer> server;
    // The size of the server's screen; a fixture may change it before SetUp.
    std::string screen = "1280x1024x24";
};

} // namespace testsupport
