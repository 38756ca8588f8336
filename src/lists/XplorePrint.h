#pragma once
// A list laid out as a report: its shown columns fitted to the width of a landscape page (at 8 points, or at the
// smallest size with the right-most columns left off when even that is too wide), one printed line per row, the
// page header with the list's caption, date, time and page number, the column headers and the rules after
// bordered columns, a footer with the number of rows, the font, the order and the filter, and a line of totals
// for the columns that keep them.
//
// The fitting works on a copy of the columns: a column left off the print stays in the list. A row's printed texts
// are report fields 1 to n; each totalled column's value rides in a field of its own after them, so the totals add
// the values themselves, never their formatted texts.

#include "lists/XploreColumns.h"
#include "print/ReportLayout.h"
#include "print/ReportSource.h"
#include "ui/ListRow.h"

#include <string>
#include <vector>

namespace lists {

struct PrintColumn {
    XploreColumn column; // a copy: what the print does to it stays in the print
    int width = 0;       // in the list's width units: its values' or its header's, whichever is wider
    int x = 0;           // in thousandths of an inch from the band's left edge
    int printedWidth = 0;
    int indent = 0;       // of its values
    int headerIndent = 0; // of its header
    int totalField = 0;   // the report field its value is summed from; 0 when it has no total
};

struct PrintFit {
    int fontSize = 0;
    int extra = 0; // added to every column
    std::vector<PrintColumn> columns;
};

// What a column needs measured: its header's width and its widest value's, in the list's width units.
struct PrintMeasure {
    int header = 0;
    int widest = 0;
};

struct PrintHeading {
    std::string title;
    std::string date;
    std::string time;
    std::string fontName; // as printed ("MS Sans Serif" prints in Arial)
    int fontWeight = 400;
    int headerWeight = 400;
    std::string order;
    std::string filter;
};

class XplorePrint {
public:
    static constexpr int PageWidth = 9800; // for the columns
    static constexpr int FitLimit = 9898;  // the page width and a hundredth more
    static constexpr int FitFactor = 16;   // units a column width takes at the normal size
    static constexpr int NormalFontSize = 8;
    static constexpr int LineHeight = 167; // of a printed row and of the totals
    static constexpr char ReportFontName[] = "Arial";
    static constexpr char ReplacedFontName[] = "MS Sans Serif";
    static constexpr char ReportDateLabel[] = "Report Date";
    static constexpr char RecordsText[] = "Records";
    static constexpr char PointText[] = "Point";
    static constexpr char FontLabel[] = "Font:";
    static constexpr char OrderLabel[] = "Order:";
    static constexpr char FilterLabel[] = "Filter:";

    // Fits the shown columns (with their measures, in the same order) to the page.
    static PrintFit Fit(const std::vector<XploreColumn>& columns, const std::vector<PrintMeasure>& measures,
                        int minFontSize);
    // The font a list font name prints in.
    static std::string PrintedFont(std::string_view listFont);
    // "Arial 8 Point".
    static std::string FontText(std::string_view name, int size);

    // The report: the page header and footer, one line a row and, with totals, the totals line.
    static print::ReportLayout Layout(const PrintFit& fit, const PrintHeading& heading, bool totals);
    // One row as the report reads it: the printed texts, then the totalled values.
    static void Fill(const PrintFit& fit, const ui::ListRow& row, print::ReportRow& out);
};

} // namespace lists
