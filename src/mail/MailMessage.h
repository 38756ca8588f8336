#pragma once
// The mail message object: collects one e-mail's host, sender, recipients, body and attachments and sends it.

#include "mail/SendMail.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fields (MailFields) are the ones a send carries; the setters below fill them as the rest of the program
// expects.
class MailMessage : public MailFields {
public:
    // Width of the plain text buffers (subject, mailer, organisation, names), terminator included.
    static constexpr std::size_t TextSize = 200;
    // A transport result above this still means the message went out.
    static constexpr int SentResultsAbove = 1000;

    MailMessage() { Init(); }
    MailMessage(const MailMessage&) = delete;
    MailMessage& operator=(const MailMessage&) = delete;

    // Empties every field and sets the start values.
    void Init();
    void Kill() { Init(); }

    void SetMailHost(std::string_view host);
    void SetMailer(std::string_view mailer);
    void SetReturnPath(std::string_view address);
    void SetOrganization(std::string_view organization);
    void SetSubject(std::string_view subject);
    void SetDebugFile(std::string_view fileName);
    // With asIs the text is kept unchanged; otherwise "\"text\" <address>" when there is an address, else the text.
    void SetFrom(std::string_view text, std::string_view address = {}, bool asIs = false);

    // The address text may list several addresses (split at "," and ";"); each becomes an entry of its own, so each
    // gets its own envelope recipient. The name goes to the entry when the text holds one address without a name.
    // An empty address adds nothing.
    void AddTo(std::string_view name, std::string_view address);
    void AddCC(std::string_view name, std::string_view address);
    void AddBCC(std::string_view address);
    void AddAttachment(std::string_view fileName, int fileType);

    void SetServerMode(int mode) { ServerMode = mode; }
    void SetCallback(MailProgressCallback callback) { SendMailCallback = std::move(callback); }
    void SetMessageText(std::string_view text, int type);

    // Sends through the exchange (SMTP in this thread unless told otherwise). 0 = sent, else a MailResult; no To
    // entry gives MailNoRecipients without calling the exchange.
    int Send(const MailExchange& exchange = SendMail);

    // The text of a result code; a server error carries the server's reply kept by the last Send.
    std::string MailErrorText(int code) const;

    std::string ServerErrorMessage;
    // Read and set from other threads while a send runs on a worker.
    std::atomic<std::uint32_t> BytesProcessed{0};
    std::atomic<std::uint32_t> BytesTotal{0};
    std::atomic<bool> UserCancel{false};

private:
    void addEntries(std::vector<MailAddress>& queue, std::string_view name, std::string_view addresses);
};

} // namespace engine
