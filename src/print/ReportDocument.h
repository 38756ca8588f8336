#pragma once
// A report laid out on pages: its layout and the source of its rows. The pages are never all held: counting
// them walks the rows once without drawing, and drawing a range of pages walks the rows again and draws only the
// bands that fall on those pages, each onto the painter the caller gives for its page. So a report of a hundred
// thousand rows needs the memory of one page, whether it goes to the preview (a page at a time, drawn when shown),
// to a printer or to a PDF file.

#include "print/ReportLayout.h"
#include "print/ReportSource.h"

#include <QFontMetricsF>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QPagedPaintDevice;
class QPainter;

namespace ui {
class Progress;
}

namespace print {

enum class RenderStatus { Completed, Cancelled, Failed };

class ReportDocument {
public:
    ReportDocument(const ReportLayout& layout, ReportSource& source);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const ReportLayout& Layout() const { return layout_; }

    // Counts the pages and rows, drawing nothing. Progress (when given) shows the rows read and may cancel.
    RenderStatus Count(ui::Progress* progress = nullptr);
    bool Counted() const { return pages_ > 0; }
    int Pages() const { return pages_; }
    std::int64_t Rows() const { return rows_; }

    // Draws pages first..last (from 1) in order: painterFor(page) answers the painter of that page, already set
    // to thousandths of an inch from the paper's top left corner. Counts first when that has not been done.
    RenderStatus Draw(int first, int last, const std::function<QPainter*(int page)>& painterFor,
                      ui::Progress* progress = nullptr);
    // Draws every page onto a printer or PDF writer, starting a new sheet for each page after the first.
    RenderStatus Draw(QPagedPaintDevice& device, ui::Progress* progress = nullptr);
    // One page as a picture at the resolution given; a null image when the page does not exist.
    QImage PageImage(int page, double dotsPerInch);

private:
    class Walk;

    const ReportLayout& layout_;
    ReportSource& source_;
    int pages_ = 0;
    std::int64_t rows_ = 0;
};

// The widths of texts drawn in a report font, in report units, measured as the report measures them when it
// lays them out.
class ReportTextWidths {
public:
    explicit ReportTextWidths(const ReportFont& font);
    double Of(std::string_view text) const;

private:
    QFontMetricsF metrics_;
};

} // namespace print
