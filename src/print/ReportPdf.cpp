/*
 * Draws a report into a PDF file through QPdfWriter and answers how the drawing ended, removing
 * the file unless it completed.
 */
#include "print/ReportPdf.h"

#include <QPdfWriter>

#include <system_error>

namespace print {

namespace {

constexpr int PdfResolution = 1200;
constexpr const char* Creator = "Velmora";

} // namespace

RenderStatus SaveReportAsPdf(ReportDocument& document, const std::filesystem::path& file, ui::Progress* progress) {
    RenderStatus status = RenderStatus::Failed;
    {
        // The writer lives only in this block, so it has let go of the file before the removal
        // below.
        QPdfWriter writer(QString::fromStdString(file.string()));
        const ReportLayout& layout = document.Layout();
        writer.setTitle(QString::fromStdString(layout.title));
        writer.setCreator(QString::fromLatin1(Creator));
        writer.setResolution(PdfResolution);
        // The writer gets no margins of its own; the layout's margins stay with the document.
        writer.setPageLayout(QPageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0)));
        status = document.Draw(writer, progress);
    }
    if (status != RenderStatus::Completed) {
        // With an error code the removal does not throw, and the caller still gets the status of
        // the drawing.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return status;
}

} // namespace print
