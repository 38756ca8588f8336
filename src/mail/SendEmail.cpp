/*
 * Fills a mail message from a stored row and the e-mail settings, sends it and records the
 * outcome. SendEmailMessage is the outer step: it reads the row when a record is wanted, refuses
 * blank settings, and stamps the sent date after a success. In between, SendEmail fills the
 * message field by field, hands the exchange to the environment, and leaves its traces in script
 * variables and the log. Attachment text goes through AttachmentFiles, which turns patterns into
 * the names found on disk at that moment.
 */
#include "mail/SendEmail.h"

#include "mail/MailError.h"
#include "mail/MailMessage.h"
#include "runtime/FixedText.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>

namespace engine {

namespace {

// Compared with the upper-cased To text, so this value has to stay in capitals.
constexpr std::string_view NoRecipient = "N/A";
constexpr std::string_view PatternCharacters = ";*?";

constexpr std::string_view LogScript = "Script";
constexpr std::string_view LogMessageMissing = "Error sending message";
constexpr std::string_view EmailNotSetup =
    "Email not setup.  Select File->Setup, Email tab, and fill in the required information.";
constexpr std::string_view EmailNotSetupCaption = "Error!";

std::string clipped(std::string_view text) {
    return std::string(runtime::clip(text));
}

// Cuts leading blanks here and leaves the other end to clip. The result is a view into the
// caller's text, and a piece of nothing but blanks comes back empty.
std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : runtime::clip(text.substr(first));
}

// The files one pattern finds in its folder; the pattern itself when it finds none.
std::vector<std::string> matchPattern(std::string_view piece) {
    std::filesystem::path pattern(piece);
    // A bare pattern such as "*.txt" has an empty folder: the search then runs in ".", but the
    // names come back without a folder in front.
    std::filesystem::path folder = pattern.parent_path();
    std::string namePattern = pattern.filename().string();
    // "name.*" also finds "name" with no extension, as a DOS pattern does.
    std::string withoutExtension =
        namePattern.ends_with(".*") ? namePattern.substr(0, namePattern.size() - 2) : std::string();
    std::vector<std::string> names;
    std::error_code error;
    // The error code overloads report a missing or unreadable folder without throwing. The loop
    // then ends with the names gathered so far, and with none the pattern itself is answered.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // FNM_PERIOD makes a leading dot match only a dot written in the pattern, so "*" passes
        // over ".profile". With "report.*" the name "Report.pdf" matches the first pattern and
        // "report" the one without extension; an empty pattern matches nothing.
        auto matches = [&](const std::string& p) {
            return !p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
        };
        std::error_code notFile;
        if ((matches(namePattern) || matches(withoutExtension)) && it->is_regular_file(notFile))
            names.push_back(name);
    }
    // In name order with letter case ignored, as a folder listing gives them.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case fall back to an exact comparison, so the order doesn't
        // depend on how the folder was read.
        int byLetters = runtime::compareNoCase(a, b);
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back((folder / name).string());
    // Keeps a name that matched nothing in the list, so a missing file isn't silently dropped from
    // the message.
    if (files.empty())
        files.emplace_back(piece);
    return files;
}

} // namespace

std::vector<std::string> AttachmentFiles(std::string_view attachment) {
    std::string_view text = runtime::clip(attachment);
    if (text.empty())
        return {};
    if (text.find_first_of(PatternCharacters) == std::string_view::npos)
        return {std::string(text)};
    std::vector<std::string> files;
    std::size_t start = 0;
    for (;;) {
        // "a.txt; *.log;" gives "a.txt", "*.log" and an empty last piece, which is skipped.
        // Without a further semicolon the length passed to substr exceeds what is left, so the
        // piece runs to the end of the text.
        std::size_t semicolon = text.find(';', start);
        std::string_view piece = trimmed(text.substr(start, semicolon - start));
        if (!piece.empty())
            for (std::string& f : matchPattern(piece))
                files.push_back(std::move(f));
        if (semicolon == std::string_view::npos)
            return files;
        start = semicolon + 1;
    }
}

