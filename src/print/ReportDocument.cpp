/*
 * Renders a paged report by walking its rows in one of two modes: without a painter callback the
 * walk counts pages, with one it draws a range of them. Each walk resets the source, compares a
 * row with the one before it to close and open groups, and sends the bands through place, which
 * breaks pages and moves y_ down. Both modes work out page breaks with the same code, because a
 * null painter_ skips just the drawing. Counting has to come first: it sets pages_, which
 * "{pages}" prints and which limits the range to draw, so the drawing methods count by themselves
 * when needed.
 */
#include "print/ReportDocument.h"

#include "print/ReportTextWrap.h"
#include "runtime/Picture.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace print {

namespace {

// How long work under a progress window holds the other windows at most before they get their turn.
constexpr std::chrono::milliseconds HoldsAtMost{50};

// Sums are kept in ten-thousandths so that adding many amounts does not drift as binary fractions do.
constexpr double SumScale = 10000.0;

// One part of a compiled text. index is the field number, from 1, for Field and Sum; literal is
// filled for Literal alone.
struct Segment {
    enum class Kind { Literal, Field, Group, Sum, Count, Page, Pages };
    Kind kind = Kind::Literal;
    std::string literal;
    int index = 0;
};

// Reads "{n}", "{group}", "{sum:n}", "{count}", "{page}", "{pages}" and "{{"; anything else stays as it is.
std::vector<Segment> compileTemplate(const std::string& text) {
    // For example "Total {sum:3} of {{x}" becomes the literal "Total ", a Sum with index 3 and the
    // literal " of {x}".
    std::vector<Segment> segments;
    // Appends to the last segment when that is a literal, so an escaped brace or an unknown name
    // joins the text around it.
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
        // A brace that is not closed makes the rest of the text literal.
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            literal(std::string_view(text).substr(open));
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        // Answers 0 for anything but digits. As fields count from 1, 0 serves as "not a field", so
        // "{0}" and "{abc}" are both printed as written.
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

// The one place a report font becomes a Qt font; drawing, wrapping and ReportTextWidths all go
// through it, so their widths agree. With 1000 units to the inch, 10 points give 10 * 1000 / 72 =
// 138.9, a pixel size of 139. Hinting is turned off because it would fit glyphs to the device's
// pixels and change their widths.
QFont qtFont(const ReportFont& font) {
    QFont qt(QString::fromStdString(font.family));
    // Sized in the report's own units, so text measures the same on every device.
    qt.setPixelSize(std::max(1, int(std::lround(font.points * UnitsPerInch / 72.0))));
    qt.setWeight(QFont::Weight(std::clamp(font.weight, 100, 900)));
    qt.setItalic(font.italic);
    qt.setHintingPreference(QFont::PreferNoHinting);
    return qt;
}

// Running totals of one group or of the whole report. sums is indexed directly by field number, so
// entry 0 stands for no field; clear keeps the size, which add and expand rely on.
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
    // The order here matters: compiling the bands finds the highest summed field, which sizes the
    // totals, and laying out a growing page band needs both the compiled texts and the totals.
    // painterFor is kept as a pointer, so the function has to outlive the walk.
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
        // Page bands that grow are as tall as their texts need on the first page, on every page.
        headerHeight_ = grows(layout_.pageHeader)
                            ? layOut(layout_.pageHeader, nullptr, nullptr, &reportTotals_, pageBand_)
                            : layout_.pageHeader.height;
        footerHeight_ = grows(layout_.pageFooter)
                            ? layOut(layout_.pageFooter, nullptr, nullptr, &reportTotals_, pageBand_)
                            : layout_.pageFooter.height;
        // The body is the space between the page bands, the same on each page. A page 11000 high
        // with margins of 500, a header of 300 and a footer of 200 has its body from 800 to 10300.
        bodyTop_ = layout_.marginTop + headerHeight_;
        bodyBottom_ = layout_.pageHeight() - layout_.marginBottom - footerHeight_;
    }

