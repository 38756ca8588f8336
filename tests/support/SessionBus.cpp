/*
 * Runs a dbus-daemon as a child process and takes the first non-empty line it prints as the bus
 * address, which stays empty when no such line comes.
 */
#include "support/SessionBus.h"

namespace testsupport {

SessionBus::SessionBus(const std::string& display)
    : daemon_(std::make_unique<ChildProcess>(
          std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
          std::vector<std::pair<std::string, std::string>>{{"DISPLAY", display}})) {
    if (const auto line = daemon_->waitForLine([](const std::string& text) { return !text.empty(); }))
        address_ = *line;
}

bool SessionBus::accessibilityEnabled() const {
    if (address_.empty())
        return false;
    ChildProcess ask({"dbus-send", "--bus=" + address_, "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                      "org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status", "string:IsEnabled"});
    // A property that is set prints as a line with "boolean true"; a false value or an error reply
    // has no such line and gives false.
    return ask.waitForLine([](const std::string& line) { return line.find("boolean true") != std::string::npos; })
        .has_value();
}

} // namespace testsupport
