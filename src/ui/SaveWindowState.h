#pragma once
// Stores a window's position and size when it closes, moves or is resized.

#include <string_view>

class QWidget;

namespace ui {

class WindowPositionIni;

// Saves nothing while the window is hidden or minimised (its last move or resize stays saved), nor while it lies
// partly off the screen's left or top edge unless it is maximised; otherwise stores its state under the procedure.
// True when it stored it.
bool SaveWindowState(WindowPositionIni& ini, const QWidget& window, std::string_view procedure);

} // namespace ui
