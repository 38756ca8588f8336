#pragma once
// Finding a window of another program by its title pattern (and by a text one of its child windows holds). Every
// search lists the desktop again; the first window in the listing's order (topmost first) that matches wins. A
// window's child texts are its X child windows' names and, with a ControlTexts, the texts its controls show.

#include "platform/ControlTexts.h"
#include "platform/WindowSystem.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WindowFinder {
public:
    explicit WindowFinder(WindowSystem& windows, ControlTexts* controls = nullptr)
        : windows_(windows), controls_(controls) {}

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

    // After a MatchWindowTitle with a child text that found no window: the first window whose title matched but
    // that shows no texts and will show none (its program tells nothing of its controls); 0 when there is none.
    WindowId textlessMatch() const { return textlessMatch_; }
    // Called once for each window that a search with a child text found to show no texts.
    void setTextlessReport(std::function<void(const WindowEntry&)> report) { textlessReport_ = std::move(report); }

    std::vector<WindowEntry> WindowList;
    std::vector<WindowEntry> ChildWindowList;

private:
    // Whether the last ListChildWindows found a window that shows no texts and will show none.
    bool listedTextless() const { return listedTextless_; }
    void noteTextless(const WindowEntry& window);

    WindowSystem& windows_;
    ControlTexts* controls_;
    bool excludeHiddenWindows_ = false;
    bool listedTextless_ = false;
    WindowId lastMatch_ = 0;
    WindowId textlessMatch_ = 0;
    std::set<WindowId> reportedTextless_;
    std::function<void(const WindowEntry&)> textlessReport_;
};

// Replaces every occurrence of search in text, working from the end of the text so that earlier positions stay
// valid; with ignoreCase the comparison is made on upper-cased text.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement, bool ignoreCase);

} // namespace platform
