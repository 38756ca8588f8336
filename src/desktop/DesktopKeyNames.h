#pragma once
// The key-name tables of the shared library's keystroke and hot-key classes. The hot-key class knows the first 92
// names; the keystroke class adds the Windows, left and right modifier keys, PrintScreen, a second Print and the
// bare modifiers. Lookups run from the last entry, so in the keystroke class "Print" is key 42.

#include "platform/KeyNames.h"

#include <span>

namespace desktop {

std::span<const platform::KeyName> HotKeyNames();   // 92 names
std::span<const platform::KeyName> PressKeyNames(); // 105 names

} // namespace desktop
