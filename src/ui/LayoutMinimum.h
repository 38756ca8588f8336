#pragma once
// A window's smallest size is never less than its layout needs: the sizes windows are given in dialog units are a
// floor, and a font wider than the one they were measured in must not clip a caption.

#include <QLayout>
#include <QWidget>

namespace ui {

inline void KeepLayoutMinimum(QWidget* window) {
    if (window && window->layout())
        window->setMinimumSize(window->minimumSize().expandedTo(window->layout()->minimumSize()));
}

} // namespace ui
