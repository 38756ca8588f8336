#pragma once
// Where a top-level window goes on the screen. Every window, box and dialog of the program is placed by us before
// it first shows, never left to the window manager (which places a window by the size it has when mapped, and knows
// nothing of what the program does to it afterwards): where it was kept, or centred on the window it was called
// over, or on the screen. Its whole frame, the window manager's title bar and border included, is kept inside the
// work area of the screen it opens on: placed again while its size still changes before it shows, moved back in
// when it grows later or when the real frame turns out larger than estimated.

#include <QMargins>

class QWidget;

namespace ui {

// The decorations the window manager puts around the window: as it reports them once the window is mapped;
// before that, as it put them around another of our windows, or a title bar and border estimated generously. None
// for a window without decorations (a splash, a pop-up).
QMargins FrameMargins(const QWidget& window);

// Gives a window not yet shown the size it shows at: its layout's minimum, or for a window given no size the size
// the toolkit would give it on showing.
void SettleSize(QWidget& window);

// Call before the window first shows. A window already moved (a kept place, a cascade) keeps its place; any other
// is centred on `over` when that window shows, else on the screen. The frame is then fitted into the work area,
// the window made smaller where its minimum size lets it, and kept inside from then on. With takesKeyboard, the
// window asks for the keyboard once the window manager has mapped it, unless a window of ours opened after it.
void PlaceOnScreen(QWidget& window, QWidget* over, bool takesKeyboard = true);

// The window's frame moved (and shrunk) into the work area of its screen; nothing when it is inside already, or
// maximised, minimised or hidden.
void KeepInWorkArea(QWidget& window);

} // namespace ui
