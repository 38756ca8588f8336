/*
 * Works out what a date picker draws for one month, and steps that month. The constructor takes
 * the month from a date, dateOf turns a day of it into a day number, and header and cells both
 * build on dateOf(1), so they follow month_ and year_. Nothing is cached: after a move, header and
 * cells have to be asked for again.
 */
#include "tasks/CalendarMonth.h"

#include "common/FormatDate.h"
#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/NextOccurrence.h"
#include "schedule/TaskWords.h"

namespace tasks {

namespace {
constexpr std::string_view HeaderPicture = "@d4";
} // namespace

// When the date gives no calendar date (year 0), the members keep their defaults, 1 January 1801.
// The task is held by reference, so it must outlive this object.
CalendarMonth::CalendarMonth(std::int32_t date, std::int32_t today, std::string_view mode, const data::SCHEDULE& task,
                             std::string dateFormat)
    : today_(today), mode_(runtime::clip(mode)), task_(task), dateFormat_(std::move(dateFormat)) {
    const runtime::CivilDate shown = runtime::civilDate(date != 0 ? date : today);
    if (shown.year != 0) {
        month_ = shown.month;
        year_ = shown.year;
        shownDay_ = shown.day;
    }
}

std::string CalendarMonth::header() const {
    std::string first = runtime::Picture::parse(HeaderPicture).format(double(dateOf(1)));
    if (const auto blank = first.find(' '); blank != std::string::npos)
        first.resize(blank);
    return first + " " + std::to_string(year_);
}

bool CalendarMonth::everyDay() const {
    return mode_ == CalendarNoMode;
}

std::array<CalendarCell, CalendarCells> CalendarMonth::cells() const {
    std::array<CalendarCell, CalendarCells> cells{};
    const std::int32_t first = dateOf(1);
    if (first == 0)
        return cells;
    const int column = runtime::weekday(first);
    const int days = runtime::daysInMonth(month_, year_);
    for (int day = 1; day <= days; ++day) {
        // The column counts from 0 for Sunday. A 31-day month that starts on a Saturday has column
        // 6 and ends at index 6 + 31 - 1 = 36, inside the 42 cells.
        CalendarCell& cell = cells[std::size_t(column + day - 1)];
        const std::int32_t date = first + day - 1;
        cell.day = day;
        cell.tip = engine::FormatDate(date, dateFormat_);
        cell.enabled = everyDay() || engine::IsRunDay(task_, date);
    }
    return cells;
}

void CalendarMonth::move(CalendarMove move) {
    switch (move) {
    case CalendarMove::PreviousYear:
        --year_;
        break;
    case CalendarMove::NextYear:
        ++year_;
        break;
    case CalendarMove::PreviousMonth:
        if (--month_ < 1) {
            month_ = 12;
            --year_;
        }
        break;
    case CalendarMove::NextMonth:
        // From December 2099 this gives January 2100, which the year check below turns into
        // January 1801.
        if (++month_ > 12) {
            month_ = 1;
            ++year_;
        }
        break;
    }
    // Past either end of the calendar the picker comes round to the other, so no month outside it is drawn.
    if (year_ < CalendarFirstYear)
        year_ = CalendarLastYear;
    else if (year_ > CalendarLastYear)
        year_ = CalendarFirstYear;
}

std::int32_t CalendarMonth::dateOf(int day) const {
    return runtime::makeDate(month_, day, year_);
}

// A title other than "Select Date" is kept. The default one gives way to the task's schedule type
// when the mode is not "None" and that type is not blank.
std::string CalendarMonth::title(std::string_view title, std::string_view mode, const data::SCHEDULE& task) {
    if (title != CalendarSelectDate)
        return std::string(runtime::clip(title));
    if (runtime::clip(mode) != CalendarNoMode && !word(task.ScheduleType).empty())
        return std::string(word(task.ScheduleType));
    return std::string(CalendarSelectDate);
}

} // namespace tasks
