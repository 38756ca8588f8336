/*
 * Turns a virtual key with modifiers into key grabs on the root window and matches incoming key
 * presses against them. Registration resolves the virtual key to a keysym and then to a key code,
 * and stores the resulting key code, modifier mask and lock bits in grabs_. Matching and releasing
 * both work from that stored record, so they still fit the grab after the modifier mapping
 * changes. Presses arrive through the session listener, which calls the handler directly while the
 * session is reading its events.
 */
#include "platform/X11HotKeys.h"

#include "platform/VirtualKeys.h"
#include "platform/X11Session.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

namespace platform {

namespace {

// Lock, the mouse buttons and the keyboard group also travel in an event's state; leaving them out
// keeps them from spoiling a match.
constexpr unsigned ModifierBits = ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

} // namespace

X11HotKeys::X11HotKeys(std::shared_ptr<X11Session> session) : session_(std::move(session)) {
    listener_ = session_->addListener([this](const XEvent& event) {
        if (const auto key = hotKeyOf(event); key && handler_)
            handler_(*key);
    });
}

// The listener captures this, so it must be gone before the object is; the session is shared and
// may live on.
X11HotKeys::~X11HotKeys() {
    session_->removeListener(listener_);
    for (const auto& [id, grab] : grabs_)
        ungrab(grab);
    XSync(session_->display(), False);
}

// The modifier bit a key such as Num_Lock or Super_L is bound to on this keyboard; 0 when it is bound to none.
unsigned X11HotKeys::modifierMask(unsigned long keysym) const {
    Display* display = session_->display();
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    if (map) {
        for (int modifier = 0; modifier < 8 && !mask; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k) {
                // The map is eight rows of max_keypermod key codes, with 0 for an empty slot. With
                // four per row, slots 24 to 27 are row 6, which gives 1 << 6, Mod4Mask.
                const KeyCode keycode = map->modifiermap[modifier * map->max_keypermod + k];
                if (keycode && XkbKeycodeToKeysym(display, keycode, 0, 0) == keysym) {
                    mask = 1u << modifier;
                    break;
                }
            }
        XFreeModifiermap(map);
    }
    return mask;
}

unsigned X11HotKeys::lockMask() const {
    return LockMask | modifierMask(XK_Num_Lock) | modifierMask(XK_Scroll_Lock);
}

bool X11HotKeys::switchesTerminal(unsigned keycode) const {
    // The terminal keysyms may sit on a higher shift level than the plain function key, so eight
    // levels are searched.
    for (int level = 0; level < 8; ++level) {
        const KeySym keysym = XkbKeycodeToKeysym(session_->display(), static_cast<KeyCode>(keycode), 0, level);
        if (keysym >= XF86XK_Switch_VT_1 && keysym <= XF86XK_Switch_VT_12)
            return true;
    }
    return false;
}

void X11HotKeys::ungrab(const Grab& grab) {
    // Counts through all values and keeps the subsets of the lock bits: for locks 18 (Caps 2, Num
    // 16) these are 0, 2, 16 and 18.
    for (unsigned extra = 0; extra <= grab.locks; ++extra)
        if ((extra & ~grab.locks) == 0)
            XUngrabKey(session_->display(), static_cast<int>(grab.keycode), grab.mask | extra, session_->root());
}

bool X11HotKeys::registerHotKey(int id, unsigned modifiers, int virtualKey) {
    // The old grab goes first, so a failed registration leaves the id without a hot key.
    unregisterHotKey(id);
    // Mouse buttons and modifiers alone are no keys to grab.
    const unsigned long keysym = IsMouseCode(virtualKey) ? 0 : KeysymOfVirtualKey(virtualKey);
    if (!keysym)
        return false;
    Display* display = session_->display();
    const unsigned keycode = XKeysymToKeycode(display, keysym);
    if (!keycode)
        return false;
    if ((modifiers & hotkeymod::Ctrl) && (modifiers & hotkeymod::Alt) && switchesTerminal(keycode))
        return false;
    const unsigned alt = modifierMask(XK_Alt_L) ? modifierMask(XK_Alt_L) : Mod1Mask;
    const unsigned win = modifierMask(XK_Super_L) ? modifierMask(XK_Super_L) : Mod4Mask;
    Grab grab;
    grab.keycode = keycode;
    grab.mask = ((modifiers & hotkeymod::Shift) ? ShiftMask : 0) | ((modifiers & hotkeymod::Ctrl) ? ControlMask : 0) |
                ((modifiers & hotkeymod::Alt) ? alt : 0) | ((modifiers & hotkeymod::Win) ? win : 0);
    grab.key = HotKeyPress{id, modifiers, virtualKey};
    grab.locks = lockMask();

    // Every subset of the lock bits; a grab that another program holds fails with BadAccess.
    X11ErrorTrap trap(display);
    for (unsigned extra = 0; extra <= grab.locks; ++extra)
        if ((extra & ~grab.locks) == 0)
            XGrabKey(display, static_cast<int>(keycode), grab.mask | extra, session_->root(), False, GrabModeAsync,
                     GrabModeAsync);
    // error() waits for the server's answers. One refused combination releases them all, so no hot
    // key works only under some lock lights.
    if (trap.error() != 0) {
        ungrab(grab);
        return false;
    }
    grabs_[id] = grab;
    return true;
}

void X11HotKeys::unregisterHotKey(int id) {
    const auto it = grabs_.find(id);
    if (it == grabs_.end())
        return;
    ungrab(it->second);
    XSync(session_->display(), False);
    grabs_.erase(it);
}

std::optional<HotKeyPress> X11HotKeys::hotKeyOf(unsigned keycode, unsigned state) const {
    // Ctrl with Num Lock lit arrives as 4 | 16 = 20; without the lock bits 4 remains, the mask
    // that was grabbed.
    for (const auto& [id, grab] : grabs_)
        if (grab.keycode == keycode && grab.mask == (state & ModifierBits & ~grab.locks))
            return grab.key;
    return std::nullopt;
}

std::optional<HotKeyPress> X11HotKeys::hotKeyOf(const XEvent& event) const {
    if (event.type != KeyPress || event.xkey.window != session_->root())
        return std::nullopt;
    return hotKeyOf(event.xkey.keycode, event.xkey.state);
}

} // namespace platform