    // Goes through the source once. A cancelled or failed run returns before it stores anything in
    // the document, so a count that was broken off leaves the document uncounted. A source without
    // rows still gives one page, with the page bands and the summary.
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
            // level is the outermost group whose field changed; that group and all inside it are
            // closed and opened again. With three groups and rows (A, 1, x) then (A, 2, x), level
            // is 1, so the third group restarts too although its value is the same. The number of
            // groups means no change, and the first row opens them all.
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
                // No break before the first row or when the body is still empty, as that would
                // leave a page with nothing but its page bands.
                if (group.newPage && haveRow && y_ > bodyTop_)
                    newPage();
                place(group.header, current_, &field(*current_, group.field), &groupTotals_[g]);
            }
            place(layout_.detail, current_, nullptr, &reportTotals_);
            // Added after the detail band is placed and after the old groups are closed: the
            // closing footers leave this row out, and a total printed in a detail covers the rows
            // before it.
            add(*current_);
            haveRow = true;
            // Swapping the two buffers keeps this row for the next comparison and for the group
            // footers without copying its fields; the next read overwrites the older row.
            std::swap(current_, previous_);
        }
        if (!stopped_) {
            if (haveRow)
                closeGroups(0);
            // After the swap the last row read is in previous_, so the summary can still print its
            // fields. Without rows it gets null and its field parts stay empty.
            place(layout_.summary, haveRow ? previous_ : nullptr, nullptr, &reportTotals_);
            if (!stopped_)
                endPage();
        }
        doc_.rows_ = rows_;
        // Only the counting walk may set the page count: a drawing walk that stops early has page_
        // one past the last page wanted.
        if (!painterFor_)
            doc_.pages_ = page_;
        return RenderStatus::Completed;
    }

