/*
 * Builds one table of key names and hands out two views of it: the whole table for keystrokes and
 * its leading part for hot keys. The table starts with the platform's standard names, followed by
 * the further names here. Order matters, as the hot-key view is cut off by count alone.
 */
#include "desktop/DesktopKeyNames.h"

#include "platform/VirtualKeys.h"

#include <vector>

namespace desktop {

namespace {

namespace vk = platform::vk;
namespace mousecode = platform::mousecode;

std::vector<platform::KeyName> buildNames() {
    std::vector<platform::KeyName> names = platform::StandardKeyNames();
    // Several names may stand for one key, as "Bs" and "Backspace" do. "Print" is listed twice
    // with different keys, and its second entry must stay in the keystroke part so that hot keys
    // do not see it.
    const platform::KeyName rest[] = {
        {"Ast", vk::PadMultiply},
        {"Plus", vk::PadAdd},
        {"Minus", vk::PadSubtract},
        {"Decimal", vk::PadDecimal},
        {"Slash", vk::PadDivide},
        {"Bs", vk::Back},
        {"Backspace", vk::Back},
        {"Tab", vk::Tab},
        {"Enter", vk::Return},
        {"Pause", vk::Pause},
        {"CapsLock", vk::CapsLock},
        {"Caps", vk::CapsLock},
        {"Esc", vk::Escape},
        {"Space", vk::Space},
        {"PgUp", vk::PageUp},
        {"PgDn", vk::PageDown},
        {"End", vk::End},
        {"Home", vk::Home},
        {"Left", vk::Left},
        {"Up", vk::Up},
        {"Right", vk::Right},
        {"Down", vk::Down},
        {"Print", vk::PrintScreen},
        {"Ins", vk::Insert},
        {"Insert", vk::Insert},
        {"Del", vk::Delete},
        {"Delete", vk::Delete},
        {"Mouse", mousecode::Left},
        {"MouseLeft", mousecode::Left},
        {"MouseRight", mousecode::Right},
        {"MouseCenter", mousecode::Center},
        {"MouseLeft2", mousecode::LeftDouble},
        {"MouseRight2", mousecode::RightDouble},
        {"MouseCenter2", mousecode::CenterDouble},
        // The keystroke class only:
        {"LWin", vk::LeftWin},
        {"RWin", vk::RightWin},
        {"LShift", vk::LeftShift},
        {"RShift", vk::RightShift},
        {"LCtrl", vk::LeftControl},
        {"RCtrl", vk::RightControl},
        {"LAlt", vk::LeftAlt},
        {"RAlt", vk::RightAlt},
        {"PrintScreen", vk::PrintScreen},
        {"Print", vk::Print},
        {"Shift", vk::Shift},
        {"Ctrl", vk::Control},
        {"Alt", vk::Alt},
    };
    names.insert(names.end(), std::begin(rest), std::end(rest));
    return names;
}

const std::vector<platform::KeyName>& allNames() {
    // Built on first use and not changed afterwards, so the spans handed out stay valid while the
    // program runs.
    static const std::vector<platform::KeyName> names = buildNames();
    return names;
}

// Counts the names before "LWin": the full 105 less the 13 keystroke names. A name added above
// "LWin" must raise it, or "MouseCenter2" drops out of the hot keys.
constexpr std::size_t HotKeyNameCount = 92;

} // namespace

std::span<const platform::KeyName> HotKeyNames() {
    return std::span(allNames()).first(HotKeyNameCount);
}

std::span<const platform::KeyName> PressKeyNames() {
    return allNames();
}

} // namespace desktop
