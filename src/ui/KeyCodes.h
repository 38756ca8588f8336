#pragma once
// The runtime's key codes, in which windows name the keys they alert: the key's virtual-key number with 256 for
// Shift, 512 for Ctrl and 1024 for Alt (Alt+F11 is 1146, Ctrl+' is 734).

#include <QKeySequence>

namespace ui::keycode {

constexpr int Shift = 256;
constexpr int Ctrl = 512;
constexpr int Alt = 1024;

// The Qt key sequence of a key code; empty for a key outside the table.
QKeySequence toKeySequence(int keycode);

} // namespace ui::keycode