private:
    struct Compiled {
        std::vector<Segment> segments;
        QFont font;
        QFontMetricsF metrics; // of the font: texts are measured once a row for their lines
    };

    // Compiles each text once per walk, so a row costs no parsing or font set-up. The map is keyed
    // by the element's address, so the layout's elements must stay where they are while the walk
    // runs.
    void compileBand(const ReportBand& band) {
        for (const ReportElement& element : band.elements) {
            if (element.kind != ReportElement::Kind::Text)
                continue;
            const QFont font = qtFont(element.font);
            Compiled compiled{compileTemplate(element.text), font, QFontMetricsF(font)};
            for (const Segment& s : compiled.segments)
                if (s.kind == Segment::Kind::Sum)
                    maxSumField_ = std::max(maxSumField_, s.index);
            compiled_.emplace(&element, std::move(compiled));
        }
    }

    // Fields are numbered from 1: number 3 reads fields[2]. A number outside the row gives a
    // shared empty string; it is static because callers keep the address of the result as the
    // group value.
    static const std::string& field(const ReportRow& row, int number) {
        static const std::string none;
        return number >= 1 && std::size_t(number) <= row.fields.size() ? row.fields[std::size_t(number - 1)] : none;
    }

    bool cancelled() {
        if (!progress_)
            return false;
        if (expected_ > 0) {
            // The walk's share of the bar: with percentFrom_ 50, percentSpan_ 50 and 30 of 120
            // rows read, 50 + 30 * 50 / 120 gives 62. The min keeps it in range when more rows
            // come than expected.
            const int percent = percentFrom_ + int(std::min<std::int64_t>(rows_, expected_) * percentSpan_ / expected_);
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                progress_->setPercent(percent);
            }
        }
        // However long a row takes, the other windows (and Cancel) get their turn within a moment.
        if (const auto now = std::chrono::steady_clock::now(); now - answered_ >= HoldsAtMost) {
            ui::LogicalThreads::instance().yield();
            answered_ = std::chrono::steady_clock::now();
        }
        return progress_->cancelled();
    }

    void add(const ReportRow& row) {
        auto addTo = [&](Totals& totals) {
            ++totals.count;
            // Each amount is rounded to a whole number of ten-thousandths before adding: 0.1 and
            // 0.2 become 1000 and 2000, and the sum 3000 prints as 0.3 exactly. Fields up to the
            // highest one summed are added, whether or not a text uses them.
            for (std::size_t n = 1; n < totals.sums.size(); ++n)
                totals.sums[n] += std::llround(runtime::readNumber(field(row, int(n))) * SumScale);
        };
        addTo(reportTotals_);
        for (Totals& totals : groupTotals_)
            addTo(totals);
    }

    // Closes the groups from the innermost out to level.
    void closeGroups(std::size_t level) {
        // Footers print from previous_ because the row that caused the change is already in
        // current_. The totals are cleared after the footer has shown them, ready for the next
        // group at this level.
        for (std::size_t g = layout_.groups.size(); g-- > level && !stopped_;) {
            const ReportGroup& group = layout_.groups[g];
            place(group.footer, previous_, &field(*previous_, group.field), &groupTotals_[g]);
            groupTotals_[g].clear();
        }
    }

    bool drawing() const { return painterFor_ && page_ >= first_ && page_ <= last_; }

    // A null painter_ makes the drawing methods return at once while positions are still worked
    // out, which is how pages before the range are passed over. Going past the last page wanted
    // sets stopped_, and the loops end without reading the remaining rows.
    void startPage() {
        ++page_;
        if (painterFor_ && page_ > last_) {
            stopped_ = true;
            return;
        }
        painter_ = drawing() ? (*painterFor_)(page_) : nullptr;
        y_ = layout_.marginTop;
        // Run starts page 1 before it reads a row, so lastRow_ is null for that header and its
        // field parts come out empty.
        if (!layout_.pageHeader.empty())
            drawWhole(layout_.pageHeader, y_, lastRow_);
        y_ = bodyTop_;
    }

    void endPage() {
        // The footer stands at the fixed bottom of the body, however far down y_ has come.
        if (!layout_.pageFooter.empty())
            drawWhole(layout_.pageFooter, bodyBottom_, lastRow_);
    }

    void newPage() {
        endPage();
        startPage();
    }

    static bool grows(const ReportBand& band) {
        return std::any_of(band.elements.begin(), band.elements.end(),
                           [](const ReportElement& e) { return e.kind == ReportElement::Kind::Text && e.grows; });
    }

    // Places a band at the current position, on a new page when it does not fit. A band whose texts grow is laid
    // out for its row first; taller than a page, it flows on over the pages a line at a time.
    void place(const ReportBand& band, const ReportRow* row, const std::string* group, const Totals* totals) {
        if (band.empty() || stopped_)
            return;
        // Set before a page break below can happen, so the page bands drawn by that break show the
        // row being placed.
        if (row)
            lastRow_ = row;
        if (!grows(band)) {
            // The second test lets a band taller than the body go onto an empty page as it is;
            // without it such a band would leave a blank page first.
            if (y_ + band.height > bodyBottom_ && y_ > bodyTop_)
                newPage();
            if (stopped_)
                return;
            draw(band, y_, row, group, totals);
            y_ += band.height;
            return;
        }
        const int height = layOut(band, row, group, totals, body_);
        // A grown band moves to a new page as a whole if it fits on one; a taller one starts here
        // and is split below.
        if (y_ + height > bodyBottom_ && y_ > bodyTop_ && height <= bodyBottom_ - bodyTop_)
            newPage();
        if (stopped_)
            return;
        // The band's top on the page: once a line has to go on to the next page, all below it goes along.
        int offset = y_;
        const std::vector<Piece>& pieces = body_.pieces;
        for (std::size_t n = 0; n < pieces.size() && !stopped_; ++n) {
            const Piece& piece = pieces[n];
            // Tested just at the first piece of each line, so pieces that share a top stay on the
            // same page. A line already at the top of the body is drawn even if it is too tall, as
            // another page would not help.
            if ((n == 0 || pieces[n - 1].top != piece.top) && offset + piece.rowBottom > bodyBottom_ &&
                offset + piece.top > bodyTop_) {
                newPage();
                if (stopped_)
                    return;
                // offset may go below zero. With a body from 800 to 10300 and a band 9600 high
                // placed at 9000, a line at 1200 to 1400 would end at 10400; it goes to the next
                // page with offset 800 - 1200 = -400 and is drawn at 800. The band then ends at
                // -400 + 9600 = 9200.
                offset = y_ - piece.top;
            }
            drawPiece(body_, piece, offset + piece.top, row, group, totals);
        }
        y_ = offset + height;
    }

    // A page band, its texts grown where they grow, with its top at top.
    void drawWhole(const ReportBand& band, int top, const ReportRow* row) {
        if (!painter_)
            return;
        if (!grows(band)) {
            draw(band, top, row, nullptr, &reportTotals_);
            return;
        }
        layOut(band, row, nullptr, &reportTotals_, pageBand_);
        for (const Piece& piece : pageBand_.pieces)
            drawPiece(pageBand_, piece, top + piece.top, row, nullptr, &reportTotals_);
    }

    // A band cut into what stands on one line of the page: each element, or each wrapped line of a growing text.
    struct Piece {
        const ReportElement* element = nullptr;
        int top = 0;       // from the band's top, once the texts above it have grown
        int rowBottom = 0; // the lowest bottom of the pieces that share this top
        int text = -1;     // the growing text (index into wrapped) whose line this is; -1 for a whole element
        std::size_t line = 0;
    };
    struct BandLayout {
        std::vector<Piece> pieces;
        std::vector<std::vector<QString>> wrapped; // the lines of the band's growing texts
    };

    // Wraps the band's growing texts for the row and places its pieces: a text that needs more lines makes its
    // band taller by them, and moves down whatever stands below its first line. Answers the band's height.
    int layOut(const ReportBand& band, const ReportRow* row, const std::string* group, const Totals* totals,
               BandLayout& out) {
        std::vector<Piece>& pieces = out.pieces;
        std::vector<std::vector<QString>>& wrapped = out.wrapped;
        // One line of the design on which growing texts start: extra is the height added by their
        // further lines, bottom the design position from which elements are pushed down by it.
        struct Growth {
            int top;
            int bottom;
            int extra;
        };
        std::vector<Growth> growths;
        std::vector<int> textOf(band.elements.size(), -1);
        std::size_t texts = 0;
        for (std::size_t i = 0; i < band.elements.size(); ++i) {
            const ReportElement& e = band.elements[i];
            if (e.kind != ReportElement::Kind::Text || !e.grows)
                continue;
            // The slots are kept from row to row and may outnumber this band's texts; the pieces
            // refer to those filled in this call.
            if (wrapped.size() <= texts)
                wrapped.resize(texts + 1);
            const Compiled& compiled = compiled_.at(&e);
            expand(compiled.segments, row, group, totals, text_);
            WrapText(QString::fromStdString(text_), compiled.metrics, e.width, wrapped[texts]);
            // The first line is already part of the design height, so three lines of height 200
            // add 400. An empty text counts as one line.
            const int extra = (std::max<int>(1, int(wrapped[texts].size())) - 1) * std::max(1, e.height);
            textOf[i] = int(texts++);
            // Texts that start on the same line grow side by side: the longest decides.
            auto same = std::find_if(growths.begin(), growths.end(), [&](const Growth& g) { return g.top == e.y; });
            if (same == growths.end())
                growths.push_back({e.y, e.y + e.height, extra});
            else {
                same->bottom = std::max(same->bottom, e.y + e.height);
                same->extra = std::max(same->extra, extra);
            }
        }
        // Moves down by the growth of all texts that end at or above y in the design. If a text at
        // 0 with height 200 grows by 400, an element at 200 moves to 600 and one at 100 stays.
        auto shift = [&](int y) {
            int by = 0;
            for (const Growth& g : growths)
                if (g.bottom <= y)
                    by += g.extra;
            return by;
        };
        pieces.clear();
        for (std::size_t i = 0; i < band.elements.size(); ++i) {
            const ReportElement& e = band.elements[i];
            const int top = e.y + shift(e.y);
            if (textOf[i] < 0) {
                pieces.push_back({&e, top, top + std::max(0, e.height), -1, 0});
                continue;
            }
            const std::vector<QString>& lines = wrapped[std::size_t(textOf[i])];
            const int lineHeight = std::max(1, e.height);
            // A text without lines still gets one piece, so it keeps its place in the page
            // breaking; drawPiece then draws nothing for it.
            for (std::size_t n = 0; n < std::max<std::size_t>(1, lines.size()); ++n) {
                const int at = top + int(n) * lineHeight;
                pieces.push_back({&e, at, at + lineHeight, textOf[i], n});
            }
        }
        // place needs the pieces from top to bottom to split the band. The stable sort leaves
        // pieces with the same top in layout order, so overlapping elements are drawn in the order
        // the layout lists them.
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
        // Gives all pieces with the same top the lowest bottom among them, so the test for a page
        // break looks at the whole line.
        for (std::size_t from = 0; from < pieces.size();) {
            std::size_t to = from;
            int bottom = 0;
            for (; to < pieces.size() && pieces[to].top == pieces[from].top; ++to)
                bottom = std::max(bottom, pieces[to].rowBottom);
            for (; from < to; ++from)
                pieces[from].rowBottom = bottom;
        }
        int grown = 0;
        for (const Growth& g : growths)
            grown += g.extra;
        return band.height + grown;
    }

    void drawPiece(const BandLayout& laid, const Piece& piece, int top, const ReportRow* row, const std::string* group,
                   const Totals* totals) {
        if (!painter_)
            return;
        const ReportElement& e = *piece.element;
        if (piece.text < 0) {
            // drawElement adds the element's own y again, so it is taken off here: a piece due at
            // 1400 whose element has y 200 is passed as 1200.
            drawElement(e, top - e.y, row, group, totals);
            return;
        }
        const std::vector<QString>& lines = laid.wrapped[std::size_t(piece.text)];
        if (piece.line >= lines.size())
            return;
        painter_->setFont(compiled_.at(&e).font);
        painter_->setPen(Qt::black);
        painter_->drawText(QRectF(e.x + layout_.marginLeft, top, e.width, e.height),
                           alignment(e.align) | Qt::AlignVCenter | Qt::TextSingleLine, lines[piece.line]);
    }

    // Builds the text into out, whose storage is reused. A part that has no row, group or totals
    // to read from adds nothing, which is what lets page bands and the summary share this code
    // with the rows.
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
                // Still 0 during the counting walk; the drawing walk prints the number that walk
                // found.
                out += std::to_string(doc_.pages_);
                break;
            }
        }
    }

    // picture_ is set just while drawElement expands its text; sums expanded at other times are
    // written as plain numbers.
    std::string sumText(double value) const {
        return picture_.empty() ? runtime::plainNumber(value) : runtime::formatPicture(value, picture_);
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

    // Draws a band's elements with the band's top at top.
    void draw(const ReportBand& band, int top, const ReportRow* row, const std::string* group, const Totals* totals) {
        if (!painter_)
            return;
        for (const ReportElement& e : band.elements)
            drawElement(e, top, row, group, totals);
    }

    void drawElement(const ReportElement& e, int top, const ReportRow* row, const std::string* group,
                     const Totals* totals) {
        const QRectF box(e.x + layout_.marginLeft, top + e.y, e.width, e.height);
        switch (e.kind) {
        case ReportElement::Kind::Text: {
            const Compiled& compiled = compiled_.at(&e);
            picture_ = e.picture;
            expand(compiled.segments, row, group, totals, text_);
            picture_.clear();
            QString text = QString::fromStdString(text_);
            if (e.cut)
                text = CutText(text, compiled.metrics, e.width);
            painter_->setFont(compiled.font);
            painter_->setPen(Qt::black);
            painter_->drawText(box, alignment(e.align) | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        }
        case ReportElement::Kind::Line:
            // The pen is in report units, as the painter is scaled; a width of 0 is Qt's cosmetic
            // pen, one device pixel wide. The line runs from corner to corner of the box, so a
            // height of 0 makes it horizontal and a width of 0 vertical.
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

    ReportDocument& doc_;
    const ReportLayout& layout_;
    int first_;
    int last_;
    // Null for a counting walk, which then draws nothing and does not look at first_ and last_.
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
    // The row page bands take their fields from; it points into buffers_, and to the latest row
    // given to place.
    const ReportRow* lastRow_ = nullptr;
    std::int64_t rows_ = 0;
    // Zero or less leaves the percentage alone, as there is nothing to divide by.
    std::int64_t expected_ = -1;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point answered_ = std::chrono::steady_clock::now(); // when others last ran

    int page_ = 0;
    int y_ = 0;
    int headerHeight_ = 0;
    int footerHeight_ = 0;
    int bodyTop_ = 0;
    int bodyBottom_ = 0;
    bool stopped_ = false;
    QPainter* painter_ = nullptr;
    std::string text_;
    std::string picture_;
    BandLayout body_;     // the band being placed
    BandLayout pageBand_; // the page header or footer being drawn (a new page may start while a band is placed)
};

// Both are kept by reference, so the layout and the source must outlive the document.
ReportDocument::ReportDocument(const ReportLayout& layout, ReportSource& source) : layout_(layout), source_(source) {}

ReportDocument::~ReportDocument() = default;

RenderStatus ReportDocument::Count(ui::Progress* progress) {
    // Back to 0 first, so that a count that fails or is cancelled leaves Counted() false instead
    // of an old number.
    pages_ = 0;
    return Walk(*this, 0, 0, nullptr, progress, 0, 100).Run();
}

RenderStatus ReportDocument::Draw(int first, int last, const std::function<QPainter*(int)>& painterFor,
                                  ui::Progress* progress) {
    int from = 0;
    int span = 100;
    // When the pages must be counted first, each of the two walks gets half of the progress bar,
    // so it does not start again from 0.
    if (!Counted()) {
        if (RenderStatus status = Walk(*this, 0, 0, nullptr, progress, 0, 50).Run(); status != RenderStatus::Completed)
            return status;
        from = span = 50;
    }
    first = std::max(first, 1);
    last = std::min(last, pages_);
    // A range with no existing page is complete at once; painterFor is not called and the source
    // is not read again.
    if (first > last)
        return RenderStatus::Completed;
    return Walk(*this, first, last, &painterFor, progress, from, span).Run();
}

RenderStatus ReportDocument::Draw(QPagedPaintDevice& device, ui::Progress* progress) {
    QPainter painter;
    const double scaleX = device.logicalDpiX() / double(UnitsPerInch);
    const double scaleY = device.logicalDpiY() / double(UnitsPerInch);
    bool failed = false;
    // The painter begins when page 1 is asked for, after any counting, so cancelling the count
    // leaves the device untouched. Failures are noted in failed because the walk goes on when a
    // painter is null.
    const std::function<QPainter*(int)> painterFor = [&](int page) -> QPainter* {
        if (!painter.isActive()) {
            if (!painter.begin(&device)) {
                failed = true;
                return nullptr;
            }
        } else if (page > 1 && !device.newPage()) {
            failed = true;
        }
        // The painter is the same for all pages, so the scale is set afresh each time; otherwise
        // it would multiply. At 600 dots per inch one report unit is 0.6 of a dot.
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        return &painter;
    };
    const RenderStatus status = Draw(1, std::numeric_limits<int>::max(), painterFor, progress);
    if (painter.isActive())
        painter.end();
    // A device failure outweighs the walk's own status, which may well be Completed.
    return failed ? RenderStatus::Failed : status;
}

// Each call walks the rows from the first one up to the page asked for, so later pages take
// longer. A page 8500 by 11000 units at 100 dots per inch gives 850 by 1100 pixels. A failed count
// or walk also answers a null image.
QImage ReportDocument::PageImage(int page, double dotsPerInch) {
    if (!Counted() && Count() != RenderStatus::Completed)
        return {};
    if (page < 1 || page > pages_)
        return {};
    const double scale = dotsPerInch / UnitsPerInch;
    QImage image(std::max(1, int(std::lround(layout_.pageWidth() * scale))),
                 std::max(1, int(std::lround(layout_.pageHeight() * scale))), QImage::Format_RGB32);
    // A new QImage has undefined contents, and the report draws no background of its own.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    if (Draw(page, page, [&](int) { return &painter; }) != RenderStatus::Completed)
        return {};
    return image;
}

ReportTextWidths::ReportTextWidths(const ReportFont& font) : metrics_(qtFont(font)) {}

double ReportTextWidths::Of(std::string_view text) const {
    // The length is passed along because a string_view need not end in a zero byte.
    return metrics_.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace print
