#pragma once
// The window and input services of a session that offers none (a pure Wayland session, or no display at all):
// no windows are found and no keys or clicks are made. The first use is reported once through the callback, so the
// user learns why window and keystroke steps do nothing instead of seeing them fail one by one.

#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"

#include <functional>
#include <string>

namespace platform {

// Reports, once, that a step needed the desktop that is absent.
class AbsentDesktopNotice {
public:
    explicit AbsentDesktopNotice(std::function<void()> report) : report_(std::move(report)) {}
    void used() {
        if (!reported_ && report_) {
            reported_ = true;
            report_();
        }
    }

private:
    std::function<void()> report_;
    bool reported_ = false;
};

class AbsentWindowSystem final : public WindowSystem {
public:
    explicit AbsentWindowSystem(AbsentDesktopNotice& notice) : notice_(notice) {}
    std::vector<WindowEntry> topWindows() override { return notice_.used(), std::vector<WindowEntry>{}; }
    std::vector<WindowEntry> childWindows(WindowId) override { return notice_.used(), std::vector<WindowEntry>{}; }
    std::string programOf(WindowId) override { return {}; }
    bool activate(WindowId) override { return notice_.used(), false; }
    WindowId foreground() override { return 0; }
    std::optional<ScreenRect> screenRect(WindowId) override { return std::nullopt; }
    bool close(WindowId) override { return notice_.used(), false; }

private:
    AbsentDesktopNotice& notice_;
};

class AbsentInput final : public InputSystem {
public:
    explicit AbsentInput(AbsentDesktopNotice& notice) : notice_(notice) {}
    void keyDown(int) override { notice_.used(); }
    void keyUp(int) override { notice_.used(); }
    int charToKeyCode(char32_t) override { return -1; }
    void typeCharacter(char32_t) override { notice_.used(); }
    void buttonDown(MouseButton) override { notice_.used(); }
    void buttonUp(MouseButton) override { notice_.used(); }
    void setCursorPos(ScreenPoint) override { notice_.used(); }
    ScreenPoint cursorPosition() override { return {}; }
    bool capsLockOn() override { return false; }
    void prepareCharacters(std::u32string_view) override {}

private:
    AbsentDesktopNotice& notice_;
};

} // namespace platform
