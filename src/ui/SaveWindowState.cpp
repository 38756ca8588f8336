/*
 * Checks the window's state first, so a refused call leaves the ini untouched.
 */
#include "ui/SaveWindowState.h"

#include "ui/WindowPositionIni.h"

#include <QWidget>

namespace ui {

bool SaveWindowState(WindowPositionIni& ini, const QWidget& window, std::string_view procedure) {
    if (!window.isVisible() || window.isMinimized())
        return false;
    // At (-1, 50) a normal window is refused, a maximised one stored.
    if ((window.pos().x() < 0 || window.pos().y() < 0) && !window.isMaximized())
        return false;
    ini.update(procedure, window);
    return true;
}

} // namespace ui
