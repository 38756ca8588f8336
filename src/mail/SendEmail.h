#pragma once
// Sending one stored e-mail message: the message row and the e-mail settings made into a mail message object, the
// send, and its record in the event log, the script variables and the row's last-sent date.

#include "mail/SendMail.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The e-mail settings (the EMAIL: globals) and the product name that sending reads.
struct EmailSettings {
    std::string Host;
    std::string Sender;
    std::string SenderName;
    std::string Organization;
    std::string ProductName;
};

// The fields of a MESSAGES row that sending reads and writes.
struct EmailMessageRow {
    std::int32_t EmailID = 0;
    std::string MailType = "Email";
    std::string EmailTo;
    std::string EmailToName;
    std::string CC;
    std::string BCC;
    std::string Subject;
    std::string Attachment;
    std::int32_t LastDateSent = 0;
    std::string Message;
};

// What sending needs from the rest of the engine.
class MailEnvironment {
public:
    virtual ~MailEnvironment() = default;
    // Expands the script variables in square brackets.
    virtual std::string TranslateText(std::string_view text) = 0;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
    virtual void WriteLog(std::string_view label, std::string_view text) = 0;
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
    // The shared progress text the scheduler tick shows.
    virtual void SetMailProgressText(std::string_view text) = 0;
    // Reads the row by its message number; false when there is none.
    virtual bool FetchMessage(std::int32_t emailId, EmailMessageRow& row) = 0;
    virtual void UpdateMessage(const EmailMessageRow& row) = 0;
    virtual std::int32_t Today() = 0;
    // The SMTP exchange; the program runs it on a worker while the frame's events go on (ExchangeOnWorker).
    virtual int Exchange(const MailParams& params) { return SendMail(params); }
    // A script's Send Email step has run: its message went when the answer is MailSent.
    virtual void StepSent(std::int32_t /*emailId*/, int /*result*/) {}
};

// Where the maker's support mail goes (problem reports, the test message), and the old address it replaces when a
// message still names it.
inline constexpr std::string_view SupportAddress = "support@dunvarra.example";
inline constexpr std::string_view FormerSupportAddress = "velmora@dunvarra.example";

// The script variables a send leaves, and their values.
inline constexpr std::string_view VariableEmailHost = "EmailHost";
inline constexpr std::string_view VariableEmailSenderName = "EmailSenderName";
inline constexpr std::string_view VariableEmailReturnPath = "EmailReturnPath";
inline constexpr std::string_view VariableMail = "Mail";
inline constexpr std::string_view VariableMailError = "MailError";
inline constexpr std::string_view MailStateSent = "Sent";
inline constexpr std::string_view MailStateError = "Error";
inline constexpr std::string_view MailErrorNone = "None";
inline constexpr std::string_view LogMailError = "Mail Error";

inline constexpr std::string_view MailProgressSending = "Sending Email...";
inline constexpr std::string_view MailTraceFile = "inmail.log";

// The files an attachment text names. With ";", "*" or "?" it is a ";"-separated list of file patterns, each
// matched in its own folder (letter case ignored) and giving every matching file with that folder, or itself when
// nothing matches; otherwise it is one file.
std::vector<std::string> AttachmentFiles(std::string_view attachment);

// Sends the row (of type "Email"); answers the send's result code.
int SendEmail(const EmailMessageRow& row, const EmailSettings& settings, MailEnvironment& environment);

// Sends message emailId. With loaded set and storeDate clear, row is the message as it stands and nothing is
// recorded; otherwise the row is read by its number first and, once sent, its last-sent date becomes today. A missing
// message or missing e-mail settings answer MailBadArguments without sending.
int SendEmailMessage(std::int32_t emailId, bool loaded, bool storeDate, EmailMessageRow& row,
                     const EmailSettings& settings, MailEnvironment& environment);

// What a "Send Email" script step runs; the result is the step's exit code.
inline int SendEmailForScript(std::int32_t emailId, EmailMessageRow& row, const EmailSettings& settings,
                              MailEnvironment& environment) {
    return SendEmailMessage(emailId, false, false, row, settings, environment);
}

} // namespace engine
