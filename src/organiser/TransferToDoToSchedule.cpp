/*
 * Turns the current to-do item into a new task and opens the task editor on it. The item and its
 * memos are read first, then the SCHEDULE buffer is cleared and filled, and last the task type and
 * the insert request are set in globals before the editor is called by name. The new task stays in
 * the buffer; nothing here writes it to the file.
 */
#include "organiser/TransferToDoToSchedule.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/TaskWords.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"

namespace organiser {

namespace {
constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view TransferDatePicture = "@d17";
constexpr std::string_view TaskEditorProcedure = "UpdateSchedule";
constexpr std::size_t MessageSize = 4096;
constexpr std::size_t DescriptionSize = 40;

std::string trimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

std::string TransferMessage(std::string_view notes, std::string_view resolution, std::int32_t completionDate,
                            int priority) {
    // Notes "Call back", priority 2, no completion date and no resolution give "Call back", a line
    // break, "Priority 2" and a line break.
    std::string message = trimRight(notes) + std::string(LineBreak);
    if (completionDate != 0)
        message += "Completed " + runtime::Picture::parse(TransferDatePicture).format(double(completionDate));
    else
        message += "Priority " + std::to_string(priority);
    message += LineBreak;
    if (!trimRight(resolution).empty())
        message = trimRight(message) + "Resolution:" + std::string(LineBreak) + trimRight(resolution) +
                  std::string(LineBreak);
    return std::string(runtime::fitUtf8(message, MessageSize));
}

void TransferToDoToSchedule() {
    data::QvFileSet& files = data::ThreadFiles();
    const data::TODO item = files.record<data::TODO>();
    runtime::DataFile& todo = files.File<data::TODO>();
    const int notesMemo = todo.declaration().memoIndex(data::TODO::NotesMemo.name);
    const int resolutionMemo = todo.declaration().memoIndex(data::TODO::ResolutionMemo.name);
    // A negative index means the file does not declare the memo; its text then counts as empty.
    const std::string notes = notesMemo >= 0 ? todo.memo(std::size_t(notesMemo)) : std::string();
    const std::string resolution = resolutionMemo >= 0 ? todo.memo(std::size_t(resolutionMemo)) : std::string();

    data::SCHEDULE& task = files.record<data::SCHEDULE>();
    runtime::DataFile& schedule = files.File<data::SCHEDULE>();
    // Clearing comes before the first assignment, so no value of an earlier task stays in a field
    // not set below.
    schedule.clear();
    if (schedule.memoCount())
        schedule.setMemo(0, TransferMessage(notes, resolution, item.CompletionDate, item.Priority));
    runtime::setText(task.Description, runtime::fitUtf8(runtime::text(item.ToDo), DescriptionSize));
    runtime::setText(task.Category, runtime::text(item.Category));
    const runtime::Moment now = files.clock().now();
    // Dates count in days, so adding 1 also carries over the end of a month.
    task.Date = now.date + 1;
    task.Time = now.time;
    runtime::setText(files.globals().GLO.PrimeTaskType, tasks::TaskDisplayMessage);
    ui::GlobalRequest() = ui::InsertRecord;
    ui::ProcedureRegistry::global().call(TaskEditorProcedure);
}

} // namespace organiser