int SendEmail(const EmailMessageRow& row, const EmailSettings& settings, MailEnvironment& environment) {
    MailMessage mail;
    mail.SetServerMode(1);
    mail.SetDebugFile(MailTraceFile);
    mail.SetMailHost(settings.Host);
    // The host, sender name and return path variables are set before the send, so they describe
    // the attempt even when it fails.
    environment.SetVariable(VariableEmailHost, clipped(settings.Host));

    std::string senderName = clipped(settings.SenderName);
    std::string sender = clipped(settings.Sender);
    if (!senderName.empty()) {
        mail.SetFrom('"' + senderName + "\" <" + sender + '>', {}, true);
        environment.SetVariable(VariableEmailSenderName, senderName);
    } else {
        if (!sender.empty())
            mail.SetFrom(sender, {}, true);
        // Clears the name an earlier send may have left in the variable.
        environment.SetVariable(VariableEmailSenderName, "");
    }
    if (!sender.empty())
        mail.SetReturnPath(sender);
    environment.SetVariable(VariableEmailReturnPath, sender);
    if (!runtime::clip(settings.Organization).empty())
        mail.SetOrganization(settings.Organization);
    mail.SetMailer(settings.ProductName);

    if (!runtime::clip(row.Subject).empty())
        mail.SetSubject(environment.TranslateText(clipped(row.Subject)));
    // Kept as the row gives it, because the log lines below name this text even when the message
    // goes to the replacement address.
    std::string to = clipped(row.EmailTo);
    // "n/a" in either case adds no To entry; CC and BCC can still carry the message.
    if (!to.empty() && runtime::upper(to) != NoRecipient)
        mail.AddTo(row.EmailToName, runtime::equalNoCase(to, FormerSupportAddress) ? std::string(SupportAddress) : to);
    if (!runtime::clip(row.CC).empty())
        mail.AddCC(row.CC, row.CC);
    if (!runtime::clip(row.BCC).empty())
        mail.AddBCC(row.BCC);
    mail.SetMessageText(environment.TranslateText(row.Message), MailMessageTypeText);
    for (const std::string& file : AttachmentFiles(row.Attachment))
        mail.AddAttachment(file, MailAttachmentTypeFile);

    environment.SetMailProgressText(MailProgressSending);
    int result = mail.Send([&](const MailParams& params) { return environment.Exchange(params); });
    // Cleared before the result is looked at, so success and failure both take the progress text
    // away.
    environment.SetMailProgressText("");

    if (result == MailSent) {
        environment.WriteLog(clipped(row.MailType), "Sent " + to);
        environment.SetVariable(VariableMail, MailStateSent);
        environment.SetVariable(VariableMailError, MailErrorNone);
    } else {
        std::string error = mail.MailErrorText(result);
        environment.WriteLog(LogMailError, "Error:  " + error);
        environment.WriteLog(LogMailError, "Could not send " + to);
        environment.SetVariable(VariableMail, MailStateError);
        environment.SetVariable(VariableMailError, error);
    }
    return result;
}

int SendEmailMessage(std::int32_t emailId, bool loaded, bool storeDate, EmailMessageRow& row,
                     const EmailSettings& settings, MailEnvironment& environment) {
    // False only for a loaded row without storeDate. In the other three cases the row is read
    // afresh, which replaces what the caller passed in.
    bool record = storeDate || !loaded;
    if (record && !environment.FetchMessage(emailId, row)) {
        environment.WriteLog(LogScript, LogMessageMissing);
        return MailBadArguments;
    }
    // Checked before SendEmail, so a refusal here leaves the script variables as they were.
    if (runtime::clip(settings.Host).empty() || runtime::clip(settings.Sender).empty()) {
        environment.ShowMessage(EmailNotSetup, EmailNotSetupCaption);
        return MailBadArguments;
    }
    int result = SendEmail(row, settings, environment);
    // A failed send keeps the earlier date. The row written back is the one fetched above, since
    // the same flag governs both steps.
    if (result == MailSent && record) {
        row.LastDateSent = environment.Today();
        environment.UpdateMessage(row);
    }
    return result;
}

} // namespace engine
