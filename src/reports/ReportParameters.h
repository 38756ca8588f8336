#pragma once
// "Report Criteria": what the schedule reports print. The date range, the category and the order chosen become
// the report's order and filter (GlobalOrder, GlobalFilter with GLO:Category, GLO:DateFrom and GLO:DateTo), and
// the check box asks for every future run in the range. The choices stay for the next report of this run of the
// program. Cancel leaves the order and the filter empty, which ends the report.

#include "ui/WindowManager.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;
class QRadioButton;

namespace Ui {
class ReportParameters;
}

namespace reports {

inline constexpr std::string_view ReportParametersProcedure = "ReportParameters";
inline constexpr std::string_view FromCalendarTitle = "Select \"From\" Date";
inline constexpr std::string_view ToCalendarTitle = "Select \"To\" Date";
inline constexpr std::int32_t DefaultRangeDays = 30;

class ReportParameters final : public ui::WindowManager {
public:
    ReportParameters();
    ~ReportParameters() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    // The order choices and the word each stands for.
    std::vector<std::pair<QRadioButton*, std::string_view>> orderButtons() const;
    void enable();
    void pickDate(QLineEdit* entry, std::string_view title);
    std::int32_t dateOf(const QLineEdit* entry) const;
    void showDate(QLineEdit* entry, std::int32_t date);
    void accept();

    std::unique_ptr<Ui::ReportParameters> form_;
    std::string datePicture_;
    bool opened_ = false;
};

} // namespace reports
