/*
 * Matches the step it is called with against an environment variable read afresh at each call, and
 * counts the matching calls under a lock, so that threads share one count.
 */
#include "runtime/KillPoint.h"

#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace runtime {

void KillPoint(std::string_view step) {
    const char* wanted = std::getenv(std::string(KillAtVariable).c_str());
    if (!wanted || !*wanted)
        return;
    std::string_view name = wanted;
    long passing = 1;
    if (const std::size_t at = name.find('@'); at != std::string_view::npos) {
        // A suffix without digits gives 0, which the count below, starting at 1, does not meet.
        passing = std::strtol(wanted + at + 1, nullptr, 10);
        name = name.substr(0, at);
    }
    if (name != step)
        return;
    static std::mutex mutex;
    static std::map<std::string, long, std::less<>> passed;
    std::lock_guard lock(mutex);
    if (++passed[std::string(step)] == passing)
        std::raise(SIGKILL);
}

} // namespace runtime
