#pragma once
// A part of a window with a life of its own (a browse): the window manager hands it every event the window's own
// steps let pass, and passes on the window's Reset.

#include "ui/Level.h"

class QObject;

namespace ui {

class WindowComponent {
public:
    virtual ~WindowComponent() = default;
    // The event's number, its control (nullptr for a window event) and key code.
    virtual Level TakeEvent(int event, QObject* control, int keycode) = 0;
    // The window shows its data again; force also when nothing the component watches has changed.
    virtual void Reset(bool force) = 0;
    // The window is closing, still shown as the user left it.
    virtual void Kill() {}
};

} // namespace ui
