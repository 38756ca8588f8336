#pragma once
// The default printer and the installed printers, from the print layer, kept for a window that offers a choice.

#include "print/ReportPrinter.h"

#include <string>
#include <vector>

namespace desktop {

class APIPrinterClass {
public:
    virtual ~APIPrinterClass() = default;

    // Reads the printers (through Reset).
    void Init() { Reset(); }
    // The default printer and the list afresh.
    virtual void Reset();
    void Kill() { Printers.clear(); }

    // The default printer's name; empty when there is none.
    std::string GetDefaultPrinter() const;
    // Fills the list (display "name on location"); answers the default's position from 1, or 1 when no entry is
    // the default.
    int GetPrinterList(std::vector<print::PrinterEntry>& list) const;

    std::string DefaultPrinter;
    std::vector<print::PrinterEntry> Printers;
    int DefaultPosition = 1;
};

} // namespace desktop
