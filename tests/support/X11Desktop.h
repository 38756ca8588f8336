#pragma once
// Everything a test of the X11 desktop services needs: its own X server, a session with the window, input and
// keystroke services on it, a watch to wait on, the test window program and xdotool as an outside checker. Only for
// test programs that link the platform layer and know the test window program (VELMORA_TEST_WINDOW).

#include "platform/KeystrokeEngine.h"
#include "platform/WindowFinder.h"
#include "platform/X11Input.h"
#include "platform/X11Session.h"
#include "platform/X11WindowSystem.h"
#include "support/ChildProcess.h"
#include "support/Deadline.h"
#include "support/TestWindowProgram.h"
#include "support/X11SessionTest.h"
#include "support/X11Watch.h"
#include "support/XvfbServer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class X11DesktopTest : public X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        windows = std::make_unique<platform::X11WindowSystem>(session);
        input = platform::X11Input::Create(session, &error);
        ASSERT_TRUE(input) << error;
        finder = std::make_unique<platform::WindowFinder>(*windows);
        engine = std::make_unique<platform::KeystrokeEngine>(*input, finder.get());
        engine->setPause([](int) {});
        watch = std::make_unique<X11Watch>(server->display());
        ASSERT_TRUE(watch->opened());
    }

    // Starts the test window program and waits until its window is there.
    std::unique_ptr<TestWindowProgram> startWindow(const std::vector<std::string>& options) {
        auto program = std::make_unique<TestWindowProgram>(VELMORA_TEST_WINDOW, server->display(), options);
        EXPECT_TRUE(program->ready()) << "the test window did not come up";
        return program;
    }

    // Reads the session's events (hot-key presses among them) until the condition holds or the deadline passes.
    bool pumpUntil(const std::function<bool()>& condition) {
        const auto deadline = deadlineIn(std::chrono::seconds(20));
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            session->waitForEvents(200);
        return condition();
    }

    // xdotool's answer on the test display, without the line end.
    std::string xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string text = RunAndRead(argv, {{"DISPLAY", server->display()}});
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    std::unique_ptr<platform::X11WindowSystem> windows;
    std::unique_ptr<platform::X11Input> input;
    std::unique_ptr<platform::WindowFinder> finder;
    std::unique_ptr<platform::KeystrokeEngine> engine;
    std::unique_ptr<X11Watch> watch;
};

} // namespace testsupport
