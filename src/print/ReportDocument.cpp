#include "print/ReportDocument.h"

#include "runtime/Picture.h"
#include "ui/Dialogs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace print {

namespace {

// Sums are kept in ten-thousandths so that adding many amounts does not drift as binary fractions do.
constexpr double SumScale = 10000.0;

struct Segment {
    enum class Kind { Literal, Field, Group, Sum, Count, Page, Pages };
    Kind kind = Kind::Literal;
    std::string literal;
    int index = 0;
};

// Reads "{n}", "{group}", "{sum:n}", "{count}", "{page}", "{pages}" and "{{"; anything else stays as it is.
std::vector<Segment> compileTemplate(const std::string& text) {
    std::vector<Segment> segments;
    auto literal = [&](std::string_view part) {
        if (segments.empty() || segments.back().kind != Segment::Kind::Literal)
            segments.push_back({});
        segments.back().literal.append(part);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) {
            literal(std::string_view(text).substr(at));
            break;
        }
        literal(std::string_view(text).substr(at, open - at));
        if (open + 1 < text.size() && text[open + 1] == '{') {
            literal("{");
            at = open + 2;
            continue;
        }
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            literal(std::string_view(text).substr(open));
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        auto number = [](std::string_view digits) {
            if (digits.empty() ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return 0;
            return std::stoi(std::string(digits));
        };
        Segment segment;
        if (name == "group")
            segment.kind = Segment::Kind::Group;
        else if (name == "count")
            segment.kind = Segment::Kind::Count;
        else if (name == "page")
            segment.kind = Segment::Kind::Page;
        else if (name == "pages")
            segment.kind = Segment::Kind::Pages;
        else if (name.rfind("sum:", 0) == 0 && number(std::string_view(name).substr(4)) > 0) {
            segment.kind = Segment::Kind::Sum;
            segment.index = number(std::string_view(name).substr(4));
        } else if (number(name) > 0) {
            segment.kind = Segment::Kind::Field;
            segment.index = number(name);
        } else {
            literal(std::string_view(text).substr(open, close - open + 1));
            at = close + 1;
            continue;
        }
        segments.push_back(std::move(segment));
        at = close + 1;
    }
    return segments;
}

QFont qtFont(const ReportFont& font) {
    QFont qt(QString::fromStdString(font.family));
    // Sized in the report's own units, so text measures the same on every device.
    qt.setPixelSize(std::max(1, int(std::lround(font.points * UnitsPerInch / 72.0))));
    qt.setWeight(QFont::Weight(std::clamp(font.weight, 100, 900)));
    qt.setItalic(font.italic);
    qt.setHintingPreference(QFont::PreferNoHinting);
    return qt;
}

struct Totals {
    std::int64_t count = 0;
    std::vector<std::int64_t> sums; // by field number

    void clear() {
        count = 0;
        std::fill(sums.begin(), sums.end(), 0);
    }
};

} // namespace

// One walk over the rows: places the bands on pages and draws those that fall on the pages wanted.
class ReportDocument::Walk {
public:
    Walk(ReportDocument& document, int first, int last, const std::function<QPainter*(int)>* painterFor,
         ui::Progress* progress, int percentFrom, int percentSpan)
        : doc_(document), layout_(document.layout_), first_(first), last_(last), painterFor_(painterFor),
          progress_(progress), percentFrom_(percentFrom), percentSpan_(percentSpan) {
        compileBand(layout_.pageHeader);
        compileBand(layout_.pageFooter);
        for (const ReportGroup& group : layout_.groups) {
            compileBand(group.header);
            compileBand(group.footer);
        }
        compileBand(layout_.detail);
        compileBand(layout_.summary);
        groupTotals_.resize(layout_.groups.size(), Totals{0, std::vector<std::int64_t>(std::size_t(maxSumField_ + 1))});
        reportTotals_.sums.assign(std::size_t(maxSumField_ + 1), 0);
        bodyTop_ = layout_.marginTop + layout_.pageHeader.height;
        bodyBottom_ = layout_.pageHeight() - layout_.marginBottom - layout_.pageFooter.height;
    }

