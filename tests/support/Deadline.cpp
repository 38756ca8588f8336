#include "support/Deadline.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <thread>

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double CheckerSlowness = 3;
#else
constexpr double CheckerSlowness = 1;
#endif
// A machine that is busier than this is stuck rather than slow.
constexpr double MostSlowness = 12;

} // namespace

double slowness() {
    // The load of the last minute, or the threads runnable this moment when more (a suite that has just started
    // has not raised the average yet).
    double minute = 0, five = 0, fifteen = 0;
    std::size_t runnable = 0;
    std::ifstream("/proc/loadavg") >> minute >> five >> fifteen >> runnable;
    const double load = std::max(minute, static_cast<double>(runnable));
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(MostSlowness, std::max(1.0, load / cores) * CheckerSlowness);
}

std::chrono::milliseconds scaled(std::chrono::milliseconds timeout) {
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(timeout.count()) * slowness()));
}

std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds timeout) {
    return std::chrono::steady_clock::now() + scaled(timeout);
}

} // namespace testsupport
