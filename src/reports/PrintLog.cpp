/*
 * Gives the text-line printer a line count taken at the call and a callback that fetches single
 * lines from the index.
 */
#include "reports/PrintLog.h"

#include "print/PrintTextLines.h"

namespace reports {

print::ReportLayout EventLogLayout(std::string_view title) {
    return print::TextLinesLayout(title);
}

void PrintLog(LogLineIndex& index) {
    print::PrintTextLines(index.path().filename().string(), index.LineCount(),
                          [&index](std::size_t line) { return index.Line(line); });
}

} // namespace reports
