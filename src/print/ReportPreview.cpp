/*
 * Shows a report one page at a time in a window and lets the user page, zoom, save it as PDF or
 * choose to print. Init makes sure the pages are counted before it opens the form, since paging
 * depends on their number. After that each accepted control comes to TakeAccepted, which mostly
 * ends in show, where the page is drawn afresh and the buttons are set. Printing itself is left to
 * the caller, who learns of the choice from the window's response.
 */
#include "print/ReportPreview.h"

#include "print/ReportPdf.h"
#include "ui/Dialogs.h"
#include "ui/Requests.h"

#include <QLayout>
#include <QPixmap>

namespace print {

namespace {

constexpr int MinimumWidthUnits = 300;
constexpr int MinimumHeightUnits = 200;
constexpr double ScreenDotsPerInch = 96.0;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The document is held by reference and must outlive the window; the texts are the window's own
// copy.
ReportPreview::ReportPreview(ReportDocument& document, ReportDisplayStrings texts)
    : WindowManager(std::string(ReportPreviewProcedure)), document_(document), texts_(std::move(texts)) {}

ui::Level ReportPreview::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // A document that is already counted is not walked again. Otherwise a cancelled count, a
    // failed one and a report of no pages all end here with the same message.
    if (!document_.Counted()) {
        std::unique_ptr<ui::Progress> progress =
            ui::dialogs().openProgress(texts_.ProgWinTitlePrvw, texts_.ProgWinUsrText);
        if (document_.Count(progress.get()) != RenderStatus::Completed || document_.Pages() == 0) {
            // Closes the progress window before the message appears.
            progress.reset();
            ui::dialogs().message(shownText(texts_.NothingToPrvwText), texts_.NothingToPrvwTitle,
                                  ui::Icon::Information);
            return ui::Level::Fatal;
        }
    }
    Open(form_);
    // The first title that is not empty wins: the progress text, then the dialog title, then the
    // layout's title.
    std::string title = !texts_.ProgWinUsrText.empty() ? texts_.ProgWinUsrText : texts_.AskPrvwDialogTitle;
    if (title.empty())
        title = document_.Layout().title;
    Window()->setWindowTitle(qt(title));
    // The list's position is used directly as the index into ZoomPercents, so the entries of both
    // must stand in the same order.
    form_.ZoomList->setCurrentIndex(int(zoom_));
    SetCancelControl(form_.CloseButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    // Never narrower than the tool row needs.
    Window()->setMinimumSize(Window()->minimumSize().expandedTo(Window()->layout()->minimumSize()));
    show(1);
    Select(form_.NextButton);
    return ui::Level::Benign;
}

void ReportPreview::show(int page) {
    // Callers may pass a page outside the report: going back from page 1 asks for 0 and stays on
    // 1. The clamp needs at least one page.
    page_ = std::clamp(page, 1, document_.Pages());
    // Zoom works by drawing at another resolution, not by stretching a picture: 150% gives 96 *
    // 150 / 100 = 144 dots per inch.
    const double dpi = ScreenDotsPerInch * ZoomPercents[zoom_] / 100.0;
    const QImage image = document_.PageImage(page_, dpi);
    form_.PageImage->setPixmap(QPixmap::fromImage(image));
    form_.PageImage->resize(image.size());
    form_.PageLabel->setText(qt("Page " + std::to_string(page_) + " of " + std::to_string(document_.Pages())));
    form_.FirstButton->setEnabled(page_ > 1);
    form_.PreviousButton->setEnabled(page_ > 1);
    form_.NextButton->setEnabled(page_ < document_.Pages());
    form_.LastButton->setEnabled(page_ < document_.Pages());
}

void ReportPreview::save() {
    ui::FileRequest request;
    request.title = texts_.AsciiOutTitle;
    request.filter = std::string(PdfFileMasks);
    request.mode = ui::FileMode::Save;
    request.keepFolder = true;
    const std::optional<std::string> file = ui::dialogs().chooseFile(request);
    if (!file)
        return;
    std::unique_ptr<ui::Progress> progress = ui::dialogs().openProgress(texts_.ProgWinTitlePrnt, texts_.ProgWinUsrText);
    // Draws the whole report again for the PDF; the zoom and the page on show have no part in it.
    const RenderStatus status = SaveReportAsPdf(document_, *file, progress.get());
    progress.reset();
    // Only a failure is reported: a cancelled run was the user's own choice.
    if (status == RenderStatus::Failed)
        ui::dialogs().message("The report could not be saved as " + *file + ".", texts_.DynLblErrTitle,
                              ui::Icon::Exclamation);
}

ui::Level ReportPreview::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.FirstButton)
        show(1);
    else if (control == form_.PreviousButton)
        show(page_ - 1);
    else if (control == form_.NextButton)
        show(page_ + 1);
    else if (control == form_.LastButton)
        show(document_.Pages());
    else if (control == form_.ZoomList) {
        // Qt answers -1 when nothing is selected; that becomes 0, so the index always stays within
        // ZoomPercents.
        zoom_ = std::size_t(std::clamp(form_.ZoomList->currentIndex(), 0, int(std::size(ZoomPercents)) - 1));
        show(page_);
    } else if (control == form_.SaveButton)
        save();
    else if (control == form_.PrintButton) {
        // This response is what PreviewReport compares with; closing the window by another button
        // does not set it here.
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

bool PreviewReport(ReportDocument& document, const ReportDisplayStrings& texts) {
    return ui::CallProcedure<ReportPreview>(document, texts) == ui::RequestCompleted;
}

} // namespace print
