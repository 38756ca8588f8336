#pragma once
// The layouts of the reports and how each one's printed row is made from a record. Field n of a layout is
// entry n - 1 of the row its filler makes. Dates print in the user's date picture, times in the short time
// picture, flags as "Yes" or "No".

#include "data/QvRecords.h"
#include "print/ReportLayout.h"
#include "print/ReportSource.h"
#include "runtime/DataFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace reports {

inline constexpr std::string_view BriefTitle = "Schedule in Brief";
inline constexpr std::string_view ChecklistTitle = "Schedule";
inline constexpr std::string_view BriefWorkfileTitle = "Complete Schedule in Brief";
inline constexpr std::string_view ChecklistWorkfileTitle = "Complete Schedule";
inline constexpr std::string_view TaskListTitle = "Schedule";
inline constexpr std::string_view CustomTitle = "Schedule - Custom Report";
inline constexpr std::string_view ToDoByPriorityTitle = "To Do List - By Priority";
inline constexpr std::string_view ToDoByCategoryTitle = "To Do List - By Category";
inline constexpr std::string_view ToDoCategoryTitlePrefix = "To Do List - ";
inline constexpr std::string_view ContactListTitle = "Report the Contact File";
inline constexpr std::string_view CategoryListTitle = "Category List";
inline constexpr std::string_view TimePicture = "@t7b";

struct Column {
    std::string heading;
    int width = 1000; // thousandths of an inch
    print::ReportAlign align = print::ReportAlign::Left;
};

// A report of one line per row under column headings, with the title and the page number on every page.
print::ReportLayout ColumnLayout(std::string_view title, const std::vector<Column>& columns, bool landscape = false);

// How a report writes a date: the user's date picture when it was read.
struct DateWriter {
    std::string dateFormat;
    std::string operator()(std::int32_t date) const;
};
std::string TimeText(std::int32_t time);
std::string_view FlagText(std::uint8_t flag);

// The brief schedule: date, time, category, description, status.
print::ReportLayout BriefLayout(std::string_view title);
void BriefRow(const data::ScheduleLayout& task, const DateWriter& date, print::ReportRow& row);
// The checklist: a page of its own for each day under its heading; time, category, description, status and
// three columns to write in.
print::ReportLayout ChecklistLayout(std::string_view title);
void ChecklistRow(const data::ScheduleLayout& task, print::ReportRow& row);
// Every task in full, with its message.
print::ReportLayout TaskListLayout();
void TaskListRow(const data::ScheduleLayout& task, const std::string& message, const DateWriter& date,
                 print::ReportRow& row);
// The custom report: nearly every field of the task.
print::ReportLayout CustomLayout();
void CustomRow(const data::ScheduleLayout& task, const std::string& message, const DateWriter& date,
               print::ReportRow& row);
// The tasks of one category: date, time, description under the category's name.
print::ReportLayout OneCategoryLayout(std::string_view category);
void OneCategoryRow(const data::ScheduleLayout& task, const DateWriter& date, print::ReportRow& row);

// The to-do lists: priority, category, the item with its notes below, done and the completion date.
print::ReportLayout ToDoLayout(std::string_view title);
void ToDoRow(const data::TODO& item, std::string notes, const DateWriter& date, print::ReportRow& row);
// The notes of the by-category list: the notes, a line break and the resolution (the notes alone without one).
std::string NotesWithResolution(std::string_view notes, std::string_view resolution);

print::ReportLayout ContactLayout();
void ContactRow(const data::CONTACT& contact, print::ReportRow& row);

print::ReportLayout CategoryLayout();
void CategoryRow(const data::CATEGORIES& category, print::ReportRow& row);

} // namespace reports
