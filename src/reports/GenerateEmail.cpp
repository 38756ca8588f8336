/*
 * Shows a message for editing and mails it to the address typed in the window. Init loads the last
 * recipient from the INI file and binds the entries to the members; OK updates those members,
 * sends, reports the outcome and closes. The sender's details come from the thread's email
 * settings, not from the window. A registration also lets the window be started by name.
 */
#include "reports/GenerateEmail.h"

#include "common/ConfigurationStore.h"
#include "common/ProgramServices.h"
#include "data/QvFiles.h"
#include "data/ThreadFiles.h"
#include "mail/LogicalThreadExchange.h"
#include "mail/MailMessage.h"
#include "mail/SendEmail.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_GenerateEmail.h"

#include <QApplication>
#include <QCursor>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 253;
constexpr int MinimumHeightUnits = 188;
// Limits only the name made from the address in send; a typed name is not cut to it there.
constexpr std::size_t NameSize = 60;
constexpr std::string_view RecipientKey = "Recipient";
constexpr std::string_view RecipientNameKey = "RecipientName";

// Started by name it forwards what the thread's message link buffer holds.
ui::ProcedureRegistration registration(GenerateEmailProcedure, [] {
    // Title and message are copied into strings, so the window edits its own text and not the
    // buffer.
    const data::MSGLINK& link = data::ThreadFiles().record<data::MSGLINK>();
    ui::CallProcedure<GenerateEmail>(std::string(runtime::text(link.Title)), std::string(runtime::text(link.Message)),
                                     engine::MailExchange(engine::SendMailOffThread));
});

} // namespace

// Without a configuration store the file is looked for beside the system INI file.
std::filesystem::path ForwardIniPath() {
    if (engine::ConfigurationStore* store = engine::programServices().configuration)
        return store->iniPath(ForwardIniName);
    return engine::SystemIniPath().parent_path() / std::string(ForwardIniName);
}

GenerateEmail::GenerateEmail(std::string title, std::string message, engine::MailExchange exchange)
    : WindowManager(std::string(GenerateEmailProcedure)), title_(std::move(title)), message_(std::move(message)),
      exchange_(std::move(exchange)) {}

GenerateEmail::~GenerateEmail() = default;

ui::Level GenerateEmail::Init() {
    // Any other level from the base class ends the start before the form exists.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    const runtime::IniFile ini(ForwardIniPath());
    // The member is its own default, so a missing key leaves the recipient empty.
    recipient_ = ini.get(ForwardIniSection, RecipientKey, recipient_);
    recipientName_ = ini.get(ForwardIniSection, RecipientNameKey, recipientName_);
    form_ = std::make_unique<Ui::GenerateEmail>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    Bind(form_->RecipientEntry, ui::TextField(recipient_));
    Bind(form_->RecipientNameEntry, ui::TextField(recipientName_));
    Bind(form_->TitleEntry, ui::TextField(title_));
    Bind(form_->MessageText, ui::TextField(message_));
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    Window()->activateWindow();
    return ui::Level::Benign;
}

ui::Level GenerateEmail::TakeAccepted() {
    if (Field() == form_->OkButton) {
        // Has to come before send, which reads the bound members and not the entries.
        Update();
        send();
        // Closes after a failed send too; the error dialog has been shown by then.
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

void GenerateEmail::send() {
    const auto& email = data::ThreadGlobals().Email;
    const std::string host(runtime::clip(runtime::text(email.Host)));
    const std::string sender(runtime::clip(runtime::text(email.Sender)));
    const std::string senderName(runtime::clip(runtime::text(email.SenderName)));
    const std::string organization(runtime::clip(runtime::text(email.Organization)));

    engine::MailMessage mail;
    mail.SetDebugFile(engine::MailTraceFile);
    mail.SetMailHost(host);
    // Empty settings are skipped, leaving those parts of the mail as MailMessage has them.
    if (!senderName.empty())
        mail.SetFrom(senderName);
    if (!sender.empty())
        mail.SetReturnPath(sender);
    if (!organization.empty())
        mail.SetOrganization(organization);
    mail.SetMailer("Velmora");
    const std::string subject(runtime::clip(title_));
    mail.SetSubject(subject.empty() ? "Forwarded Message" : subject);
    // Without a name the address stands in for it, cut to its first 60 bytes. The member itself
    // changes, so the INI file gets this name too and the next window shows it.
    if (runtime::clip(recipientName_).empty())
        recipientName_ = recipient_.substr(0, std::min(recipient_.size(), NameSize));
    mail.AddTo(runtime::clip(recipientName_), runtime::clip(recipient_));
    mail.SetMessageText(message_, engine::MailMessageTypeText);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = mail.Send(exchange_);
    // Restored before the dialogs below, so the user does not answer them under a wait cursor.
    QApplication::restoreOverrideCursor();
    // Zero means sent; any other result is turned into text by the same mail object, with sender
    // and host added to help find a wrong setting.
    if (result != 0)
        ui::dialogs().message("Message was not sent.\r\rError:\r" + mail.MailErrorText(result) +
                                  "\r\rSender:" + sender + "\rHost:" + host,
                              "Status");
    else
        ui::dialogs().message("Message sent.", "Status");

    // Written whether or not the mail went out, so a recipient need not be typed again after a
    // failure.
    runtime::IniFile ini(ForwardIniPath());
    ini.put(ForwardIniSection, {{std::string(RecipientKey), std::string(runtime::clip(recipient_))},
                                {std::string(RecipientNameKey), std::string(runtime::clip(recipientName_))}});
}

} // namespace reports
