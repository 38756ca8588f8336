/*
 * Lists the installed printers and sends a report to one of them. PrintReport settles the printer
 * first, then the page and the copies, then lets the user change them if asked, and only then
 * draws. Each step that stops it has its own outcome, so the caller can tell a missing printer
 * from a refusal, a cancelled run or a failure.
 */
#include "print/ReportPrinter.h"

#include "ui/Dialogs.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

std::string GetDefaultPrinter() {
    return QPrinterInfo::defaultPrinterName().trimmed().toStdString();
}

int GetPrinterList(std::vector<PrinterEntry>& list) {
    list.clear();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    // Stays 1 when no name matches, also for an empty list.
    int position = 1;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterEntry entry;
        entry.name = info.printerName().toStdString();
        entry.display = entry.name;
        if (!info.location().isEmpty())
            entry.display += " on " + info.location().toStdString();
        list.push_back(std::move(entry));
        // The entry is already in the list, so the size is its position counted from 1: a default
        // printer listed third gives 3.
        if (!defaultName.isEmpty() && info.printerName().compare(defaultName, Qt::CaseInsensitive) == 0)
            position = int(list.size());
    }
    return position;
}

PrintOutcome PrintReport(ReportDocument& document, const PrintOptions& options, ui::Progress* progress) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ui::dialogs().message(shownText(NoPrinterText), options.texts.NoDfltPrtrTitle, ui::Icon::Exclamation);
        return PrintOutcome::NoPrinter;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A printer named by the caller is taken without a question, even when the system has no
    // default.
    if (!options.printer.empty()) {
        printer.setPrinterName(QString::fromStdString(options.printer));
    } else if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        if (ui::dialogs().message(shownText(options.texts.NoDfltPrtrText), options.texts.NoDfltPrtrTitle,
                                  ui::Icon::Exclamation, ui::button::Yes | ui::button::No) != ui::button::Yes)
            return PrintOutcome::Declined;
        // The user agreed to go on without a default, so the first installed printer is used.
        printer.setPrinterName(QPrinterInfo::availablePrinters().front().printerName());
    }
    const ReportLayout& layout = document.Layout();
    printer.setDocName(QString::fromStdString(layout.title));
    // Full page puts the origin at the corner of the paper instead of the printable area, which
    // fits the zero margins below.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0)));
    // Zero or negative copies become one.
    printer.setCopyCount(std::max(1, options.copies));
    if (options.choosePrinter) {
        // The dialog works on this same printer object, so what the user picks there replaces the
        // settings above.
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QString::fromStdString(options.texts.PrinterDlgTitle));
        if (dialog.exec() != QDialog::Accepted)
            return PrintOutcome::Cancelled;
    }
    switch (document.Draw(printer, progress)) {
    case RenderStatus::Completed:
        return PrintOutcome::Printed;
    case RenderStatus::Cancelled:
        // Asks for the job to be dropped, so that the pages drawn so far are not printed as a
        // finished report.
        printer.abort();
        return PrintOutcome::Cancelled;
    case RenderStatus::Failed:
        break;
    }
    return PrintOutcome::Failed;
}

} // namespace print
