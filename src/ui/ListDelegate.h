#pragma once
// Draws a list cell as its column asks beyond what Qt's roles carry: the colours of a selected row, the indent,
// an underline and a right border.

#include <QStyledItemDelegate>

namespace ui {

class ListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Pixels per dialog unit across, from the list's font.
    void SetUnitWidth(double pixels) { unitWidth_ = pixels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    double unitWidth_ = 1;
};

} // namespace ui
