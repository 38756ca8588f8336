#pragma once
// A test of the program's own X connection: an X server of the test's own, a session on it, and xdotool to press
// keys there as a user would.

#include "platform/X11Session.h"
#include "support/ChildProcess.h"
#include "support/XvfbServer.h"

#include <memory>
#include <string>

namespace testsupport {

class X11SessionTest : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        session = platform::X11Session::Open(&error, server->display());
        ASSERT_TRUE(session) << error;
    }

    // Presses keys ("ctrl+alt+k") on the test's display.
    void pressKeys(const std::string& keys) { RunAndRead({"xdotool", "key", keys}, {{"DISPLAY", server->display()}}); }

    std::shared_ptr<platform::X11Session> session;
};

} // namespace testsupport
