/*
 * Fills blank mail settings step by step, each step seeing what the earlier ones filled in, so
 * their order matters.
 */
#include "app/LoadEmailSettings.h"

#include "runtime/FixedText.h"

namespace engine {

namespace {

bool blank(const std::string& text) {
    return runtime::clip(text).empty();
}

} // namespace

void LoadEmailSettings(EmailSettings& email, std::string& newsSender, MailAccountRegistry& registry) {
    if (blank(email.Host))
        email.Host = registry.GetEmailServer();
    // Has to come before the sender is filled, or a registry address would keep the name from
    // being set.
    if (blank(email.SenderName) && blank(email.Sender))
        email.SenderName = registry.GetRegUserName();
    if (blank(email.Sender))
        email.Sender = registry.GetEmailReplyToAddress();
    if (blank(email.Sender))
        email.Sender = registry.GetEmailAddress();
    if (blank(newsSender))
        newsSender = email.Sender;
}

} // namespace engine
