#pragma once
// Printing a text file's lines as they stand: a fixed-pitch font, landscape so that a long line fits, the file's
// name and the page number on each page; shown in the preview first, printed when the user asks there.

#include "print/ReportLayout.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace print {

// The layout: field 1 of each row is one line.
ReportLayout TextLinesLayout(std::string_view title);

// Previews lines 0 .. count-1 (line(i) gives each) and prints them when the user chooses to.
void PrintTextLines(std::string_view title, std::size_t count, const std::function<std::string(std::size_t)>& line);

} // namespace print
