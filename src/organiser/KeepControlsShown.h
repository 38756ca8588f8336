#pragma once
// A window's smallest size never below what its layout needs to show every control whole.

#include <QWidget>

namespace organiser {

inline void KeepControlsShown(QWidget* window) {
    window->setMinimumSize(window->minimumSize().expandedTo(window->minimumSizeHint()));
}

} // namespace organiser
