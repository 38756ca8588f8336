/*
 * Sends keys, mouse buttons and pointer moves to the X server as if a user had made them. A key
 * request becomes a keysym, which find looks up in places_, a cached picture of the keyboard map;
 * if it is missing, lend puts it on a spare key code and the lookup is repeated. The session
 * listener only marks the cache as outdated, and refreshMap rebuilds it at the next lookup. lent_
 * and lentOrder_ record which spare codes are in use and which to take back first.
 */
#include "platform/X11Input.h"

#include "platform/VirtualKeys.h"
#include "platform/X11Session.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

// Latin-1 characters are their own keysyms; every other Unicode character has the 0x01000000 range.
std::uint32_t keysymOfCharacter(char32_t ch) {
    if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // For example, U+00E9 stays 0xE9 above, while U+20AC becomes 0x010020AC here.
    return 0x01000000u | static_cast<std::uint32_t>(ch);
}

// The key type lets the Shift modifier alone choose the key's second level (letters, digits, punctuation), not
// some other modifier (as Alt does for Sys_Req on the Print key).
bool shiftGivesSecondLevel(XkbKeyTypePtr type) {
    for (int i = 0; i < type->map_count; ++i) {
        const XkbKTMapEntryRec& entry = type->map[i];
        // Levels count from 0, so level 1 is the second; the mask must be Shift alone, not Shift
        // together with another modifier.
        if (entry.active && entry.level == 1 && entry.mods.mask == ShiftMask)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<X11Input> X11Input::Create(std::shared_ptr<X11Session> session, std::string* error) {
    Display* display = session->display();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        if (error)
            *error = std::string(X11NeededText) + ": the X server offers no XTEST extension for synthetic input.";
        return nullptr;
    }
    int opcode = 0, xkbEventBase = 0;
    // These two are read as well as written: they carry the client's XKB version in and the
    // server's out, so the XTEST values must be replaced first.
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &xkbEventBase, &errorBase, &major, &minor)) {
        if (error)
            *error = std::string(X11NeededText) + ": the X server offers no XKEYBOARD extension.";
        return nullptr;
    }
    return std::unique_ptr<X11Input>(new X11Input(std::move(session), xkbEventBase));
}

X11Input::X11Input(std::shared_ptr<X11Session> session, int xkbEventBase)
    : session_(std::move(session)), xkbEventBase_(xkbEventBase) {
    Display* display = session_->display();
    // Any change of the map or of the active group means the keys must be looked up again.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                    XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
    // Only group changes are asked for; otherwise every press of Shift, including the synthetic
    // ones, would mark the map as outdated.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    listener_ = session_->addListener([this](const XEvent& event) {
        // All XKB events share the one event type xkbEventBase_, so this covers map, keyboard and
        // group notices alike.
        if (event.type == MappingNotify || event.type == xkbEventBase_)
            mapDirty_ = true;
    });
    // Reads the map before anything is lent, so the key codes without symbols are known as spare.
    refreshMap();
}

X11Input::~X11Input() {
    session_->removeListener(listener_);
    std::vector<unsigned> keycodes;
    for (const auto& [keycode, keysym] : lent_)
        keycodes.push_back(keycode);
    // With no keysyms given, setSpareKeys clears the symbols of each lent code.
    setSpareKeys(keycodes, {});
}

