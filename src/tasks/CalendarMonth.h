#pragma once
// The month the date picker shows: 42 day cells in six rows of seven, Sunday first, each with its day number, its
// tip and whether it can be picked, and the moves between months and years. Years stay within 1801..2099, the
// calendar the picker offers: stepping past either end comes round to the other, months as well as years.

#include "data/QvRecords.h"
#include "tasks/TaskProcedures.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view CalendarNoMode = "None";
inline constexpr std::string_view CalendarSelectDate = "Select Date";
inline constexpr std::string_view CalendarEarlierQuestion =
    "You have selected a date earlier than today.  Do you wish to use this date?";
inline constexpr std::string_view CalendarConfirmTitle = "Confirm";
inline constexpr int CalendarFirstYear = 1801;
inline constexpr int CalendarLastYear = 2099;
inline constexpr int CalendarCells = 42;
inline constexpr int CalendarColumns = 7;

enum class CalendarMove { PreviousYear, NextYear, PreviousMonth, NextMonth };

struct CalendarCell {
    int day = 0;     // 0: no day here (the button is hidden)
    std::string tip; // the date in the user's picture
    bool enabled = false;
};

class CalendarMonth {
public:
    // date: the date passed in (0 shows today); mode: "None" lets every day be picked, anything else only the run
    // days of task.
    CalendarMonth(std::int32_t date, std::int32_t today, std::string_view mode, const data::SCHEDULE& task,
                  std::string dateFormat);

    int month() const { return month_; }
    int year() const { return year_; }
    // The day the focus starts on (the shown date's day).
    int shownDay() const { return shownDay_; }
    // The month's name, a blank and the four-digit year.
    std::string header() const;
    std::array<CalendarCell, CalendarCells> cells() const;
    void move(CalendarMove move);
    // The date of a day of the shown month.
    std::int32_t dateOf(int day) const;
    bool beforeToday(std::int32_t date) const { return date < today_; }

    // The window title for the title and mode the caller gave.
    static std::string title(std::string_view title, std::string_view mode, const data::SCHEDULE& task);

private:
    bool everyDay() const;

    int month_ = 1;
    int year_ = CalendarFirstYear;
    int shownDay_ = 1;
    std::int32_t today_;
    std::string mode_;
    const data::SCHEDULE& task_;
    std::string dateFormat_;
};

} // namespace tasks
