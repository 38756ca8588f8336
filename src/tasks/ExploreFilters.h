#pragma once
// What the schedule explorer's three filter lists make of the task list, without its window: which key it reads
// and the span of dates on it, the conditions left to test row by row, the day new tasks start on, the date text
// and the window title. The day choices and "Active" and "Disabled" are read by key (dates are a span on the date
// component, "This Month" that month's span in every year, the status the enabled tasks' key); a chosen category
// reads the category's key with its span of dates, unless the status reads the enabled tasks' key.
// The whole condition is also given as named filter expressions, for the orders a header sort reads in.

#include "runtime/View.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view DayAll = "All";
inline constexpr std::string_view DayToday = "Today";
inline constexpr std::string_view DayTomorrow = "Tomorrow";
inline constexpr std::string_view DayThisWeek = "This Week";
inline constexpr std::string_view DayThisMonth = "This Month";
inline constexpr std::string_view DayYesterday = "Yesterday";
inline constexpr std::string_view DayCustom = "Custom";
inline constexpr std::string_view StatusAll = "All";
inline constexpr std::string_view StatusActive = "Active";
inline constexpr std::string_view StatusCompleted = "Completed";
inline constexpr std::string_view StatusDisabled = "Disabled";
inline constexpr std::string_view CategoryAll = "All";

inline constexpr std::string_view ExploreTitle = "List of Scheduled Tasks";
inline constexpr std::string_view ExploreDayTip = "Select records by date";

// The filters' names; a filter set again under its name replaces the one before.
inline constexpr std::string_view DateFilterName = "2Date";
inline constexpr std::string_view TaskTypeFilterName = "3TaskType";
inline constexpr std::string_view StatusFilterName = "3Status";
inline constexpr std::string_view CategoryFilterName = "5Cat";
inline constexpr std::string_view HotKeyFilter = "NOT(SCH:TaskType='Hot Key')";

struct ExploreChoice {
    std::string day{DayToday};
    std::string status{StatusAll};
    std::string category{CategoryAll};
    std::int32_t from = 0; // Filter:DateFrom, 0: not set
    std::int32_t to = 0;   // Filter:DateTo
};

// The keys the explorer reads by.
enum class ExploreKey {
    Date,     // SCH:KeyDate, span on the date
    Enabled,  // SCH:KeyDateEnabled, SCH:Disabled equal to enabledValue, span on the date
    Category, // SCH:KeyCategoryDate, SCH:Category equal to the chosen one, span on the date
};

struct ExploreView {
    ExploreKey key = ExploreKey::Date;
    int enabledValue = 0;
    std::int32_t low = 0, high = 0; // the span of dates read (the whole calendar when the day is not a span)
    runtime::View::Spans daySpans;  // within it, the dates read ("This Month": that month of every year)
    // Conditions tested row by row on that key, by name.
    std::map<std::string, std::string> rowFilters;
    // The whole condition by name, for an order that is not one of the keys.
    std::map<std::string, std::string> filters;

    std::int32_t newTaskDate = 0;
    std::int32_t from = 0, to = 0; // Filter:DateFrom and Filter:DateTo as the choice leaves them
    std::string dateText;          // shown beside the day list and as its tip (the tip is fixed for "All")
    std::string dayTip;
    std::string title;
};

// The lowest and highest date a span can hold.
inline constexpr std::int32_t FirstDay = INT32_MIN;
inline constexpr std::int32_t LastDay = INT32_MAX;

class ExploreFilters {
public:
    // Custom's defaults when no date was chosen: From in the filter, From when chosen in the day list, To.
    static std::int32_t CustomFromDefault();
    static std::int32_t DayListFromDefault();
    static std::int32_t CustomToDefault();

    // The view for the choice on the day given; dates shown in datePicture (GLO:DateFormat).
    static ExploreView Build(const ExploreChoice& choice, std::int32_t today, std::string_view datePicture);

    // The days of the month (1..12) in every year a date can be in, as spans of day numbers: the dates whose
    // MONTH() is that month, so never "no date".
    static runtime::View::Spans MonthOfEveryYear(int month);

    // A date picked with the calendar: a one-day span, "Today" when it is today.
    static void PickDay(ExploreChoice& choice, std::int32_t date, std::int32_t today);

    // Where "&More..." opens its menu, in the window's pixels, from the button's place and size: beside it while it
    // stands in the upper part of the window, below it otherwise.
    struct Point {
        int x, y;
    };
    static Point MorePopupPoint(int x, int y, int width, int height);
};

} // namespace tasks
