#pragma once
// How a report fits a text to a column's width: broken into lines at blanks where it can and within a word where it
// must (a word wider than the column gives each line as many of its characters as fit), or cut at the last
// character that fits. Pieces are measured as they are drawn, yet a word of any length is cut in time proportional
// to its length: the widths of its characters, added up once, say where each cut lies, and the measure of the
// piece itself settles it.

#include <QFontMetricsF>
#include <QString>

#include <vector>

namespace print {

// Where the pieces of one text that fit a width end.
class TextCuts {
public:
    TextCuts(const QFontMetricsF& metrics, const QString& text);

    // How many characters from from on fit the width, measured whole as drawn; 0 when not even one does.
    qsizetype Fitting(qsizetype from, double width);

private:
    double measured(qsizetype from, qsizetype count) const;

    const QFontMetricsF& metrics_;
    const QString& text_;
    std::vector<double> sums_; // sums_[i]: the widths of the characters before i, each measured alone
};

// Breaks the text into lines no wider than width, at blanks where it can, within a word where it must; a line
// break in the text ("\n", "\r\n" or "\r") always ends a line.
void WrapText(const QString& text, const QFontMetricsF& metrics, double width, std::vector<QString>& lines);

// The text as far as it fits the width: the whole text when it fits, else its longest beginning that does.
QString CutText(const QString& text, const QFontMetricsF& metrics, double width);

} // namespace print
