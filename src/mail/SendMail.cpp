/*
 * Carries one message over SMTP with libcurl and turns the outcome into a mail result code. The
 * parameters are checked and the message prepared before a connection is tried. During the
 * transfer libcurl's callbacks share one Exchange object: they feed the message, notice a cancel,
 * collect the server's replies and write the trace. SendMail turns memory exhaustion into a
 * result, and ExchangeOnWorker wraps an exchange so that the caller's events go on meanwhile.
 */
#include "mail/SendMail.h"
#include "runtime/NewFile.h"

#include "mail/MailError.h"
#include "mail/MimeMessage.h"
#include "runtime/FixedText.h"

#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr long ConnectTimeoutSeconds = 30;
// A server that takes nothing for this long has gone away; a slow link sending large attachments has not.
constexpr long StalledSeconds = 120;
constexpr int SmtpDefaultPort = 25;
constexpr int SmtpFirstRefusal = 400; // replies from here on refuse
constexpr int SmtpAuthContinue = 334; // the server waits for the next piece of the credentials

// libcurl's global set-up runs once per process, with call_once holding back other threads until
// it is done. A failure is remembered too, so later sends answer MailSocketsFailed without another
// try.
bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// "mailhost" gets ":25" appended, "mailhost:587" keeps its own port, and a text with "://" passes
// unchanged. The host must not be empty, which the caller has checked.
std::string smtpUrl(std::string_view host) {
    if (host.find("://") != std::string_view::npos)
        return std::string(host);
    std::string port = ":" + std::to_string(SmtpDefaultPort);
    // A bare IPv6 address gets its brackets so its colons are not read as a port.
    if (host.find(':') != host.rfind(':') && host.front() != '[')
        return "smtp://[" + std::string(host) + "]" + port;
    std::size_t colon = host.rfind(':');
    std::size_t bracket = host.rfind(']');
    // A colon inside brackets belongs to an IPv6 address, so only one after the closing bracket
    // counts as a port.
    bool hasPort = colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
    return "smtp://" + std::string(host) + (hasPort ? "" : port);
}

// The handle and its recipient list. Made after everything its callbacks reach and so gone before it: cleaning up
// ends the session with QUIT, which still calls them.
struct CurlEasy {
    CURL* handle = curl_easy_init();
    curl_slist* recipients = nullptr;
    ~CurlEasy() {
        if (handle)
            curl_easy_cleanup(handle);
        // Freed after the handle, because libcurl keeps a pointer to the list and makes no copy.
        curl_slist_free_all(recipients);
    }
};

// What the exchange learns while it runs, reached from libcurl's callbacks.
struct Exchange {
    Exchange(const MailParams& p, MimeMessage& m) : params(p), message(m) {}
    const MailParams& params;
    MimeMessage& message;
    std::uint64_t sent = 0;
    std::uint32_t total = 0;
    bool cancelled = false;
    std::string reply;       // the server's reply being read, line by line
    std::string lastRefusal; // the last complete reply of class 4 or 5
    int lastReplyCode = 0;
    std::FILE* trace = nullptr;
    // libcurl writes here through a plain pointer, so the buffer has to live as long as the
    // handle.
    char errorText[CURL_ERROR_SIZE] = "";

    ~Exchange() {
        if (trace)
            std::fclose(trace);
    }

    // Latches: once a cancel is seen it stays set even if the caller's flag is cleared, so the
    // result computed after the transfer still knows why it stopped.
    bool userCancelled() {
        if (params.UserCancel && params.UserCancel->load())
            cancelled = true;
        return cancelled;
    }
};

// The counters the caller sees have 32 bits. A message above 4294967295 bytes shows that value
// instead of wrapping round to a small one.
std::uint32_t clamp32(std::uint64_t v) {
    return v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
}

// Hands libcurl the next stretch of the message; answering 0 tells it the message is complete. A
// failed read must therefore abort, or a truncated message would be taken as whole. The counts are
// bytes handed over, not bytes the server has confirmed.
size_t readMessage(char* buffer, size_t size, size_t count, void* userdata) {
    auto* x = static_cast<Exchange*>(userdata);
    if (x->userCancelled())
        return CURL_READFUNC_ABORT;
    std::size_t n = x->message.Read(buffer, size * count);
    if (x->message.Failed())
        return CURL_READFUNC_ABORT;
    x->sent += n;
    if (x->params.BytesProcessed)
        x->params.BytesProcessed->store(clamp32(x->sent));
    if (x->params.SendMailCallback)
        x->params.SendMailCallback(clamp32(x->sent), x->total);
    return n;
}

