// The bar graph's counting and geometry as plain functions: categories in text order up to 150, the bar widths
// and gaps for few and many bars, bar heights, label places, percentages, the axis, and the calendar labels.

#include "lists/XploreGraph.h"

#include <gtest/gtest.h>

namespace {

using lists::GraphLayout;
using lists::TextSize;
using lists::XploreGraph;

// Every label measures 7 pixels a character and 14 high.
TextSize measure(std::string_view text) {
    return {int(text.size()) * 7, 14};
}

XploreGraph graphOf(const std::vector<std::pair<std::string, int>>& counts) {
    XploreGraph graph;
    for (const auto& [text, count] : counts)
        for (int n = 0; n < count; ++n)
            graph.Count(text);
    return graph;
}

TEST(XploreGraph, CountsCategoriesInTextOrderAndRefusesTheHundredAndFiftyFirst) {
    XploreGraph graph = graphOf({{"b", 2}, {"a  ", 1}, {"c", 3}, {"a", 1}});
    ASSERT_EQ(graph.Categories().size(), 3u);
    EXPECT_EQ(graph.Categories()[0].text, "a"); // clipped: "a  " and "a" are one category
    EXPECT_EQ(graph.Categories()[0].count, 2);
    EXPECT_EQ(graph.Categories()[2].count, 3);
    EXPECT_EQ(graph.RecordsRead(), 7);

    XploreGraph many;
    for (int n = 1; n <= 150; ++n)
        EXPECT_TRUE(many.Count(std::to_string(n)));
    EXPECT_TRUE(many.Count("150")) << "a category seen before adds nothing";
    EXPECT_FALSE(many.Count("151"));

    XploreGraph cut;
    cut.Count(std::string(100, 'x'));
    EXPECT_EQ(cut.Categories()[0].text.size(), XploreGraph::MaxCategoryText);
}

TEST(XploreGraph, BarWidthsAndGapsFollowTheNumberOfBars) {
    const struct {
        int categories;
        int width;
        int bar;
        int gap;
        int left;
    } cases[] = {
        // Two bars: (W - 160) / 2 per step, a fifth of it the gap, four fifths the bar.
        {2, 1000, 336, 84, (1000 - (336 + 84 + 336)) / 2 + 32},
        {5, 1000, 132, 33, (1000 - (4 * 165 + 132)) / 2 + 32},
        // Six or more: a gap of 4 while each bar keeps 10 pixels.
        {6, 1000, 149, 4, (1000 - (5 * 153 + 149)) / 2 + 32},
        {60, 1000, 11, 4, (1000 - (59 * 15 + 11)) / 2 + 32},
        // Narrower than 10: a gap of 2.
        {80, 1000, 9, 2, (1000 - (79 * 11 + 9)) / 2 + 32},
        {150, 1000, 4, 2, (1000 - (149 * 6 + 4)) / 2 + 32},
        // A window too small for its bars still draws each one pixel wide.
        {150, 200, 1, 2, (200 - (149 * 3 + 1)) / 2 + 32},
    };
    for (const auto& c : cases) {
        XploreGraph graph;
        for (int n = 0; n < c.categories; ++n)
            graph.Count("c" + std::to_string(1000 + n));
        const GraphLayout layout = graph.LayOut(c.width, 600, "Team", measure);
        SCOPED_TRACE(std::to_string(c.categories) + " bars in " + std::to_string(c.width));
        EXPECT_EQ(layout.barWidth, c.bar);
        EXPECT_EQ(layout.gap, c.gap);
        EXPECT_EQ(layout.left, c.left);
        ASSERT_EQ(layout.bars.size(), std::size_t(c.categories));
        EXPECT_EQ(layout.bars.back().bar.x, c.left + (c.categories - 1) * (c.bar + c.gap));
        EXPECT_EQ(layout.axisLength, c.categories * (c.bar + c.gap) - c.gap + 1);
        // Bars and their gap of 25 pixels or less show whole percentages.
        EXPECT_EQ(layout.bars.front().percent.find('.') == std::string::npos, c.bar + c.gap <= 25);
    }
}

TEST(XploreGraph, BarsLabelsAndRowsStandWhereTheLayoutSays) {
    // Nine categories: the ninth bar takes the first colour again.
    XploreGraph graph = graphOf({{" 1 =January", 8},
                                 {" 2 =February", 4},
                                 {" 3 =March", 2},
                                 {" 4 =April", 1},
                                 {" 5 =May", 1},
                                 {" 6 =June", 1},
                                 {" 7 =July", 1},
                                 {" 8 =August", 1},
                                 {" 9 =September", 1}});
    const GraphLayout layout = graph.LayOut(800, 500, "Month joined", measure);
    EXPECT_EQ(layout.heading, "20 Categories of Field: Month joined");
    EXPECT_EQ(layout.baseline, 450);
    EXPECT_EQ(layout.largest, 8);
    const int room = 450 - 30;
    ASSERT_EQ(layout.bars.size(), 9u);
    const auto& full = layout.bars[0];
    EXPECT_EQ(full.bar, (lists::GraphBox{layout.left, 450 - room + 2, layout.barWidth, room}));
    EXPECT_EQ(layout.bars[1].bar.height, 4 * room / 8);
    EXPECT_EQ(layout.bars[3].bar.height, room / 8); // truncated
    EXPECT_EQ(layout.bars[8].colour, 1);
    EXPECT_EQ(layout.bars[7].colour, 8);
    // The month's number sorts the bars and is left off their labels.
    EXPECT_EQ(full.label, "January");
    EXPECT_EQ(layout.bars[8].label, "September");
    const int textWidth = 7 * 7;
    EXPECT_EQ(full.labelBox,
              (lists::GraphBox{layout.left + layout.barWidth / 2 - 21 + 2, 450 - 10 - textWidth, 28, textWidth + 4}));
    EXPECT_EQ(full.count, "8");
    EXPECT_EQ(full.percent, "40.0");
    EXPECT_EQ(layout.bars[3].percent, "5.0");
    EXPECT_EQ(full.countBox.y, 454);
    EXPECT_EQ(full.percentBox.y, 470);
    EXPECT_EQ(layout.countCaption.x, layout.left - 70);
    EXPECT_EQ(layout.percentCaption.y, 470);
    EXPECT_EQ(layout.axisX, layout.left);
    EXPECT_EQ(layout.axisY, 452);

    // A legend font taller than 16 pixels or wider than the caption room moves the rows apart and the bars up.
    const GraphLayout large = graph.LayOut(800, 500, "Month joined", [](std::string_view text) {
        return TextSize{int(text.size()) * 12, 24};
    });
    EXPECT_EQ(large.baseline, 500 - (4 + 2 * 24 + 4));
    EXPECT_EQ(large.bars[0].percentBox.y, large.baseline + 4 + 24);
    EXPECT_EQ(large.percentCaption.x, large.left - (7 * 12 + 4));
}

TEST(XploreGraph, PercentagesRoundToTheirTenthOrWholeNumber) {
    const struct {
        std::int64_t count, records;
        bool whole;
        std::string shown;
    } cases[] = {
        {1, 3, false, "33.3"},      {2, 3, false, "66.7"}, {1, 3, true, "33"},     {199, 200, true, "100"},
        {999, 1000, false, "99.9"}, {3, 3, true, "100"},   {3, 3, false, "100.0"}, {1, 0, false, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XploreGraph::PercentText(XploreGraph::PercentTenths(c.count, c.records), c.whole), c.shown)
            << c.count << " of " << c.records;
}

TEST(XploreGraph, CalendarLabelsKeepTheirOrder) {
    std::string text = "x";
    XploreGraph::GetMonthName(13, text);
    EXPECT_EQ(text, "x");
    XploreGraph::GetMonthName(12, text);
    EXPECT_EQ(text, "12 =December");
    XploreGraph::GetMonthName(1, text);
    EXPECT_EQ(text, " 1 =January");
    XploreGraph::GetDayName(7, text);
    EXPECT_EQ(text, " 7 =Saturday");
    XploreGraph::GetDayName(0, text);
    EXPECT_EQ(text, " 7 =Saturday");

    const struct {
        std::string hours, six, four;
    } cases[] = {
        {"00", "00:00-05:59", "00:00-03:59"},
        {"05", "00:00-05:59", "04:00-07:59"},
        {"06", "06:00-11:59", "04:00-07:59"},
        {"11", "06:00-11:59", "08:00-11:59"},
        {"12", "12:00-17:59", "12:00-15:59"},
        {"19", "18:00-23:59", "16:00-19:59"},
        {"23", "18:00-23:59", "20:00-23:59"},
        {"24", "24", "24"},
        {"ab", "ab", "ab"},
    };
    for (const auto& c : cases) {
        std::string six = c.hours, four = c.hours;
        XploreGraph::Get6HrString(six);
        XploreGraph::Get4HrString(four);
        EXPECT_EQ(six, c.six) << c.hours;
        EXPECT_EQ(four, c.four) << c.hours;
    }
}

} // namespace
