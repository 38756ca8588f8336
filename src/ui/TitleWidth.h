#pragma once
// A window at least as wide as its title needs in the title bar beside the bar's buttons, so that the window
// manager does not cut the title short ("Process...ecords", "Generat... Report"). Title bars draw in a bold face of
// about the window's font (or a smaller one), beside an icon and three buttons with padding around each, which
// together take up to ten lines of that face.

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace ui {

// The width of a window whose title bar shows the title whole.
inline int TitleBarWidth(const QWidget& window, const QString& title) {
    constexpr int BarControlLines = 10;
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + BarControlLines * metrics.height();
}

inline void KeepTitleShown(QWidget* window) {
    if (!window)
        return;
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleBarWidth(*window, window->windowTitle())));
}

} // namespace ui
