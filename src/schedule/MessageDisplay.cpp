/*
 * Shows a task's message through the outside viewer, a message box or a reminder window, in that
 * order of choice. DisplayTaskMessage translates the texts and picks the way; LaunchMessageViewer
 * stores them in a MSGLINK row and starts the viewer with that row's number. When the viewer does
 * not start, the message goes on to the other two ways.
 */
#include "schedule/MessageDisplay.h"

#include "runtime/FixedText.h"
#include "scripting/CompanionPrograms.h"

namespace engine {

namespace {

std::string cut(std::string value, std::size_t size) {
    value.resize(runtime::fitUtf8(value, size).size());
    return value;
}

} // namespace

MessageDisplay::MessageDisplay(data::QvFileSet& files, TaskRunner& runner, EventLogSink& log,
                               TextTranslator& translator, MessageSink& boxes, ReminderWindows& windows)
    : files_(files), runner_(runner), log_(log), translator_(translator), boxes_(boxes), windows_(windows) {}

bool MessageDisplay::LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) {
    // A viewer that is not there is no failure to report: the message takes the next way of showing.
    if (!runner_.ProgramPresent(kMessageViewerProgram))
        return false;
    auto& access = files_.Access<data::MSGLINK>();
    if (access.Open() != runtime::Level::Benign)
        return false;
    runtime::DataFile& file = files_.File<data::MSGLINK>();
    data::MSGLINK& link = files_.record<data::MSGLINK>();
    // The new number is one above the last in key order: after 41 comes 42. When no row can be
    // read it stays 1.
    std::int32_t id = 1;
    if (file.set(data::MSGLINK::K_ID) == runtime::ErrorCode::NoError && file.previous() == runtime::ErrorCode::NoError)
        id = link.ID + 1;
    // The number was read through this same record, so it is worked out before the record is
    // cleared and filled.
    file.clear();
    link.ID = id;
    runtime::setText(link.Title, title);
    runtime::setText(link.Message, message);
    runtime::setText(link.AlarmFile, alarmFile);
    bool started = false;
    // The row must be stored before the viewer starts, because the command line carries only its
    // number.
    if (file.add() == runtime::ErrorCode::NoError)
        started =
            runner_.RunProgram(0, nullptr, 0, true, true, true, kPriorityNormal, MessageViewerCommand(id), "", "") == 0;
    access.Close();
    return started;
}

void MessageDisplay::DisplayTaskMessage(const data::SCHEDULE& task, std::string_view message) {
    data::QvGlobals& g = files_.globals();
    const std::string title = translator_.TranslateText(runtime::text(task.Description));
    const std::string text = translator_.TranslateText(message);
    const std::string alarm = task.Alarm ? translator_.TranslateText(runtime::text(task.AlarmFile)) : std::string();

    // Tested here as well as in LaunchMessageViewer, so the log gets no line when the viewer is
    // absent. The logged texts are the untranslated ones.
    if (g.UseExternalMessage && runner_.ProgramPresent(kMessageViewerProgram)) {
        log_.WriteLog(std::string(runtime::text(task.Description)) + " " + std::string(runtime::text(task.AlarmFile)),
                      kMessageLabel);
        if (LaunchMessageViewer(title, text, alarm))
            return;
    }
    // At the thread limit or in a service no reminder window is opened; the box gets the full
    // texts, uncut and without the alarm.
    if (g.ThreadCount >= kMessageThreadLimit || g.NTService) {
        boxes_.show(text, title);
        return;
    }
    // What travels to a reminder window is cut as the hand-over texts cut it.
    const ReminderMessage reminder{cut(title, sizeof(g.GLO.Description)), cut(text, sizeof(g.GLO.Message)),
                                   cut(alarm, sizeof(g.GLO.AlarmFile))};
    // Filled before either kind of window opens, from the cut texts, so the globals and the
    // reminder passed along agree.
    runtime::setText(g.GLO.Description, reminder.title);
    runtime::setText(g.GLO.Message, reminder.text);
    runtime::setText(g.GLO.AlarmFile, reminder.alarmFile);
    // Modal needs UseModalMessage on and UseExternalMessage off; a message whose viewer did not
    // start therefore gets its own thread.
    if (g.UseExternalMessage || !g.UseModalMessage)
        windows_.startMessageThread(reminder);
    else
        windows_.showModal(reminder);
}

} // namespace engine
