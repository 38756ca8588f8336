#pragma once
// The desktop's windows as the "Log Windows" file action lists them: the top-level windows with a title, and the
// child windows of one window. The window service of the platform stands behind it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WindowListEntry {
    std::uint64_t handle = 0;
    std::string className;
    std::string text;
};

class WindowListSource {
public:
    virtual ~WindowListSource() = default;
    virtual std::vector<WindowListEntry> ListTopWindows() = 0;
    virtual std::vector<WindowListEntry> ListChildWindows(std::uint64_t window) = 0;
};

} // namespace engine
