/*
 * Turns a run of text lines into a report with one row per line, fed on demand through a callback,
 * and prints it only after the preview is accepted. TextLinesLayout() fixes the page's look, and
 * PrintTextLines() joins it to the row source.
 */
#include "print/PrintTextLines.h"

#include "print/ReportDocument.h"
#include "print/ReportPreview.h"
#include "print/ReportPrinter.h"
#include "print/ReportSource.h"

namespace print {

namespace {

constexpr std::string_view LineFont = "DejaVu Sans Mono";
constexpr double LinePoints = 6.5; // a 182-character line across a landscape page
constexpr int LineHeight = 110;
constexpr int HeaderHeight = 300;

} // namespace

ReportLayout TextLinesLayout(std::string_view title) {
    ReportLayout layout;
    layout.title = std::string(title);
    layout.orientation = QPageLayout::Landscape;
    // Header and lines share the printable width between the margins; the header splits it evenly
    // between title and page number.
    const int width = layout.pageWidth() - layout.marginLeft - layout.marginRight;
    ReportFont heading;
    heading.weight = 700;
    layout.pageHeader.height = HeaderHeight;
    layout.pageHeader.elements = {
        ReportElement::Text(0, 0, width / 2, 200, std::string(title), heading),
        ReportElement::Text(width / 2, 0, width / 2, 200, "Page {page} of {pages}", {}, ReportAlign::Right),
        ReportElement::Line(0, 240, width, 0),
    };
    ReportFont fixed;
    fixed.family = std::string(LineFont);
    fixed.points = LinePoints;
    layout.detail.height = LineHeight;
    // The text is exactly as tall as its band, so successive lines follow without a gap.
    layout.detail.elements = {ReportElement::Text(0, 0, width, LineHeight, "{1}", fixed)};
    return layout;
}

void PrintTextLines(std::string_view title, std::size_t count, const std::function<std::string(std::size_t)>& line) {
    std::size_t next = 0;
    // The source holds references to locals and to the caller's callback, so preview and printing
    // must both finish before this function returns.
    FunctionReportSource source(
        [&next] {
            next = 0;
            return true;
        },
        [&](ReportRow& row) {
            // With a count of 3 the callback gets 0, 1 and 2, and the fourth request ends the
            // report.
            if (next >= count)
                return false;
            row.fields = {line(next++)};
            return true;
        },
        std::int64_t(count));
    const ReportLayout layout = TextLinesLayout(title);
    ReportDocument document(layout, source);
    if (!PreviewReport(document))
        return;
    PrintOptions options;
    options.choosePrinter = true;
    PrintReport(document, options);
}

} // namespace print
