#pragma once
// The names the task windows start one another by, and the event that tells the frame and the lists that a task
// changed.

#include <string_view>

namespace tasks {

inline constexpr std::string_view UpdateScheduleProcedure = "UpdateSchedule";
inline constexpr std::string_view SelectCategoriesProcedure = "SelectCategories";
inline constexpr std::string_view CalendarProcedure = "Calendar";
inline constexpr std::string_view BrowseScriptingProcedure = "BrowseScripting";
inline constexpr std::string_view BrowseHolidaysProcedure = "BrowseHolidays";
// The preset task type that opens the task editor on a special event.
inline constexpr std::string_view RescheduleTaskType = "Reschedule";
inline constexpr int ScheduleChangedEvent = 1346;

} // namespace tasks
