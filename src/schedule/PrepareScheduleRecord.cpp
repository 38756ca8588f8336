/*
 * Fills the gaps in a task record, in place, just before its caller writes it. Blank fields get
 * defaults and filled ones stay, while the user, date and time of change are overwritten on each
 * call. The default description draws on the type, command, ID and message, so the command is
 * settled before it.
 */
#include "schedule/PrepareScheduleRecord.h"

#include "common/FormatDate.h"
#include "runtime/FixedText.h"
#include "schedule/AdjustNextOccurrence.h"
#include "schedule/TaskReservations.h"
#include "schedule/TaskWords.h"

namespace tasks {

namespace {

// A description is one line: a message's later lines would break it in the lists and the log.
std::string_view firstLine(std::string_view text) {
    // Without a line break find_first_of gives npos and the whole text is kept; a text that starts
    // with one gives an empty line, leaving only the prefix in the description.
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

std::string DefaultDescription(const data::SCHEDULE& sch, std::string_view message, std::int32_t today,
                               std::string_view dateFormat) {
    const std::string_view type = word(sch.TaskType);
    std::string description;
    if (type == TaskNone) {
        description.append(DescribeReminder).append(firstLine(message));
    } else if (type == TaskDisplayMessage) {
        description.append(DescribeMessage).append(firstLine(message));
    } else if (type == TaskHotKey) {
        description.append(DescribeHotKey).append(std::to_string(sch.ID));
    } else if (type == TaskRunProgram) {
        const std::string_view command = word(sch.Command);
        if (runtime::upper(command) == ScriptOnlyCommand)
            description.append(DescribeScript).append(engine::FormatDate(today, dateFormat));
        else
            description.append(DescribeRun).append(firstLine(command));
    } else {
        description = DescribeBoth;
    }
    return std::string(runtime::fitUtf8(description, sizeof sch.Description));
}

void PrepareScheduleRecord(data::SCHEDULE& sch, std::string_view message, const ScheduleRecordContext& context) {
    // Has to come before the description: a run-program task with a blank command is then
    // described as a script with today's date, not as "Run: " with nothing after it.
    if (word(sch.Command).empty() &&
        (isTaskType(sch, TaskRunProgram) || isTaskType(sch, TaskBoth) || isTaskType(sch, TaskHotKey)))
        runtime::setText(sch.Command, ScriptOnlyCommand);
    // Read once, so that the date in a script's description and the change stamp agree even when
    // midnight passes meanwhile.
    const runtime::Moment now = context.clock.now();
    if (word(sch.Description).empty())
        runtime::setText(sch.Description, DefaultDescription(sch, message, now.date, context.dateFormat));
    if (word(sch.Category).empty())
        runtime::setText(sch.Category, DefaultCategory);
    runtime::setText(sch.NetworkUser, context.userId);
    sch.LastChangeDate = now.date;
    sch.LastChangeTime = now.time;
    // A task saved over a reservation row read back into the buffer is no reservation any more.
    if (sch.OriginalID == 0 || sch.OriginalID == ReservedTaskMark)
        sch.OriginalID = sch.ID;
    engine::AdjustNextOccurrence(sch, context.store, context.messages);
}

} // namespace tasks
