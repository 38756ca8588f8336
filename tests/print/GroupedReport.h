/*
 * Supplies print tests with a report layout and a row source that belong together: GeneratedRows
 * fills three fields per row, and groupedLayout prints, groups and sums them by position. A change
 * to the order of the fields must therefore be made in both. Since everything in a row follows
 * from its number, a test can work out the expected lines and totals by itself.
 */
#pragma once
// A grouped report over generated rows: row n (from 1) is "ROW nnnnn", its group "G" + (n - 1) / rowsPerGroup,
// its amount n, and an end mark "END nnnnn" at the right of the line, so a line cut or split shows.

#include "print/ReportLayout.h"
#include "print/ReportSource.h"

#include <cstdio>
#include <string>

namespace printtest {

// Pads to at least five digits and does not shorten longer numbers: 7 gives "00007", 123456 stays
// as it is.
inline std::string number5(long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%05ld", n);
    return text;
}

// Because rows count from 1, one is subtracted before the division: with 10 rows per group, row 10
// gives 9 / 10 = "G000" and row 11 gives 10 / 10 = "G001". rowsPerGroup must not be 0.
inline std::string groupOf(long row, long rowsPerGroup) {
    char text[32];
    std::snprintf(text, sizeof text, "G%03ld", (row - 1) / rowsPerGroup);
    return text;
}

inline print::ReportLayout groupedLayout(std::string title = "Grouped Rows") {
    using print::ReportElement;
    print::ReportLayout layout;
    layout.title = title;
    const print::ReportFont bold{"DejaVu Sans", 12, 700, false};
    const print::ReportFont plain{"DejaVu Sans", 9, 400, false};
    layout.pageHeader.height = 400;
    layout.pageHeader.elements = {ReportElement::Text(0, 0, 7500, 250, title, bold),
                                  ReportElement::Line(0, 320, 7500, 0, 10)};
    layout.pageFooter.height = 300;
    layout.pageFooter.elements = {
        ReportElement::Text(0, 50, 7500, 200, "Page {page} of {pages}", plain, print::ReportAlign::Right)};
    print::ReportGroup group;
    // Fields count from 1 here and in the braces: 2 is fields[1], the group's name, and {sum:3}
    // adds up fields[2], the amount.
    group.field = 2;
    group.header.height = 260;
    group.header.elements = {ReportElement::Text(0, 30, 5000, 200, "Group {group}", bold)};
    group.footer.height = 260;
    group.footer.elements = {ReportElement::Line(4000, 10, 3500, 0, 5),
                             ReportElement::Text(0, 40, 7500, 200, "Total of {group}: {sum:3} in {count} rows", plain,
                                                 print::ReportAlign::Right)};
    layout.groups.push_back(group);
    // As high as its texts, so consecutive rows follow each other without a gap.
    layout.detail.height = 180;
    layout.detail.elements = {ReportElement::Text(0, 0, 1500, 180, "ROW {1}", plain),
                              ReportElement::Text(1600, 0, 1500, 180, "{2}", plain),
                              ReportElement::Text(3200, 0, 1500, 180, "{3}", plain, print::ReportAlign::Right),
                              ReportElement::Text(5800, 0, 1700, 180, "END {1}", plain, print::ReportAlign::Right)};
    layout.summary.height = 300;
    layout.summary.elements = {ReportElement::Box(0, 20, 7500, 260, 5),
                               ReportElement::Text(100, 50, 7300, 200, "Grand total: {sum:3} in {count} rows", bold)};
    return layout;
}

// rows generated rows; counts how many times the rows were read from the start.
class GeneratedRows final : public print::ReportSource {
public:
    GeneratedRows(long rows, long rowsPerGroup) : rows_(rows), perGroup_(rowsPerGroup) {}
    bool Reset() override {
        next_ = 1;
        ++resets;
        return true;
    }
    bool Next(print::ReportRow& row) override {
        // At the end neither the row nor next_ changes, so further calls keep returning false
        // until Reset starts again at row 1.
        if (next_ > rows_)
            return false;
        row.fields.resize(3);
        row.fields[0] = number5(next_);
        row.fields[1] = groupOf(next_, perGroup_);
        row.fields[2] = std::to_string(next_);
        ++next_;
        return true;
    }
    std::int64_t Expected() override { return rows_; }

    int resets = 0;

private:
    long rows_;
    long perGroup_;
    long next_ = 1;
};

} // namespace printtest
