#pragma once
// The reminder windows' "Email" button: opens the forwarding window on the reminder's own thread.

#include "mail/LogicalThreadExchange.h"
#include "reports/GenerateEmail.h"
#include "schedule/MessageMailer.h"

namespace reports {

class ForwardMailer final : public engine::MessageMailer {
public:
    explicit ForwardMailer(engine::MailExchange exchange = engine::SendMailOffThread)
        : exchange_(std::move(exchange)) {}
    void GenerateEmail(std::string_view title, std::string_view message) override {
        ui::CallProcedure<reports::GenerateEmail>(std::string(title), std::string(message), exchange_);
    }

private:
    engine::MailExchange exchange_;
};

} // namespace reports
