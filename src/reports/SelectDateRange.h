#pragma once
// "Enter Date Range": a start and an end date, each with its calendar; "Use Start Date Only" makes the end the
// start. OK writes both back to the caller's dates; Cancel leaves them.

#include "ui/WindowManager.h"

#include <cstdint>
#include <memory>

class QLineEdit;

namespace Ui {
class SelectDateRange;
}

namespace reports {

inline constexpr std::string_view SelectDateRangeProcedure = "FunctionSelectDateRange";
inline constexpr std::string_view StartCalendarTitle = "Select Start Date";
inline constexpr std::string_view EndCalendarTitle = "Select End Date";

class SelectDateRange final : public ui::WindowManager {
public:
    SelectDateRange(std::int32_t& start, std::int32_t& end);
    ~SelectDateRange() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    std::int32_t dateOf(const QLineEdit* entry) const;
    void showDate(QLineEdit* entry, std::int32_t date);

    std::unique_ptr<Ui::SelectDateRange> form_;
    std::int32_t& start_;
    std::int32_t& end_;
    std::string datePicture_;
};

// Asks for the range; true (and start and end set) on OK.
bool FunctionSelectDateRange(std::int32_t& start, std::int32_t& end);

} // namespace reports
