#pragma once
// The drawing of a bar graph: the bars in their colours, their labels reading upwards inside the bar area, the
// count and percentage rows under them with their captions, and the axis line, all where the graph's layout puts
// them for the area's size. Laid out again whenever the area is painted, so it follows the window's size.

#include "lists/XploreGraph.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>
#include <string>

namespace lists {

class XploreGraphArea : public QWidget {
    Q_OBJECT
public:
    explicit XploreGraphArea(QWidget* parent = nullptr);

    void SetGraph(const XploreGraph* graph, std::string description);
    void SetLook(const std::array<QColor, XploreGraph::Colours>& colours, const QFont& font, const QColor& text);
    // The layout of the last painting (or for the area's size now, when it was not painted yet).
    GraphLayout Layout() const;
    const QColor& BarColour(int colour) const { return colours_[std::size_t(colour - 1) % colours_.size()]; }
    const QFont& GraphFont() const { return font_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const XploreGraph* graph_ = nullptr;
    std::string description_;
    std::array<QColor, XploreGraph::Colours> colours_;
    QFont font_;
    QColor text_{Qt::black};
};

} // namespace lists
