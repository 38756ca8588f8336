/*
 * Gathers the fields of one e-mail and passes them to an exchange function that does the
 * transport. The setters trim each value to its rule, and address lists are split into single
 * entries before they are queued. Send lends the exchange pointers to this object's progress
 * counters, cancel flag and reply text, so the object must outlive the call; other threads can
 * follow or cancel the send through the atomics.
 */
#include "mail/MailMessage.h"

#include "mail/MailError.h"
#include "runtime/FixedText.h"

namespace engine {

namespace {

// Plain texts are kept within their buffer, cut between characters.
std::string fitted(std::string_view text) {
    // One byte less than TextSize, so 199, because that width includes a terminator.
    return std::string(runtime::fitUtf8(runtime::clip(text), MailMessage::TextSize - 1));
}

// Hosts, addresses and file names are kept whole: a cut one would name something else.
std::string whole(std::string_view text) {
    return std::string(runtime::clip(text));
}

} // namespace

void MailMessage::Init() {
    // Assigning a fresh base resets all inherited fields at once. Members declared in MailMessage
    // itself need their own line below.
    static_cast<MailFields&>(*this) = MailFields{};
    ServerErrorMessage.clear();
    BytesProcessed = 0;
    BytesTotal = 0;
    UserCancel = false;
}

void MailMessage::SetMailHost(std::string_view host) {
    MailHost = whole(host);
}
void MailMessage::SetMailer(std::string_view mailer) {
    Mailer = fitted(mailer);
}
void MailMessage::SetReturnPath(std::string_view address) {
    ReturnPath = whole(address);
}
void MailMessage::SetOrganization(std::string_view organization) {
    Organization = fitted(organization);
}
void MailMessage::SetSubject(std::string_view subject) {
    Subject = fitted(subject);
}
void MailMessage::SetDebugFile(std::string_view fileName) {
    DebugFile = whole(fileName);
}

void MailMessage::SetFrom(std::string_view text, std::string_view address, bool asIs) {
    if (asIs)
        From = std::string(text);
    else if (!runtime::clip(address).empty())
        From = '"' + whole(text) + "\" <" + whole(address) + '>';
    else
        From = whole(text);
}

void MailMessage::addEntries(std::vector<MailAddress>& queue, std::string_view name, std::string_view addresses) {
    std::vector<MailAddress> list = SplitAddressList(runtime::clip(addresses));
    for (MailAddress& a : list) {
        // The separate name is used only for a single address; with "a@x, b@y" it could not be
        // told whose it is.
        if (a.Name.empty() && list.size() == 1)
            a.Name = runtime::clip(name);
        a.Name = fitted(a.Name);
        queue.push_back(std::move(a));
    }
}

void MailMessage::AddTo(std::string_view name, std::string_view address) {
    addEntries(ToAdr, name, address);
}
void MailMessage::AddCC(std::string_view name, std::string_view address) {
    addEntries(CcAdr, name, address);
}
void MailMessage::AddBCC(std::string_view address) {
    addEntries(BccAdr, {}, address);
}

void MailMessage::AddAttachment(std::string_view fileName, int fileType) {
    if (!runtime::clip(fileName).empty())
        Attachments.push_back({whole(fileName), fileType});
}

void MailMessage::SetMessageText(std::string_view text, int type) {
    MessageText = whole(text.substr(0, text.find('\0')));
    MessageType = type;
}

int MailMessage::Send(const MailExchange& exchange) {
    if (ToAdr.empty())
        return MailNoRecipients;
    // Cleared before the send and not after it, so the reply stays available to MailErrorText.
    ServerErrorMessage.clear();
    MailParams params{{*this}, &BytesProcessed, &BytesTotal, &UserCancel, &ServerErrorMessage};
    int result = exchange(params);
    // 1001 becomes 0, while 1000 itself is passed on unchanged.
    if (result > SentResultsAbove)
        result = MailSent;
    BytesProcessed = 0;
    BytesTotal = 0;
    // Reset only after the exchange returns, so an old cancel does not stop the next send, while
    // one set just before this call still reaches the exchange.
    UserCancel = false;
    return result;
}

std::string MailMessage::MailErrorText(int code) const {
    // The qualifier is needed: the member's own name hides the free function.
    return engine::MailErrorText(code, ServerErrorMessage);
}

} // namespace engine
