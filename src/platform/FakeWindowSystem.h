#pragma once
// A desktop of made-up windows for tests of the window logic: the windows are listed in the order they were
// added, topmost first; activating, closing and the client areas are recorded and answered from what the test set.

#include "platform/WindowSystem.h"

#include <map>

namespace platform {

class FakeWindowSystem final : public WindowSystem {
public:
    // A top-level window; its id is returned (ids start at 100 and grow).
    WindowId addWindow(std::string text, std::string className = {}, bool visible = true);
    // A child window of a window added before.
    WindowId addChild(WindowId parent, std::string text, std::string className = {});
    void setProgram(WindowId window, std::string program) { windows_[window].program = std::move(program); }
    void setProcessId(WindowId window, int processId) { windows_[window].processId = processId; }
    void setRect(WindowId window, ScreenRect rect) { windows_[window].rect = rect; }
    // A window that refuses the focus and the close request.
    void setRefusing(WindowId window) { windows_[window].refusing = true; }
    void remove(WindowId window);

    std::vector<WindowEntry> topWindows() override;
    std::vector<WindowEntry> childWindows(WindowId window) override;
    std::string programOf(WindowId window) override;
    int processId(WindowId window) override {
        const auto it = windows_.find(window);
        return it == windows_.end() ? 0 : it->second.processId;
    }
    bool activate(WindowId window) override;
    WindowId foreground() override { return foreground_; }
    std::optional<ScreenRect> screenRect(WindowId window) override;
    bool close(WindowId window) override;

    const std::vector<WindowId>& closed() const { return closed_; }
    int listings() const { return listings_; }

private:
    struct Window {
        WindowEntry entry;
        WindowId parent = 0;
        std::string program;
        int processId = 0;
        std::optional<ScreenRect> rect;
        bool refusing = false;
    };
    std::map<WindowId, Window> windows_;
    std::vector<WindowId> order_;
    std::vector<WindowId> closed_;
    WindowId nextId_ = 100;
    WindowId foreground_ = 0;
    int listings_ = 0;
};

} // namespace platform
