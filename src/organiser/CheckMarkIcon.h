#pragma once
// The icons of a list's flag column: a green check mark for a set flag, an empty square of the same size otherwise.

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace organiser {

inline QIcon CheckMarkIcon(bool set) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (set) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(QPointF(3, 8), QPointF(7, 12));
        p.drawLine(QPointF(7, 12), QPointF(13, 4));
    }
    return QIcon(pixmap);
}

} // namespace organiser
