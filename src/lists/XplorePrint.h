#pragma once
// A list laid out as a report: its shown columns fitted to the width of a landscape page (at 8 points, or at the
// smallest size with the right-most columns left off when even that is too wide; a first column wider than the
// page on its own is printed to the page's edge, a line under the title saying so), one printed line per row, the
// page header with the list's caption, date, time and page number, the column headers and the rules after
// bordered columns, a footer with the number of rows, the font, the order and the filter, and a line of totals
// for the columns that keep them.
//
// Every column is as wide as its widest printed value or its header, measured in the printed font while the rows
// are read, so no value is cut: a column that does not fit the page is left off whole, the first excepted, so that
// a list always prints. The fitting works on a
// copy of the columns: a column left off the print stays in the list. A row's printed texts are report fields 1
// to n, one for each shown column; each totalled column's value rides in a field of its own after them, so the
// totals add the values themselves, never their formatted texts.

#include "lists/XploreColumns.h"
#include "print/ReportDocument.h"
#include "print/ReportLayout.h"
#include "print/ReportSource.h"
#include "ui/ListRow.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace lists {

struct PrintColumn {
    XploreColumn column; // a copy: what the print does to it stays in the print
    int width = 0;       // in print units: its values' or its header's, whichever is wider
    int field = 0;       // the report field of its printed texts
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
    bool cut = false; // the first column alone is wider than the page: it is printed to the page's edge
};

// What a column needs measured: its header's width and its widest value's, in print units (PrintWidths).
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
    static constexpr char ReportDatePicture[] = "@d17"; // for a list that shows no date
    static constexpr char RecordsText[] = "Records";
    static constexpr char PointText[] = "Point";
    static constexpr char FontLabel[] = "Font:";
    static constexpr char OrderLabel[] = "Order:";
    static constexpr char FilterLabel[] = "Filter:";
    // Before the quoted header of the column.
    static constexpr char CutColumnText[] = "Wider than the page, so cut at its edge: ";

    // Fits the shown columns (with their measures, in the same order) to the page: a column of width w takes
    // w x 2 x the font size, and what is left of the page is shared out among the columns. The first column is
    // always printed: alone too wide for the page, it is as wide as the page.
    static PrintFit Fit(const std::vector<XploreColumn>& columns, const std::vector<PrintMeasure>& measures,
                        int minFontSize);
    // The font a list font name prints in.
    static std::string PrintedFont(std::string_view listFont);
    // "Arial 8 Point".
    static std::string FontText(std::string_view name, int size);

    // The report: the page header and footer, one line a row and, with totals, the totals line.
    static print::ReportLayout Layout(const PrintFit& fit, const PrintHeading& heading, bool totals);
    // One row as the report reads it: the printed texts of the shown columns, then the totalled values.
    static void Fill(const std::vector<XploreColumn>& columns, const ui::ListRow& row, print::ReportRow& out);
};

// The widths the columns need, taken from the headers and from every row's printed texts as the rows are read (so
// a list of any length is measured in the one pass that reads it). Widths are in print units: 2 thousandths of an
// inch for each point of the font size, measured at the normal size, so a width holds at either size; they
// include the room kept clear on each side of a column's text.
class PrintWidths {
public:
    PrintWidths(const std::vector<XploreColumn>& columns, const PrintHeading& heading);
    // A row as Fill wrote it.
    void Take(const print::ReportRow& row);
    const std::vector<PrintMeasure>& Measures() const { return measures_; }

private:
    int units(const print::ReportTextWidths& font, std::string_view text) const;

    print::ReportTextWidths values_;
    print::ReportTextWidths headers_;
    std::vector<PrintMeasure> measures_;
    // Values seen in each column with their widths: lists repeat their values (types, dates, categories), and a
    // text measures far slower than it is looked up. Kept to a few thousand a column.
    std::vector<std::unordered_map<std::string, int>> seen_;
};

} // namespace lists
