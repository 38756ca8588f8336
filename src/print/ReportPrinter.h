#pragma once
// The installed printers (through CUPS) and a report sent to one of them. Having no printer at all is an ordinary
// state of a machine: the preview and PDF files work without one, and printing says that there is none.

#include "print/ReportDisplayStrings.h"
#include "print/ReportDocument.h"

#include <string>
#include <vector>

namespace print {

struct PrinterEntry {
    std::string display; // the name, and where the printer is when that is known
    std::string name;
};

// The name of the default printer; empty when there is none.
std::string GetDefaultPrinter();
// Fills list with the installed printers; answers the position (from 1) of the default printer, 1 when none is
// the default or the list is empty.
int GetPrinterList(std::vector<PrinterEntry>& list);

inline constexpr std::string_view NoPrinterText =
    "No printer is installed, so the report cannot be printed.||Preview the report and save it as a PDF file "
    "instead, or install a printer and try again.";

struct PrintOptions {
    std::string printer; // empty: the default printer
    int copies = 1;
    bool choosePrinter = false; // let the user choose the printer and copies first
    ReportDisplayStrings texts = reportDisplayStrings();
};

enum class PrintOutcome { Printed, NoPrinter, Declined, Cancelled, Failed };

// Prints every page of the report. Without any printer it says so and prints nothing; without a default printer
// (and none named) it asks whether to go on; with choosePrinter the printer dialog comes first.
PrintOutcome PrintReport(ReportDocument& document, const PrintOptions& options, ui::Progress* progress = nullptr);

} // namespace print
