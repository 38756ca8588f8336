/*
 * Turns list rows into report fields and builds the page that prints them. Fill writes a row's
 * texts and totalled values, PrintWidths measures those texts as rows pass, Fit turns the measures
 * into placed columns, and Layout builds the page bands around them. Rows must therefore go
 * through PrintWidths::Take before Fit, and Fit before Layout. Fit and Fill each number the fields
 * themselves, so both need the same columns in the same order. A column that Fit leaves off still
 * has its fields in the row, but nothing in the layout refers to them.
 */
#include "lists/XplorePrint.h"

#include "lists/XploreExport.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <cmath>

namespace lists {

namespace {
// The page, in thousandths of an inch: a landscape letter sheet with the header band at (500, 500), 896 high, the
// rows below it to 7240 and the footer band there, 490 high.
constexpr int Margin = 500;
// Landscape letter is 8500 high: 8500 - 770 = 7730, which is where the footer band ends (7240 +
// 490).
constexpr int BottomMargin = 770;
constexpr int HeaderHeight = 896;
constexpr int FooterHeight = 490;
// Must agree with the bands: 500 + 896 + 5844 = 7240, the top of the footer. The rules between
// columns are drawn to this depth.
constexpr int BodyHeight = 5844;
// The 11000 of the sheet's width less a margin of 500 on each side.
constexpr int BandWidth = 10000;
constexpr int ColumnHeaderY = 650;
constexpr int TextTop = 20; // a printed value's top within its line
constexpr int TextHeight = XplorePrint::LineHeight - TextTop;
constexpr int RuleWidth = 5;
constexpr int ColumnPad = 25;
constexpr int CutNoticeX = 1500; // between "Report Date" and the page number
constexpr int CutNoticeWidth = 7000;
constexpr double TitlePoints = 12;
constexpr double HeadingPoints = 8;

// Literal text in a report template: a brace would start a field.
std::string literal(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c;
        // Only the opening brace is doubled: "{a}" becomes "{{a}".
        if (c == '{')
            out += '{';
    }
    return out;
}

print::ReportAlign alignOf(char justification) {
    switch (justification) {
    case 'C':
        return print::ReportAlign::Centre;
    case 'R':
        return print::ReportAlign::Right;
    case 'D': // decimal: the values of a column share their picture, so right-justified they line up
        return print::ReportAlign::Right;
    // 'L' and every letter not listed above print left-justified.
    default:
        break;
    }
    return print::ReportAlign::Left;
}

// A text in a column's box, moved in by its indent from the side it is justified to, and kept clear of the rules
// between the columns.
print::ReportElement columnText(int x, int y, int width, int indent, print::ReportAlign align, std::string text,
                                const print::ReportFont& font) {
    // A column of 100 or less gets no clear room, as the two pads would take half of it or more.
    if (width > 4 * ColumnPad) {
        x += ColumnPad;
        width -= 2 * ColumnPad;
    }
    // Keeps at least 1 of the width after the indent is taken off. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    indent = std::clamp(indent, 0, std::max(0, width - 1));
    if (align == print::ReportAlign::Left)
        x += indent;
    // With x 1000, width 500 and indent 32, the pads give x 1025 and width 450. Left-justified
    // text then gets x 1057 and width 418; right-justified text stays at 1025 with width 418, so
    // its right edge moves in. Centred text ignores the indent.
    if (align != print::ReportAlign::Centre)
        width -= indent;
    return print::ReportElement::Text(x, y, std::max(1, width), TextHeight, std::move(text), font, align);
}
} // namespace

std::string XplorePrint::PrintedFont(std::string_view listFont) {
    const std::string_view name = runtime::clip(listFont);
    // A list without a font name prints in the report's own font too; other names are kept.
    if (name.empty() || runtime::equalNoCase(name, ReplacedFontName))
        return ReportFontName;
    return std::string(name);
}

