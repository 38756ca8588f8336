#pragma once
// How a holiday repeats, read from its HOLIDAYS row, and the default holiday table.
//
// A row's type names its rule: "Annual" the same day and month each year; "Easter" the same distance from Easter
// Sunday; "Day of Month" the same weekday in the same week of the same month (1st to 4th by the day of the month;
// a date in the fifth week, the 29th to the 31st, is the last such weekday, so the holiday never leaves its month);
// "Once" no repeat; any other type repeats as "Annual". The rows of the default table typed "Day of Month" whose
// rule the week of a single date cannot tell (the last Monday of May, the Monday before 25 May, the fixed
// 11 November, and the fourth Thursday of November whose table date is a Friday) keep the rule of their default entry
// while they keep its name and type.

#include "data/QvRecords.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct HolidayRule {
    enum class Kind {
        Once,              // no repeat
        Fixed,             // month and day
        NthWeekday,        // the ordinal-th weekday of month (1..4)
        LastWeekday,       // the last weekday of month
        WeekdayOnOrBefore, // the weekday on or before month/day
        Easter,            // Easter Sunday + offset days
    };
    Kind kind = Kind::Once;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 Sunday .. 6 Saturday
    int ordinal = 0;
    int offset = 0;
    friend bool operator==(const HolidayRule&, const HolidayRule&) = default;
};

// The rule of a row, read from its type (and, for the default entries, its name) and its date.
HolidayRule RuleOfHoliday(const data::HOLIDAYS& row);

// The rule's date in the year; 0 outside the calendar or for Once.
std::int32_t HolidayInYear(const HolidayRule& rule, int year);

// The date a past holiday moves to: its first date on or after today in a year after its own; empty when it has no
// further date (Once, or past the calendar's end).
std::optional<std::int32_t> NextHolidayDate(const data::HOLIDAYS& row, std::int32_t today);

// The default holidays in the order they are added, dated as of the current year.
std::vector<data::HOLIDAYS> DefaultHolidays(int currentYear);

} // namespace engine
