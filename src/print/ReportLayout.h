#pragma once
// The description of a report that a report procedure fills: the page (size, orientation, margins), the bands
// (page header and footer, one detail band per row, a header and a footer for each group break, a summary at the
// end) and what each band draws: texts, lines, boxes and images. Positions and sizes are in thousandths of an
// inch, a band's elements placed from the band's top.
//
// A text is a template: "{n}" stands for field n of the row (from 1), "{group}" for the value the group breaks
// on, "{sum:n}" for the sum of field n and "{count}" for the number of rows (both over the group in a group
// band, over the whole report elsewhere), "{page}" and "{pages}" for the page number and the number of pages;
// "{{" is one brace. A text that grows wraps within its width, a line of its height at a time, and makes its band
// taller; whatever stands below its first line moves down with it (texts that start on one line grow side by side,
// the longest deciding). A band that does not fit where the page ends moves whole to the next page; one taller
// than a page flows on over the pages a line at a time.

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <string>
#include <vector>

namespace print {

// Thousandths of an inch.
inline constexpr int UnitsPerInch = 1000;

struct ReportFont {
    std::string family = "Arial";
    double points = 10;
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
};

enum class ReportAlign { Left, Centre, Right };

struct ReportElement {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Text
    std::string text;
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    bool grows = false;  // wraps, and makes its band taller
    bool cut = false;    // a text wider than its box is drawn as far as it fits, to its last whole character
    std::string picture; // how {sum:n} is written ("@n12.2"); a plain number when empty
    // Line (from (x, y) to (x + width, y + height)) and Box
    int lineWidth = 10;
    // Image, scaled into its box
    QImage image;

    static ReportElement Text(int x, int y, int width, int height, std::string text, ReportFont font = {},
                              ReportAlign align = ReportAlign::Left);
    // A text that grows: height is the height of one of its lines.
    static ReportElement Memo(int x, int y, int width, int lineHeight, std::string text, ReportFont font = {});
    static ReportElement Line(int x, int y, int width, int height, int lineWidth = 10);
    static ReportElement Box(int x, int y, int width, int height, int lineWidth = 10);
    static ReportElement Picture(int x, int y, int width, int height, QImage image);
};

struct ReportBand {
    int height = 0;
    std::vector<ReportElement> elements;

    bool empty() const { return height == 0 && elements.empty(); }
};

// A break on a field: when its value changes the footers of this group and the groups inside it close, and the
// headers open again.
struct ReportGroup {
    int field = 1;
    ReportBand header;
    ReportBand footer;
    bool newPage = false; // each group starts on a page of its own
};

struct ReportLayout {
    std::string title; // the document's title (PDF)
    QPageSize pageSize{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginLeft = 500;
    int marginTop = 500;
    int marginRight = 500;
    int marginBottom = 500;

    ReportBand pageHeader;
    ReportBand pageFooter;
    std::vector<ReportGroup> groups; // outermost first
    ReportBand detail;
    ReportBand summary;

    // The page in thousandths of an inch, turned for landscape.
    int pageWidth() const;
    int pageHeight() const;
};

} // namespace print
