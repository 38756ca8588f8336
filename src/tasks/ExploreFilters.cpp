/*
 * Turns the day, status and category choices into an ExploreView. Build gathers the conditions
 * twice: in full under filters, for orders that do not read by the chosen key, and under
 * rowFilters, which holds just what that key and its span of dates leave untested. No state is
 * kept between calls, so a caller that wants the resulting from and to kept has to store them
 * itself.
 */
#include "tasks/ExploreFilters.h"

#include "common/FormatDate.h"
#include "runtime/Date.h"

namespace tasks {

namespace {

constexpr std::string_view ActiveCondition = "~(SCH:Disabled OR SCH:Completed)";
constexpr std::string_view CompletedCondition = "SCH:Completed";
constexpr std::string_view DisabledCondition = "SCH:Disabled";
constexpr std::string_view NotCompletedCondition = "~SCH:Completed";
constexpr std::string_view CategoryCondition = "SCH:Category=Filter:Category";
constexpr std::string_view Dash = "-";
constexpr int MoreMenuThreshold = 300; // pixels

std::string between(std::int32_t from, std::int32_t to) {
    return "SCH:Date>=" + std::to_string(from) + " AND SCH:Date<=" + std::to_string(to);
}

} // namespace

std::int32_t ExploreFilters::CustomFromDefault() {
    return runtime::makeDate(1, 1, 1995);
}
std::int32_t ExploreFilters::DayListFromDefault() {
    return runtime::makeDate(1, 1, 1999);
}
std::int32_t ExploreFilters::CustomToDefault() {
    return runtime::makeDate(1, 1, 2099);
}

ExploreView ExploreFilters::Build(const ExploreChoice& choice, std::int32_t today, std::string_view datePicture) {
    ExploreView v;
    v.from = choice.from;
    v.to = choice.to;
    v.low = FirstDay;
    v.high = LastDay;
    v.newTaskDate = today;
    v.title = ExploreTitle;
    auto show = [datePicture](std::int32_t date) { return engine::FormatDate(date, datePicture); };
    // from and to stay as the choice had them, so a Custom span is still there after a look at a
    // single day.
    auto oneDay = [&](std::int32_t day, std::int32_t shown) {
        v.low = v.high = day;
        v.dateText = show(shown);
    };
    auto span = [&](std::int32_t from, std::int32_t to) {
        v.from = from;
        v.to = to;
        v.low = from;
        v.high = to;
        v.dateText = show(from) + std::string(Dash) + show(to);
    };

    std::string dateFilter;
    if (choice.day == DayToday) {
        oneDay(today, today);
    } else if (choice.day == DayYesterday) {
        oneDay(today - 1, today); // new tasks still start today, and the text says so
    } else if (choice.day == DayTomorrow) {
        oneDay(today + 1, today + 1);
        v.newTaskDate = today + 1;
    } else if (choice.day == DayThisWeek) {
        // Seven days counted from today with both ends included, not a calendar week.
        span(today, today + 6);
    } else if (choice.day == DayThisMonth) {
        // Month numbers only: the same month of every year shows.
        const int month = runtime::monthOf(today);
        // low and high stay at the whole calendar here. daySpans narrows the read by key, and the
        // MONTH condition does the same for other orders; from and to give this year's month for
        // display.
        v.from = runtime::makeDate(month, 1, runtime::yearOf(today));
        v.to = runtime::endOfMonth(today);
        v.dateText = show(v.from) + std::string(Dash) + show(v.to);
        dateFilter = "MONTH(SCH:Date)=" + std::to_string(month);
        v.daySpans = MonthOfEveryYear(month);
    } else if (choice.day == DayCustom) {
        const std::int32_t from = choice.from ? choice.from : CustomFromDefault();
        const std::int32_t to = choice.to ? choice.to : CustomToDefault();
        span(from, to);
        v.newTaskDate = from;
        v.title += " - " + show(from);
        if (from != to)
            v.title += std::string(Dash) + show(to);
    }
    // "All" (or a day choice the list does not hold) reads every date.
    v.dayTip = v.dateText.empty() ? std::string(ExploreDayTip) : v.dateText;
    // This Month has set its own condition by now, and "All" leaves the span at its limits, so
    // neither gets one here. A span of one day becomes an equality instead of a pair of bounds.
    if (dateFilter.empty() && (v.low != FirstDay || v.high != LastDay))
        dateFilter = v.low == v.high ? "SCH:Date=" + std::to_string(v.low) : between(v.low, v.high);
    if (!dateFilter.empty())
        v.filters[std::string(DateFilterName)] = dateFilter;

    v.filters[std::string(TaskTypeFilterName)] = HotKeyFilter;
    // None of the three keys carries the task type, so this test goes with each of them.
    v.rowFilters[std::string(TaskTypeFilterName)] = HotKeyFilter;

    std::string_view status;
    if (choice.status == StatusActive)
        status = ActiveCondition;
    else if (choice.status == StatusCompleted)
        status = CompletedCondition;
    else if (choice.status == StatusDisabled)
        status = DisabledCondition;
    if (!status.empty())
        v.filters[std::string(StatusFilterName)] = status;

    const bool category = choice.category != CategoryAll;
    if (category)
        v.filters[std::string(CategoryFilterName)] = CategoryCondition;
    // "Active" and "Disabled" read the enabled tasks' key even with a category, which is then tested row by row:
    // the history a file gathers is disabled, so a category's key would walk all of it to find its active tasks.
    if (choice.status == StatusActive || choice.status == StatusDisabled) {
        v.key = ExploreKey::Enabled;
        v.enabledValue = choice.status == StatusDisabled;
        // The key already holds SCH:Disabled at 0, which leaves only the completed tasks to drop.
        // For "Disabled" the key covers the whole status and no row test is added.
        if (choice.status == StatusActive)
            v.rowFilters[std::string(StatusFilterName)] = NotCompletedCondition;
        if (category)
            v.rowFilters[std::string(CategoryFilterName)] = CategoryCondition;
    } else {
        if (category)
            v.key = ExploreKey::Category;
        // Only "Completed" gets here with a condition; neither the date key nor the category key
        // covers it.
        if (!status.empty())
            v.rowFilters[std::string(StatusFilterName)] = status;
    }
    return v;
}

// The returned function gives the month's span that holds value or, failing that, the nearest one
// in the direction asked. With month 3, a day in May 2024 gives March 2025 going up and March 2024
// going down; a day in January 2024 gives March 2024 and March 2023. An empty result means there
// is no further span that way.
runtime::View::Spans ExploreFilters::MonthOfEveryYear(int month) {
    // month is captured by value because the function is used after this call has returned.
    return [month](std::int64_t value, bool up) -> std::optional<runtime::View::Span> {
        auto in = [month](int year) -> std::optional<runtime::View::Span> {
            if (year < runtime::kFirstYear || year > runtime::kLastYear)
                return std::nullopt;
            return runtime::View::Span{runtime::makeDate(month, 1, year),
                                       runtime::makeDate(month, runtime::daysInMonth(month, year), year)};
        };
        if (month < 1 || month > 12)
            return std::nullopt;
        // Values beyond the calendar, such as FirstDay and LastDay, are settled before the cast to
        // 32 bits and the split into a date.
        if (value < runtime::kFirstDay)
            return up ? in(runtime::kFirstYear) : std::nullopt;
        if (value > runtime::kLastDay)
            return up ? std::nullopt : in(runtime::kLastYear);
        const runtime::CivilDate date = runtime::civilDate(std::int32_t(value));
        if (date.month == month)
            return in(date.year);
        if (up)
            return in(date.month < month ? date.year : date.year + 1);
        return in(date.month > month ? date.year : date.year - 1);
    };
}

void ExploreFilters::PickDay(ExploreChoice& choice, std::int32_t date, std::int32_t today) {
    choice.from = choice.to = date;
    choice.day = date == today ? DayToday : DayCustom;
}

ExploreFilters::Point ExploreFilters::MorePopupPoint(int x, int y, int width, int height) {
    // The button's middle decides. With y 280 and height 30 it is 295, so the menu opens at the
    // right edge at 295; with y 290 it is 305, so the menu opens under the button at 320.
    if (y + height / 2 < MoreMenuThreshold)
        return {x + width, y + height / 2};
    return {x, y + height};
}

} // namespace tasks
