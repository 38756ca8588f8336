/*
 * Searches the desktop's windows by title and, if asked, by a text inside them. MatchWindowTitle
 * lists the top windows, tests each title, and only for a matching title lists the child texts.
 * The lists, the last match and the textless match are shared state that the next search
 * overwrites.
 */
#include "platform/WindowFinder.h"

#include "platform/WindowTitlePattern.h"
#include "runtime/FixedText.h"

#include <algorithm>

namespace platform {

void WindowFinder::ListTopWindows() {
    WindowList = windows_.topWindows();
    if (excludeHiddenWindows_)
        std::erase_if(WindowList, [](const WindowEntry& entry) { return !entry.visible; });
}

void WindowFinder::ListChildWindows(WindowId window) {
    ChildWindowList = window ? windows_.childWindows(window) : std::vector<WindowEntry>{};
    listedTextless_ = false;
    if (!window || !controls_)
        return;
    const ControlTextsAnswer answer =
        controls_->textsOf({window, windows_.processId(window), windows_.windowTitle(window)});
    // The test runs against the growing list, so a text the controls give twice is added once too.
    // These entries have id 0, as they stand for a text and not for an X window.
    for (const std::string& text : answer.texts) {
        const bool listed = std::any_of(ChildWindowList.begin(), ChildWindowList.end(),
                                        [&](const WindowEntry& child) { return child.text == text; });
        if (!listed)
            ChildWindowList.push_back({0, {}, text, true});
    }
    // An empty list alone is not enough: the controls must have answered and settled, otherwise
    // texts may still appear. Without a ControlTexts this stays false.
    listedTextless_ = ChildWindowList.empty() && answer.answered && answer.settled;
}

void WindowFinder::ListChildWindows() {
    ListChildWindows(lastMatch_);
}

WindowId WindowFinder::FindWindowByTitle(std::string_view pattern) {
    return MatchWindowTitle(pattern, {});
}

WindowId WindowFinder::MatchWindowTitle(std::string_view pattern, std::string_view childText) {
    ListTopWindows();
    // Cleared before the search, so that after a failed one the parameterless ListChildWindows
    // gives an empty list.
    lastMatch_ = 0;
    textlessMatch_ = 0;
    const WindowTitlePattern titlePattern(pattern);
    const std::string wantedChild = runtime::upper(runtime::clip(childText));
    for (const WindowEntry& entry : WindowList) {
        if (!titlePattern.matches(entry.text))
            continue;
        if (!wantedChild.empty()) {
            ListChildWindows(entry.id);
            const bool holdsText = std::any_of(ChildWindowList.begin(), ChildWindowList.end(), [&](const auto& child) {
                return runtime::upper(child.text).find(wantedChild) != std::string::npos;
            });
            if (!holdsText) {
                // The search goes on after a textless window, so a later one can still match;
                // textlessMatch therefore counts only when the result is 0.
                if (listedTextless())
                    noteTextless(entry);
                continue;
            }
        }
        lastMatch_ = entry.id;
        return entry.id;
    }
    return 0;
}

void WindowFinder::noteTextless(const WindowEntry& window) {
    if (textlessMatch_ == 0)
        textlessMatch_ = window.id;
    // The set outlives the single search, so repeated searches report a window once. It is marked
    // even with no report set, so set the report before searching. The entry belongs to
    // WindowList, which the report must not refill.
    if (reportedTextless_.insert(window.id).second && textlessReport_)
        textlessReport_(window);
}

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement, bool ignoreCase) {
    // An empty search would match at every position.
    if (search.empty())
        return;
    const std::string wanted = ignoreCase ? runtime::upper(search) : std::string(search);
    // The position only goes down, so a replacement that contains the search text cannot loop
    // forever: "a-b" with "-" to "--" gives "a--b".
    for (std::size_t p = text.size(); p-- > 0;) {
        const std::string_view here = std::string_view(text).substr(p, search.size());
        if (here.size() == search.size() && (ignoreCase ? runtime::upper(here) : std::string(here)) == wanted)
            text.replace(p, search.size(), replacement);
    }
}

} // namespace platform
