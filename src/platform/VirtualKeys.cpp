/*
 * Maps the stored Windows key numbers to X keysyms, tells mouse codes from keys, and turns control
 * characters into key numbers. The functions keep no state, and a character's key from
 * ControlCharacterKeyCode can go straight into KeysymOfVirtualKey.
 */
#include "platform/VirtualKeys.h"

#include <X11/keysym.h>

namespace platform {

// Takes the bare virtual key: modifier bits must be masked off first, since 256 + 65 = 321 matches
// no range or case and gives 0. Letters, digits, keypad digits and F keys are mapped by their
// offset, which works because both numberings run without gaps there; 67 is XK_a + 2, the keysym
// of c.
std::uint32_t KeysymOfVirtualKey(int virtualKey) {
    if (virtualKey >= vk::A && virtualKey <= vk::Z)
        return XK_a + (virtualKey - vk::A); // the unshifted letter: Shift is a modifier of its own
    if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit9)
        return XK_0 + (virtualKey - vk::Digit0);
    if (virtualKey >= vk::Pad0 && virtualKey <= vk::Pad9)
        return XK_KP_0 + (virtualKey - vk::Pad0);
    if (virtualKey >= vk::F1 && virtualKey <= vk::F12)
        return XK_F1 + (virtualKey - vk::F1);
    switch (virtualKey) {
    case vk::Back:
        return XK_BackSpace;
    case vk::Tab:
        return XK_Tab;
    case vk::Return:
        return XK_Return;
    // X has no keysym for a Shift of either side, so the general code presses the left key;
    // Control and Alt below do the same.
    case vk::Shift:
    case vk::LeftShift:
        return XK_Shift_L;
    case vk::RightShift:
        return XK_Shift_R;
    case vk::Control:
    case vk::LeftControl:
        return XK_Control_L;
    case vk::RightControl:
        return XK_Control_R;
    case vk::Alt:
    case vk::LeftAlt:
        return XK_Alt_L;
    case vk::RightAlt:
        return XK_Alt_R;
    case vk::Pause:
        return XK_Pause;
    case vk::CapsLock:
        return XK_Caps_Lock;
    case vk::Escape:
        return XK_Escape;
    case vk::Space:
        return XK_space;
    case vk::PageUp:
        return XK_Prior;
    case vk::PageDown:
        return XK_Next;
    case vk::End:
        return XK_End;
    case vk::Home:
        return XK_Home;
    case vk::Left:
        return XK_Left;
    case vk::Up:
        return XK_Up;
    case vk::Right:
        return XK_Right;
    case vk::Down:
        return XK_Down;
    case vk::Print:
    case vk::PrintScreen:
        return XK_Print;
    case vk::Insert:
        return XK_Insert;
    case vk::Delete:
        return XK_Delete;
    case vk::LeftWin:
        return XK_Super_L;
    case vk::RightWin:
        return XK_Super_R;
    case vk::PadMultiply:
        return XK_KP_Multiply;
    case vk::PadAdd:
        return XK_KP_Add;
    case vk::PadSubtract:
        return XK_KP_Subtract;
    case vk::PadDecimal:
        return XK_KP_Decimal;
    case vk::PadDivide:
        return XK_KP_Divide;
    default:
        return 0;
    }
}

// Two ranges are needed because 4 lies between the single and the double clicks and is no mouse
// code.
bool IsMouseCode(int code) {
    return (code >= mousecode::Left && code <= mousecode::Center) ||
           (code >= mousecode::LeftDouble && code <= mousecode::CenterDouble);
}

// The result carries no modifier bits. The failure value is -1, not the 0 of KeysymOfVirtualKey,
// so the two need different tests.
int ControlCharacterKeyCode(char32_t ch) {
    switch (ch) {
    case U'\r':
    case U'\n': // text from this system ends its lines with LF alone
        return vk::Return;
    case U'\t':
        return vk::Tab;
    case U'\b':
        return vk::Back;
    case U'\x1b':
        return vk::Escape;
    default:
        return -1;
    }
}

} // namespace platform
