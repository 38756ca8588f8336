#pragma once
// The controls the task forms share under the same names: the repeat rule (task editor and script task wizard), its
// choice lists and the category list, and the alarm controls (every task form).

#include "data/QvFileSet.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskFormHelpers.h"
#include "ui/Field.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

namespace tasks {

inline void SetControlsVisible(std::initializer_list<QWidget*> controls, bool visible) {
    for (QWidget* control : controls)
        control->setVisible(visible);
}
inline void SetControlsEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

// Binds the rule's controls through bind(control, field).
template <class Form, class Bind> void BindRepeatRule(Form& form, data::SCHEDULE& task, Bind bind) {
    bind(form.ScheduleTypeGroup, ui::TextField(task.ScheduleType));
    bind(form.Every1stCheck, ui::NumberField(task.Every1st));
    bind(form.Every2ndCheck, ui::NumberField(task.Every2nd));
    bind(form.Every3rdCheck, ui::NumberField(task.Every3rd));
    bind(form.Every4thCheck, ui::NumberField(task.Every4th));
    bind(form.EveryLastCheck, ui::NumberField(task.EveryLast));
    bind(form.MonthEndCheck, ui::NumberField(task.LastDayofMonth));
    bind(form.SundayCheck, ui::NumberField(task.Sunday));
    bind(form.MondayCheck, ui::NumberField(task.Monday));
    bind(form.TuesdayCheck, ui::NumberField(task.Tuesday));
    bind(form.WednesdayCheck, ui::NumberField(task.Wednesday));
    bind(form.ThursdayCheck, ui::NumberField(task.Thursday));
    bind(form.FridayCheck, ui::NumberField(task.Friday));
    bind(form.SaturdayCheck, ui::NumberField(task.Saturday));
    bind(form.EveryEntry, ui::NumberField(task.Every));
    bind(form.EveryTypeCombo, ui::TextField(task.EveryType));
    bind(form.MonthRepeatCombo, ui::TextField(task.MonthRepeat));
    bind(form.OffsetEntry, ui::NumberField(task.Offset));
}

// Shows the controls the rule uses, with its caption and the enabled state of its parts.
template <class Form> void ShowRepeatRule(Form& form, data::SCHEDULE& task) {
    const RepeatRuleLayout layout = ApplyRepeatRule(task);
    form.RuleGroup->setTitle(QString::fromStdString(layout.caption));
    SetControlsVisible(
        {form.Every1stCheck, form.Every2ndCheck, form.Every3rdCheck, form.Every4thCheck, form.EveryLastCheck},
        layout.weekChecks);
    form.MonthEndCheck->setVisible(layout.monthEnd);
    SetControlsVisible({form.SundayCheck, form.MondayCheck, form.TuesdayCheck, form.WednesdayCheck, form.ThursdayCheck,
                        form.FridayCheck, form.SaturdayCheck},
                       layout.dayChecks);
    SetControlsVisible({form.EveryPrompt, form.EveryEntry, form.EveryTypeCombo}, layout.every);
    SetControlsVisible(
        {form.MonthRepeatPrompt, form.MonthRepeatCombo, form.OffsetPrompt, form.OffsetEntry, form.TipsButton},
        layout.monthly);
    form.ExceptButton->setVisible(layout.except);
    form.RuleGroup->setVisible(layout.weekChecks || layout.dayChecks || layout.every || layout.monthly);
    SetControlsEnabled({form.Every1stCheck, form.Every2ndCheck, form.Every3rdCheck, form.Every4thCheck,
                        form.EveryLastCheck, form.SundayCheck, form.MondayCheck, form.TuesdayCheck, form.WednesdayCheck,
                        form.ThursdayCheck, form.FridayCheck, form.SaturdayCheck},
                       layout.weekAndDaysEnabled);
    SetControlsEnabled({form.OffsetPrompt, form.OffsetEntry, form.TipsButton}, layout.offsetEnabled);
}

// The monthly repeat settled; the offset only for twice a month.
template <class Form> void ShowMonthRepeat(Form& form, data::SCHEDULE& task) {
    SetControlsEnabled({form.OffsetPrompt, form.OffsetEntry, form.TipsButton}, SettleMonthRepeat(task));
}

// Binds the alarm and the run options of the options page.
template <class Form, class Bind> void BindTaskOptions(Form& form, data::SCHEDULE& task, Bind bind) {
    bind(form.AlarmCheck, ui::NumberField(task.Alarm));
    bind(form.AlarmFileEntry, ui::TextField(task.AlarmFile, sizeof task.AlarmFile - 1));
    bind(form.WarnCheck, ui::NumberField(task.Warn));
    bind(form.SkipIfMissedCheck, ui::NumberField(task.SkipIfMissed));
    bind(form.UserSkipCheck, ui::NumberField(task.UserSkip));
    bind(form.SkipIfScriptCheck, ui::NumberField(task.SkipIfScriptActive));
    bind(form.NoHistoryCheck, ui::NumberField(task.NoHistory));
}

// Fills the category list from CATEGORIES (open) and the unit and monthly repeat lists.
template <class Form> void FillTaskChoices(Form& form, data::QvFileSet& files) {
    runtime::DataFile& categories = files.File<data::CATEGORIES>();
    const data::CATEGORIES kept = files.record<data::CATEGORIES>();
    categories.set(data::CATEGORIES::KeyCategory);
    while (categories.next() == runtime::ErrorCode::NoError)
        form.CategoryCombo->addItem(
            QString::fromStdString(std::string(runtime::text(files.record<data::CATEGORIES>().Category))));
    files.record<data::CATEGORIES>() = kept;
    for (std::string_view unit : EveryTypeChoices)
        form.EveryTypeCombo->addItem(QString::fromUtf8(unit.data(), int(unit.size())));
    for (std::string_view repeat : MonthRepeatChoices)
        form.MonthRepeatCombo->addItem(QString::fromUtf8(repeat.data(), int(repeat.size())));
}

// The sound file's controls only with the alarm on (and never in a read-only form); the file name settled.
template <class Form> void ShowAlarm(Form& form, data::SCHEDULE& task, bool readOnly) {
    const bool alarm = task.Alarm != 0;
    SetControlsEnabled({form.AlarmFilePrompt, form.AlarmFileEntry, form.AlarmBrowseButton, form.PlayButton},
                       alarm && !readOnly);
    SettleAlarmFile(alarm, task.AlarmFile);
}

} // namespace tasks
