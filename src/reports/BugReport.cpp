/*
 * Builds a support mail from the user's comments, a settings dump and the data folder, and sends
 * it through the exchange given to the constructor. Init binds the controls and starts a timer;
 * timer and open events reach refresh, which fills the list, while button clicks reach
 * TakeAccepted, which calls send and closes the window when it returns true. The dump in lines_ is
 * shared: refresh shows it and send mails the same lines, and whichever finds it empty takes a new
 * one. The outcome of a send goes to the event log and to the script variables, where these are
 * set up.
 */
#include "reports/BugReport.h"

#include "common/EventLogSink.h"
#include "common/ProgramServices.h"
#include "common/StandardWarning.h"
#include "data/QvRecords.h"
#include "data/ThreadFiles.h"
#include "mail/LogicalThreadExchange.h"
#include "mail/MailError.h"
#include "mail/MailMessage.h"
#include "mail/SendEmail.h"
#include "reports/PrivateDatabaseCopy.h"
#include "reports/SettingsDump.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "scripting/VariableSink.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_BugReport.h"

#include <QApplication>
#include <QCursor>

#include <cstdlib>
#include <system_error>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 254;
constexpr int MinimumHeightUnits = 210;
constexpr int TimerHundredths = 100;
constexpr std::string_view DatabaseFile = "QV97.TPS";
constexpr std::string_view LogFile = "QV98EVNT.LOG";
constexpr std::string_view SubjectPrefix = "Velmora:  Support for ";
constexpr std::string_view LogMail = "Mail";
constexpr std::string_view SentLine = "Sent to Dunvarra";
constexpr std::string_view NotSentLine = "Could not send to Dunvarra";
constexpr std::string_view DatabaseWarning =
    "The full database holds every task, script, contact, message and to-do item you keep, and all of it would be "
    "sent to Dunvarra support.  Passwords are blanked in the copy that is sent.\n\nInclude the full database?";

ui::ProcedureRegistration registration(BugReportProcedure, [] {
    ui::CallProcedure<BugReport>(engine::MailExchange(engine::SendMailOffThread));
});

// The process's working directory counts as the data folder. With the error_code form a failed
// lookup gives an empty path instead of an exception.
std::filesystem::path dataFolder() {
    std::error_code error;
    return std::filesystem::current_path(error);
}

void setVariable(std::string_view name, std::string_view value) {
    if (engine::VariableSink* sink = BugReportVariables())
        sink->SetVariable(name, value);
}

// The label comes first here, but WriteLog takes the text first.
void writeLog(std::string_view label, std::string_view text) {
    if (engine::EventLogSink* log = engine::programServices().log)
        log->WriteLog(text, label);
}

// A folder of its own for the copy that is attached, gone with this object.
class AttachmentFolder {
public:
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string. When it
    // returns null, path_ stays empty, and send tests for that before it copies the database.
    AttachmentFolder() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "velmora-report-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
    }
    // An empty path means no folder was made, so there is nothing to remove. A failed removal ends
    // up in error, since a destructor must not throw it.
    ~AttachmentFolder() {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    // Two objects with one path would both remove the folder, the first while the other still
    // needs it.
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

// Returned by reference so that the program can assign its sink through the call. It starts as
// null, which setVariable takes as "set nothing".
engine::VariableSink*& BugReportVariables() {
    static engine::VariableSink* sink = nullptr;
    return sink;
}

BugReport::BugReport(engine::MailExchange exchange)
    : WindowManager(std::string(BugReportProcedure)), exchange_(std::move(exchange)) {}

BugReport::~BugReport() = default;

ui::Level BugReport::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::BugReport>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    // The sender entry is tied to the thread's global mail settings, not to a member, so an
    // address changed here outlives the window. The comments live in comments_ and go with it.
    Bind(form_->SenderEntry, ui::TextField(data::ThreadGlobals().Email.Sender));
    Bind(form_->CommentsText, ui::TextField(comments_));
    SetCancelControl(form_->CloseButton);
    SetTimer(TimerHundredths);
    Window()->activateWindow();
    return ui::Level::Benign;
}

void BugReport::refresh() {
    form_->TimeDisplay->setText(
        QString::fromStdString(runtime::formatPicture(runtime::SystemClock::instance().now().time, "t6")));
    // A dump once taken stays as it is while the timer runs on. Emptying lines_ is the signal for
    // a new one, and the reset button relies on that.
    if (!lines_.empty())
        return;
    lines_ = SettingsDump(data::ThreadGlobals(), engine::LastStandardWarning());
    form_->ConfigurationList->clear();
    for (const std::string& line : lines_)
        form_->ConfigurationList->addItem(QString::fromStdString(line));
}

ui::Level BugReport::TakeWindowEvent() {
    // The open event is included so that the list is filled without waiting for the first timer
    // event.
    if (Event() == ui::event::Timer || Event() == ui::event::OpenWindow)
        refresh();
    return WindowManager::TakeWindowEvent();
}