    RenderStatus Run() {
        if (!doc_.source_.Reset())
            return RenderStatus::Failed;
        expected_ = doc_.source_.Expected();
        startPage();
        bool haveRow = false;
        while (!stopped_) {
            if (!doc_.source_.Next(*current_))
                break;
            ++rows_;
            if (cancelled())
                return RenderStatus::Cancelled;
            std::size_t level = layout_.groups.size();
            if (!haveRow)
                level = 0;
            else
                for (std::size_t g = 0; g < layout_.groups.size(); ++g)
                    if (field(*current_, layout_.groups[g].field) != field(*previous_, layout_.groups[g].field)) {
                        level = g;
                        break;
                    }
            if (haveRow)
                closeGroups(level);
            for (std::size_t g = level; g < layout_.groups.size() && !stopped_; ++g) {
                const ReportGroup& group = layout_.groups[g];
                if (group.newPage && haveRow && y_ > bodyTop_)
                    newPage();
                place(group.header, current_, &field(*current_, group.field), &groupTotals_[g]);
            }
            place(layout_.detail, current_, nullptr, &reportTotals_);
            add(*current_);
            haveRow = true;
            std::swap(current_, previous_);
        }
        if (!stopped_) {
            if (haveRow)
                closeGroups(0);
            place(layout_.summary, haveRow ? previous_ : nullptr, nullptr, &reportTotals_);
            if (!stopped_)
                endPage();
        }
        doc_.rows_ = rows_;
        if (!painterFor_)
            doc_.pages_ = page_;
        return RenderStatus::Completed;
    }

private:
    struct Compiled {
        std::vector<Segment> segments;
        QFont font;
        double ascent = 0;
    };

    void compileBand(const ReportBand& band) {
        for (const ReportElement& element : band.elements) {
            if (element.kind != ReportElement::Kind::Text)
                continue;
            Compiled compiled{compileTemplate(element.text), qtFont(element.font), 0};
            for (const Segment& s : compiled.segments)
                if (s.kind == Segment::Kind::Sum)
                    maxSumField_ = std::max(maxSumField_, s.index);
            compiled_.emplace(&element, std::move(compiled));
        }
    }

    static const std::string& field(const ReportRow& row, int number) {
        static const std::string none;
        return number >= 1 && std::size_t(number) <= row.fields.size() ? row.fields[std::size_t(number - 1)] : none;
    }

