/*
 * Paints a counted column as a bar graph inside a Qt widget. The setters store what they are given
 * and ask for a repaint; Layout then combines the widget's present size, the font's measurements
 * and the graph's counts into positions, and paintEvent draws at those positions.
 */
#include "lists/XploreGraphArea.h"

#include <QFontMetrics>
#include <QPainter>

namespace lists {

XploreGraphArea::XploreGraphArea(QWidget* parent) : QWidget(parent) {
    colours_.fill(Qt::gray);
    setAutoFillBackground(true);
}

void XploreGraphArea::SetGraph(const XploreGraph* graph, std::string description) {
    // The graph is borrowed, not copied, so it must outlive its use here; null leaves the area
    // blank.
    graph_ = graph;
    description_ = std::move(description);
    update();
}

void XploreGraphArea::SetLook(const std::array<QColor, XploreGraph::Colours>& colours, const QFont& font,
                              const QColor& text) {
    colours_ = colours;
    font_ = font;
    text_ = text;
    update();
}

GraphLayout XploreGraphArea::Layout() const {
    if (!graph_)
        return {};
    // Measured in the font that paintEvent draws with, otherwise the label boxes would not fit
    // their text.
    const QFontMetrics metrics(font_);
    return graph_->LayOut(width(), height(), description_, [&metrics](std::string_view text) {
        return TextSize{metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size()))),
                        metrics.height()};
    });
}

void XploreGraphArea::paintEvent(QPaintEvent*) {
    if (!graph_)
        return;
    const GraphLayout layout = Layout();
    QPainter painter(this);
    painter.setFont(font_);
    const int line = QFontMetrics(font_).height();
    auto text = [&](const GraphBox& box, const std::string& value) {
        // The rows under the bars may be wider than a narrow bar: they run on rather than being cut.
        painter.drawText(QRect(box.x, box.y, std::max(box.width, 1), line),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(value));
    };
    // Bars go first, so that the labels are drawn over them.
    for (const GraphBar& bar : layout.bars)
        painter.fillRect(QRect(bar.bar.x, bar.bar.y, bar.bar.width, bar.bar.height), BarColour(bar.colour));
    painter.setPen(text_);
    text(layout.countCaption, XploreGraph::CountCaption);
    text(layout.percentCaption, XploreGraph::PercentCaption);
    for (const GraphBar& bar : layout.bars) {
        text(bar.countBox, bar.count);
        text(bar.percentBox, bar.percent);
        // Turned a quarter to the left, the label reads upwards and ends at the foot of its box.
        painter.save();
        // The origin moves to the box's lower left corner before the turn, so width and height
        // swap in the rectangle below: a box at (100, 50), 24 wide and 60 high, starts its text at
        // (100, 110) and runs up to y = 50.
        painter.translate(bar.labelBox.x, bar.labelBox.y + bar.labelBox.height);
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, bar.labelBox.height, bar.labelBox.width), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(bar.label));
        painter.restore();
    }
    painter.setPen(QPen(Qt::black, XploreGraph::AxisPen));
    painter.drawLine(layout.axisX, layout.axisY, layout.axisX + layout.axisLength, layout.axisY);
}

} // namespace lists
