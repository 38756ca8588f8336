/*
 * Gives the report procedures fixed names and declares the functions that run them. The names are
 * compile-time views over string literals, so they stay valid for the whole program and can be
 * passed around without copying. A function takes no arguments and returns nothing, so its caller
 * cannot tell from the call whether the report was shown or cancelled.
 */
#pragma once
// The reports the frame's Reports menu starts, each on a logical thread of its own, reading that thread's files.

#include <string_view>

namespace reports {

inline constexpr std::string_view PrintBriefScheduleProcedure = "PrintBriefSchedule";
inline constexpr std::string_view PrintChecklistScheduleProcedure = "PrintChecklistSchedule";
inline constexpr std::string_view PrintBriefScheduleWorkfileProcedure = "PrintBriefScheduleWorkfile";
inline constexpr std::string_view PrintChecklistScheduleWorkfileProcedure = "PrintChecklistScheduleWorkfile";
inline constexpr std::string_view PrintToDoByPriorityProcedure = "PrintToDoByPriority";
inline constexpr std::string_view PrintToDoByCategoryProcedure = "PrintToDoByCategory";
inline constexpr std::string_view PrintContactListProcedure = "PrintContactList";
inline constexpr std::string_view PrintScheduleProcedure = "PrintSchedule";
inline constexpr std::string_view PrintSCHAllDateOrderProcedure = "PrintSCHAllDateOrder";
inline constexpr std::string_view PrintSCHAllCategoryOrderProcedure = "PrintSCHAllCategoryOrder";
inline constexpr std::string_view PrintSCHOneCategoryProcedure = "PrintSCHOneCategory";
inline constexpr std::string_view PrintCATKeyCategoryProcedure = "PrintCATKeyCategory";
inline constexpr std::string_view SelectCategoriesProcedure = "SelectCategories";
// A category value, unlike the procedure names above it.
inline constexpr std::string_view DefaultToDoCategory = "General";

// Each of these functions has a constant above with the same name plus "Procedure"; keep the two
// in step when renaming.
void PrintBriefSchedule();
void PrintChecklistSchedule();
void PrintToDoByPriority();
void PrintToDoByCategory();
void PrintContactList();
void PrintSchedule();
void PrintSCHAllDateOrder();
void PrintSCHAllCategoryOrder();
void PrintSCHOneCategory();
void PrintCATKeyCategory();

} // namespace reports
