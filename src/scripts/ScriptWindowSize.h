#pragma once
// The script windows are never made smaller than their layouts need: their sizes in dialog units are a floor, and
// a wider font must not clip a caption.

#include <QLayout>
#include <QWidget>

namespace scripts {

inline void KeepLayoutMinimum(QWidget* window) {
    if (window && window->layout())
        window->setMinimumSize(window->minimumSize().expandedTo(window->layout()->minimumSize()));
}

} // namespace scripts
