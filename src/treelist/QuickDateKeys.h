#pragma once
// The date keys of a date entry: keypad plus and minus step a day, "T" gives today, "M"/"H" the first/last day of
// the month and "Y"/"R" the first/last day of the year, each stepping on a month or a year when the date already
// stands there. Pure arithmetic on day numbers, shared by the window-wide and the one-control key handlers.

#include <cstdint>
#include <optional>

namespace treelist {

enum class DateKey { NextDay, PreviousDay, Today, MonthStart, MonthEnd, YearStart, YearEnd };

// The runtime key codes of the seven keys.
namespace datekey {
constexpr int KeypadPlus = 107;
constexpr int KeypadMinus = 109;
constexpr int T = 'T';
constexpr int M = 'M';
constexpr int H = 'H';
constexpr int Y = 'Y';
constexpr int R = 'R';
} // namespace datekey

// The date key of a runtime key code (no Shift, Ctrl or Alt); nothing for any other key.
std::optional<DateKey> DateKeyOf(int keycode);

// The date the key gives from day (the entry's present date) on today. A key other than Today on an entry that
// holds no date, or a result outside the dates the program keeps, gives nothing: the entry stays as it is.
std::optional<std::int32_t> QuickDate(DateKey key, std::int32_t day, std::int32_t today);

} // namespace treelist
