// Fitting a list's columns to the printed page, and a printed row's fields: the totalled values ride apart from
// their printed text, so thousands separators never reach the sums.

#include "lists/XplorePrint.h"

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
    } cases[] = {
        // A header wider than the widest value sets the width; a value's width takes its indent and one more.
        {"narrow", {column(1, 'L', 2), column(2, 'R', 0, true)}, {{40, 30}, {10, 50}}, 8, {40, 51}},
        // 16 x 618 = 9888 still fits at the normal size.
        {"at the limit", {column(1), column(2)}, {{0, 308}, {0, 308}}, 8, {309, 309}},
        // One more unit does not: the smallest size, and the last column left off until the rest fit.
        {"too wide", {column(1), column(2), column(3)}, {{0, 300}, {0, 308}, {0, 100}}, 6, {301, 309}},
        {"far too wide", {column(1), column(2), column(3)}, {{0, 400}, {0, 300}, {0, 10}}, 6, {401}},
        {"a bordered column counts one more", {column(1, 'L', 0, true), column(2)}, {{0, 308}, {0, 308}}, 6, {309}},
        {"nothing fits", {column(1)}, {{0, 700}}, 6, {}},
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
            EXPECT_EQ(fit.extra, (XplorePrint::PageWidth - sum * 12) / int(c.widths.size()));
            EXPECT_EQ(fit.columns[n].printedWidth, c.widths[n] * 12 + fit.extra);
            x += fit.columns[n].printedWidth;
        }
        EXPECT_LE(x, XplorePrint::PageWidth);
    }
    // Indents grow with the font size: the offset twice over per point.
    const PrintFit fit = XplorePrint::Fit({column(1, 'L', 3)}, {{10, 10}}, 6);
    EXPECT_EQ(fit.columns[0].indent, 3 * 2 * 8);
}

TEST(XplorePrint, ARowPrintsItsTextsAndCarriesItsTotalledValuesApart) {
    XploreColumn name = column(1);
    name.look.picture = "@s20";
    const PrintFit fit = XplorePrint::Fit({name, column(2, 'D', 0, false, true), column(3, 'R', 0, false, true)},
                                          {{10, 10}, {10, 10}, {10, 10}}, 6);
    ASSERT_EQ(fit.columns.size(), 3u);
    EXPECT_EQ(fit.columns[0].totalField, 0);
    EXPECT_EQ(fit.columns[1].totalField, 4);
    EXPECT_EQ(fit.columns[2].totalField, 5);
    ui::ListRow row;
    row.setField(1, ui::ListValue::Text("  Ann  "));
    row.setField(2, ui::ListValue::Number(1234567.5));
    row.setField(3, ui::ListValue::Text("12"));
    print::ReportRow printed;
    XplorePrint::Fill(fit, row, printed);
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
    // The print of a page has no totals line.
    EXPECT_TRUE(XplorePrint::Layout(fit, {}, false).summary.empty());
    EXPECT_EQ(XplorePrint::PrintedFont("MS Sans Serif"), "Arial");
    EXPECT_EQ(XplorePrint::PrintedFont("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(XplorePrint::FontText("Arial", 6), "Arial 6 Point");
}

} // namespace