void X11Input::refreshMap() {
    // A notice that has already arrived must reach the listener before mapDirty_ is tested, or an
    // outdated map would be used.
    session_->processPendingEvents();
    if (!mapDirty_)
        return;
    mapDirty_ = false;
    Display* display = session_->display();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    places_.clear();
    virtualKeyOfKeycode_.clear();
    if (!xkb)
        return;
    // Spare codes are gathered only while none are known. On later looks the lent ones have
    // symbols and would be missing from a new list.
    const bool firstLook = spareKeycodes_.empty() && lent_.empty();
    // The plain level of all keys is read before the Shift level, and try_emplace keeps the first
    // entry. A keysym found on both levels is therefore typed without Shift, and among equals the
    // lowest key code wins.
    for (int level = 0; level < 2; ++level) {
        for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
            const int groups = XkbKeyNumGroups(xkb, keycode);
            if (groups == 0) {
                if (level == 0 && firstLook)
                    spareKeycodes_.push_back(static_cast<unsigned>(keycode));
                continue;
            }
            // A key may have fewer groups than the keyboard: with group 1 active, a key with a
            // single group is read from group 0.
            const int group = state.group < groups ? state.group : 0;
            if (level >= XkbKeyGroupWidth(xkb, keycode, group))
                continue;
            if (level == 1 && !shiftGivesSecondLevel(XkbKeyKeyType(xkb, keycode, group)))
                continue;
            const KeySym keysym = XkbKeySymEntry(xkb, keycode, level, group);
            if (keysym != NoSymbol)
                places_.try_emplace(static_cast<std::uint32_t>(keysym), Place{static_cast<unsigned>(keycode), level});
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    const auto noteKey = [this](int virtualKey) {
        const auto it = places_.find(KeysymOfVirtualKey(virtualKey));
        // Only plain places count, since charToKeyCode adds Shift itself when a character needs
        // it.
        if (it != places_.end() && it->second.level == 0)
            virtualKeyOfKeycode_.try_emplace(it->second.keycode, virtualKey);
    };
    for (int key = vk::A; key <= vk::Z; ++key)
        noteKey(key);
    for (int key = vk::Digit0; key <= vk::Digit9; ++key)
        noteKey(key);
    noteKey(vk::Space);
    const auto shift = places_.find(XK_Shift_L);
    // 0 means that the map has no left Shift key; press then sends the key alone.
    shiftKeycode_ = shift != places_.end() ? shift->second.keycode : 0;
}

std::optional<X11Input::Place> X11Input::find(std::uint32_t keysym) {
    refreshMap();
    const auto it = places_.find(keysym);
    if (it == places_.end())
        return std::nullopt;
    // Using a lent key moves it to the back of lentOrder_, so lend takes back the others first.
    if (lent_.contains(it->second.keycode)) {
        lentOrder_.remove(it->second.keycode);
        lentOrder_.push_back(it->second.keycode);
    }
    return it->second;
}

// Puts each keysym on a key code of its own (ONE_LEVEL, so modifiers change nothing); no keysym: back to no
// symbols. One request for all of them: programs read a changed map in one go, and Xlib is known to lose a change
// that arrives while it is still reading the one before.
void X11Input::setSpareKeys(const std::vector<unsigned>& keycodes, const std::vector<std::uint32_t>& keysyms) {
    // Also guards keycodes.front() below, which needs at least one element.
    if (keycodes.empty())
        return;
    Display* display = session_->display();
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        return;
    XkbMapChangesRec changes{};
    for (std::size_t i = 0; i < keycodes.size(); ++i) {
        const auto keycode = static_cast<int>(keycodes[i]);
        // The two lists pair up by index; a key code beyond the end of keysyms loses its symbols.
        if (i < keysyms.size()) {
            int type = XkbOneLevelIndex;
            XkbChangeTypesOfKey(xkb, keycode, 1, XkbGroup1Mask, &type, &changes);
            if (KeySym* symbols = XkbResizeKeySyms(xkb, keycode, 1))
                symbols[0] = keysyms[i];
        } else {
            XkbChangeTypesOfKey(xkb, keycode, 0, XkbGroup1Mask, nullptr, &changes);
        }
    }
    // The symbols of every key from the first lent to the last go out, so the notice covers the keys lent before.
    unsigned first = keycodes.front(), last = keycodes.front();
    for (const unsigned keycode : keycodes) {
        first = std::min(first, keycode);
        last = std::max(last, keycode);
    }
    for (const auto& [keycode, keysym] : lent_) {
        first = std::min(first, keycode);
        last = std::max(last, keycode);
    }
    changes.changed = XkbKeySymsMask;
    changes.first_key_sym = static_cast<KeyCode>(first);
    // Both ends count: codes 93 to 97 make 97 - 93 + 1 = 5 keys.
    changes.num_key_syms = static_cast<unsigned char>(last - first + 1);
    XkbChangeMap(display, xkb, &changes);
    XkbFreeKeyboard(xkb, 0, True);
    // The server must have the new map before a key event that relies on it is sent.
    XSync(display, False);
    // Set here without waiting for the server's notice, so the next find already sees the new
    // keys.
    mapDirty_ = true;
}

// Collects each missing character once and lends them together. Characters with a control key code
// need no keysym place, and find marks lent keys this text uses again as recent, so lend takes
// them back last.
void X11Input::prepareCharacters(std::u32string_view text) {
    std::vector<std::uint32_t> wanted;
    for (const char32_t ch : text) {
        const std::uint32_t keysym = keysymOfCharacter(ch);
        if (ControlCharacterKeyCode(ch) < 0 && !find(keysym) &&
            std::find(wanted.begin(), wanted.end(), keysym) == wanted.end())
            wanted.push_back(keysym);
    }
    lend(wanted);
}

void X11Input::lend(const std::vector<std::uint32_t>& keysyms) {
    std::vector<unsigned> keycodes;
    std::vector<std::uint32_t> assigned;
    for (const std::uint32_t keysym : keysyms) {
        // X key codes start at 8, so 0 can stand for no key found.
        unsigned keycode = 0;
        for (const unsigned spare : spareKeycodes_)
            if (!lent_.contains(spare)) {
                keycode = spare;
                break;
            }
        // All lent: take back the one used longest ago, unless this very request has it.
        if (keycode == 0 && !lentOrder_.empty() &&
            std::find(keycodes.begin(), keycodes.end(), lentOrder_.front()) == keycodes.end()) {
            keycode = lentOrder_.front();
            lentOrder_.pop_front();
        }
        // With two spare codes and three new keysyms, the third finds the front of lentOrder_
        // among this request's own codes and stops here, so the first two keep theirs.
        if (keycode == 0)
            break; // the rest waits for a later request
        // For a code taken back, this replaces the keysym it had before.
        lent_[keycode] = keysym;
        lentOrder_.push_back(keycode);
        keycodes.push_back(keycode);
        assigned.push_back(keysym);
    }
    setSpareKeys(keycodes, assigned);
}

std::optional<X11Input::Place> X11Input::placeOrSpare(std::uint32_t keysym) {
    if (const auto place = find(keysym))
        return place;
    lend({keysym});
    // Looks in the reloaded map instead of assuming success; the result is empty when no spare
    // code could be had.
    return find(keysym);
}

void X11Input::fakeKey(unsigned keycode, bool down) {
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is not held
    // back.
    XTestFakeKeyEvent(session_->display(), keycode, down ? True : False, CurrentTime);
    XFlush(session_->display());
}

void X11Input::press(const Place& place, bool down) {
    // Shift encloses the key: down before it and up after it, so the key's press and release both
    // happen with Shift held.
    const bool shift = place.level == 1 && shiftKeycode_ != 0;
    if (shift && down)
        fakeKey(shiftKeycode_, true);
    fakeKey(place.keycode, down);
    if (shift && !down)
        fakeKey(shiftKeycode_, false);
}

void X11Input::keyDown(int virtualKey) {
    // A virtual key without a keysym gives 0 and is ignored.
    if (const std::uint32_t keysym = KeysymOfVirtualKey(virtualKey))
        if (const auto place = placeOrSpare(keysym))
            press(*place, true);
}

void X11Input::keyUp(int virtualKey) {
    if (const std::uint32_t keysym = KeysymOfVirtualKey(virtualKey))
        if (const auto place = placeOrSpare(keysym))
            press(*place, false);
}

// Gives the virtual key that types the character, with the Shift flag for the second level, or -1.
// It lends nothing, and a character on a lent key also gives -1, because such a key is not among
// the letters, digits and blank noted in refreshMap.
int X11Input::charToKeyCode(char32_t ch) {
    if (const int control = ControlCharacterKeyCode(ch); control >= 0)
        return control;
    const auto place = find(keysymOfCharacter(ch));
    if (!place)
        return -1;
    const auto key = virtualKeyOfKeycode_.find(place->keycode);
    if (key == virtualKeyOfKeycode_.end())
        return -1;
    return key->second | (place->level == 1 ? keystroke::Shift : 0);
}

void X11Input::typeCharacter(char32_t ch) {
    // A character that finds neither a key nor a spare code is skipped silently.
    if (const auto place = placeOrSpare(keysymOfCharacter(ch))) {
        press(*place, true);
        press(*place, false);
    }
}

void X11Input::fakeButton(MouseButton button, bool down) {
    const unsigned number = button == MouseButton::Left ? Button1 : button == MouseButton::Middle ? Button2 : Button3;
    XTestFakeButtonEvent(session_->display(), number, down ? True : False, CurrentTime);
    XFlush(session_->display());
}

void X11Input::buttonDown(MouseButton button) {
    fakeButton(button, true);
}

void X11Input::buttonUp(MouseButton button) {
    fakeButton(button, false);
}

void X11Input::setCursorPos(ScreenPoint point) {
    XTestFakeMotionEvent(session_->display(), DefaultScreen(session_->display()), point.x, point.y, CurrentTime);
    XFlush(session_->display());
}

ScreenPoint X11Input::cursorPosition() {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The pointer is asked for relative to the root window, and the root coordinates are returned,
    // matching the absolute ones setCursorPos takes.
    XQueryPointer(session_->display(), session_->root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

bool X11Input::capsLockOn() {
    XkbStateRec state{};
    XkbGetState(session_->display(), XkbUseCoreKbd, &state);
    // Tests the locked modifiers, not the effective ones, so merely holding a key bound to Lock
    // does not count as Caps Lock being on.
    return (state.locked_mods & LockMask) != 0;
}

} // namespace platform
