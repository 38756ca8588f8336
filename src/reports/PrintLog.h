#pragma once
// Printing the event log: its lines as a report in a fixed-pitch font, landscape so a whole line fits, with the
// log's name and the page number on each page; shown in the preview first, printed when the user asks there.

#include "print/ReportLayout.h"
#include "reports/LogLineIndex.h"

namespace reports {

// The layout of the log's report: field 1 of each row is one line.
print::ReportLayout EventLogLayout(std::string_view title);

// Previews the lines the index holds now and prints them when the user chooses to.
void PrintLog(LogLineIndex& index);

} // namespace reports
