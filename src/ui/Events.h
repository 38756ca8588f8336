#pragma once
// Event numbers of the window layer. A window gets field events (about one of its controls) and window events;
// user events are the numbers from FirstUser on, posted to a logical thread by their owners (the frame, the
// lists, the list enhancement), which name them where they are defined.

namespace ui::event {

// Field events.
constexpr int Accepted = 1;     // an entry left after a change or Enter, a check or option chosen, a button pressed
constexpr int NewSelection = 2; // another row of a list, another tab of a sheet
// A list is asked to move: a row, a page, to either end, to where its thumb was dragged (the list knows where), or
// to a typed character (its code point in the key code; 8 for Backspace).
constexpr int ScrollUp = 3;
constexpr int ScrollDown = 4;
constexpr int PageUp = 5;
constexpr int PageDown = 6;
constexpr int ScrollTop = 7;
constexpr int ScrollBottom = 8;
constexpr int Locate = 9;
constexpr int ScrollDrag = 12;
constexpr int Selected = 257; // a control got the focus
constexpr int AlertKey = 258; // a key the window alerted was pressed (see WindowManager::Keycode)

// Window events.
constexpr int CloseWindow = 513; // the window is asked to close
constexpr int CloseDown = 514;   // the program is closing down: every window ends
constexpr int OpenWindow = 515;  // the first event of a window's loop
constexpr int GainFocus = 518;   // a second start of a single-instance window asks the open one to come forward
constexpr int Timer = 523;       // the window's timer (never more than one waiting)
constexpr int Moved = 560;
constexpr int Sized = 561;
constexpr int Iconize = 562;  // asks the window to minimise itself
constexpr int Iconized = 563; // the window was minimised
constexpr int Restored = 564; // the window came back from minimised or maximised

constexpr int FirstUser = 1024;

} // namespace ui::event
