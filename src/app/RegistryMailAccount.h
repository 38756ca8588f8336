#pragma once
// The mail account the settings loader falls back on, as the program's registry object answers it.

#include "app/LoadEmailSettings.h"
#include "desktop/KTRegistryClass.h"

namespace engine {

class RegistryMailAccount final : public MailAccountRegistry {
public:
    explicit RegistryMailAccount(desktop::KTRegistryClass& registry) : registry_(registry) {}

    std::string GetEmailServer() override { return registry_.GetEmailServer(); }
    std::string GetEmailAddress() override { return registry_.GetEmailAddress(); }
    std::string GetEmailReplyToAddress() override { return registry_.GetEmailReplyToAddress(); }
    std::string GetRegUserName() override { return registry_.GetRegUserName(); }

private:
    desktop::KTRegistryClass& registry_;
};

} // namespace engine