    bool cancelled() {
        if (!progress_)
            return false;
        if (expected_ > 0) {
            const int percent = percentFrom_ + int(std::min<std::int64_t>(rows_, expected_) * percentSpan_ / expected_);
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                progress_->setPercent(percent);
            }
        }
        return progress_->cancelled();
    }

    void add(const ReportRow& row) {
        auto addTo = [&](Totals& totals) {
            ++totals.count;
            for (std::size_t n = 1; n < totals.sums.size(); ++n)
                totals.sums[n] += std::llround(runtime::readNumber(field(row, int(n))) * SumScale);
        };
        addTo(reportTotals_);
        for (Totals& totals : groupTotals_)
            addTo(totals);
    }

    // Closes the groups from the innermost out to level.
    void closeGroups(std::size_t level) {
        for (std::size_t g = layout_.groups.size(); g-- > level && !stopped_;) {
            const ReportGroup& group = layout_.groups[g];
            place(group.footer, previous_, &field(*previous_, group.field), &groupTotals_[g]);
            groupTotals_[g].clear();
        }
    }

    bool drawing() const { return painterFor_ && page_ >= first_ && page_ <= last_; }

    void startPage() {
        ++page_;
        if (painterFor_ && page_ > last_) {
            stopped_ = true;
            return;
        }
        painter_ = drawing() ? (*painterFor_)(page_) : nullptr;
        y_ = layout_.marginTop;
        if (!layout_.pageHeader.empty())
            draw(layout_.pageHeader, y_, lastRow_, nullptr, &reportTotals_, nullptr);
        y_ = bodyTop_;
    }

    void endPage() {
        if (!layout_.pageFooter.empty())
            draw(layout_.pageFooter, bodyBottom_, lastRow_, nullptr, &reportTotals_, nullptr);
    }

    void newPage() {
        endPage();
        startPage();
    }

    const ReportElement* growing(const ReportBand& band) const {
        for (const ReportElement& element : band.elements)
            if (element.kind == ReportElement::Kind::Text && element.grows)
                return &element;
        return nullptr;
    }

    // Places a band at the current position, on a new page when it does not fit; a band with a memo flows on.
    void place(const ReportBand& band, const ReportRow* row, const std::string* group, const Totals* totals) {
        if (band.empty() || stopped_)
            return;
        if (row)
            lastRow_ = row;
        const ReportElement* memo = growing(band);
        if (!memo) {
            if (y_ + band.height > bodyBottom_ && y_ > bodyTop_)
                newPage();
            if (stopped_)
                return;
            draw(band, y_, row, group, totals, nullptr);
            y_ += band.height;
            return;
        }
        const Compiled& compiled = compiled_.at(memo);
        expand(compiled.segments, row, group, totals, text_);
        wrap(QString::fromStdString(text_), compiled.font, memo->width, lines_);
        const int lineHeight = std::max(1, memo->height);
        // What stands below the memo's first line moves down as the memo grows.
        const int memoBottom = memo->y + memo->height;
        const int below = std::max(0, band.height - memoBottom);
        const int grown = memo->y + int(lines_.size()) * lineHeight;
        const int height = std::max(band.height, grown + below);
        if (y_ + height > bodyBottom_ && y_ > bodyTop_ &&
            (y_ + std::max(band.height, memo->y + lineHeight) > bodyBottom_))
            newPage();
        if (stopped_)
            return;
        std::size_t from = 0;
        int top = y_;
        int memoTop = y_ + memo->y;
        bool firstPart = true;
        while (!stopped_) {
            const int room = std::max(0, (bodyBottom_ - memoTop) / lineHeight);
            // A page too short for one line still takes one, so the memo always moves on.
            const std::size_t fits = std::max<std::size_t>(1, std::min<std::size_t>(lines_.size() - from, room));
            const std::size_t to = std::min(lines_.size(), from + (lines_.empty() ? 0 : fits));
            if (firstPart)
                draw(band, top, row, group, totals, memo, BandPart::Above);
            drawLines(*memo, compiled, memoTop, from, to);
            if (to >= lines_.size()) {
                // The rest of the band follows the memo's last line, on the next page when it does not fit here.
                int memoEnd = memoTop + int(to - from) * lineHeight;
                if (below > 0 && memoEnd + below > bodyBottom_ && memoEnd > bodyTop_ && hasBelow(band, *memo)) {
                    newPage();
                    if (stopped_)
                        return;
                    firstPart = false;
                    memoEnd = y_;
                }
                draw(band, memoEnd - memoBottom, row, group, totals, memo, BandPart::Below);
                y_ = firstPart ? std::max(top + height, memoEnd + below) : memoEnd + below;
                return;
            }
            from = to;
            newPage();
            firstPart = false;
            memoTop = y_;
        }
    }

    // Whether the band has elements below the memo's first line.
    static bool hasBelow(const ReportBand& band, const ReportElement& memo) {
        return std::any_of(band.elements.begin(), band.elements.end(),
                           [&](const ReportElement& e) { return &e != &memo && e.y >= memo.y + memo.height; });
    }

    void expand(const std::vector<Segment>& segments, const ReportRow* row, const std::string* group,
                const Totals* totals, std::string& out) const {
        out.clear();
        for (const Segment& s : segments) {
            switch (s.kind) {
            case Segment::Kind::Literal:
                out += s.literal;
                break;
            case Segment::Kind::Field:
                if (row)
                    out += field(*row, s.index);
                break;
            case Segment::Kind::Group:
                if (group)
                    out += *group;
                break;
            case Segment::Kind::Sum:
                if (totals && std::size_t(s.index) < totals->sums.size())
                    out += sumText(double(totals->sums[std::size_t(s.index)]) / SumScale);
                break;
            case Segment::Kind::Count:
                if (totals)
                    out += std::to_string(totals->count);
                break;
            case Segment::Kind::Page:
                out += std::to_string(page_);
                break;
            case Segment::Kind::Pages:
                out += std::to_string(doc_.pages_);
                break;
            }
        }
    }

    std::string sumText(double value) const {
        return picture_.empty() ? runtime::plainNumber(value) : runtime::formatPicture(value, picture_);
    }

    // Breaks text into lines no wider than width, at blanks where it can, within a word where it must.
    static void wrap(const QString& text, const QFont& font, int width, std::vector<QString>& lines) {
        lines.clear();
        const QFontMetricsF metrics(font);
        const QStringList paragraphs = QString(text)
                                           .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                           .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                           .split(QLatin1Char('\n'));
        for (const QString& paragraph : paragraphs) {
            QString line;
            const QStringList words = paragraph.split(QLatin1Char(' '));
            for (QString word : words) {
                QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (metrics.horizontalAdvance(candidate) <= width) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty())
                    lines.push_back(line);
                line.clear();
                while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                    qsizetype cut = word.size() - 1;
                    while (cut > 1 && metrics.horizontalAdvance(word.left(cut)) > width)
                        --cut;
                    lines.push_back(word.left(cut));
                    word = word.mid(cut);
                }
                line = word;
            }
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().isEmpty() && lines.size() > 1)
            lines.pop_back();
    }

    static int alignment(ReportAlign align) {
        switch (align) {
        case ReportAlign::Centre:
            return Qt::AlignHCenter;
        case ReportAlign::Right:
            return Qt::AlignRight;
        case ReportAlign::Left:
            break;
        }
        return Qt::AlignLeft;
    }

    void drawLines(const ReportElement& memo, const Compiled& compiled, int top, std::size_t from, std::size_t to) {
        if (!painter_)
            return;
        painter_->setFont(compiled.font);
        painter_->setPen(Qt::black);
        for (std::size_t n = from; n < to; ++n)
            painter_->drawText(
                QRectF(memo.x + layout_.marginLeft, top + int(n - from) * memo.height, memo.width, memo.height),
                alignment(memo.align) | Qt::AlignVCenter | Qt::TextSingleLine, lines_[n]);
    }

    // Of a band with a memo: the elements beside and above the memo's first line, or those below it.
    enum class BandPart { Whole, Above, Below };

    // Draws a band's elements (or a part of them) at top, leaving out the memo (drawn by lines).
    void draw(const ReportBand& band, int top, const ReportRow* row, const std::string* group, const Totals* totals,
              const ReportElement* memo, BandPart part = BandPart::Whole) {
        if (!painter_)
            return;
        for (const ReportElement& e : band.elements) {
            if (&e == memo)
                continue;
            if (memo && part != BandPart::Whole && (e.y >= memo->y + memo->height) != (part == BandPart::Below))
                continue;
            const QRectF box(e.x + layout_.marginLeft, top + e.y, e.width, e.height);
            switch (e.kind) {
            case ReportElement::Kind::Text: {
                const Compiled& compiled = compiled_.at(&e);
                picture_ = e.picture;
                expand(compiled.segments, row, group, totals, text_);
                painter_->setFont(compiled.font);
                painter_->setPen(Qt::black);
                painter_->drawText(box, alignment(e.align) | Qt::AlignVCenter | Qt::TextSingleLine,
                                   QString::fromStdString(text_));
                break;
            }
            case ReportElement::Kind::Line:
                painter_->setPen(QPen(Qt::black, e.lineWidth));
                painter_->drawLine(box.topLeft(), box.bottomRight());
                break;
            case ReportElement::Kind::Box:
                painter_->setPen(QPen(Qt::black, e.lineWidth));
                painter_->setBrush(Qt::NoBrush);
                painter_->drawRect(box);
                break;
            case ReportElement::Kind::Image:
                if (!e.image.isNull())
                    painter_->drawImage(box, e.image);
                break;
            }
        }
        picture_.clear();
    }

    ReportDocument& doc_;
    const ReportLayout& layout_;
    int first_;
    int last_;
    const std::function<QPainter*(int)>* painterFor_;
    ui::Progress* progress_;
    int percentFrom_;
    int percentSpan_;

    std::unordered_map<const ReportElement*, Compiled> compiled_;
    int maxSumField_ = 0;
    std::vector<Totals> groupTotals_;
    Totals reportTotals_;
    ReportRow buffers_[2];
    ReportRow* current_ = &buffers_[0];
    ReportRow* previous_ = &buffers_[1];
    const ReportRow* lastRow_ = nullptr;
    std::int64_t rows_ = 0;
    std::int64_t expected_ = -1;
    int lastPercent_ = -1;

    int page_ = 0;
    int y_ = 0;
    int bodyTop_ = 0;
    int bodyBottom_ = 0;
    bool stopped_ = false;
    QPainter* painter_ = nullptr;
    std::string text_;
    std::string picture_;
    std::vector<QString> lines_;
};

