/*
 * Puts messages on screen in ReminderWindow, either on the caller's thread or through a new
 * logical thread whose body is ShowMessage. That body fills the thread's MSGLINK record, offers
 * the message to the viewer, and shows a box or a window itself only when the viewer is off or
 * does not start.
 */
#include "schedule/QtReminderWindows.h"

#include "data/ThreadFiles.h"
#include "schedule/ReminderWindow.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/RaisedWindows.h"

namespace engine {

QtReminderWindows::QtReminderWindows(EventLogSink& log, platform::SoundPlayer& sound, MessageMailer* mailer)
    : log_(log), sound_(sound), mailer_(mailer) {}

void QtReminderWindows::showModal(const ReminderMessage& message) {
    ui::CallProcedure<ReminderWindow>(kModalMessageProcedure, message, log_, sound_, mailer_);
}

// The message is captured by copy because the caller's may be gone before the thread runs; this is
// captured as a pointer, so the object has to outlive its message threads.
void QtReminderWindows::startMessageThread(const ReminderMessage& message) {
    // The thread's windows are raised as those of the thread that starts it.
    ui::LogicalThreads::instance().start([this, message, raised = ui::RaisedByProgram::now()] {
        const ui::RaisedByProgram scope(raised);
        ShowMessage(message);
    });
}

void QtReminderWindows::ShowMessage(const ReminderMessage& message) {
    // The message thread's own files, closed when it ends.
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    ++g.ThreadCount;
    FillMessageLink(files, message);
    // An unset viewer_ counts as not started; calling an empty std::function would throw.
    if (!(g.UseExternalMessage && viewer_ && viewer_(message))) {
        if (g.UseWinMessage) {
            log_.WriteLog(message.title + " " + message.alarmFile, kMessageLabel);
            ui::dialogs().message(message.text, message.title);
        } else {
            const std::string_view procedure = g.UseModalMessage ? kModalMessageProcedure : kNormalMessageProcedure;
            ui::CallProcedure<ReminderWindow>(procedure, message, log_, sound_, mailer_);
        }
    }
    if (g.ThreadCount > 0)
        --g.ThreadCount;
}

} // namespace engine
