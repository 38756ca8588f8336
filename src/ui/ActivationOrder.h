#pragma once
// The program's windows in the order the user was last in them, so that a window that closes while the keyboard is
// in it gives the keyboard back to the window the user was in before, whatever the window manager (or none) would
// choose. A window opened while the keyboard was in another program leaves the choice to the window manager.

class QWidget;

namespace ui {

class ActivationOrder {
public:
    // Called as a window opens, before it is shown: from now on the order is kept, and the window notes whether the
    // keyboard was in one of the program's windows.
    static void Opening(QWidget& window);
    // Called as the window closes, before it is hidden: the window the user was in before it, when the keyboard is in
    // it now and was in one of the program's windows as it opened; else nullptr. Only a window still shown and not
    // minimised counts, and no raised window the keyboard only fell to.
    static QWidget* Beneath(const QWidget& closing);
};

} // namespace ui
