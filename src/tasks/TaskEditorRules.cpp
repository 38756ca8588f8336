/*
 * Decides what the task editor shows for a task and fills in or corrects the fields that follow
 * from others. No state is kept between calls: the record passed in carries it, and several
 * functions write to it as well as answer. FirstRunOf chains the month-end settling, the move to a
 * run day and the time window on a copy, so the first run can be asked for without altering the
 * record being edited.
 */
#include "tasks/TaskEditorRules.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "schedule/AdjustNextOccurrence.h"
#include "schedule/NextOccurrence.h"
#include "schedule/TaskWords.h"
#include "ui/Controls.h"

namespace tasks {

namespace {
constexpr std::size_t DescriptionSize = sizeof(data::SCHEDULE::Description);
} // namespace

// The flags stand in the order time, program tab, message tab, basics message. Only a preset
// message task shows its message on the basics tab instead of the message tab; TaskNone keeps the
// message tab but has no times.
std::optional<TaskTypeLayout> TaskTypeLayoutOf(std::string_view taskType, bool preset) {
    taskType = runtime::clip(taskType);
    if (taskType == TaskRunProgram)
        return TaskTypeLayout{true, true, false, false};
    if (taskType == TaskDisplayMessage)
        return preset ? TaskTypeLayout{true, false, false, true} : TaskTypeLayout{true, false, true, false};
    if (taskType == TaskBoth)
        return TaskTypeLayout{true, true, true, false};
    if (taskType == TaskNone)
        return TaskTypeLayout{false, false, true, false};
    return std::nullopt;
}

// The empty repeat is filled first because front() must not be called on an empty view.
bool SettleMonthRepeat(data::SCHEDULE& sch) {
    if (word(sch.MonthRepeat).empty())
        runtime::setText(sch.MonthRepeat, MonthOnce);
    return word(sch.MonthRepeat).front() == EditorTwiceMark;
}

RepeatRuleLayout ApplyRepeatRule(data::SCHEDULE& sch) {
    RepeatRuleLayout layout;
    const std::string_view rule = word(sch.ScheduleType);
    if (rule == RuleOnce) {
        sch.ExpiryDate = 0;
        sch.ExpiryTime = 0;
    } else if (rule == RuleYearly) {
        layout.except = true;
    } else if (rule == RuleMonthly) {
        layout.caption = "&Repeat (Per Month)";
        layout.except = layout.monthly = true;
        // Whatever is not a twice-a-month choice is replaced by MonthOnce, so the offset is
        // enabled only for the twice choices.
        if (word(sch.MonthRepeat).empty() || word(sch.MonthRepeat).front() != EditorTwiceMark)
            runtime::setText(sch.MonthRepeat, MonthOnce);
        layout.offsetEnabled = SettleMonthRepeat(sch);
    } else if (rule == RuleDayOfWeek) {
        layout.dayChecks = true;
    } else if (rule == RuleDayOfMonth) {
        layout.weekChecks = layout.monthEnd = layout.dayChecks = layout.except = true;
        // Month End stands alone, so the week and weekday checks are disabled while it is set.
        layout.weekAndDaysEnabled = sch.LastDayofMonth == 0;
    } else {
        // Takes every other rule, an empty one included.
        layout.every = layout.except = true;
    }
    return layout;
}

void PrimeNewTask(data::SCHEDULE& sch, std::int32_t startDate, std::int32_t nowTime, std::string_view category) {
    // The date is settled before the time, because the time may push it on by a day; a date the
    // caller gave without a time moves on in the same way.
    if (sch.Date == 0)
        sch.Date = startDate;
    if (sch.Time == 0) {
        // Normalised: five minutes from 23:57 is 00:02 of the next day.
        std::int32_t time = nowTime + NewTaskLead;
        // A sum of exactly kDay still belongs to the same day.
        if (time > runtime::kDay) {
            time -= runtime::kDay;
            ++sch.Date;
        }
        sch.Time = time;
    }
    // These defaults go in as one set: a record that already has a rule keeps its weekdays, Warn
    // and interval untouched, even where they are zero.
    if (word(sch.ScheduleType).empty()) {
        runtime::setText(sch.ScheduleType, RuleDayOfWeek);
        sch.Sunday = sch.Saturday = 0;
        sch.Monday = sch.Tuesday = sch.Wednesday = sch.Thursday = sch.Friday = 1;
        sch.EveryLast = 1;
        sch.Warn = 1;
        sch.Every = NewTaskEvery;
        runtime::setText(sch.EveryType, NewTaskEveryType);
    }
    if (word(sch.Category).empty())
        runtime::setText(sch.Category, category);
}

std::int32_t DateToUse(std::string_view text) {
    text = runtime::clip(text);
    std::int64_t day = 0;
    for (char c : text) {
        // The bound is tested before the next digit is added, so a long run of digits gives 0
        // instead of overflowing. A sign or an inner blank gives 0 too.
        if (c < '0' || c > '9' || day > runtime::kLastDay)
            return 0;
        day = day * 10 + (c - '0');
    }
    return runtime::isValidDay(std::int32_t(day)) ? std::int32_t(day) : 0;
}

bool TicksNoHistory(std::int32_t every, std::string_view everyType) {
    everyType = runtime::clip(everyType);
    return every > 0 && (everyType == UnitSeconds || everyType == UnitMinutes || everyType == UnitHours);
}

bool RefuseEndBeforeStart(data::SCHEDULE& sch) {
    if (sch.ExpiryDate == 0)
        return false;
    // On the same day an end time of 0 means none was given and passes, as does an end equal to
    // the start. With a start at 360000, an end at 359999 that day is refused.
    const bool before =
        sch.ExpiryDate < sch.Date || (sch.ExpiryDate == sch.Date && sch.ExpiryTime != 0 && sch.ExpiryTime < sch.Time);
    if (before)
        sch.ExpiryDate = sch.ExpiryTime = 0;
    return before;
}

bool WarningAfterTask(const data::SCHEDULE& sch) {
    return sch.AdvanceWarnDate > sch.Date || (sch.AdvanceWarnDate == sch.Date && sch.AdvanceWarnTime > sch.Time);
}

void SettleMonthEnd(data::SCHEDULE& sch) {
    if (word(sch.ScheduleType) != RuleDayOfMonth || sch.LastDayofMonth == 0)
        return;
    sch.Every1st = sch.Every2nd = sch.Every3rd = sch.Every4th = sch.EveryLast = 0;
    sch.Sunday = sch.Monday = sch.Tuesday = sch.Wednesday = sch.Thursday = sch.Friday = sch.Saturday = 0;
}

bool MoveToFirstRunDay(data::SCHEDULE& sch, engine::MessageSink& messages) {
    if (sch.Date == 0 || engine::IsRunDay(sch, sch.Date))
        return false;
    // The rule's next run after the start: a day later, as no run falls on the start's own day.
    engine::NextOccurrence(sch, sch.Date, sch.Time, messages);
    return true;
}

// The record is taken by value, so the steps below change only a copy. Month End is settled first
// so that the run day is sought without leftover week and weekday checks, and the exceptions are
// asked for last, once the day has been moved.
runtime::Moment FirstRunOf(data::SCHEDULE sch, engine::ScheduleStore& store, engine::MessageSink& messages) {
    SettleMonthEnd(sch);
    MoveToFirstRunDay(sch, messages);
    if (engine::ExceptionFlags(sch, store).time)
        engine::ApplyTimeWindow(sch, messages);
    return {sch.Date, sch.Time};
}

// For a task at time 360000 with a lead of 0 days and 720000, the difference is -360000; adding a
// day of 8640000 gives 8280000 on the day before. A result of 0 also moves back, to the end of the
// previous day. The loop stops at date 0, so a task without a date cannot be carried below it.
void DefaultAdvanceWarning(data::SCHEDULE& sch, std::int32_t days, std::int32_t time) {
    sch.AdvanceWarned = 0;
    std::int32_t date = sch.Date - days;
    std::int32_t at = sch.Time - time;
    // A warning that reaches back over midnight falls on the day before.
    while (at < 1 && date > 0) {
        at += runtime::kDay;
        --date;
    }
    sch.AdvanceWarnDate = date;
    sch.AdvanceWarnTime = at;
}

std::string DescriptionFromMessage(std::string_view message) {
    return std::string(runtime::fitUtf8(message, DescriptionSize));
}

// The prefix counts towards the size limit, so a long command loses its end.
std::string DescriptionFromCommand(std::string_view command) {
    std::string text(ProgramDescriptionStart);
    text += runtime::clip(command);
    return std::string(runtime::fitUtf8(text, DescriptionSize));
}

// "Call back" followed by blanks, with contact 12, becomes "Call back [CONTACT 12]".
std::string WithContactTag(std::string_view message, std::int32_t contactId) {
    std::string text(runtime::clip(message));
    text += ContactTagStart;
    text += std::to_string(contactId);
    text += ']';
    return text;
}

// A recognised preset type outranks insert, so its wording is the same for a new and an existing
// task.
std::string ActionText(bool insert, std::string_view presetType, bool viewOnly) {
    presetType = runtime::clip(presetType);
    std::string action;
    if (presetType == TaskRunProgram)
        action = "Start Program Wizard";
    else if (presetType == TaskDisplayMessage)
        action = "Display Message Wizard";
    else if (presetType == RescheduleTaskType)
        action = "Special Event";
    else
        action = insert ? "New Task" : "Edit Task";
    return viewOnly ? ui::ViewTitle(action) : action;
}

std::string EditorTitle(std::string_view action, std::string_view description, bool viewOnly) {
    std::string title(action);
    title += "  (";
    title += runtime::clip(description);
    title += ')';
    return viewOnly ? ui::ViewTitle(title) : title;
}

} // namespace tasks
