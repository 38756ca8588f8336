#pragma once
// A window at least as wide as its title needs in the title bar beside the bar's buttons, so that the window
// manager does not cut the title short ("Process...ecords"). Title bars draw in a bold face of about the window's
// font, beside an icon and three buttons about a line of it high.

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

inline void KeepTitleShown(QWidget* window) {
    if (!window)
        return;
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button =
        std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), metrics.height());
    window->setMinimumWidth(
        std::max(window->minimumWidth(), metrics.horizontalAdvance(window->windowTitle()) + 4 * button));
}

} // namespace ui
