/*
 * Starts the test window program and turns the lines it prints into values a test can compare. The
 * constructor waits for the line with the window id, and the other methods then consume key and
 * other event lines from the same output, so what one call has read is not there for the next. A
 * wait that brings no line ends the call with what was gathered so far.
 */
#include "support/TestWindowProgram.h"

#include <cstdlib>

namespace testsupport {

namespace {

std::vector<std::string> commandLine(const std::string& program, const std::vector<std::string>& options) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

// Finds " name=" and skips the name plus two characters, the space and the equals sign. A value
// ends at the next space or the line's end, but text runs to the end of the line because it may
// hold spaces itself.
std::string field(const std::string& line, const std::string& name) {
    const auto start = line.find(" " + name + "=");
    if (start == std::string::npos)
        return {};
    const auto from = start + name.size() + 2;
    return name == "text" ? line.substr(from) : line.substr(from, line.find(' ', from) - from);
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): the two bytes C3 A9 count
// as one.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

TestWindowProgram::TestWindowProgram(const std::string& program, const std::string& display,
                                     const std::vector<std::string>& options)
    : process_(commandLine(program, options), {{"DISPLAY", display}}) {
    // The id follows the seven characters of "window " in hexadecimal; without that line it stays
    // 0 and ready() is false.
    if (const auto line = process_.waitForLineStartingWith("window "))
        window_ = std::strtoul(line->substr(7).c_str(), nullptr, 16);
}

std::string TestWindowProgram::typedText(std::size_t count) {
    std::string text;
    while (characters(text) < count) {
        const auto line = process_.waitForLineStartingWith("KeyPress ");
        if (!line)
            break;
        text += field(*line, "text");
    }
    return text;
}

std::vector<std::string> TestWindowProgram::keyEvents(std::size_t count) {
    std::vector<std::string> events;
    while (events.size() < count) {
        const auto line = process_.waitForLine([](const std::string& l) { return l.rfind("Key", 0) == 0; });
        if (!line)
            break;
        const std::string state = field(*line, "state");
        // Only Shift, Control, Mod1 (Alt) and Mod4 are shown; the lock bits do not matter here.
        const unsigned modifiers = static_cast<unsigned>(std::strtoul(state.c_str(), nullptr, 16)) & 0x4D;
        // The modifiers are added in decimal: a press of key a with state 0x15 keeps 0x5 after the
        // mask and gives "+a/5".
        std::string event = (line->rfind("KeyPress", 0) == 0 ? "+" : "-") + field(*line, "key");
        if (modifiers)
            event += "/" + std::to_string(modifiers);
        events.push_back(event);
    }
    return events;
}

std::string TestWindowProgram::nextLine(const std::string& prefix) {
    return process_.waitForLineStartingWith(prefix).value_or("");
}

} // namespace testsupport
