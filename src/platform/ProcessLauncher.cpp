/*
 * Finds the running program's folder through /proc, falling back to the current folder, and tells
 * addresses from file names by their scheme.
 */
#include "platform/ProcessLauncher.h"

namespace platform {

std::filesystem::path CurrentProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

bool IsAddress(std::string_view target) {
    const std::size_t colon = target.find(':');
    // "C:/a" has its colon at 1 and is refused; "mailto:a" has it at 6 and passes.
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

} // namespace platform
