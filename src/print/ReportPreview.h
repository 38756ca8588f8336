#pragma once
// The preview of a report: its pages one at a time, drawn when shown, with paging, zoom, printing and saving as
// PDF. Its captions are the report texts the report took when it started. Print closes the preview and answers
// RequestCompleted, so the report prints its pages as it would without a preview.

#include "print/ReportDisplayStrings.h"
#include "print/ReportDocument.h"
#include "ui/WindowManager.h"
#include "ui_ReportPreview.h"

namespace print {

inline constexpr std::string_view ReportPreviewProcedure = "ReportPreview";
inline constexpr std::string_view PdfFileMasks = "PDF Files|*.PDF;*.pdf|All Files|*.*";
inline constexpr int ZoomPercents[] = {50, 75, 100, 150, 200};
inline constexpr int DefaultZoomChoice = 2; // 100%

class ReportPreview final : public ui::WindowManager {
public:
    ReportPreview(ReportDocument& document, ReportDisplayStrings texts = reportDisplayStrings());

    int Page() const { return page_; }
    int Zoom() const { return ZoomPercents[zoom_]; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    void show(int page);
    void save();

    ReportDocument& document_;
    ReportDisplayStrings texts_;
    Ui::ReportPreview form_;
    int page_ = 1;
    std::size_t zoom_ = DefaultZoomChoice;
};

// Shows the report in the preview; true when the user chose to print it. An empty report (or a count the user
// cancelled) shows "Nothing to Preview." and answers false.
bool PreviewReport(ReportDocument& document, const ReportDisplayStrings& texts = reportDisplayStrings());

} // namespace print
