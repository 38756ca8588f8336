#include "print/ReportTextWrap.h"

#include <QStringList>

#include <algorithm>

namespace print {

TextCuts::TextCuts(const QFontMetricsF& metrics, const QString& text) : metrics_(metrics), text_(text) {}

double TextCuts::measured(qsizetype from, qsizetype count) const {
    return metrics_.horizontalAdvance(text_.mid(from, count));
}

qsizetype TextCuts::Fitting(qsizetype from, double width) {
    const qsizetype size = text_.size();
    if (from >= size)
        return 0;
    if (sums_.empty()) {
        sums_.reserve(std::size_t(size) + 1);
        sums_.push_back(0);
        for (qsizetype i = 0; i < size; ++i) {
            // A character outside the basic plane is two units: its width goes with the first.
            if (text_[i].isHighSurrogate() && i + 1 < size && text_[i + 1].isLowSurrogate()) {
                sums_.push_back(sums_.back() + measured(i, 2));
                sums_.push_back(sums_.back());
                ++i;
                continue;
            }
            sums_.push_back(sums_.back() + metrics_.horizontalAdvance(text_[i]));
        }
    }
    // As many characters as their widths added up allow...
    const auto end = std::upper_bound(sums_.begin() + from, sums_.end(), sums_[std::size_t(from)] + width);
    qsizetype fit = qsizetype(end - sums_.begin()) - 1 - from;
    // ...then settled by the piece's own measure: drawn together, characters may take a little more or less room
    // than alone (kerning, shaping).
    while (from + fit < size && measured(from, fit + 1) <= width)
        ++fit;
    while (fit > 0 && measured(from, fit) > width)
        --fit;
    return fit;
}

void WrapText(const QString& text, const QFontMetricsF& metrics, double width, std::vector<QString>& lines) {
    lines.clear();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        metrics.horizontalAdvance(text) <= width) {
        lines.push_back(text);
        return;
    }
    const QStringList paragraphs = QString(text)
                                       .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                       .split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = std::move(candidate);
                continue;
            }
            if (!line.isEmpty())
                lines.push_back(line);
            // A word wider than the column fills line after line with as much of it as fits (at least one
            // character); what is left begins the next line.
            qsizetype from = 0;
            if (word.size() > 1) {
                TextCuts cuts(metrics, word);
                while (word.size() - from > 1) {
                    const qsizetype fit = cuts.Fitting(from, width);
                    if (fit >= word.size() - from)
                        break;
                    const qsizetype cut = std::max<qsizetype>(1, fit);
                    lines.push_back(word.mid(from, cut));
                    from += cut;
                }
            }
            line = word.mid(from);
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().isEmpty() && lines.size() > 1)
        lines.pop_back();
}

QString CutText(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return text.left(TextCuts(metrics, text).Fitting(0, width));
}

} // namespace print
