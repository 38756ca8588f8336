#include "reports/PrintLog.h"

#include "print/ReportDocument.h"
#include "print/ReportPreview.h"
#include "print/ReportPrinter.h"
#include "print/ReportSource.h"

namespace reports {

namespace {

constexpr std::string_view LineFont = "DejaVu Sans Mono";
constexpr double LinePoints = 6.5; // a 182-character line across a landscape page
constexpr int LineHeight = 110;
constexpr int HeaderHeight = 300;

} // namespace

print::ReportLayout EventLogLayout(std::string_view title) {
    print::ReportLayout layout;
    layout.title = std::string(title);
    layout.orientation = QPageLayout::Landscape;
    const int width = layout.pageWidth() - layout.marginLeft - layout.marginRight;
    print::ReportFont heading;
    heading.weight = 700;
    layout.pageHeader.height = HeaderHeight;
    layout.pageHeader.elements = {
        print::ReportElement::Text(0, 0, width / 2, 200, std::string(title), heading),
        print::ReportElement::Text(width / 2, 0, width / 2, 200, "Page {page} of {pages}", {},
                                   print::ReportAlign::Right),
        print::ReportElement::Line(0, 240, width, 0),
    };
    print::ReportFont fixed;
    fixed.family = std::string(LineFont);
    fixed.points = LinePoints;
    layout.detail.height = LineHeight;
    layout.detail.elements = {print::ReportElement::Text(0, 0, width, LineHeight, "{1}", fixed)};
    return layout;
}

void PrintLog(LogLineIndex& index) {
    const std::size_t lines = index.LineCount();
    std::size_t next = 0;
    print::FunctionReportSource source(
        [&next] {
            next = 0;
            return true;
        },
        [&](print::ReportRow& row) {
            if (next >= lines)
                return false;
            row.fields = {index.Line(next++)};
            return true;
        },
        std::int64_t(lines));
    const print::ReportLayout layout = EventLogLayout(index.path().filename().string());
    print::ReportDocument document(layout, source);
    if (!print::PreviewReport(document))
        return;
    print::PrintOptions options;
    options.choosePrinter = true;
    print::PrintReport(document, options);
}

} // namespace reports
