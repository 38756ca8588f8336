#include "platform/WindowTitlePattern.h"

#include "runtime/FixedText.h"

namespace platform {

WindowTitlePattern::WindowTitlePattern(std::string_view pattern) {
    if (!pattern.empty() && pattern.front() == '~') {
        mustNotExist_ = true;
        pattern.remove_prefix(1);
    }
    pattern_ = runtime::upper(runtime::clip(pattern));
}

bool WindowTitlePattern::matches(std::string_view title) const {
    const std::string upperTitle = runtime::upper(runtime::clip(title));
    if (upperTitle == pattern_)
        return true;
    const auto star = pattern_.find('*');
    if (star == std::string::npos)
        return false;
    // Only the first "*" is special: after a leading one, a later "*" is a character like any other; after a
    // prefix, whatever follows the "*" is not looked at.
    if (star == 0)
        return upperTitle.find(std::string_view(pattern_).substr(1)) != std::string::npos;
    const std::string_view prefix = std::string_view(pattern_).substr(0, star);
    const std::string_view titleStart = std::string_view(upperTitle).substr(0, star);
    return runtime::clip(titleStart) == runtime::clip(prefix);
}

} // namespace platform
