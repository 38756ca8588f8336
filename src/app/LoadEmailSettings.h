#pragma once
// E-mail settings left empty by the configuration store are taken from the default mail account the system keeps
// (the registry's account values and its registered owner).

#include "mail/SendEmail.h"

#include <string>

namespace engine {

// The mail account as the registry answers it; an empty text when it has no such value.
class MailAccountRegistry {
public:
    virtual ~MailAccountRegistry() = default;
    virtual std::string GetEmailServer() = 0;
    virtual std::string GetEmailAddress() = 0;
    virtual std::string GetEmailReplyToAddress() = 0;
    virtual std::string GetRegUserName() = 0;
};

// Fills each empty setting: the host, the sender's name (only when the sender is empty too), the sender (the
// reply-to address, else the account's address), and the news sender (the e-mail sender).
void LoadEmailSettings(EmailSettings& email, std::string& newsSender, MailAccountRegistry& registry);

} // namespace engine
