/*
 * Keeps a snapshot of the print layer's printers, which stays as it was until Reset, or Init
 * through it, reads them again.
 */
#include "desktop/APIPrinterClass.h"

namespace desktop {

std::string APIPrinterClass::GetDefaultPrinter() const {
    return print::GetDefaultPrinter();
}

int APIPrinterClass::GetPrinterList(std::vector<print::PrinterEntry>& list) const {
    return print::GetPrinterList(list);
}

void APIPrinterClass::Reset() {
    DefaultPrinter = GetDefaultPrinter();
    DefaultPosition = GetPrinterList(Printers);
}

} // namespace desktop
