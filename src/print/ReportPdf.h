#pragma once
// A report written to a PDF file.

#include "print/ReportDocument.h"

#include <filesystem>

namespace print {

// Writes every page of the report to file. A cancelled or failed run leaves no file behind.
RenderStatus SaveReportAsPdf(ReportDocument& document, const std::filesystem::path& file,
                             ui::Progress* progress = nullptr);

} // namespace print
