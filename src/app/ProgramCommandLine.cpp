/*
 * Keeps one process-wide argument list, which a later call replaces whole; readers get a reference
 * to it, not a copy.
 */
#include "app/ProgramCommandLine.h"

namespace engine {

namespace {
std::vector<std::string>& arguments() {
    static std::vector<std::string> kept;
    return kept;
}
} // namespace

void SetProgramArguments(std::vector<std::string> given) {
    arguments() = std::move(given);
}

const std::vector<std::string>& ProgramArguments() {
    return arguments();
}

} // namespace engine
