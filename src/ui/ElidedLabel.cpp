/*
 * Lets a layout squeeze the label down to an ellipsis and cuts only what is painted. Text that
 * fits takes QLabel's own painting; only cut text is drawn by hand.
 */
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace ui {

namespace {
const QString Ellipsis = QStringLiteral("\u2026");
} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // The cut counts characters as they stand, so markup must not be interpreted.
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins frame = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(Ellipsis) + 2 * margin() + frame.left() + frame.right();
    return {width, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // Measures inside both frame and margin, where the text is drawn; a wider area would clip the
    // ellipsis.
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QString whole = text();
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, area.width());
    if (shown == whole) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace ui
