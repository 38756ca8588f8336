/*
 * Writes each key, character, button and cursor request as a short word into one event list, which
 * log() joins with blanks. Nothing reaches a real keyboard or mouse; the only other state is the
 * cursor position and Caps Lock, which the requests update as they are recorded.
 */
#include "platform/FakeInput.h"

#include "platform/Utf8.h"
#include "platform/VirtualKeys.h"

#include <string_view>

namespace platform {

namespace {

const char* buttonLetter(MouseButton button) {
    return button == MouseButton::Left ? "L" : button == MouseButton::Right ? "R" : "M";
}

} // namespace

void FakeInput::keyDown(int virtualKey) {
    // Key 0 stands for no key: neither keyDown nor keyUp records it.
    if (virtualKey == 0)
        return;
    if (virtualKey == vk::CapsLock)
        capsLock_ = !capsLock_;
    events_.push_back("d" + std::to_string(virtualKey));
}

void FakeInput::keyUp(int virtualKey) {
    if (virtualKey != 0)
        events_.push_back("u" + std::to_string(virtualKey));
}

int FakeInput::charToKeyCode(char32_t ch) {
    static constexpr std::u32string_view shiftedDigits = U")!@#$%^&*(";
    // Control characters are settled first; a negative answer means ch is not one and the map
    // below decides.
    if (const int control = ControlCharacterKeyCode(ch); control >= 0)
        return control;
    if (ch >= U'a' && ch <= U'z')
        return vk::A + static_cast<int>(ch - U'a');
    if (ch >= U'A' && ch <= U'Z')
        return (vk::A + static_cast<int>(ch - U'A')) | keystroke::Shift;
    if (ch >= U'0' && ch <= U'9')
        return vk::Digit0 + static_cast<int>(ch - U'0');
    if (ch == U' ')
        return vk::Space;
    // The position in the string is the digit itself: '#' is at index 3, so it becomes the key of
    // 3 with Shift.
    if (const auto digit = shiftedDigits.find(ch); digit != std::u32string_view::npos)
        return (vk::Digit0 + static_cast<int>(digit)) | keystroke::Shift;
    return -1;
}

void FakeInput::typeCharacter(char32_t ch) {
    events_.push_back("c" + EncodeUtf8(ch));
}

void FakeInput::buttonDown(MouseButton button) {
    events_.push_back(std::string("bd") + buttonLetter(button));
}

void FakeInput::buttonUp(MouseButton button) {
    events_.push_back(std::string("bu") + buttonLetter(button));
}

void FakeInput::setCursorPos(ScreenPoint point) {
    cursor_ = point;
    events_.push_back("m" + std::to_string(point.x) + "," + std::to_string(point.y));
}

std::string FakeInput::log() const {
    std::string text;
    for (const auto& event : events_)
        text += (text.empty() ? "" : " ") + event;
    return text;
}

} // namespace platform