std::string XplorePrint::FontText(std::string_view name, int size) {
    return std::string(runtime::clip(name)) + " " + std::to_string(size) + " " + PointText;
}

PrintFit XplorePrint::Fit(const std::vector<XploreColumn>& columns, const std::vector<PrintMeasure>& measures,
                          int minFontSize) {
    PrintFit fit;
    int sum = 0;
    int totalField = int(columns.size());
    for (std::size_t n = 0; n < columns.size(); ++n) {
        PrintColumn column;
        column.column = columns[n];
        column.field = int(n) + 1;
        // Total fields are numbered after all the columns given, not just those kept: of five
        // columns with the second and fourth totalled, these get fields 6 and 7. Fill counts the
        // same way, so the two must change together.
        column.totalField = columns[n].totals ? ++totalField : 0;
        // A column without a measure counts as 0 wide in both header and values.
        const PrintMeasure measure = n < measures.size() ? measures[n] : PrintMeasure{};
        column.width = measure.widest >= measure.header ? XploreColumns::FineTuneWidth(columns[n].look, measure.widest)
                                                        : measure.header;
        // A border costs one more unit, which is taken off again if the column is dropped.
        sum += column.width + (column.column.look.border ? 1 : 0);
        fit.columns.push_back(std::move(column));
    }
    fit.fontSize = NormalFontSize;
    if (FitFactor * sum > FitLimit) {
        fit.fontSize = minFontSize;
        while (FitFactor * sum > FitLimit && fit.columns.size() > 1) {
            sum -= fit.columns.back().width + (fit.columns.back().column.look.border ? 1 : 0);
            fit.columns.pop_back();
        }
    }
    // A unit grows with the font: at the normal size a column gets the width its texts were measured at.
    const int unit = 2 * fit.fontSize;
    // What is left over may be less than nothing: the one column then takes the page.
    fit.cut = fit.columns.size() == 1 && sum * unit > PageWidth;
    // Widths 100 and 200 without borders at 8 points take 300 x 16 = 4800; the other 5000 give
    // each column 2500, so they print 4100 and 5700 wide. As FitLimit is above PageWidth, the
    // share can be negative: a sum of 618 takes 9888, and four columns give up 22 each. The
    // division drops any remainder.
    fit.extra = fit.columns.empty() ? 0 : (PageWidth - sum * unit) / int(fit.columns.size());
    // A column with no header and only empty values has width 0, and a share of 0 or less leaves
    // it nothing to print in. Only such columns at the right end go, and the others keep the share
    // already worked out.
    while (!fit.columns.empty() && fit.columns.back().width * unit + fit.extra <= 0)
        fit.columns.pop_back();
    int x = 0;
    for (PrintColumn& column : fit.columns) {
        column.x = x;
        column.printedWidth = std::max(1, column.width * unit + fit.extra);
        // Indents are in the same units as widths, so they grow with the font: 2 becomes 32 at 8
        // points.
        column.indent = column.column.look.indent * 2 * fit.fontSize;
        column.headerIndent = column.column.look.headerIndent * 2 * fit.fontSize;
        x += column.printedWidth;
    }
    return fit;
}

