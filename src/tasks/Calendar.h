#pragma once
// "Calendar": the modal month grid that picks one date, on the caller's thread. With a mode other than "None"
// only the run days of the task in the thread's SCHEDULE buffer can be picked.

#include "tasks/CalendarMonth.h"
#include "ui/WindowManager.h"
#include "ui_Calendar.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QPushButton;

namespace tasks {

// The chosen date, or the date passed in when the window is left without one (0 stays 0).
std::int32_t Calendar(std::int32_t date, std::string_view title, std::string_view mode);

class CalendarWindow final : public ui::WindowManager {
public:
    CalendarWindow(std::int32_t date, std::string_view title, std::string_view mode);
    ~CalendarWindow() override;

    std::int32_t Result() const { return result_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    void drawMonth();
    void pick(int day);

    Ui::Calendar form_;
    std::int32_t result_;
    std::string title_;
    std::string mode_;
    std::unique_ptr<CalendarMonth> month_;
    std::array<QPushButton*, CalendarCells> days_{};
};

} // namespace tasks
