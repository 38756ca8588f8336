#include "lists/XploreGraph.h"

#include "runtime/FixedText.h"

#include <algorithm>

namespace lists {

namespace {
constexpr const char* Months[] = {" 1 =January",   " 2 =February", " 3 =March",    " 4 =April",
                                  " 5 =May",       " 6 =June",     " 7 =July",     " 8 =August",
                                  " 9 =September", "10 =October",  "11 =November", "12 =December"};
constexpr const char* Days[] = {" 1 =Sunday",   " 2 =Monday", " 3 =Tuesday", " 4 =Wednesday",
                                " 5 =Thursday", " 6 =Friday", " 7 =Saturday"};
// Gaps around the bars, in pixels.
constexpr int WideMargin = 160;  // few bars: their step spreads the width less this
constexpr int NarrowMargin = 80; // many bars
constexpr int ShiftRight = 32;   // the bars move right of centre, leaving room for the row captions
constexpr int BaseMargin = 50;   // the baseline stands this far above the window's foot
constexpr int TopMargin = 30;    // the fullest bar stops this far below the window's top
constexpr int CaptionLeft = 70;  // the row captions stand this far left of the first bar
constexpr int CountRow = 4;      // the count row this far under the baseline, the percentage row below it
constexpr int PercentRow = 20;
constexpr int LabelFoot = 10;    // labels end this far above the baseline
constexpr int WholePercent = 25; // bars no wider than this with their gap show whole percentages
constexpr int NarrowBar = 10;

// Compares two-character texts as the bounds of the hour bands are compared: the shorter padded with blanks.
int compareHour(std::string_view text, std::string_view bound) {
    std::string a(text), b(bound);
    const std::size_t n = std::max(a.size(), b.size());
    a.resize(n, ' ');
    b.resize(n, ' ');
    return a.compare(b);
}

void band(std::string& text, std::initializer_list<const char*> bands) {
    // Each band is "hh:00-hh:59": its bounds are its first and last hour's digits.
    for (const char* b : bands) {
        const std::string_view name(b);
        if (compareHour(text, name.substr(0, 2)) >= 0 && compareHour(text, name.substr(6, 2)) <= 0) {
            text = name;
            return;
        }
    }
}
} // namespace

bool XploreGraph::Count(std::string_view category) {
    const std::string text(runtime::fitUtf8(runtime::clip(category), MaxCategoryText));
    ++records_;
    const auto at = std::lower_bound(categories_.begin(), categories_.end(), text,
                                     [](const GraphCategory& c, const std::string& t) { return c.text < t; });
    if (at != categories_.end() && at->text == text)
        ++at->count;
    else
        categories_.insert(at, GraphCategory{text, 1});
    return categories_.size() <= MaxCategories;
}

void XploreGraph::Clear() {
    categories_.clear();
    records_ = 0;
}

std::int64_t XploreGraph::PercentTenths(std::int64_t count, std::int64_t records) {
    if (records <= 0)
        return 0;
    return (count * 2000 + records) / (2 * records);
}

std::string XploreGraph::PercentText(std::int64_t tenths, bool whole) {
    if (whole)
        return std::to_string((tenths + 5) / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string XploreGraph::FilterLine(std::string_view filter) {
    return std::string(runtime::fitUtf8(FilterLabel + std::string(runtime::clip(filter)), MaxFilterLine));
}

GraphLayout XploreGraph::LayOut(int width, int height, std::string_view description,
                                const std::function<TextSize(std::string_view)>& measure) const {
    GraphLayout layout;
    const int n = int(categories_.size());
    layout.heading = std::string(runtime::fitUtf8(
        std::to_string(records_) + " " + HeadingText + " " + std::string(runtime::clip(description)), MaxHeading));
    if (n == 0)
        return layout;
    int bar, gap;
    if (n <= 5) {
        const int step = (width - WideMargin) / n;
        gap = step / 5;
        bar = 4 * gap;
    } else {
        gap = 4;
        bar = (width - NarrowMargin) / n - gap;
        if (bar < NarrowBar) {
            gap = 2;
            bar = (width - NarrowMargin) / n - gap;
        }
    }
    // A window too small for its bars still draws each one pixel wide.
    bar = std::max(bar, 1);
    gap = std::max(gap, 0);
    layout.barWidth = bar;
    layout.gap = gap;
    // The rows under the bars and their captions make room for a legend font taller or wider than the usual.
    const TextSize caption = measure(PercentCaption);
    const int rowStep = std::max(PercentRow - CountRow, caption.height);
    const int captionLeft = std::max(CaptionLeft, caption.width + CountRow);
    layout.baseline = height - std::max(BaseMargin, CountRow + 2 * rowStep + CountRow);
    layout.left = (width - ((n - 1) * (bar + gap) + bar)) / 2 + ShiftRight;
    for (const GraphCategory& c : categories_)
        layout.largest = int(std::max<std::int64_t>(layout.largest, c.count));
    const int y = layout.baseline;
    layout.countCaption = {layout.left - captionLeft, y + CountRow, bar, 0};
    layout.percentCaption = {layout.left - captionLeft, y + CountRow + rowStep, bar, 0};
    const bool whole = bar + gap <= WholePercent;
    const int room = std::max(0, y - TopMargin);
    for (int i = 0; i < n; ++i) {
        const GraphCategory& c = categories_[std::size_t(i)];
        GraphBar out;
        const int x = layout.left + i * (bar + gap);
        const int h = layout.largest > 0 ? int(c.count * room / layout.largest) : 0;
        out.bar = {x, y - h + 2, bar, h};
        out.colour = i % Colours + 1;
        out.label = c.text.size() >= 4 && c.text.compare(2, 2, " =") == 0 ? c.text.substr(4) : c.text;
        const TextSize size = measure(out.label);
        out.labelBox = {x + bar / 2 - (3 * size.height) / 2 + 2, y - LabelFoot - size.width, size.height * 2,
                        size.width + 4};
        out.count = std::to_string(c.count);
        out.percent = PercentText(PercentTenths(c.count, records_), whole);
        out.countBox = {x, y + CountRow, bar, 0};
        out.percentBox = {x, y + CountRow + rowStep, bar, 0};
        layout.bars.push_back(std::move(out));
    }
    layout.axisX = layout.left;
    layout.axisY = y + 2;
    layout.axisLength = n * (bar + gap) - gap + 1;
    return layout;
}

void XploreGraph::GetMonthName(int n, std::string& text) {
    if (n >= 1 && n <= 12)
        text = Months[n - 1];
}

void XploreGraph::GetDayName(int n, std::string& text) {
    if (n >= 1 && n <= 7)
        text = Days[n - 1];
}

void XploreGraph::Get6HrString(std::string& text) {
    band(text, {"00:00-05:59", "06:00-11:59", "12:00-17:59", "18:00-23:59"});
}

void XploreGraph::Get4HrString(std::string& text) {
    band(text, {"00:00-03:59", "04:00-07:59", "08:00-11:59", "12:00-15:59", "16:00-19:59", "20:00-23:59"});
}

} // namespace lists
