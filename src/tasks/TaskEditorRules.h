#pragma once
// What the task editor decides without its window: the layouts its task type, repeat rule and alarm call for, the
// defaults of a new task, the checks and reactions of its fields, and its titles. Each works on the record buffer
// and answers what the window shows.

#include "common/MessageSink.h"
#include "data/QvRecords.h"
#include "runtime/Moment.h"
#include "schedule/ScheduleStore.h"
#include "tasks/TaskProcedures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view InternalErrorTitle = "Internal Error";
inline constexpr std::string_view IdsMatchText = "Schedule IDs should not match.";
inline constexpr std::string_view NewIdUnassignedText = "Unassigned new schedule ID.";
inline constexpr std::string_view OriginalIdUnassignedText = "Unassigned original schedule ID.";
inline constexpr std::string_view AutoIncrementErrorText = "Auto-increment error.  Could not set unique schedule ID.";
inline constexpr std::string_view WarningTitle = "Warning";
inline constexpr std::string_view NotARunDayText = "Date given does not match schedule type.";
inline constexpr std::string_view FirstRunText = "The task first runs on ";
inline constexpr std::string_view EndBeforeStartText = "End date and time must be after the start date and time.";
inline constexpr std::string_view WarningAfterTaskText = "Advanced Warning cannot be after scheduled task.";
inline constexpr std::string_view OffsetTipsTitle = "Offset Tips";
inline constexpr std::string_view OffsetTipsText =
    "\"Days to Offset\" allows you to shift the semi-monthly dates.  For example, if you have selected \"Twice - "
    "1st, 15th\", an offset of \"3\" will make Velmora run your task on the 4th and 18th of every month. If you have "
    "selected \"Twice - 15th, Last\", an offset of \"-1\" will make Velmora run your task on the 14th and 2nd last "
    "day of every month.";
inline constexpr std::string_view ExecutedAndDisabledText =
    "The task you are editing has already been executed and marked as disabled.  It will not be executed again.  If "
    "you wish to re-activate this task, uncheck the \"Disabled\" box.\r\rIf this is a recurring task, you should "
    "review the schedule (\"All by Date\") for an active copy of this task, and ensure that you do not "
    "unintentionally have two copies active.";
inline constexpr std::string_view SkipFetchFailedText = "Could not set SKIP status  ID #";
inline constexpr std::string_view SkipUpdateFailedText = "Could not change SKIP status ";
inline constexpr std::string_view CategoryMemoryKey = "QVCAT";
inline constexpr std::string_view LastWavFileKey = "LastWAVFile";
inline constexpr std::string_view ContactTagStart = " [CONTACT ";
inline constexpr std::string_view ProgramDescriptionStart = "Program: ";
inline constexpr std::int32_t NewTaskLead = 30000; // a new task starts five minutes from now

// What the task type shows; nothing for a type that leaves the layout as it is ("Hot Key").
struct TaskTypeLayout {
    bool time = true;           // the times of day
    bool programTab = false;    // "Start Program"
    bool messageTab = false;    // "Display Message"
    bool basicsMessage = false; // the message box on "Task Basics" of a preset message task
};
std::optional<TaskTypeLayout> TaskTypeLayoutOf(std::string_view taskType, bool preset);

// What the repeat rule shows in its group; the rule may clear the end moment or settle the monthly repeat.
struct RepeatRuleLayout {
    std::string caption = "&Every...";
    bool except = false;
    bool weekChecks = false; // 1st .. Last
    bool monthEnd = false;
    bool dayChecks = false; // Sunday .. Saturday
    bool every = false;     // the count and its unit
    bool monthly = false;   // Repeat, Days to Offset and Tips
    bool weekAndDaysEnabled = true;
    bool offsetEnabled = false;
};
RepeatRuleLayout ApplyRepeatRule(data::SCHEDULE& sch);
// The monthly repeat: an empty one becomes "Once"; the offset counts only for twice a month.
bool SettleMonthRepeat(data::SCHEDULE& sch);

// A new task's defaults, after priming (ID given): the start day (GLO:DateToUse's or today) five minutes from now,
// weekdays Monday to Friday, every hour, warn when missed, the remembered category. Fields the caller filled in
// (a date, a time, a category, a rule) are kept.
void PrimeNewTask(data::SCHEDULE& sch, std::int32_t startDate, std::int32_t nowTime, std::string_view category);
// The day GLO:DateToUse names (its digits), or 0.
std::int32_t DateToUse(std::string_view text);

// No History is ticked for intervals of seconds, minutes or hours.
bool TicksNoHistory(std::int32_t every, std::string_view everyType);
// An end before the start clears both end fields; true when it did.
bool RefuseEndBeforeStart(data::SCHEDULE& sch);
// An advance warning after the task's moment.
bool WarningAfterTask(const data::SCHEDULE& sch);
// A Day of Month rule with Month End holds Month End alone: no week of the month and no weekday.
void SettleMonthEnd(data::SCHEDULE& sch);
// A start that is no run day of the rule moves on to the rule's first run day after it (its time of day kept); false
// when the start is a run day or none is given.
bool MoveToFirstRunDay(data::SCHEDULE& sch, engine::MessageSink& messages);
// The first moment the task may run at or after its start: the rule's first run day, out of the span of the day
// its exceptions exclude. Reads holidays from the store, writes nothing.
runtime::Moment FirstRunOf(data::SCHEDULE sch, engine::ScheduleStore& store, engine::MessageSink& messages);

// The default advance warning of [Warning]: Date days and Time hundredths before the task.
void DefaultAdvanceWarning(data::SCHEDULE& sch, std::int32_t days, std::int32_t time);

// The description a message or a command gives a task that has none (40 characters at most).
std::string DescriptionFromMessage(std::string_view message);
std::string DescriptionFromCommand(std::string_view command);
// The message with a contact's tag after its last non-blank character.
std::string WithContactTag(std::string_view message, std::int32_t contactId);

// The action text of the title: by request and preset type.
std::string ActionText(bool insert, std::string_view presetType, bool viewOnly);
// The title: the action, two blanks and the description in parentheses.
std::string EditorTitle(std::string_view action, std::string_view description, bool viewOnly);

} // namespace tasks
