#pragma once
// Forwards a shown message by e-mail (the reminder window's "Email" button).

#include <string_view>

namespace engine {

class MessageMailer {
public:
    virtual ~MessageMailer() = default;
    virtual void GenerateEmail(std::string_view title, std::string_view message) = 0;
};

} // namespace engine
