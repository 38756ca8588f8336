// Under the leak checker: the known leaks of system libraries are listed in leak-suppressions.txt. Every test program
// reads the list, and hands it on through the environment to the programs it starts, which carry the checker too.
#ifdef __SANITIZE_ADDRESS__
#include <cstdlib>

#define VELMORA_LEAK_OPTIONS "suppressions=" VELMORA_SOURCE_DIR "/tests/support/leak-suppressions.txt"

extern "C" const char* __lsan_default_options() {
    return VELMORA_LEAK_OPTIONS;
}

namespace {
// Not overwritten: options given by whoever runs the tests stay in force.
const bool leakOptionsHandedOn = setenv("LSAN_OPTIONS", VELMORA_LEAK_OPTIONS, 0) == 0;
} // namespace
#endif
