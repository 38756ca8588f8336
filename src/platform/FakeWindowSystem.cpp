/*
 * Simulates a desktop with two structures: windows_ holds the data by id and order_ the listing
 * order. addWindow and remove change both together, which the listings rely on when they look up
 * each id of order_. Child windows live in the same tables and differ only by a nonzero parent.
 */
#include "platform/FakeWindowSystem.h"

#include <algorithm>

namespace platform {

WindowId FakeWindowSystem::addWindow(std::string text, std::string className, bool visible) {
    const WindowId id = nextId_++;
    windows_[id].entry = WindowEntry{id, std::move(className), std::move(text), visible};
    order_.push_back(id);
    return id;
}

WindowId FakeWindowSystem::addChild(WindowId parent, std::string text, std::string className) {
    const WindowId id = addWindow(std::move(text), std::move(className));
    windows_[id].parent = parent;
    return id;
}

void FakeWindowSystem::remove(WindowId window) {
    std::erase(order_, window);
    windows_.erase(window);
    // A window that is gone cannot stay in front, so foreground() falls back to 0.
    if (foreground_ == window)
        foreground_ = 0;
}

std::vector<WindowEntry> FakeWindowSystem::topWindows() {
    ++listings_;
    std::vector<WindowEntry> list;
    for (const WindowId id : order_) {
        const Window& window = windows_.at(id);
        // Windows without text are left out, but hidden ones are listed with their visible flag.
        if (window.parent == 0 && !window.entry.text.empty())
            list.push_back(window.entry);
    }
    return list;
}

std::vector<WindowEntry> FakeWindowSystem::childWindows(WindowId parent) {
    std::vector<WindowEntry> list;
    for (const WindowId id : order_) {
        const Window& window = windows_.at(id);
        if (window.parent != parent)
            continue;
        // A child without text is skipped itself, yet its own children are still visited below.
        // The result is depth first: each child is followed by its descendants.
        if (!window.entry.text.empty())
            list.push_back(window.entry);
        for (auto& grandChild : childWindows(id))
            list.push_back(std::move(grandChild));
    }
    return list;
}

std::string FakeWindowSystem::programOf(WindowId window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? std::string() : it->second.program;
}

bool FakeWindowSystem::activate(WindowId window) {
    const auto it = windows_.find(window);
    if (it == windows_.end() || it->second.refusing)
        return false;
    foreground_ = window;
    return true;
}

std::optional<ScreenRect> FakeWindowSystem::screenRect(WindowId window) {
    const auto it = windows_.find(window);
    // Empty both for an unknown window and for one whose rectangle was never set.
    return it == windows_.end() ? std::nullopt : it->second.rect;
}

bool FakeWindowSystem::close(WindowId window) {
    const auto it = windows_.find(window);
    if (it == windows_.end() || it->second.refusing)
        return false;
    // Only a close that succeeds is recorded; a refusing window stays and leaves no trace here.
    closed_.push_back(window);
    remove(window);
    return true;
}

} // namespace platform
