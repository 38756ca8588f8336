#pragma once
// How long a test waits for what a program does: the time it takes on a quiet machine, stretched by how busy the
// machine is now (the runnable threads per core) and by the address checker, which slows every program it is built
// into. Waits end on their condition, so a long deadline costs nothing where the condition comes true.

#include <chrono>

namespace testsupport {

// The factor a wait is stretched by now: 1 on a quiet machine.
double slowness();

// The timeout for a wait beginning now.
std::chrono::milliseconds scaled(std::chrono::milliseconds timeout);

// The moment a wait beginning now for that long ends.
std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds timeout);

} // namespace testsupport
