#pragma once
// What the report prompt decides, apart from its window: the sort order and filter of the schedule reports from
// the user's choices, the key an order names, the filter of the forecast file, the status word of a task row and
// the day heading of the checklist reports.

#include <cstdint>
#include <string>
#include <string_view>

namespace data {
struct QvGlobals;
}

namespace reports {

inline constexpr std::string_view SelectAll = "All";
inline constexpr std::string_view SelectSome = "Selected";
inline constexpr std::string_view OrderDate = "Date";
inline constexpr std::string_view OrderCategory = "Category";
inline constexpr std::string_view OrderCategoryDate = "Category/Date";
inline constexpr std::string_view OrderDescription = "Description";
inline constexpr std::string_view OrderTaskType = "Task Type";
inline constexpr std::string_view OrderAdvanced = "Adv. Warn";

inline constexpr std::string_view KeyDateOrder = "Sch:KeyDate";
inline constexpr std::string_view KeyCategoryOrder = "Sch:KeyCategory";
inline constexpr std::string_view KeyCategoryDateOrder = "Sch:KeyCategoryDate";
inline constexpr std::string_view KeyTaskNameOrder = "Sch:KeyTaskName";
inline constexpr std::string_view KeyTaskTypeOrder = "Sch:KeyTaskType";
inline constexpr std::string_view KeyAdvancedOrder = "Sch:KeyAdvanced";

inline constexpr std::string_view CategoryFilter = "Sch:Category=Glo:Category";
inline constexpr std::string_view DateRangeFilter = "Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo";

// The prompt's choices (the TMP: variables and the check box).
struct ReportChoices {
    std::string dateSelect;       // "All" or "Selected"
    std::string categorySelect;   // "All" or "Selected"
    std::string categorySelected; // the category chosen in the list
    std::string orderSelect;      // "Date", "Category", ...
    std::int32_t dateFrom = 0;
    std::int32_t dateTo = 0;
    bool includeFuture = false;
};

// What a schedule report prints: GlobalOrder, GlobalFilter, GLO:Category, GLO:DateFrom, GLO:DateTo and whether
// the forecast is printed. An empty order and filter mean the prompt was cancelled.
struct ReportCriteria {
    std::string order;
    std::string filter;
    std::string category;
    std::int32_t dateFrom = 0;
    std::int32_t dateTo = 0;
    bool includeFuture = false;

    bool cancelled() const { return order.empty() && filter.empty(); }
};

// The criteria OK makes of the choices. Future occurrences need a date range, so without one they are off.
ReportCriteria MakeReportCriteria(const ReportChoices& choices);
// The order name for an order choice ("Sch:KeyDate" for anything unknown).
std::string_view OrderOfChoice(std::string_view orderSelect);
// The key of SCHEDULE (and of the forecast file, whose keys differ in number) an order names; KeyDate otherwise.
int ScheduleKeyOfOrder(std::string_view order);
int WorkfileKeyOfOrder(std::string_view order);
// The schedule filter made to read the forecast file: upper case, every "SCH:" as "SCW:".
std::string WorkfileFilter(std::string_view filter);

// The criteria as the reports' globals hold them, and back.
void StoreCriteria(data::QvGlobals& globals, const ReportCriteria& criteria);
ReportCriteria StoredCriteria(const data::QvGlobals& globals);

// "Off" for a disabled task, "Done" for a completed one (completed wins), else empty.
std::string_view StatusWord(bool disabled, bool completed);
// "Wednesday March 1, 2000": the day's name, a blank and the date in the long picture.
std::string DayHeading(std::int32_t date);

} // namespace reports