// libcurl calls this also while no data moves, so a cancel takes effect while waiting for the
// server. A nonzero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int progress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Exchange*>(userdata)->userCancelled() ? 1 : 0;
}

// Server replies (to learn a refusal's text) and, when a trace file is named, the dialogue without the message
// itself and without the credentials.
int debug(CURL*, curl_infotype type, char* data, size_t size, void* userdata) {
    auto* x = static_cast<Exchange*>(userdata);
    std::string_view text(data, size);
    if (type == CURLINFO_HEADER_IN) {
        // "550-Mailbox" followed by "550 unavailable" is gathered into one reply: the first line
        // is just stored, the second completes it, sets the code to 550 and keeps both lines as
        // the refusal. A later accepting reply leaves that refusal in place.
        x->reply += text;
        // The last line of a reply has a blank after its code; earlier lines have a dash.
        if (text.size() >= 4 && text[3] == ' ') {
            x->lastReplyCode = std::atoi(std::string(text.substr(0, 3)).c_str());
            if (x->lastReplyCode >= SmtpFirstRefusal)
                x->lastRefusal = x->reply;
            x->reply.clear();
        }
    }
    if (!x->trace)
        return 0;
    if (type == CURLINFO_HEADER_IN) {
        // The data has no terminating zero, so its length goes into the format.
        std::fprintf(x->trace, "< %.*s", static_cast<int>(size), data);
    } else if (type == CURLINFO_HEADER_OUT) {
        // After a 334 reply the outgoing line holds credentials and is masked whole. An AUTH
        // command may carry them on its own line, so the search from position 5 keeps the
        // mechanism alone: "AUTH PLAIN xyz" is written as "AUTH PLAIN ****".
        if (x->lastReplyCode == SmtpAuthContinue) {
            std::fputs("> ****\r\n", x->trace);
        } else if (text.starts_with("AUTH ")) {
            std::string_view command = text.substr(0, text.find_first_of(" \r\n", 5));
            std::fprintf(x->trace, "> %.*s ****\r\n", static_cast<int>(command.size()), command.data());
        } else {
            std::fprintf(x->trace, "> %.*s", static_cast<int>(size), data);
        }
    } else if (type == CURLINFO_TEXT) {
        std::fprintf(x->trace, "* %.*s", static_cast<int>(size), data);
    }
    return 0;
}

// Drops the closing line ends first, so they take no room from the text that must fit the caller's
// limit.
std::string refusalText(std::string reply) {
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
        reply.pop_back();
    return std::string(runtime::fitUtf8(reply, ServerErrorMessageSize - 1));
}

