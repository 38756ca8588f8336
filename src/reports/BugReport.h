#pragma once
// "Bug Reporting": the user's problem report mailed to the maker's support mailbox with the settings dump and the
// data folder's listing, and on request the event log and a copy of the data container with its passwords blanked.
// A failed send is told to the user and the window stays open with the text; a sent report closes it.

#include "mail/SendMail.h"
#include "ui/WindowManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class BugReport;
}

namespace engine {
class VariableSink;
}

namespace reports {

inline constexpr std::string_view BugReportProcedure = "BugReport";
inline constexpr std::string_view DatabaseWarningTitle = "Include Full Database";
inline constexpr std::string_view NotSentTitle = "Report Not Sent";

// Where the report's results go as script variables ("Mail", "MailError", ...); set by the program, which owns the
// variables. None: the report sets none.
engine::VariableSink*& BugReportVariables();

class BugReport final : public ui::WindowManager {
public:
    explicit BugReport(engine::MailExchange exchange);
    ~BugReport() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    void refresh();
    bool send();

    std::unique_ptr<Ui::BugReport> form_;
    engine::MailExchange exchange_;
    std::string comments_;
    std::vector<std::string> lines_;
};

} // namespace reports
