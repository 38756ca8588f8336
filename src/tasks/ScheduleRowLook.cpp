/*
 * Turns a task's flags and type into icon numbers and date colours, by tests whose order settles
 * which state wins.
 */
#include "tasks/ScheduleRowLook.h"

#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"

namespace tasks {

int ScheduleRowLook::StatusIcon(const data::SCHEDULE& sch) {
    // Completion outranks Disabled, so a completed task that is also disabled still shows
    // IconDone.
    if (sch.Completed == 1 && sch.Skipped != 1)
        return IconDone;
    if (sch.SkipNextTime == 1 && sch.Completed != 1)
        return IconSkip;
    if (sch.Disabled == 0 || sch.Completed == 1)
        return sch.Completed == 1 && sch.Skipped == 1 ? IconSkipped : IconNotDone;
    // Reached only when the task is neither completed nor marked to skip.
    return IconDisabled;
}

int ScheduleRowLook::TypeIcon(const data::SCHEDULE& sch) {
    const std::string_view type = runtime::text(sch.TaskType);
    if (type == TaskRunProgram)
        return IconProgram;
    if (type == TaskDisplayMessage)
        return IconMessage;
    if (type.substr(0, BothPrefix.size()) == BothPrefix)
        return IconBoth;
    return IconBlank;
}

ScheduleRowLook::Colours ScheduleRowLook::DateColours(const data::SCHEDULE& sch) {
    // Tested first: an uncompleted task both disabled and marked to skip gets a grey date, though
    // its icon is IconSkip.
    if (sch.Disabled == 1)
        return {GreyColour, DefaultColour, WhiteColour, DefaultColour};
    if (sch.SkipNextTime == 1)
        return {BlueColour, DefaultColour, WhiteColour, DefaultColour};
    return {DefaultColour, DefaultColour, DefaultColour, DefaultColour};
}

} // namespace tasks
