#pragma once
// System-wide hot keys on X11: a passive grab of the key on the root window, once for every combination of the
// lock modifiers (Caps Lock, Num Lock, Scroll Lock) so that a lit lock light does not switch the hot key off. The
// presses arrive on the session's connection; the session hands them here and the handler gets the hot key's id.
// Ctrl+Alt+F1..F12 switch the X server's virtual terminals and never reach any program, so they are refused.

#include "platform/HotKeySystem.h"

#include <map>
#include <memory>
#include <optional>

union _XEvent;

namespace platform {

class X11Session;

class X11HotKeys final : public HotKeySystem {
public:
    explicit X11HotKeys(std::shared_ptr<X11Session> session);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    bool registerHotKey(int id, unsigned modifiers, int virtualKey) override;
    void unregisterHotKey(int id) override;
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    // The hot key a key press is: from the key code and modifier state a core or xcb key-press event carries.
    std::optional<HotKeyPress> hotKeyOf(unsigned keycode, unsigned state) const;
    std::optional<HotKeyPress> hotKeyOf(const _XEvent& event) const;

private:
    struct Grab {
        unsigned keycode = 0;
        unsigned mask = 0;  // X modifier mask
        unsigned locks = 0; // the lock bits whose every combination is grabbed too
        HotKeyPress key;
    };

    unsigned modifierMask(unsigned long keysym) const;
    unsigned lockMask() const;
    bool switchesTerminal(unsigned keycode) const;
    void ungrab(const Grab& grab);

    std::shared_ptr<X11Session> session_;
    int listener_ = 0;
    std::map<int, Grab> grabs_;
    Handler handler_;
};

} // namespace platform