print::ReportLayout XplorePrint::Layout(const PrintFit& fit, const PrintHeading& heading, bool totals) {
    using print::ReportElement;
    print::ReportLayout layout;
    layout.title = heading.title;
    layout.pageSize = QPageSize(QPageSize::Letter);
    layout.orientation = QPageLayout::Landscape;
    layout.marginLeft = Margin;
    layout.marginTop = Margin;
    layout.marginRight = Margin;
    layout.marginBottom = BottomMargin;

    print::ReportFont fixed{ReportFontName, HeadingPoints, 400, false};
    print::ReportFont titleFont{ReportFontName, TitlePoints, 700, false};
    const int line = LineHeight;

    print::ReportBand& header = layout.pageHeader;
    header.height = HeaderHeight;
    header.elements.push_back(
        ReportElement::Text(0, 0, BandWidth, 250, literal(heading.title), titleFont, print::ReportAlign::Centre));
    header.elements.push_back(ReportElement::Text(0, 280, 1000, line, ReportDateLabel, fixed));
    // The date in the user's picture may be longer than the room the short picture needs: the time follows it.
    constexpr int DateRoom = 670;
    constexpr int TimeX = 680;
    // A date 900 wide moves the time from 680 to 910, which keeps the gap of 10 between them.
    const int dateWidth = std::max(DateRoom, int(std::ceil(print::ReportTextWidths(fixed).Of(heading.date))));
    header.elements.push_back(ReportElement::Text(0, 450, dateWidth, line, literal(heading.date), fixed));
    header.elements.push_back(
        ReportElement::Text(TimeX + dateWidth - DateRoom, 450, 1000, line, literal(heading.time), fixed));
    header.elements.push_back(ReportElement::Text(9000, 450, 1000, line, "Page {page}", fixed));
    header.elements.push_back(ReportElement::Line(0, HeaderHeight - 40, BandWidth, 0));
    if (fit.cut && !fit.columns.empty()) {
        const ui::ListColumn& look = fit.columns.front().column.look;
        // The notice needs a name to quote, so a column with a blank header is named by its
        // description.
        const std::string_view name = runtime::clip(look.header).empty()
                                          ? runtime::clip(fit.columns.front().column.description)
                                          : runtime::clip(look.header);
        header.elements.push_back(ReportElement::Text(CutNoticeX, 280, CutNoticeWidth, line,
                                                      literal(CutColumnText + ("\"" + std::string(name) + "\"")), fixed,
                                                      print::ReportAlign::Centre));
        header.elements.back().cut = true; // a header too long for the line still leaves the notice readable
    }

    const print::ReportFont data{heading.fontName, double(fit.fontSize), heading.fontWeight, false};
    const print::ReportFont headers{heading.fontName, double(fit.fontSize), heading.headerWeight, false};
    layout.detail.height = line;
    bool anyTotal = false;
    for (std::size_t n = 0; n < fit.columns.size(); ++n) {
        const PrintColumn& c = fit.columns[n];
        const ui::ListColumn& look = c.column.look;
        // The number in braces is the report field that Fill writes, not the column's place on the
        // page.
        layout.detail.elements.push_back(columnText(c.x, TextTop, c.printedWidth, c.indent, alignOf(look.justification),
                                                    "{" + std::to_string(c.field) + "}", data));
        layout.detail.elements.back().cut = fit.cut;
        // The rule belongs to the page header, so it is drawn once a page and not once a row. Its
        // length, 246 + 5844, takes it from the column headers to the footer. The last printed
        // column gets none.
        if (look.border && n + 1 < fit.columns.size())
            header.elements.push_back(ReportElement::Line(c.x + c.printedWidth, ColumnHeaderY, 0,
                                                          HeaderHeight - ColumnHeaderY + BodyHeight, RuleWidth));
        header.elements.push_back(columnText(c.x, ColumnHeaderY, c.printedWidth, c.headerIndent,
                                             alignOf(look.headerJustification), literal(runtime::clip(look.header)),
                                             headers));
        header.elements.back().cut = fit.cut;
        if (c.totalField > 0) {
            anyTotal = true;
            ReportElement total = columnText(c.x, TextTop, c.printedWidth, c.indent, alignOf(look.justification),
                                             "{sum:" + std::to_string(c.totalField) + "}", data);
            // The field holds a plain number, so the picture is applied to the sum here.
            total.picture = look.picture;
            layout.summary.elements.push_back(std::move(total));
        }
    }
    // The totals line is left out as well when every totalled column was dropped by Fit.
    if (totals && anyTotal)
        layout.summary.height = line;
    else
        layout.summary.elements.clear();

    print::ReportBand& footer = layout.pageFooter;
    footer.height = FooterHeight;
    constexpr int LabelWidth = 583;
    // "{count}" is meant as a field and so does not go through literal(), unlike the font, order
    // and filter texts below, which may hold braces.
    footer.elements.push_back(ReportElement::Text(0, 0, 3000, line, std::string("{count} ") + RecordsText, fixed));
    footer.elements.push_back(ReportElement::Text(6500, 0, 500, line, FontLabel, fixed));
    footer.elements.push_back(
        ReportElement::Text(7000, 0, 3000, line, literal(FontText(heading.fontName, fit.fontSize)), fixed));
    footer.elements.push_back(ReportElement::Text(0, line, LabelWidth, line, OrderLabel, fixed));
    footer.elements.push_back(
        ReportElement::Text(LabelWidth, line, BandWidth - LabelWidth, line, literal(heading.order), fixed));
    footer.elements.push_back(ReportElement::Text(0, 2 * line, LabelWidth, line, FilterLabel, fixed));
    footer.elements.push_back(
        ReportElement::Text(LabelWidth, 2 * line, BandWidth - LabelWidth, line, literal(heading.filter), fixed));
    return layout;
}

