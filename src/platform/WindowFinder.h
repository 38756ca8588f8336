#pragma once
// Finding a window of another program by its title pattern (and by a text one of its child windows holds). Every
// search lists the desktop again; the first window in the listing's order (topmost first) that matches wins.

#include "platform/WindowSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WindowFinder {
public:
    explicit WindowFinder(WindowSystem& windows) : windows_(windows) {}

    WindowSystem& windows() { return windows_; }

    // The setting that leaves invisible windows out of the searches and the lists.
    void setExcludeHiddenWindows(bool exclude) { excludeHiddenWindows_ = exclude; }
    bool excludeHiddenWindows() const { return excludeHiddenWindows_; }

    // Refills WindowList with the titled top-level windows.
    void ListTopWindows();
    // Refills ChildWindowList with the child windows of one window that have a text.
    void ListChildWindows(WindowId window);
    // The same for the window MatchWindowTitle found last (none: the list is empty).
    void ListChildWindows();

    // The first listed window whose title matches the pattern; 0 when none does.
    WindowId FindWindowByTitle(std::string_view pattern);
    // As FindWindowByTitle, but when childText is not blank only a window one of whose child windows contains
    // that text (case ignored) counts.
    WindowId MatchWindowTitle(std::string_view pattern, std::string_view childText);

    std::vector<WindowEntry> WindowList;
    std::vector<WindowEntry> ChildWindowList;

private:
    WindowSystem& windows_;
    bool excludeHiddenWindows_ = false;
    WindowId lastMatch_ = 0;
};

// Replaces every occurrence of search in text, working from the end of the text so that earlier positions stay
// valid; with ignoreCase the comparison is made on upper-cased text.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement, bool ignoreCase);

} // namespace platform