ui::Level BugReport::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->IncludeDatabaseCheck) {
        // The question comes when the box is ticked, not when it is cleared. No is the default
        // button, and an answer other than Yes takes the tick away again.
        if (form_->IncludeDatabaseCheck->isChecked() &&
            ui::dialogs().message(DatabaseWarning, DatabaseWarningTitle, ui::Icon::Exclamation,
                                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
            form_->IncludeDatabaseCheck->setChecked(false);
        return ui::Level::Benign;
    }
    if (control == form_->ResetButton) {
        Update();
        // The list stays blank until the next timer event, when refresh finds lines_ empty and
        // takes a new dump.
        lines_.clear();
        form_->ConfigurationList->clear();
        return ui::Level::Benign;
    }
    if (control == form_->CloseButton) {
        Update();
        Close();
        return ui::Level::Benign;
    }
    if (control == form_->SendButton) {
        if (send())
            Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

bool BugReport::send() {
    // Brings the typed sender and comments into the bound fields; the reads below would otherwise
    // use the old texts.
    Update();
    data::QvGlobals& g = data::ThreadGlobals();
    const std::string host(runtime::clip(runtime::text(g.Email.Host)));
    const std::string sender(runtime::clip(runtime::text(g.Email.Sender)));
    const std::string senderName(runtime::clip(runtime::text(g.Email.SenderName)));
    const std::string organization(runtime::clip(runtime::text(g.Email.Organization)));
    const std::filesystem::path folder = dataFolder();

    engine::MailMessage mail;
    mail.SetDebugFile(engine::MailTraceFile);
    mail.SetMailHost(host);
    setVariable(engine::VariableEmailHost, host);
    if (!senderName.empty())
        mail.SetFrom(senderName);
    // Set even when the name is empty and SetFrom was skipped, so that a value from an earlier
    // report does not linger. The return path below is handled the same way.
    setVariable(engine::VariableEmailSenderName, senderName);
    if (!sender.empty())
        mail.SetReturnPath(sender);
    setVariable(engine::VariableEmailReturnPath, sender);
    if (!organization.empty())
        mail.SetOrganization(organization);
    mail.SetMailer(runtime::clip(runtime::text(g.ProductName)));
    mail.SetSubject(std::string(SubjectPrefix) + senderName);
    const data::MESSAGES& shown = data::ThreadFiles().record<data::MESSAGES>();
    mail.AddTo(runtime::clip(runtime::text(shown.EmailToName)), engine::SupportAddress);

    // Send may be pressed after a reset and before the next timer event, when there is no dump
    // yet.
    if (lines_.empty())
        lines_ = SettingsDump(g, engine::LastStandardWarning());
    mail.SetMessageText(BugReportBody(comments_, lines_, folder), engine::MailMessageTypeText);

    // Declared at function level because the mail holds the path of the copy: the folder must last
    // until Send has returned. Each return below removes it.
    AttachmentFolder attachments;
    if (form_->IncludeDatabaseCheck->isChecked()) {
        const std::filesystem::path copy = attachments.path() / std::string(DatabaseFile);
        std::optional<std::string> problem =
            attachments.path().empty() ? std::optional<std::string>("no temporary folder")
                                       : PrivateDatabaseCopy(runtime::resolveNoCase(folder, DatabaseFile), copy);
        // A value here is the reason for a failure; an empty optional means the copy was made. The
        // report is then given up rather than sent without the database the user asked for.
        if (problem) {
            ui::dialogs().message("The report was not sent: the database could not be copied.\n\n" + *problem,
                                  NotSentTitle, ui::Icon::Exclamation);
            return false;
        }
        mail.AddAttachment(copy.string(), engine::MailAttachmentTypeFile);
    }
    if (form_->IncludeLogCheck->isChecked())
        mail.AddAttachment(runtime::resolveNoCase(folder, LogFile).string(), engine::MailAttachmentTypeFile);

    runtime::setText(g.MailProgressText, engine::MailProgressSending);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = mail.Send(exchange_);
    // Undone before the result is looked at, so the wait cursor is gone when the failure message
    // appears.
    QApplication::restoreOverrideCursor();
    runtime::setText(g.MailProgressText, "");

    if (result != engine::MailSent) {
        const std::string error = mail.MailErrorText(result);
        writeLog(engine::LogMailError, "Error:  " + error);
        writeLog(engine::LogMailError, NotSentLine);
        setVariable(engine::VariableMail, engine::MailStateError);
        setVariable(engine::VariableMailError, error);
        // The user is told and keeps the text to try again.
        ui::dialogs().message("The report was not sent.\n\nError:  " + error + "\n\nSender:  " + sender +
                                  "\nHost:  " + host,
                              NotSentTitle, ui::Icon::Exclamation);
        return false;
    }
    writeLog(LogMail, SentLine);
    setVariable(engine::VariableMail, engine::MailStateSent);
    // Clears the error text that a failed earlier try may have left.
    setVariable(engine::VariableMailError, engine::MailErrorNone);
    return true;
}

} // namespace reports