void XplorePrint::Fill(const std::vector<XploreColumn>& columns, const ui::ListRow& row, print::ReportRow& out) {
    std::size_t fields = columns.size();
    for (const XploreColumn& column : columns)
        fields += column.totals ? 1 : 0;
    // Every field is written again below, so a row object can be used for one row after another
    // without keeping old texts.
    out.fields.resize(fields);
    std::size_t totalField = columns.size();
    for (std::size_t n = 0; n < columns.size(); ++n) {
        const XploreColumn& column = columns[n];
        out.fields[n] = XploreExport::Value(row.show(column.look));
        if (column.totals) {
            const ui::ListValue& value = row.field(column.number);
            // Starts at index columns.size(), which is report field columns.size() + 1, the first
            // number Fit gives out. A text value is read as a number first, and the number goes in
            // without its picture so that it can be added up.
            out.fields[totalField++] =
                runtime::plainNumber(value.isText ? runtime::readNumber(value.text) : value.number);
        }
    }
}

PrintWidths::PrintWidths(const std::vector<XploreColumn>& columns, const PrintHeading& heading)
    : values_({heading.fontName, double(XplorePrint::NormalFontSize), heading.fontWeight, false}),
      headers_({heading.fontName, double(XplorePrint::NormalFontSize), heading.headerWeight, false}),
      measures_(columns.size()), seen_(columns.size()) {
    for (std::size_t n = 0; n < columns.size(); ++n)
        measures_[n].header = units(headers_, runtime::clip(columns[n].look.header));
}

void PrintWidths::Take(const print::ReportRow& row) {
    constexpr std::size_t KeptValues = 4096;
    // Stops at the shown columns: the total fields after them are never printed as they stand and
    // must not widen anything.
    for (std::size_t n = 0; n < measures_.size() && n < row.fields.size(); ++n) {
        const std::string& text = row.fields[n];
        std::unordered_map<std::string, int>& seen = seen_[n];
        int width = 0;
        if (const auto known = seen.find(text); known != seen.end())
            width = known->second;
        else {
            width = units(values_, text);
            // Once a column has 4096 different values, new ones are measured each time they come;
            // the widths stay right, only slower.
            if (seen.size() < KeptValues)
                seen.emplace(text, width);
        }
        measures_[n].widest = std::max(measures_[n].widest, width);
    }
}

int PrintWidths::units(const print::ReportTextWidths& font, std::string_view text) const {
    // Empty text takes no width, not even the pads, which is what lets Fit drop an empty column.
    if (text.empty())
        return 0;
    constexpr double Unit = 2.0 * XplorePrint::NormalFontSize;
    // Rounded up so that the text is never short of room: 210 wide plus 50 for the pads is 260,
    // and 260 / 16 = 16.25 gives 17 units.
    return int(std::ceil((font.Of(text) + 2 * ColumnPad) / Unit));
}

} // namespace lists
