/*
 * Builds the environment handed to started programs and holds a start back while the accessibility
 * bus is coming up. One thread announces the bus and later reports it started or gone, which wakes
 * the starts blocked in forProgram. The mutex guards both the flags and this class's changes to
 * the process environment.
 */
#include "platform/ProgramEnvironment.h"

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace platform {

namespace {

// The value of a NAME=value entry; nullptr when the entry is not that variable's.
const char* valueOf(const std::string& entry, std::string_view name) {
    // The size test keeps the index of "=" in range. "NO_AT_BRIDGE=" yields an empty string, not
    // nullptr, so isSet counts it as set.
    if (entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '=')
        return nullptr;
    return entry.c_str() + name.size() + 1;
}

bool isSet(const std::vector<std::string>& environment, std::string_view name) {
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& entry) { return valueOf(entry, name) != nullptr; });
}

// NO_AT_BRIDGE holds programs off the bus unless it is empty or "0".
bool bridgeRefused(const std::vector<std::string>& environment) {
    return std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
        const char* value = valueOf(entry, kNoAtBridge);
        return value && *value && std::string_view(value) != "0";
    });
}

} // namespace

std::vector<std::string> WithAccessibility(std::vector<std::string> environment) {
    if (!isSet(environment, kQtAccessibilityAlwaysOn) && !bridgeRefused(environment))
        environment.push_back(std::string(kQtAccessibilityAlwaysOn) + "=1");
    return environment;
}

ProgramEnvironment& ProgramEnvironment::instance() {
    static ProgramEnvironment environment;
    return environment;
}

void ProgramEnvironment::busStarting(std::chrono::steady_clock::time_point deadline) {
    std::lock_guard lock(mutex_);
    starting_ = true;
    deadline_ = deadline;
}

void ProgramEnvironment::busStarted(const std::string& address) {
    {
        std::lock_guard lock(mutex_);
        // Under the lock: a start copying the environment meanwhile never sees it change.
        setenv(std::string(kBusAddressVariable).c_str(), address.c_str(), 1);
        ownAddress_ = true;
        starting_ = false;
    }
    changed_.notify_all();
}

int ProgramEnvironment::startsWaiting() {
    std::lock_guard lock(mutex_);
    // Woken starts stay in the count until they get the mutex back, so it is reported only while
    // the bus is still starting.
    return starting_ ? waiting_ : 0;
}

void ProgramEnvironment::busGone() {
    {
        std::lock_guard lock(mutex_);
        // An address this class did not set is left in place when the bus fails to start.
        if (ownAddress_)
            unsetenv(std::string(kBusAddressVariable).c_str());
        ownAddress_ = false;
        starting_ = false;
    }
    changed_.notify_all();
}

std::vector<std::string> ProgramEnvironment::forProgram() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    // Returns at once when no bus is starting or the deadline has passed; after a timeout the
    // program starts without the new address.
    changed_.wait_until(lock, deadline_, [&] { return !starting_; });
    --waiting_;
    std::vector<std::string> environment;
    // Copied with the mutex still held, so busStarted and busGone cannot change the entries during
    // the walk.
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    return WithAccessibility(std::move(environment));
}

} // namespace platform
