/*
 * Builds the table of task fields that the query dialog can test, one entry per line of the
 * dialog. Small helpers fill in what fields of one kind share (kind, picture, size), and makeList
 * puts their results in order. ScheduleFieldList builds the table at its first call and hands out
 * that same table afterwards. The list window reads it twice over: its query builder is made from
 * it, and its column descriptions are looked up in it by field name.
 */
#include "tasks/ScheduleFieldList.h"

#include "schedule/TaskWords.h"

#include <string>

namespace tasks {

namespace {

using print::QueryChoice;
using print::QueryField;
using print::QueryFieldKind;

// Dates and times carry a display picture; the other kinds leave it blank. The exception time
// range uses a picture of its own.
constexpr char DatePicture[] = "@d17";
constexpr char TimePicture[] = "@t7";
constexpr char RangeTimePicture[] = "@t3";

// Without choices the entry's choice list stays empty. With them, each pair holds the words shown
// first and the word stored in the task second, so a condition compares with the stored one.
QueryField text(const char* label, const char* field, std::size_t size, std::vector<QueryChoice> choices = {}) {
    return {label, field, QueryFieldKind::Text, "", size, std::move(choices)};
}
// The size is fixed at 4 here and for dates and times, and at 1 for a yes/no field; only text
// fields state theirs.
QueryField number(const char* label, const char* field) {
    return {label, field, QueryFieldKind::Number, "", 4, {}};
}
QueryField yesNo(const char* label, const char* field) {
    return {label, field, QueryFieldKind::YesNo, "", 1, {}};
}
QueryField date(const char* label, const char* field) {
    return {label, field, QueryFieldKind::Date, DatePicture, 4, {}};
}
// The picture is a parameter only for the sake of the exception range, which passes
// RangeTimePicture; a time without one gets TimePicture.
QueryField time(const char* label, const char* field, const char* picture = TimePicture) {
    return {label, field, QueryFieldKind::Time, picture, 4, {}};
}
// For fields whose stored words are also the ones shown. Each word is copied into both halves of
// its pair, so three words give three choices, and the choices own their text instead of pointing
// at the views passed in.
std::vector<QueryChoice> same(std::initializer_list<std::string_view> words) {
    std::vector<QueryChoice> choices;
    for (std::string_view word : words)
        choices.push_back({std::string(word), std::string(word)});
    return choices;
}

// The field names must be spelled as the list window spells them, since it finds its labels by
// comparing these strings. SCH:Category stands here twice under different labels; a search from
// the top finds "Category", so swapping the two would change the column's description.
std::vector<QueryField> makeList() {
    return {
        // The category of a task is the category record it belongs to.
        text("Category", "SCH:Category", 20),
        text("Basic - Task Type (Message/Program/Both/Reminder)", "SCH:TaskType", 20,
             {{"Start Program", std::string(TaskRunProgram)},
              {"Display Message", std::string(TaskDisplayMessage)},
              {"Both", std::string(TaskBoth)},
              {"Reminder Only", std::string(TaskNone)}}),
        text("Basic - Task Category", "SCH:Category", 20),
        text("Basic - Task Description/Title", "SCH:Description", 40),
        text("Basic - Program to start", "SCH:Command", 255),
        text("Basic - Start in (path or folder)", "SCH:Path", 255),
        // The twice-monthly rule is stored as "Monthly" with its month repeat, so it is offered there.
        text("Basic - Task Schedule Type (Once/Repeating)", "SCH:ScheduleType", 15,
             {{"Once", std::string(RuleOnce)},
              {"Day of Week", std::string(RuleDayOfWeek)},
              {"Day of Month", std::string(RuleDayOfMonth)},
              {"Monthly", std::string(RuleMonthly)},
              {"Yearly", std::string(RuleYearly)},
              {"Every...", std::string(RuleCustom)}}),
        yesNo("Day - Sunday", "SCH:Sunday"),
        yesNo("Day - Monday", "SCH:Monday"),
        yesNo("Day - Tuesday", "SCH:Tuesday"),
        yesNo("Day - Wednesday", "SCH:Wednesday"),
        yesNo("Day - Thursday", "SCH:Thursday"),
        yesNo("Day - Friday", "SCH:Friday"),
        yesNo("Day - Saturday", "SCH:Saturday"),
        text("Every - Month Repeat", "SCH:MonthRepeat", 18, same({MonthOnce, MonthTwiceFirst, MonthTwiceLast})),
        number("Every - Semi-Monthly Offset", "SCH:Offset"),
        number("Every - Number of seconds/minutes/hours/etc.", "SCH:Every"),
        yesNo("Every - 1st", "SCH:Every1st"),
        yesNo("Every - 2nd", "SCH:Every2nd"),
        yesNo("Every - 3rd", "SCH:Every3rd"),
        yesNo("Every - 4th", "SCH:Every4th"),
        yesNo("Every - Last", "SCH:EveryLast"),
        yesNo("Every - Last Day of Month", "SCH:LastDayofMonth"),
        text("Every - Type/unit (seconds/minutes/hours/etc).", "SCH:EveryType", 20),
        date("Basic - Next Date to Perform Task", "SCH:Date"),
        time("Basic - Next Time to Perform Task", "SCH:Time"),
        date("Basic - Last performed on this date", "SCH:LastRunDate"),
        time("Basic - Last performed at this time", "SCH:LastRunTime"),
        yesNo("Basic - Skip next occurance of this task (True/False)", "SCH:SkipNextTime"),
        yesNo("Option - Alarm - On/Off", "SCH:Alarm"),
        text("Option - Alarm - WAV file to play", "SCH:AlarmFile", 255),
        date("Option - Advanced Warning - Date", "SCH:AdvanceWarnDate"),
        time("Option - Advanced Warning - Time", "SCH:AdvanceWarnTime"),
        yesNo("Option - Advanced Warning - Issued True/False", "SCH:AdvanceWarned"),
        yesNo("Option - Warn if not run on specified date (True/False)", "SCH:Warn"),
        yesNo("Option - Skip if not run on specified date (True/False)", "SCH:SkipIfMissed"),
        yesNo("Option - Skip if a script is running", "SCH:SkipIfScriptActive"),
        yesNo("Option - Do not show history (remove when completed) (True/False)", "SCH:NoHistory"),
        yesNo("Option - Give option to skip before performing (True/False)", "SCH:UserSkip"),
        yesNo("Option - Do not perform this task (True/False)", "SCH:Disabled"),
        yesNo("Status - Task skipped (True/False)", "SCH:Skipped"),
        date("Expires on date", "SCH:ExpiryDate"),
        time("Expires at time", "SCH:ExpiryTime"),
        text("Exception Shift Type", "SCH:ShiftType", 20,
             {{"Skip (to Next Valid Day)", std::string(ShiftSkip)},
              {"Previous Day", std::string(ShiftPreviousDay)},
              {"Next Day", std::string(ShiftNextDay)}}),
        yesNo("Except Weekends  (True/False)", "SCH:ExceptWeekends"),
        yesNo("Except Weekdays  (True/False)", "SCH:ExceptWeekdays"),
        yesNo("Except Holidays  (True/False)", "SCH:ExceptHolidays"),
        yesNo("Except Time  (True/False)", "SCH:ExceptTime"),
        time("Exception Time Range Begin", "SCH:ExceptTimeBegin", RangeTimePicture),
        time("Exception Time Range End", "SCH:ExceptTimeEnd", RangeTimePicture),
        text("Email Address", "SCH:Email", 60),
    };
}

} // namespace

// The static is built once, at the first call, and C++ guards that step when threads arrive
// together. The reference stays valid until the program ends, so callers may keep it without
// copying the table.
const std::vector<print::QueryField>& ScheduleFieldList() {
    static const std::vector<print::QueryField> list = makeList();
    return list;
}

} // namespace tasks
