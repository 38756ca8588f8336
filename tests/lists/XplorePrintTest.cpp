// Fitting a list's columns to the printed page, and a printed row's fields: the totalled values ride apart from
// their printed text, so thousands separators never reach the sums.

#include "lists/XplorePrint.h"
#include "support/QtApplication.h"

#include <gtest/gtest.h>

namespace {

using lists::PrintFit;
using lists::PrintMeasure;
using lists::XploreColumn;
using lists::XplorePrint;

XploreColumn column(int number, char justification = 'L', int indent = 0, bool border = false, bool totals = false) {
    XploreColumn c;
    c.number = number;
    c.look.field = number;
    c.look.justification = justification;
    c.look.indent = indent;
    c.look.headerIndent = indent;
    c.look.border = border;
    c.look.header = "H" + std::to_string(number);
    c.look.picture = "@n-12.2";
    c.totals = totals;
    return c;
}

TEST(XplorePrint, ColumnsFitThePageOrTheRightMostAreLeftOff) {
    const struct {
        const char* name;
        std::vector<XploreColumn> columns;
        std::vector<PrintMeasure> measures;
        int fontSize;
        std::vector<int> widths; // of the columns printed
        bool cut = false;        // the one column printed is cut at the page's edge
    } cases[] = {
        // A header wider than the widest value sets the width; a value's width takes its indent and one more.
        {"narrow", {column(1, 'L', 2), column(2, 'R', 0, true)}, {{40, 30}, {10, 50}}, 8, {40, 51}},
        // 16 x 618 = 9888 still fits at the normal size.
        {"at the limit", {column(1), column(2)}, {{0, 308}, {0, 308}}, 8, {309, 309}},
        // One more unit does not: the smallest size, and the last column left off until the rest fit.
        {"too wide", {column(1), column(2), column(3)}, {{0, 300}, {0, 308}, {0, 100}}, 6, {301, 309}},
        {"far too wide", {column(1), column(2), column(3)}, {{0, 400}, {0, 300}, {0, 10}}, 6, {401}},
        {"a bordered column counts one more", {column(1, 'L', 0, true), column(2)}, {{0, 308}, {0, 308}}, 6, {309}},
        // Even the first column alone is wider than the page: it is printed, as wide as the page.
        {"the first column alone too wide", {column(1), column(2)}, {{0, 900}, {0, 10}}, 6, {901}, true},
        {"at the smallest size it fits", {column(1)}, {{0, 700}}, 6, {701}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintFit fit = XplorePrint::Fit(c.columns, c.measures, 6);
        EXPECT_EQ(fit.fontSize, c.fontSize);
        ASSERT_EQ(fit.columns.size(), c.widths.size());
        int x = 0;
        int sum = 0;
        for (const auto& printed : fit.columns)
            sum += printed.width + (printed.column.look.border ? 1 : 0);
        for (std::size_t n = 0; n < c.widths.size(); ++n) {
            EXPECT_EQ(fit.columns[n].width, c.widths[n]);
            EXPECT_EQ(fit.columns[n].x, x);
            // A unit is twice the font size wide: at the normal size a column has the width it was measured at.
            const int unit = 2 * c.fontSize;
            EXPECT_EQ(fit.extra, (XplorePrint::PageWidth - sum * unit) / int(c.widths.size()));
            EXPECT_EQ(fit.columns[n].printedWidth, c.widths[n] * unit + fit.extra);
            if (!fit.cut) {
                EXPECT_GE(fit.columns[n].printedWidth, c.widths[n] * unit - 98) << "not narrower than measured";
            }
            x += fit.columns[n].printedWidth;
        }
        EXPECT_LE(x, XplorePrint::PageWidth);
        EXPECT_EQ(fit.cut, c.cut);
        if (c.cut) {
            EXPECT_EQ(fit.columns[0].printedWidth, XplorePrint::PageWidth);
        }
    }
    // Indents grow with the font size: the offset twice over per point.
    const PrintFit fit = XplorePrint::Fit({column(1, 'L', 3)}, {{10, 10}}, 6);
    EXPECT_EQ(fit.columns[0].indent, 3 * 2 * 8);
}

TEST(XplorePrint, ARowPrintsItsTextsAndCarriesItsTotalledValuesApart) {
    XploreColumn name = column(1);
    name.look.picture = "@s20";
    const std::vector<XploreColumn> columns{name, column(2, 'D', 0, false, true), column(3, 'R', 0, false, true)};
    const PrintFit fit = XplorePrint::Fit(columns, {{10, 10}, {10, 10}, {10, 10}}, 6);
    ASSERT_EQ(fit.columns.size(), 3u);
    EXPECT_EQ(fit.columns[0].totalField, 0);
    EXPECT_EQ(fit.columns[1].totalField, 4);
    EXPECT_EQ(fit.columns[2].totalField, 5);
    ui::ListRow row;
    row.setField(1, ui::ListValue::Text("  Ann  "));
    row.setField(2, ui::ListValue::Number(1234567.5));
    row.setField(3, ui::ListValue::Text("12"));
    print::ReportRow printed;
    XplorePrint::Fill(columns, row, printed);
    ASSERT_EQ(printed.fields.size(), 5u);
    EXPECT_EQ(printed.fields[0], "Ann");
    EXPECT_EQ(printed.fields[1], "1,234,567.50");
    EXPECT_EQ(printed.fields[3], "1234567.5");
    EXPECT_EQ(printed.fields[4], "12");

    const print::ReportLayout layout =
        XplorePrint::Layout(fit, {"List {of} people", "", "", "Arial", 400, 400, "", ""}, true);
    ASSERT_EQ(layout.summary.elements.size(), 2u);
    EXPECT_EQ(layout.summary.elements[0].text, "{sum:4}");
    EXPECT_EQ(layout.summary.elements[0].picture, "@n-12.2");
    EXPECT_EQ(layout.summary.elements[1].align, print::ReportAlign::Right);
    EXPECT_EQ(layout.pageHeader.elements[0].text, "List {{of} people") << "a brace in the title is text";
    EXPECT_EQ(layout.orientation, QPageLayout::Landscape);
    // A column left off keeps its fields in the row: the columns printed read theirs.
    const PrintFit narrower = XplorePrint::Fit(columns, {{0, 300}, {0, 308}, {0, 100}}, 6);
    ASSERT_EQ(narrower.columns.size(), 2u);
    const print::ReportLayout cut = XplorePrint::Layout(narrower, {}, true);
    ASSERT_EQ(cut.detail.elements.size(), 2u);
    EXPECT_EQ(cut.detail.elements[1].text, "{2}");
    ASSERT_EQ(cut.summary.elements.size(), 1u);
    EXPECT_EQ(cut.summary.elements[0].text, "{sum:4}");
    // The print of a page has no totals line.
    EXPECT_TRUE(XplorePrint::Layout(fit, {}, false).summary.empty());
    EXPECT_EQ(XplorePrint::PrintedFont("MS Sans Serif"), "Arial");
    EXPECT_EQ(XplorePrint::PrintedFont("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(XplorePrint::FontText("Arial", 6), "Arial 6 Point");
}

TEST(XplorePrint, ColumnsAreMeasuredInThePrintedFontOverEveryRow) {
    testsupport::ensureQtApplication();
    XploreColumn wide = column(1);
    wide.look.header = "A header wider than its values";
    const std::vector<XploreColumn> columns{wide, column(2)};
    lists::PrintHeading heading;
    heading.fontName = "Arial";
    lists::PrintWidths widths(columns, heading);
    print::ReportRow row;
    const std::vector<std::vector<std::string>> rows{{"ii", "iiiiiiiiii"}, {"", "WWWWWWWWWW"}, {"iii", "W"}};
    for (const auto& texts : rows) {
        row.fields = texts;
        widths.Take(row);
    }
    const print::ReportTextWidths font({"Arial", double(XplorePrint::NormalFontSize), 400, false});
    const std::vector<PrintMeasure>& measures = widths.Measures();
    ASSERT_EQ(measures.size(), 2u);
    // The widest value of the column, whichever row it came in; a width in units of 2 x 8 thousandths of an
    // inch, with the room kept on either side of the text.
    const int unit = 2 * XplorePrint::NormalFontSize;
    EXPECT_GE(measures[1].widest * unit, font.Of("WWWWWWWWWW") + 50);
    EXPECT_LT((measures[1].widest - 1) * unit, font.Of("WWWWWWWWWW") + 50);
    EXPECT_GT(measures[0].header, measures[0].widest);
    EXPECT_GT(measures[0].header * unit, font.Of("A header wider than its values"));
    // The print fits the column to its header, the other to its widest value.
    const PrintFit fit = XplorePrint::Fit(columns, measures, 6);
    ASSERT_EQ(fit.columns.size(), 2u);
    EXPECT_EQ(fit.columns[0].width, measures[0].header);
    EXPECT_EQ(fit.columns[1].width, measures[1].widest + 1);
}

} // namespace
