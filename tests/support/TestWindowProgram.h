#pragma once
#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The test tree's own X program (tests/helpers/TestWindow.cpp) running on a test display: its window id once the
// window is there, and what it prints about the input it receives.
class TestWindowProgram {
public:
    TestWindowProgram(const std::string& program, const std::string& display, const std::vector<std::string>& options);

    // Its window is mapped (or created, with --unmapped) and has a title.
    bool ready() const { return window_ != 0; }
    unsigned long window() const { return window_; }
    ChildProcess& process() { return process_; }

    // The characters that the next key presses type, read until count characters have come (or the deadline).
    std::string typedText(std::size_t count);
    // The next count key lines, each shortened to "+key" or "-key" (press, release), with "/state" when a modifier
    // is down.
    std::vector<std::string> keyEvents(std::size_t count);
    // The next line that starts with prefix ("ButtonPress", "closing", ...); empty at the deadline.
    std::string nextLine(const std::string& prefix);

private:
    ChildProcess process_;
    unsigned long window_ = 0;
};

} // namespace testsupport
