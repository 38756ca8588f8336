#pragma once
// The desktop's windows on X11. With an EWMH window manager the top-level windows are its client list (in
// stacking order, topmost first) and focus goes through it; without one, the root window's children are walked
// (topmost first) and the focus is set directly. Titles are _NET_WM_NAME (UTF-8) or WM_NAME; child texts are the
// names of X child windows, which only programs that make real child windows have (the texts of other programs'
// controls come from the accessibility bus, AtspiControlTexts).

#include "platform/WindowSystem.h"

#include <memory>
#include <vector>

namespace platform {

class X11Session;

class X11WindowSystem final : public WindowSystem {
public:
    explicit X11WindowSystem(std::shared_ptr<X11Session> session);

    std::vector<WindowEntry> topWindows() override;
    std::vector<WindowEntry> childWindows(WindowId window) override;
    std::string programOf(WindowId window) override;
    int processId(WindowId window) override;
    bool activate(WindowId window) override;
    WindowId foreground() override;
    std::string windowTitle(WindowId window) override;
    std::optional<ScreenRect> screenRect(WindowId window) override;
    bool close(WindowId window) override;
    std::optional<PointerPlace> pointer() override;

    // True while an EWMH window manager runs and supports the named hint.
    bool windowManagerSupports(const char* hint);

private:
    std::vector<unsigned long> longs(WindowId window, const char* property, unsigned long type);
    std::string text(WindowId window, const char* property, unsigned long type);
    std::string title(WindowId window);
    std::string className(WindowId window);
    bool visible(WindowId window);
    bool exists(WindowId window);
    std::vector<WindowId> treeChildren(WindowId window); // topmost first
    WindowId clientOf(WindowId frame);
    WindowId topLevelOf(WindowId window);
    void addChildren(WindowId window, std::vector<WindowEntry>& list, int depth);
    bool sendClientMessage(WindowId target, WindowId about, const char* type, std::vector<long> data);

    std::shared_ptr<X11Session> session_;
};

} // namespace platform
