// A report's line breaking: the lines of a text are those the plain way gives, trying every shorter piece of a word
// too wide for its column, one character at a time, measured as drawn. That way is kept here as the reference: the
// report itself must give the same lines without measuring so much.

#include "print/ReportTextWrap.h"
#include "support/QtApplication.h"

#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The lines as the plain way breaks them.
std::vector<QString> referenceLines(const QString& text, const QFontMetricsF& metrics, double width) {
    // Words are joined to a line while they fit, and a word wider than the column is cut into
    // pieces. Each candidate is measured as a whole, because kerning can make its width differ
    // from the sum of its letters.
    std::vector<QString> lines;
    // A text without line breaks that fits is returned untouched, leading blanks included; the
    // word loop below would drop a blank at the start.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        metrics.horizontalAdvance(text) <= width)
        return {text};
    // The pair is replaced first. Starting with the single "\r" would turn one "\r\n" into two
    // line ends and add an empty line.
    const QStringList paragraphs = QString(text)
                                       .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                       .split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines.push_back(line);
            line.clear();
            // A single character stays whole even when it is wider than the column; without that
            // limit nothing would be cut off and the loop would not end.
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                // The whole word is known to be too wide, so the search starts one shorter and
                // stops at 1 at the latest.
                qsizetype cut = word.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(word.left(cut)) > width)
                    --cut;
                lines.push_back(word.left(cut));
                word = word.mid(cut);
            }
            // The rest of a cut word opens the next line, where the words after it may still join.
            line = word;
        }
        // Added even when empty, so a blank paragraph keeps its line.
        lines.push_back(line);
    }
    // Empty lines at the end are dropped, but one line stays, so a text of nothing but line breaks
    // gives one empty line.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

QFont font(const char* family, int pixels) {
    QFont f(QString::fromLatin1(family));
    // A size in pixels, unlike one in points, does not change with the screen's resolution.
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TEST(ReportTextWrap, LinesAreCutWhereTryingEveryShorterPieceCutsThem) {
    testsupport::ensureQtApplication();
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // outside the basic plane: two units
    // Each text aims at one hard case. In the kerned pairs, for one, adding up the widths of
    // single letters would put the cut in another place than measuring the piece.
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"a key without blanks", QString(200, QLatin1Char('W'))},
        {"narrow and wide letters", QString::fromLatin1("iWlWmI.W").repeated(25)},
        {"words, then one too long, then words",
         QString::fromLatin1("a note on https://example.org/") + QString(120, QLatin1Char('x')) +
             QString::fromLatin1("/end and some words after it to fill a line or two")},
        {"line breaks of every kind",
         QString::fromLatin1("first\r\nsecond\rthird\n\n") + QString(80, QLatin1Char('M'))},
        {"letters of two units", clef.repeated(60)},
        {"kerned pairs", QString::fromLatin1("AVAWATAYToVaWaYo").repeated(12)},
    };
    const struct {
        const char* family;
        int pixels;
    } fonts[] = {{"DejaVu Sans", 139}, {"Arial", 111}, {"DejaVu Serif", 97}};
    for (const auto& f : fonts) {
        const QFontMetricsF metrics(font(f.family, f.pixels));
        // A width of 1 is far narrower than the letters, so it drives the cutting down to its
        // shortest pieces.
        for (const double width : {3600.0, 1000.0, 1.0}) {
            for (const auto& t : texts) {
                SCOPED_TRACE(std::string(f.family) + ", width " + std::to_string(int(width)) + ": " + t.name);
                std::vector<QString> lines;
                print::WrapText(t.text, metrics, width, lines);
                EXPECT_EQ(lines, referenceLines(t.text, metrics, width));
            }
        }
    }
}

TEST(ReportTextWrap, ACutKeepsTheLongestBeginningThatFits) {
    testsupport::ensureQtApplication();
    const QFontMetricsF metrics(font("DejaVu Sans", 139));
    const QString name = QString(30, QLatin1Char('W')) + QString::fromLatin1(", ") + QString(20, QLatin1Char('W'));
    // The name has 30 + 2 + 20 = 52 characters. A width equal to its own still fits. At width 1
    // nothing is kept, whereas wrapping puts at least one character on a line.
    const struct {
        double width;
        qsizetype expected; // characters kept; -1: as many as fit
    } cases[] = {{1e9, name.size()}, {metrics.horizontalAdvance(name), name.size()}, {2000, -1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString cut = print::CutText(name, metrics, c.width);
        if (c.expected >= 0) {
            EXPECT_EQ(cut.size(), c.expected);
            continue;
        }
        // Three checks fix the cut without knowing its length: it fits, one character more would
        // not, and it is the beginning of the name.
        EXPECT_LE(metrics.horizontalAdvance(cut), c.width);
        EXPECT_GT(metrics.horizontalAdvance(name.left(cut.size() + 1)), c.width);
        EXPECT_TRUE(name.startsWith(cut));
    }
}

} // namespace
