#pragma once
// The words a task stores for its kind, its repeat rule and its exceptions, the captions the task editor offers
// for them, and how readers test them. Unless a reader below says otherwise, a stored word is compared whole,
// case-sensitively, trailing blanks ignored.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <cstdint>
#include <string_view>

namespace tasks {

// A stored word and the caption the task editor shows for it.
struct WordChoice {
    std::string_view caption;
    std::string_view stored;
};

// SCHEDULE.TaskType
inline constexpr std::string_view TaskRunProgram = "Run Program";         // start Command in Path
inline constexpr std::string_view TaskDisplayMessage = "Display Message"; // show the message
inline constexpr std::string_view TaskBoth = "Both";                      // show the message and start the program
inline constexpr std::string_view TaskNone = "None";                      // a reminder only
inline constexpr std::string_view TaskHotKey = "Hot Key";                 // the script task a hot key starts
inline constexpr std::string_view TaskTypes[] = {TaskRunProgram, TaskDisplayMessage, TaskBoth, TaskNone, TaskHotKey};
inline constexpr WordChoice TaskTypeChoices[] = {{"&Start Program", TaskRunProgram},
                                                 {"Display &Message", TaskDisplayMessage},
                                                 {"&Both", TaskBoth},
                                                 {"&None", TaskNone}};

// The command of a task that only plays its script steps.
inline constexpr std::string_view ScriptOnlyCommand = "N/A";
// A reminder keeps no time of its own: the editor stores 23:59:55.00.
inline constexpr std::int32_t ReminderTime = 8639500;
// The category of a task saved without one.
inline constexpr std::string_view DefaultCategory = "General";

// SCHEDULE.ScheduleType; readers take every value but the first five for the interval rule.
inline constexpr std::string_view RuleOnce = "Once";
inline constexpr std::string_view RuleDayOfWeek = "Day of Week";
inline constexpr std::string_view RuleDayOfMonth = "Day of Month";
inline constexpr std::string_view RuleMonthly = "Monthly";
inline constexpr std::string_view RuleYearly = "Yearly";
inline constexpr std::string_view RuleCustom = "Custom";
inline constexpr std::string_view RuleOther = "Other"; // older names of the interval rule
inline constexpr std::string_view RuleEvery = "Every";
inline constexpr WordChoice ScheduleTypeChoices[] = {
    {"Once", RuleOnce},       {"Day of Week", RuleDayOfWeek}, {"Day of Month", RuleDayOfMonth},
    {"Monthly", RuleMonthly}, {"Yearly", RuleYearly},         {"Every...", RuleCustom}};

// SCHEDULE.MonthRepeat; readers take the first five characters upper-cased, the editor only the first character.
inline constexpr std::string_view MonthOnce = "Once";
inline constexpr std::string_view MonthTwiceFirst = "Twice - 1st, 15th";
inline constexpr std::string_view MonthTwiceLast = "Twice - 15th, Last";
inline constexpr std::string_view MonthRepeatChoices[] = {MonthOnce, MonthTwiceFirst, MonthTwiceLast};
inline constexpr std::string_view TwiceMark = "TWICE";
inline constexpr char EditorTwiceMark = 'T';

// SCHEDULE.EveryType; the next-run computation reads the first three characters.
inline constexpr std::string_view UnitMinutes = "minute(s)";
inline constexpr std::string_view UnitHours = "hour(s)";
inline constexpr std::string_view UnitDays = "day(s)";
inline constexpr std::string_view UnitWeeks = "week(s)";
inline constexpr std::string_view UnitMonths = "month(s)";
inline constexpr std::string_view UnitYears = "year(s)";
inline constexpr std::string_view EveryTypeChoices[] = {UnitMinutes, UnitHours,  UnitDays,
                                                        UnitWeeks,   UnitMonths, UnitYears};
// Named by the editors' No History rule only; no editor offers it.
inline constexpr std::string_view UnitSeconds = "seconds(s)";
inline constexpr std::size_t UnitPrefixLength = 3;
// A new task repeats every hour.
inline constexpr std::int32_t NewTaskEvery = 1;
inline constexpr std::string_view NewTaskEveryType = UnitHours;

// SCHEDULE.ShiftType; the engine reads the first character. An empty value is stored as the first.
inline constexpr std::string_view ShiftSkip = "Skip (to next valid day)";
inline constexpr std::string_view ShiftPreviousDay = "Previous day";
inline constexpr std::string_view ShiftNextDay = "Next day";
inline constexpr std::string_view ShiftTypeChoices[] = {ShiftSkip, ShiftPreviousDay, ShiftNextDay};

// SCHEDULE.ExceptOther: characters 1..7 stand for Sunday..Saturday, "Y" marks an exception day, a blank leaves it
// open; characters 8..20 stay blank.
inline constexpr char ExceptDayMark = 'Y';
inline constexpr int ExceptOtherDays = 7;

// The stored word of a field, without its trailing blanks.
template <std::size_t N> std::string_view word(const char (&field)[N]) {
    return runtime::text(field);
}

inline bool isTaskType(const data::SCHEDULE& sch, std::string_view type) {
    return word(sch.TaskType) == type;
}
inline bool isScheduleType(const data::SCHEDULE& sch, std::string_view type) {
    return word(sch.ScheduleType) == type;
}
// Every value that names none of the five fixed rules is the interval rule.
bool isIntervalRule(std::string_view scheduleType);
// A twice-monthly rule as the readers test it.
bool isTwiceMonthly(std::string_view monthRepeat);
// The unit as the next-run computation compares it: its first three characters.
std::string_view unitPrefix(std::string_view everyType);

// Whether ExceptOther marks weekday (0 Sunday .. 6 Saturday) as an exception day.
bool isExceptDay(const data::SCHEDULE& sch, int weekday);
// Marks or clears weekday in ExceptOther, keeping the field's other characters.
void setExceptDay(data::SCHEDULE& sch, int weekday, bool except);

} // namespace tasks
