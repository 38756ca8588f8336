#pragma once
// The bar graph of a list column: every distinct value of the column is a category, counted over the rows, kept in
// ascending text order; and where each bar, label, count and percentage goes in a window of a given size. Both are
// plain functions of their inputs, so the window only paints what LayOut answers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct GraphCategory {
    std::string text;
    std::int64_t count = 0;
};

struct GraphBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const GraphBox&) const = default;
};

struct GraphBar {
    GraphBox bar;        // the filled bar, its foot on the baseline
    int colour = 1;      // which of the eight bar colours (1 to 8)
    std::string label;   // the category, without a "NN =" sorting prefix
    GraphBox labelBox;   // where the label stands, turned to read upwards (its width is across the bar)
    std::string count;   // shown below the bar
    std::string percent; // below the count
    GraphBox countBox;
    GraphBox percentBox;
};

struct GraphLayout {
    int barWidth = 0;
    int gap = 0;
    int left = 0;     // left edge of the first bar
    int baseline = 0; // the bars stand on it
    int largest = 0;  // the fullest category's count
    GraphBox countCaption;
    GraphBox percentCaption;
    int axisX = 0; // the axis line: from (axisX, axisY), axisLength long, four pixels thick
    int axisY = 0;
    int axisLength = 0;
    std::string heading;
    std::vector<GraphBar> bars;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

class XploreGraph {
public:
    static constexpr std::size_t MaxCategories = 150;
    static constexpr std::size_t MaxCategoryText = 80;
    static constexpr std::size_t MaxHeading = 40;
    static constexpr std::size_t MaxFilterLine = 100;
    static constexpr int Colours = 8;
    static constexpr int AxisPen = 4;
    static constexpr char CountCaption[] = "Count";
    static constexpr char PercentCaption[] = "Percent";
    static constexpr char HeadingText[] = "Categories of Field:";
    static constexpr char FilterLabel[] = "Filter: ";

    // Counts one row's category (clipped, cut to MaxCategoryText). False once there are more than MaxCategories.
    bool Count(std::string_view category);
    void Clear();
    const std::vector<GraphCategory>& Categories() const { return categories_; }
    std::int64_t RecordsRead() const { return records_; }

    // Where everything goes in a window width × height pixels; measure gives a label's unturned size in the
    // graph's font. Needs at least one category.
    GraphLayout LayOut(int width, int height, std::string_view description,
                       const std::function<TextSize(std::string_view)>& measure) const;

    // "Filter: " and the filter, as the line under the graph shows it.
    static std::string FilterLine(std::string_view filter);
    // A count's share of the rows in tenths of a percent, rounded (0 when there are no rows).
    static std::int64_t PercentTenths(std::int64_t count, std::int64_t records);
    // As shown: with its tenth ("37.5"), or as a whole number ("38", "100") when the bars are narrow.
    static std::string PercentText(std::int64_t tenths, bool whole);

    // Labels that sort in calendar order, for a window whose graph string is a month, a weekday or an hour: the
    // number in front (cut off under the bar) keeps the order. Out-of-range input leaves text unchanged.
    static void GetMonthName(int n, std::string& text);
    static void GetDayName(int n, std::string& text);
    // Two hour digits ("00" to "23") to their band of six or four hours ("06:00-11:59").
    static void Get6HrString(std::string& text);
    static void Get4HrString(std::string& text);

private:
    std::vector<GraphCategory> categories_;
    std::int64_t records_ = 0;
};

} // namespace lists
