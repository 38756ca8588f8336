#pragma once
// The parameter block of one send and the SMTP exchange that carries it out (libcurl).

#include "common/WorkerCall.h"
#include "mail/MailAddress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Body kind: plain text.
inline constexpr int MailMessageTypeText = 6;
// Attachment kind: a file sent as it is.
inline constexpr int MailAttachmentTypeFile = 8;
// Priority of an ordinary message.
inline constexpr int MailPriorityNormal = 3;

struct MailAttachment {
    std::string FileName; // path of the file; the message names it by its last component
    int FileType = MailAttachmentTypeFile;
};

// Called while the message goes out, on the thread that runs the exchange.
using MailProgressCallback = std::function<void(std::uint32_t bytesProcessed, std::uint32_t bytesTotal)>;

// What one send carries: the fields of the mail message object.
struct MailFields {
    std::string MailHost; // "host", "host:port" or a full smtp:// or smtps:// address
    std::string Mailer;
    std::string From;
    std::string ReturnPath;
    std::string Organization;
    std::string Subject;
    std::string ToName; // display name for a To entry that has none
    std::vector<MailAddress> ToAdr;
    std::vector<MailAddress> CcAdr;
    std::vector<MailAddress> BccAdr;
    int Priority = MailPriorityNormal;
    int ServerMode = 1;
    std::string UserName; // AUTH when not empty
    std::string UserPassword;
    std::string MessageText;
    int MessageType = MailMessageTypeText;
    std::vector<MailAttachment> Attachments;
    MailProgressCallback SendMailCallback;
    bool OEMToAnsi = false;
    std::string DebugFile; // protocol trace; empty: none
};

// Everything one send needs. The four outputs point into the mail message object, which outlives the exchange.
struct MailParams : MailFields {
    std::atomic<std::uint32_t>* BytesProcessed = nullptr;
    std::atomic<std::uint32_t>* BytesTotal = nullptr;
    const std::atomic<bool>* UserCancel = nullptr; // set by the user to stop the send
    std::string* ServerErrorMessage = nullptr;     // the server's refusal, at most ServerErrorMessageSize - 1 bytes
};

// Carries out one send over SMTP and answers a MailResult. Blocks until the server has answered; safe on any thread.
int SendMail(const MailParams& params);

// The exchange a send goes through: SendMail, or a wrapper that runs it elsewhere.
using MailExchange = std::function<int(const MailParams&)>;

// The exchange run on a worker thread while the caller goes on handling its events (see WorkerCall).
MailExchange ExchangeOnWorker(MailExchange exchange, EventPump pump);

// The result of an exchange that libcurl ended with curlCode. lastReply is the last SMTP reply code (0 when the server
// never answered), connected whether a connection was made; cancelled and readFailed tell why the send was aborted.
int MailResultFromCurl(int curlCode, long lastReply, bool connected, bool cancelled, bool readFailed);

} // namespace engine
