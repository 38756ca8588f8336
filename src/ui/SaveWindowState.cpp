#include "ui/SaveWindowState.h"

#include "ui/WindowPositionIni.h"

#include <QWidget>

namespace ui {

void SaveWindowState(WindowPositionIni& ini, const QWidget& window, std::string_view procedure) {
    if (!window.isVisible() || window.isMinimized())
        return;
    if ((window.pos().x() < 0 || window.pos().y() < 0) && !window.isMaximized())
        return;
    ini.update(procedure, window);
}

} // namespace ui
