#pragma once
// System-wide hot keys: a key with modifiers that reaches this program whichever window has the focus. Keys are
// registered under an id; a press is handed to the handler with that id. X11HotKeys in the program, FakeHotKeys
// in tests.

#include <functional>

namespace platform {

struct HotKeyPress {
    int id = 0;
    unsigned modifiers = 0; // hotkeymod flags
    int virtualKey = 0;
};

class HotKeySystem {
public:
    using Handler = std::function<void(const HotKeyPress&)>;

    virtual ~HotKeySystem() = default;

    // modifiers: hotkeymod flags (Alt, Ctrl, Shift, Win). False when the key cannot be had: another program holds
    // it, the keyboard has no such key, or the key never reaches programs. An id registered again replaces its key.
    virtual bool registerHotKey(int id, unsigned modifiers, int virtualKey) = 0;
    virtual void unregisterHotKey(int id) = 0;
    virtual void setHandler(Handler handler) = 0;
};

} // namespace platform
