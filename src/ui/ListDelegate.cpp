/*
 * Paints one list cell: Qt's standard item drawing does the work on a copy of the option, which
 * first takes the colours, underline and indent the model gives through its own roles. The right
 * border is drawn last, on top.
 */
#include "ui/ListDelegate.h"

#include "ui/ListModel.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace ui {

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.state & QStyle::State_Selected) {
        if (const QVariant text = index.data(ListModel::SelectedTextRole); text.isValid())
            cell.palette.setColor(QPalette::HighlightedText, text.value<QColor>());
        if (const QVariant back = index.data(ListModel::SelectedBackgroundRole); back.isValid())
            cell.palette.setColor(QPalette::Highlight, back.value<QColor>());
    }
    if (index.data(ListModel::UnderlineRole).toBool())
        cell.font.setUnderline(true);
    // Dialog units become pixels here: an indent of 2 at 1.75 pixels a unit is lround(3.5), 4
    // pixels. Centred text ignores it.
    const int indent = int(std::lround(index.data(ListModel::IndentRole).toInt() * unitWidth_));
    if (indent != 0) {
        if (cell.displayAlignment & Qt::AlignRight)
            cell.rect.adjust(0, 0, -indent, 0);
        else if (!(cell.displayAlignment & Qt::AlignHCenter))
            cell.rect.adjust(indent, 0, 0, 0);
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (index.data(ListModel::BorderRole).toBool()) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // The border uses option.rect, not the indented cell.rect, so it stays on the column's
        // edge.
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
}

} // namespace ui