ReportDocument::ReportDocument(const ReportLayout& layout, ReportSource& source) : layout_(layout), source_(source) {}

ReportDocument::~ReportDocument() = default;

RenderStatus ReportDocument::Count(ui::Progress* progress) {
    pages_ = 0;
    return Walk(*this, 0, 0, nullptr, progress, 0, 100).Run();
}

RenderStatus ReportDocument::Draw(int first, int last, const std::function<QPainter*(int)>& painterFor,
                                  ui::Progress* progress) {
    int from = 0;
    int span = 100;
    if (!Counted()) {
        if (RenderStatus status = Walk(*this, 0, 0, nullptr, progress, 0, 50).Run(); status != RenderStatus::Completed)
            return status;
        from = span = 50;
    }
    first = std::max(first, 1);
    last = std::min(last, pages_);
    if (first > last)
        return RenderStatus::Completed;
    return Walk(*this, first, last, &painterFor, progress, from, span).Run();
}

RenderStatus ReportDocument::Draw(QPagedPaintDevice& device, ui::Progress* progress) {
    QPainter painter;
    const double scaleX = device.logicalDpiX() / double(UnitsPerInch);
    const double scaleY = device.logicalDpiY() / double(UnitsPerInch);
    bool failed = false;
    const std::function<QPainter*(int)> painterFor = [&](int page) -> QPainter* {
        if (!painter.isActive()) {
            if (!painter.begin(&device)) {
                failed = true;
                return nullptr;
            }
        } else if (page > 1 && !device.newPage()) {
            failed = true;
        }
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        return &painter;
    };
    const RenderStatus status = Draw(1, std::numeric_limits<int>::max(), painterFor, progress);
    if (painter.isActive())
        painter.end();
    return failed ? RenderStatus::Failed : status;
}

QImage ReportDocument::PageImage(int page, double dotsPerInch) {
    if (!Counted() && Count() != RenderStatus::Completed)
        return {};
    if (page < 1 || page > pages_)
        return {};
    const double scale = dotsPerInch / UnitsPerInch;
    QImage image(std::max(1, int(std::lround(layout_.pageWidth() * scale))),
                 std::max(1, int(std::lround(layout_.pageHeight() * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    if (Draw(page, page, [&](int) { return &painter; }) != RenderStatus::Completed)
        return {};
    return image;
}

} // namespace print
