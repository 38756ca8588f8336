/*
 * Takes a report from its reader to the preview or the printer. collect moves the rows into a
 * spool and has the document count its pages, and RunRows and PreviewRows decide from the outcome
 * whether to go on. The document is built on the spool while that is still empty, so the spool
 * must be declared first and both must last until printing is over. The reader is closed before
 * the pages are shown, so they come from the spool alone.
 */
#include "reports/ReportRunner.h"

#include "print/ReportDocument.h"
#include "print/ReportPreview.h"
#include "print/ReportPrinter.h"
#include "print/ReportSpool.h"
#include "reports/ReportQuestion.h"

namespace reports {

namespace {

// Reads the rows into the spool and counts the document's pages inside a progress window.
ReportProgress::Outcome collect(std::string_view procedure, std::string title, ReportReader& reader,
                                print::ReportSpool& spool, print::ReportDocument& document,
                                const print::ReportDisplayStrings& texts, ReportProgress::OnCancel onCancel) {
    // These outlive the single slice: the step is called anew each time and finds its place
    // through them. It holds them by reference, which works because Run returns before they go out
    // of scope.
    bool opened = false;
    bool counting = false;
    std::int64_t expected = 0;
    std::int64_t read = 0;
    print::ReportRow row;
    ReportProgress progress(std::string(procedure), std::move(title), texts.ProgWinUsrText, texts,
                            [&](ReportProgress& window) {
                                if (!opened) {
                                    // A failed open ends the work, which the window reports as
                                    // Completed; the check of opened at the end turns that into
                                    // Cancelled.
                                    if (!reader.Open())
                                        return false;
                                    opened = true;
                                    expected = reader.Expected();
                                }
                                if (!counting) {
                                    for (int n = 0; n < RowsPerSlice; ++n) {
                                        // The end of the file and a failed read both end the loop,
                                        // and the rows spooled before then go on to the count.
                                        if (reader.Next(row) != ReportReader::Read::Row) {
                                            counting = true;
                                            break;
                                        }
                                        spool.Add(row);
                                        ++read;
                                    }
                                    // With 200 rows expected, the first slice of 25 gives 2500 /
                                    // 200 = 12. An expected count of 0 would divide by zero, so it
                                    // shows 0.
                                    window.setPercent(expected > 0 ? int(read * 100 / expected) : 0);
                                    if (!counting)
                                        return true;
                                }
                                // The pages are counted in one go; Cancel now stops without questions.
                                reader.Close();
                                window.SetOnCancel(ReportProgress::OnCancel::Stop);
                                document.Count(&window);
                                return false;
                            });
    progress.SetOnCancel(onCancel, [&] { return read > 0; });
    static_cast<ui::WindowManager&>(progress).Run();
    // Needed when the user stopped the run between slices, before the step reached its own Close.
    // After a full run this is a second Close, so a reader must accept being closed twice.
    reader.Close();
    // Rows kept from a stopped run are counted by the preview, under a progress window of its own.
    return opened ? progress.Result() : ReportProgress::Outcome::Cancelled;
}

void printPages(print::ReportDocument& document, const print::ReportDisplayStrings& texts) {
    print::PrintOptions options;
    options.texts = texts;
    print::PrintReport(document, options);
}

} // namespace

print::ReportDisplayStrings RunnerTexts() {
    print::GetReportDisplayStrings(ReportTextsFile, "", PreviewCaption, PreviewQuestion);
    return print::reportDisplayStrings();
}

ReportEnd RunRows(std::string_view procedure, const print::ReportLayout& layout, ReportReader& reader, bool previewing,
                  const print::ReportDisplayStrings& texts) {
    print::ReportSpool spool;
    print::ReportDocument document(layout, spool);
    const auto outcome = collect(procedure, previewing ? texts.ProgWinTitlePrvw : texts.ProgWinTitlePrnt, reader, spool,
                                 document, texts, ReportProgress::OnCancel::Ask);
    // Partial goes on like Completed, with just the rows spooled before the stop.
    if (outcome == ReportProgress::Outcome::Cancelled)
        return ReportEnd::Cancelled;
    if (!previewing) {
        printPages(document, texts);
        return ReportEnd::Shown;
    }
    if (print::PreviewReport(document, texts))
        printPages(document, texts);
    return ReportEnd::Shown;
}

ReportEnd PreviewRows(std::string_view procedure, const print::ReportLayout& layout, ReportReader& reader) {
    // Uses the texts as they stand, without the load from the texts file that RunnerTexts does
    // first.
    const print::ReportDisplayStrings texts = print::reportDisplayStrings();
    print::ReportSpool spool;
    print::ReportDocument document(layout, spool);
    // In Stop mode the questions are never asked, so Partial cannot occur and anything but
    // Completed is a cancel.
    if (collect(procedure, std::string(LibraryProgressTitle), reader, spool, document, texts,
                ReportProgress::OnCancel::Stop) != ReportProgress::Outcome::Completed)
        return ReportEnd::Cancelled;
    if (print::PreviewReport(document, texts))
        printPages(document, texts);
    return ReportEnd::Shown;
}

} // namespace reports
