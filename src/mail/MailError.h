#pragma once
// Result codes of an e-mail send and their texts, as the mail message object reports them.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum MailResult : int {
    MailSent = 0,
    MailBadArguments = 1,
    MailCannotReadMailFile = 2,
    MailSocketsFailed = 3,
    MailHostNotResolved = 4,
    MailNoSocket = 5,
    MailConnectFailed = 6,
    MailSendFailed = 7,
    MailReceiveFailed = 8,
    MailServerError = 9,
    MailHostNameNotResolved = 10,
    MailOutOfMemory = 11,
    MailTempFileFailed = 12,
    MailUnknownError = 13,
    MailUserCancel = 14,
    MailNoRecipients = 15,
};

// The server-error buffer holds this many bytes, its terminator included.
inline constexpr std::size_t ServerErrorMessageSize = 500;

// The text of a result code; code 9 carries the server's reply text.
std::string MailErrorText(int code, std::string_view serverErrorMessage = {});

} // namespace engine