int exchange(const MailParams& p) {
    if (!curlReady())
        return MailSocketsFailed;
    std::string host(runtime::clip(p.MailHost));
    if (host.empty())
        return MailBadArguments;

    // Each address once, however many lists name it.
    std::vector<std::string> recipients;
    // To, CC and BCC all become envelope recipients. One unusable address refuses the whole send,
    // before any connection is made.
    for (const auto* list : {&p.ToAdr, &p.CcAdr, &p.BccAdr}) {
        for (const MailAddress& a : *list) {
            if (!IsUsableAddress(a.Email))
                return MailBadArguments;
            bool known = false;
            for (const std::string& r : recipients)
                known = known || runtime::equalNoCase(r, a.Email);
            if (!known)
                recipients.push_back(a.Email);
        }
    }
    if (recipients.empty())
        return MailNoRecipients;
    // The return path takes precedence over the From address. An empty sender is let through and
    // becomes "<>", SMTP's empty reverse path.
    std::string sender = p.ReturnPath.empty() ? FromAddress(p).Email : ParseMailbox(p.ReturnPath).Email;
    if (!sender.empty() && !IsUsableAddress(sender))
        return MailBadArguments;

    MimeMessage message(p, std::chrono::system_clock::now());
    if (!message.Open())
        return MailTempFileFailed;
    Exchange x(p, message);
    // Set before the transfer starts, since the read callback passes it on with each progress
    // report.
    x.total = clamp32(message.Size());
    if (p.BytesTotal)
        p.BytesTotal->store(x.total);
    if (!p.DebugFile.empty())
        x.trace = runtime::openForWriting(p.DebugFile);

    CurlEasy curl;
    if (!curl.handle)
        return MailSocketsFailed;
    for (const std::string& r : recipients) {
        // On failure curl_slist_append answers null and leaves the old list intact. Assigning only
        // after the check lets the destructor still free the entries made so far.
        curl_slist* more = curl_slist_append(curl.recipients, ('<' + r + '>').c_str());
        if (!more)
            return MailOutOfMemory;
        curl.recipients = more;
    }
    CURL* c = curl.handle;
    // libcurl copies string options, so temporaries will do here. The recipient list and the
    // pointers to x are not copied and must outlast the handle.
    curl_easy_setopt(c, CURLOPT_URL, smtpUrl(host).c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ('<' + sender + '>').c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, curl.recipients);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &x);
    // Progress reports are off by default, and without this the progress callback would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &x);
    // The debug callback runs only in verbose mode. It is needed even without a trace file,
    // because the refusal text is gathered there.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &x);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, x.errorText);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program that sends
    // from worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    // Together with the next option: less than 1 byte a second over 120 seconds ends the transfer
    // as timed out. There is no limit on the total time.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    // Encrypt whenever the server offers it; credentials then never travel in clear to such a server.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!p.UserName.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, p.UserName.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, p.UserPassword.c_str());
    }

    CURLcode rc = curl_easy_perform(c);
    // The buffer can be empty after a failure; libcurl's general text for the code then stands in.
    if (rc != CURLE_OK && x.trace)
        std::fprintf(x.trace, "* %s\r\n", x.errorText[0] ? x.errorText : curl_easy_strerror(rc));
    long replyCode = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &replyCode);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectTime);
    // Either a reply code or a measured connect time shows that a connection existed, which
    // separates a silent server from one not reached.
    int result = MailResultFromCurl(rc, replyCode, replyCode != 0 || connectTime > 0, x.cancelled, message.Failed());
    if (result == MailServerError && p.ServerErrorMessage)
        *p.ServerErrorMessage = refusalText(x.lastRefusal);
    return result;
}

} // namespace

// Works in three steps. Success, aborts and lack of memory are settled from libcurl's code alone.
// Then a last reply of 400 or more wins, since the server's refusal says more than the code: a
// denied login with 535 gives MailServerError. What remains is mapped by code, so a timeout with
// no reply gives MailReceiveFailed when connected and MailConnectFailed otherwise.
int MailResultFromCurl(int curlCode, long lastReply, bool connected, bool cancelled, bool readFailed) {
    switch (curlCode) {
    case CURLE_OK:
        return MailSent;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_READ_ERROR:
        // A cancel is tested first, so it is reported even if the message source failed as well.
        return cancelled ? MailUserCancel : readFailed ? MailTempFileFailed : MailUnknownError;
    case CURLE_OUT_OF_MEMORY:
        return MailOutOfMemory;
    default:
        break;
    }
    if (lastReply >= SmtpFirstRefusal)
        return MailServerError;
    switch (curlCode) {
    case CURLE_FAILED_INIT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return MailSocketsFailed;
    case CURLE_URL_MALFORMAT:
        return MailHostNameNotResolved;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return MailHostNotResolved;
    case CURLE_COULDNT_CONNECT:
        return MailConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return connected ? MailReceiveFailed : MailConnectFailed;
    case CURLE_SEND_ERROR:
        return MailSendFailed;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return MailReceiveFailed;
    default:
        return MailUnknownError;
    }
}

int SendMail(const MailParams& params) {
    try {
        return exchange(params);
    } catch (const std::bad_alloc&) {
        return MailOutOfMemory;
    }
}

MailExchange ExchangeOnWorker(MailExchange exchange, EventPump pump) {
    // The returned function owns both callables and can outlive this call. The parameters are held
    // by reference during the call, so they must stay valid until the exchange has ended.
    return [exchange = std::move(exchange), pump = std::move(pump)](const MailParams& params) {
        return WorkerCall<int>([&] { return exchange(params); }, pump);
    };
}

} // namespace engine
