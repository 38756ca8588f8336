#include "schedule/QtReminderWindows.h"

#include "schedule/ReminderWindow.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"

namespace engine {

QtReminderWindows::QtReminderWindows(data::QvFileSet& files, EventLogSink& log, platform::SoundPlayer& sound,
                                     MessageMailer* mailer)
    : files_(files), log_(log), sound_(sound), mailer_(mailer) {}

void QtReminderWindows::showModal(const ReminderMessage& message) {
    ui::CallProcedure<ReminderWindow>(kModalMessageProcedure, message, files_, log_, sound_, mailer_);
}

void QtReminderWindows::startMessageThread(const ReminderMessage& message) {
    ui::LogicalThreads::instance().start([this, message] { ShowMessage(message); });
}

void QtReminderWindows::ShowMessage(const ReminderMessage& message) {
    data::QvGlobals& g = files_.globals();
    ++g.ThreadCount;
    // A logical thread reads and writes through data files of its own.
    data::QvFileSet files(files_.errors(), files_.clock(), g);
    files.Init();
    FillMessageLink(files, message);
    if (!(g.UseExternalMessage && viewer_ && viewer_(message))) {
        if (g.UseWinMessage) {
            log_.WriteLog(message.title + " " + message.alarmFile, kMessageLabel);
            ui::dialogs().message(message.text, message.title);
        } else {
            const std::string_view procedure = g.UseModalMessage ? kModalMessageProcedure : kNormalMessageProcedure;
            ui::CallProcedure<ReminderWindow>(procedure, message, files, log_, sound_, mailer_);
        }
    }
    files.Kill();
    if (g.ThreadCount > 0)
        --g.ThreadCount;
}

} // namespace engine
