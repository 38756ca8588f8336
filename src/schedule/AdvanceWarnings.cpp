/*
 * Walks the tasks that the store hands over and deals with each warning in turn: leave it for
 * later, log it as skipped, or log and show it. CheckAdvancedWarnings decides, WarningText builds
 * the text, and ShowAdvancedWarning translates and displays it. The row is written back before the
 * log and the display, and the caller's nextCheck carries the result to the tick.
 */
#include "schedule/AdvanceWarnings.h"

#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/TaskWords.h"

namespace engine {

namespace {

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string cut(std::string_view text, std::size_t size) {
    return std::string(runtime::fitUtf8(text, size));
}

} // namespace

AdvanceWarnings::AdvanceWarnings(WarningStore& store, EventLogSink& log, TextTranslator& translator,
                                 MessageSink& messageBox, MessageViewerLink& viewer, const runtime::Clock& clock,
                                 const data::QvGlobals& globals)
    : store_(store), log_(log), translator_(translator), messageBox_(messageBox), viewer_(viewer), clock_(clock),
      globals_(globals) {}

void AdvanceWarnings::CheckAdvancedWarnings(runtime::Moment& nextCheck) {
    store_.startWarnings();
    data::SCHEDULE task;
    std::string message;
    for (std::size_t read = 0; read < kWarningScanLimit && store_.nextWarning(task, message); ++read) {
        // A row already given, or one without a schedule type, ends the scan instead of being
        // passed over.
        if (task.AdvanceWarned || runtime::text(task.ScheduleType).empty())
            break;
        const runtime::Moment now = clock_.now();
        const runtime::Moment warning{task.AdvanceWarnDate, task.AdvanceWarnTime};
        if (runtime::CompareDueTime(now.date, now.time, warning.date, warning.time) < 0) {
            // nextCheck is only ever brought forward here: with a warning at 10:30, a next check
            // at 11:00 the same day becomes 10:30, while one at 10:15 stays.
            if (runtime::CompareDueTime(nextCheck.date, nextCheck.time, warning.date, warning.time) >= 0)
                nextCheck = warning;
            break;
        }
        task.AdvanceWarned = 1;
        if (!store_.putWarning(task))
            break;
        if (task.Completed)
            continue;
        const std::string description(runtime::text(task.Description));
        if (task.SkipNextTime) {
            log_.WriteLog(std::string(kWarningSkippedPrefix) + description, kAdvancedWarningLabel);
            continue;
        }
        log_.WriteLog(description, kAdvancedWarningLabel);
        ShowAdvancedWarning(WarningText(task, message), task);
        // Showing can hold the tick for as long as the box is open, so the cached moment is
        // dropped and the next tick scans afresh.
        nextCheck = {};
    }
}

std::string AdvanceWarnings::WarningText(const data::SCHEDULE& task, std::string_view message) {
    std::string text = runtime::formatPicture(task.Date, kWarningDatePicture) + " " +
                       runtime::formatPicture(task.Time, kWarningTimePicture) + std::string(kWarningBreak);
    const std::string_view type = runtime::text(task.TaskType);
    const std::string_view command = runtime::text(task.Command);
    if (type == tasks::TaskDisplayMessage) {
        text += message;
    } else if (type == tasks::TaskRunProgram) {
        text += std::string(kWarningCommandPrefix) + std::string(command);
    } else {
        // Other types join message and command: "Back up" with the command "copy.exe" gives "Back
        // up", an empty line and "Command: copy.exe". A TaskBoth task gets the command line even
        // when its command is empty.
        std::string part(runtime::clip(message));
        if (type == tasks::TaskBoth || !command.empty())
            part += std::string(kWarningBreak) + std::string(kWarningBothCommandPrefix) + std::string(command);
        text += withoutLeadingBlanks(part);
    }
    return text;
}

void AdvanceWarnings::ShowAdvancedWarning(std::string_view text, const data::SCHEDULE& task) {
    const std::string translated = translator_.TranslateText(runtime::fitUtf8(text, kWarningTextSize));
    const std::string title =
        std::string(kAdvancedWarningTitle) + translator_.TranslateText(runtime::text(task.Description));
    if (globals_.UseExternalMessage) {
        const std::string_view alarm = task.Alarm ? runtime::text(task.AlarmFile) : std::string_view();
        // Only the viewer's title is cut to its field size; the message box gets the whole title.
        if (viewer_.LaunchMessageViewer(cut(title, kViewerTitleSize), translated, alarm))
            return;
    }
    messageBox_.show(translated, title);
}

} // namespace engine
