#pragma once
// Named points in multi-step file work (a container rebuild, a table conversion) where a test can have the program
// killed outright, to show that the next run finds every step either done or undone. The environment variable
// VELMORA_KILL_AT names the point ("step", or "step@n" for its n-th passing in this process); nothing happens
// without it.

#include <string_view>

namespace runtime {

inline constexpr std::string_view KillAtVariable = "VELMORA_KILL_AT";

// Raises SIGKILL when the variable names this point at this passing.
void KillPoint(std::string_view step);

} // namespace runtime
