#pragma once
// Day numbers: day 0 is Sunday 28 December 1800, so 1 January 1801 is day 4 and 22 March 2000 is day 72768. A day
// number is a 32-bit signed integer and 0 means "no date". The dates the program accepts are 1 January 1801 to
// 31 December 9999; anything outside that range reads as no date (0, or a CivilDate of zeros).
// Everything here is plain arithmetic (constexpr, no allocation): the scheduler calls it in its inner loops.

#include <cstdint>

namespace runtime {

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

namespace date_detail {

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1 January 1970 of a proleptic Gregorian date (month 1..12, any day count from the 1st).
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, std::int64_t d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr std::int64_t kEpoch = daysFromCivil(1800, 12, 28);

} // namespace date_detail

inline constexpr int kFirstYear = 1801;
inline constexpr int kLastYear = 9999;
inline constexpr std::int32_t kFirstDay = 4; // 1 January 1801
inline constexpr std::int32_t kLastDay =
    static_cast<std::int32_t>(date_detail::daysFromCivil(kLastYear, 12, 31) - date_detail::kEpoch);

constexpr bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The last day of a month (28..31); 0 for a month outside 1..12.
constexpr int daysInMonth(int month, int year) {
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

constexpr bool isValidDay(std::int32_t day) {
    return day >= kFirstDay && day <= kLastDay;
}

// The weekday of a day number, 0 Sunday .. 6 Saturday, made non-negative for any input.
constexpr int weekday(std::int32_t day) {
    const int r = day % 7;
    return r < 0 ? r + 7 : r;
}

// The day number of month/day/year with the runtime's carry and borrow: month 13 is January of the next year and
// month 0 December of the year before; day 0 is the last day of the month before, day 32 runs into the next month,
// negative days borrow further back. 0 when the result lies outside 1801..9999.
constexpr std::int32_t makeDate(std::int64_t month, std::int64_t day, std::int64_t year) {
    // Far-off inputs cannot land in range; bounding them keeps the arithmetic from overflowing.
    constexpr std::int64_t limit = std::int64_t{1} << 40;
    if (month < -limit || month > limit || day < -limit || day > limit || year < -limit || year > limit)
        return 0;
    const std::int64_t y = year + date_detail::floorDiv(month - 1, 12);
    const int m = static_cast<int>(month - 1 - date_detail::floorDiv(month - 1, 12) * 12) + 1;
    const std::int64_t n = date_detail::daysFromCivil(y, m, 1) - date_detail::kEpoch + day - 1;
    return n >= kFirstDay && n <= kLastDay ? static_cast<std::int32_t>(n) : 0;
}

// The calendar date of a day number; all zeros outside the valid range.
constexpr CivilDate civilDate(std::int32_t day) {
    if (!isValidDay(day))
        return {};
    const std::int64_t z = day + date_detail::kEpoch + 719468;
    const std::int64_t era = date_detail::floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr int yearOf(std::int32_t day) {
    return civilDate(day).year;
}
constexpr int monthOf(std::int32_t day) {
    return civilDate(day).month;
}
constexpr int dayOf(std::int32_t day) {
    return civilDate(day).day;
}

// The day number of the last day of the month that holds day; 0 outside the valid range.
constexpr std::int32_t endOfMonth(std::int32_t day) {
    const CivilDate c = civilDate(day);
    return c.year == 0 ? 0 : day + daysInMonth(c.month, c.year) - c.day;
}

} // namespace runtime
