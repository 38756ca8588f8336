#pragma once
// "Email Message": forwards the message a reminder window shows to an address the user types. The subject and text
// are edited here and never written back; the last recipient is remembered in QVMSG.INI.

#include "mail/SendMail.h"
#include "ui/WindowManager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Ui {
class GenerateEmail;
}

namespace reports {

inline constexpr std::string_view GenerateEmailProcedure = "GenerateEmail";
inline constexpr std::string_view ForwardIniName = "QVMSG.INI";
inline constexpr std::string_view ForwardIniSection = "Email";

// The INI file that keeps the last recipient: in the program's INI folder.
std::filesystem::path ForwardIniPath();

class GenerateEmail final : public ui::WindowManager {
public:
    // exchange carries the send (off the window's thread in the program).
    GenerateEmail(std::string title, std::string message, engine::MailExchange exchange);
    ~GenerateEmail() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    void send();

    std::unique_ptr<Ui::GenerateEmail> form_;
    std::string title_;
    std::string message_;
    std::string recipient_;
    std::string recipientName_;
    engine::MailExchange exchange_;
};

} // namespace reports
