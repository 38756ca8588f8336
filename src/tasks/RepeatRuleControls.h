#pragma once
// The repeat-rule controls the task editor and the script task wizard share: the same names in both forms, bound to
// the same fields and laid out by the rule the same way.

#include "data/QvRecords.h"
#include "tasks/TaskEditorRules.h"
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

} // namespace tasks
