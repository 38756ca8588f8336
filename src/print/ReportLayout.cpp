/*
 * Builds the elements that a report's bands draw and works out the page's size in thousandths of
 * an inch. Each factory starts from a default element and sets the fields its kind uses; Memo and
 * Box borrow Text and Line and then change one field. The page size is taken in points, turned for
 * landscape and converted once.
 */
#include "print/ReportLayout.h"

#include <cmath>

namespace print {

ReportElement ReportElement::Text(int x, int y, int width, int height, std::string text, ReportFont font,
                                  ReportAlign align) {
    ReportElement e;
    e.kind = Kind::Text;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.text = std::move(text);
    e.font = std::move(font);
    e.align = align;
    return e;
}

ReportElement ReportElement::Memo(int x, int y, int width, int lineHeight, std::string text, ReportFont font) {
    ReportElement e = Text(x, y, width, lineHeight, std::move(text), std::move(font));
    // The height stored by Text is that of one line here, not of the whole text.
    e.grows = true;
    return e;
}

ReportElement ReportElement::Line(int x, int y, int width, int height, int lineWidth) {
    ReportElement e;
    e.kind = Kind::Line;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.lineWidth = lineWidth;
    return e;
}

ReportElement ReportElement::Box(int x, int y, int width, int height, int lineWidth) {
    ReportElement e = Line(x, y, width, height, lineWidth);
    e.kind = Kind::Box;
    return e;
}

ReportElement ReportElement::Picture(int x, int y, int width, int height, QImage image) {
    ReportElement e;
    e.kind = Kind::Image;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.image = std::move(image);
    return e;
}

namespace {

// A point is 1/72 inch: 612 points give 612 * 1000 / 72 = 8500. Rounding goes to the nearest unit,
// so 595 points (8263.9) become 8264.
int inches(double points) {
    return int(std::lround(points * UnitsPerInch / 72.0));
}

} // namespace

int ReportLayout::pageWidth() const {
    const QSizeF size = pageSize.size(QPageSize::Point);
    return inches(orientation == QPageLayout::Landscape ? size.height() : size.width());
}

int ReportLayout::pageHeight() const {
    const QSizeF size = pageSize.size(QPageSize::Point);
    return inches(orientation == QPageLayout::Landscape ? size.width() : size.height());
}

} // namespace print
