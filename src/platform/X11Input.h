#pragma once
// Synthetic input through the XTEST extension. Keys are found on the current keyboard map (the active group,
// the unshifted or the Shift level); a character no key types is put on a spare key code (one without symbols)
// for as long as this object lives, so programs that read the map a moment later still see it. The characters of
// a text are given their keys in one change of the map before the first is typed. The spare codes are given back
// when the object goes.

#include "platform/InputSystem.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class X11Session;

class X11Input final : public InputSystem {
public:
    // Null and a message for the user when the display lacks the XTEST or XKEYBOARD extension.
    static std::unique_ptr<X11Input> Create(std::shared_ptr<X11Session> session, std::string* error);
    ~X11Input() override;

    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    int charToKeyCode(char32_t ch) override;
    void typeCharacter(char32_t ch) override;
    void buttonDown(MouseButton button) override;
    void buttonUp(MouseButton button) override;
    void setCursorPos(ScreenPoint point) override;
    ScreenPoint cursorPosition() override;
    bool capsLockOn() override;
    void prepareCharacters(std::u32string_view text) override;

private:
    struct Place {
        unsigned keycode = 0;
        int level = 0; // 0 plain, 1 with Shift
    };

    explicit X11Input(std::shared_ptr<X11Session> session, int xkbEventBase);
    void refreshMap();
    std::optional<Place> find(std::uint32_t keysym);
    std::optional<Place> placeOrSpare(std::uint32_t keysym);
    void lend(const std::vector<std::uint32_t>& keysyms);
    void setSpareKeys(const std::vector<unsigned>& keycodes, const std::vector<std::uint32_t>& keysyms);
    void fakeKey(unsigned keycode, bool down);
    void press(const Place& place, bool down);
    void fakeButton(MouseButton button, bool down);

    std::shared_ptr<X11Session> session_;
    int listener_ = 0;
    int xkbEventBase_ = 0;
    bool mapDirty_ = true;
    std::unordered_map<std::uint32_t, Place> places_;
    std::map<unsigned, int> virtualKeyOfKeycode_; // keys that type letters, digits and the blank unshifted
    unsigned shiftKeycode_ = 0;
    std::vector<unsigned> spareKeycodes_;
    std::map<unsigned, std::uint32_t> lent_; // spare key code -> the keysym put on it
    std::list<unsigned> lentOrder_;          // least recently used first
};

} // namespace platform
