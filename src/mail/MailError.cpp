/*
 * Maps a mail result code to a fixed English text in one switch; only the server error adds text
 * from the caller.
 */
#include "mail/MailError.h"

#include "runtime/FixedText.h"

namespace engine {

std::string MailErrorText(int code, std::string_view serverErrorMessage) {
    switch (code) {
    case MailBadArguments:
        return "Bad arguments from form";
    case MailCannotReadMailFile:
        return "Unable to open temporary mailfile for read";
    case MailSocketsFailed:
        return "Failed to start sockets";
    case MailHostNotResolved:
        return "Failed to resolve host";
    case MailNoSocket:
        return "Failed to obtain socket handle";
    case MailConnectFailed:
        return "Failed to connect. Mail Server not found!";
    case MailSendFailed:
        return "Failed to send";
    case MailReceiveFailed:
        return "Failed to receive";
    case MailServerError:
        // A lone carriage return, not CR LF, separates the label from the reply.
        return "Mail Server Error:\r" + std::string(runtime::clip(serverErrorMessage));
    case MailHostNameNotResolved:
        return "Failed to resolve the host IP name";
    case MailOutOfMemory:
        return "Out of memory";
    case MailTempFileFailed:
        return "Failed to open temporary file";
    case MailUserCancel:
        return "User Cancel";
    case MailNoRecipients:
        return "No recipiens specified";
    // MailSent and MailUnknownError have no case of their own, so 0 and 13 end here like any
    // number outside the enum. Test for success before asking for a text.
    default:
        return "Unknown error";
    }
}

} // namespace engine
