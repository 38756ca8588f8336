#pragma once
// "Set Report Title": the title a to-do report prints in place of its own heading (ReportTitle). Cancel keeps
// what was typed but answers RequestCancelled, and the report then prints nothing.

#include "ui/WindowManager.h"

#include <memory>

namespace Ui {
class SetReportTitle;
}

namespace reports {

inline constexpr std::string_view SetReportTitleProcedure = "SetReportTitle";

class SetReportTitle final : public ui::WindowManager {
public:
    SetReportTitle();
    ~SetReportTitle() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::SetReportTitle> form_;
};

} // namespace reports
