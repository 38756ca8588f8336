/*
 * Computes when holidays fall. RuleOfHoliday reads a rule from a row, HolidayInYear applies a rule
 * to a year, and NextHolidayDate joins the two to find where a past holiday moves. The default
 * table serves twice: DefaultHolidays makes rows from it, and RuleOfHoliday takes from it the
 * rules that a date alone would get wrong. Inside, 0 means no date; NextHolidayDate turns it into
 * an empty result.
 */
#include "schedule/HolidayRules.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "schedule/NextOccurrence.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using Kind = HolidayRule::Kind;

constexpr int kMonday = 1;
constexpr int kThursday = 4;

// When a default entry falls: a fixed year (1998, 1999), the current year (0) or the next (1), or Easter's.
struct DefaultEntry {
    std::string_view name;
    std::string_view type;
    int year;
    int month;
    int day;
    bool easter;
    int easterOffset;
    // The rule the entry keeps while it keeps its name and type, when the week of its date does not tell it.
    std::optional<HolidayRule> rule;
};

constexpr int kCurrentYear = 0;
constexpr int kNextYear = 1;

constexpr HolidayRule fixedOn(int month, int day) {
    return {Kind::Fixed, month, day, 0, 0, 0};
}

// An entry needs no rule when its date tells it: 7 September 1998 is a Monday with (7 - 1) / 7 + 1
// = 1, so the first Monday. 25 May 1998 would read as the fourth Monday, so that entry carries
// LastWeekday. Names and types are also the lookup key of defaultEntryOf, so changing one here
// cuts rows already stored off from their rule.
const std::array<DefaultEntry, 17> kDefaults{{
    {"Christmas Day", data::HOLIDAYS::TypeAnnual, kCurrentYear, 12, 25, false, 0, {}},
    {"Christmas Eve", data::HOLIDAYS::TypeAnnual, kCurrentYear, 12, 24, false, 0, {}},
    {"New Year's Day", data::HOLIDAYS::TypeAnnual, kNextYear, 1, 1, false, 0, {}},
    {"New Year's Eve", data::HOLIDAYS::TypeAnnual, kCurrentYear, 12, 31, false, 0, {}},
    {"Canada Day (Canada)", data::HOLIDAYS::TypeAnnual, 1999, 7, 1, false, 0, {}},
    {"Independence Day (U.S.)", data::HOLIDAYS::TypeAnnual, 1999, 7, 4, false, 0, {}},
    {"Victoria Day (Canada)", data::HOLIDAYS::TypeDayOfMonth, 1998, 5, 18, false, 0,
     HolidayRule{Kind::WeekdayOnOrBefore, 5, 24, kMonday, 0, 0}},
    {"Memorial Day (U.S.)", data::HOLIDAYS::TypeDayOfMonth, 1998, 5, 25, false, 0,
     HolidayRule{Kind::LastWeekday, 5, 0, kMonday, 0, 0}},
    {"Labor Day/Labour Day)", data::HOLIDAYS::TypeDayOfMonth, 1998, 9, 7, false, 0, {}},
    {"Veteran's Day (U.S.)", data::HOLIDAYS::TypeDayOfMonth, 1998, 11, 11, false, 0, fixedOn(11, 11)},
    {"Remembrance Day (Canada)", data::HOLIDAYS::TypeDayOfMonth, 1998, 11, 11, false, 0, fixedOn(11, 11)},
    {"Thanksgiving (Canada)", data::HOLIDAYS::TypeDayOfMonth, 1998, 10, 12, false, 0, {}},
    // Its first date is a Friday: the fourth Thursday was the 26th.
    {"Thanksgiving (U.S.)", data::HOLIDAYS::TypeDayOfMonth, 1998, 11, 27, false, 0,
     HolidayRule{Kind::NthWeekday, 11, 0, kThursday, 4, 0}},
    {"Easter", data::HOLIDAYS::TypeEaster, kCurrentYear, 0, 0, true, 0, {}},
    {"Palm Sunday", data::HOLIDAYS::TypeEaster, kCurrentYear, 0, 0, true, -7, {}},
    {"Good Friday", data::HOLIDAYS::TypeEaster, kCurrentYear, 0, 0, true, -2, {}},
    {"Easter Monday", data::HOLIDAYS::TypeEaster, kCurrentYear, 0, 0, true, 1, {}},
}};

// Finds only entries that carry a rule. The name may differ in case, the type may not; a renamed
// row falls back to the rule its date gives.
const DefaultEntry* defaultEntryOf(const data::HOLIDAYS& row) {
    for (const DefaultEntry& entry : kDefaults)
        if (entry.rule && runtime::equalNoCase(runtime::text(row.Holiday), entry.name) &&
            runtime::text(row.HolidayType) == entry.type)
            return &entry;
    return nullptr;
}

} // namespace

HolidayRule RuleOfHoliday(const data::HOLIDAYS& row) {
    const std::string_view type = runtime::text(row.HolidayType);
    if (type == data::HOLIDAYS::TypeOnce)
        return {Kind::Once};
    const runtime::CivilDate date = runtime::civilDate(row.HolidayDate);
    // The distance is taken in the row's own year: a row on 29 March 2024, with Easter on 31
    // March, gives -2.
    if (type == data::HOLIDAYS::TypeEaster)
        return {Kind::Easter, 0, 0, 0, 0, row.HolidayDate - EasterSunday(date.year)};
    if (type == data::HOLIDAYS::TypeDayOfMonth) {
        // Must come before the week is worked out, as the entry's rule overrides what the date
        // suggests.
        if (const DefaultEntry* entry = defaultEntryOf(row))
            return *entry->rule;
        const int weekday = runtime::weekday(row.HolidayDate);
        constexpr int kFifthWeek = 29;
        // Day 28 is still the fourth week, (28 - 1) / 7 + 1 = 4. From day 29 on it would be a
        // fifth, which many months lack, so the last such weekday is used.
        if (date.day >= kFifthWeek)
            return {Kind::LastWeekday, date.month, 0, weekday, 0, 0};
        return {Kind::NthWeekday, date.month, 0, weekday, (date.day - 1) / 7 + 1, 0};
    }
    // Annual rows and rows of unknown type end here.
    return fixedOn(date.month, date.day);
}

std::int32_t HolidayInYear(const HolidayRule& rule, int year) {
    if (year < runtime::kFirstYear || year > runtime::kLastYear)
        return 0;
    // The first date on or after `from` with the rule's weekday.
    const auto onOrAfter = [&](std::int32_t from) {
        // Adding 7 keeps the remainder from going negative: from a Wednesday (3) to a Monday (1)
        // is (1 - 3 + 7) % 7 = 5 days on, and a matching day moves by 0. A missing date stays 0.
        return from == 0 ? 0 : from + (rule.weekday - runtime::weekday(from) + 7) % 7;
    };
    const auto onOrBefore = [&](std::int32_t from) {
        return from == 0 ? 0 : from - (runtime::weekday(from) - rule.weekday + 7) % 7;
    };
    switch (rule.kind) {
    case Kind::Once:
        return 0;
    case Kind::Fixed:
        return runtime::makeDate(rule.month, rule.day, year);
    case Kind::NthWeekday: {
        // Fourth Thursday of November 2024: the 1st is a Friday (5), so the first Thursday is (4 -
        // 5 + 7) % 7 = 6 days later, the 7th, and 21 more days give the 28th.
        const std::int32_t first = onOrAfter(runtime::makeDate(rule.month, 1, year));
        return first == 0 ? 0 : first + 7 * (rule.ordinal - 1);
    }
    case Kind::LastWeekday:
        // For Mondays in May 2024 the month ends on Friday the 31st; (5 - 1 + 7) % 7 = 4 days back
        // is the 27th.
        return onOrBefore(runtime::endOfMonth(runtime::makeDate(rule.month, 1, year)));
    case Kind::WeekdayOnOrBefore:
        return onOrBefore(runtime::makeDate(rule.month, rule.day, year));
    case Kind::Easter: {
        const std::int32_t easter = EasterSunday(year);
        // The offset can carry the date over the edge of the calendar although Easter itself is
        // inside it, hence the check on the sum.
        const std::int32_t date = easter == 0 ? 0 : easter + rule.offset;
        return runtime::isValidDay(date) ? date : 0;
    }
    }
    return 0;
}

std::optional<std::int32_t> NextHolidayDate(const data::HOLIDAYS& row, std::int32_t today) {
    const HolidayRule rule = RuleOfHoliday(row);
    if (rule.kind == Kind::Once)
        return std::nullopt;
    // Starts at least one year after the row's own, and no earlier than this year. A row of 25
    // December 2020 checked on 10 March 2024 tries 2024 at once, not 2021.
    const int year = std::max(runtime::yearOf(row.HolidayDate) + 1, runtime::yearOf(today));
    std::int32_t date = HolidayInYear(rule, year);
    // This year's date may have passed already: 1 January 2020 checked on 10 March 2024 gives 1
    // January 2024, so 2025 is taken.
    if (date != 0 && date < today)
        date = HolidayInYear(rule, year + 1);
    if (date == 0)
        return std::nullopt;
    return date;
}

std::vector<data::HOLIDAYS> DefaultHolidays(int currentYear) {
    std::vector<data::HOLIDAYS> rows;
    const std::int32_t easter = EasterSunday(currentYear);
    for (const DefaultEntry& entry : kDefaults) {
        data::HOLIDAYS row;
        data::clearRecord(row);
        runtime::setText(row.Holiday, entry.name);
        runtime::setText(row.HolidayType, entry.type);
        if (entry.easter) {
            // The table's month and day are unused for these entries; their date hangs on Easter
            // of the current year alone.
            row.HolidayDate = easter == 0 ? 0 : easter + entry.easterOffset;
        } else {
            // Fixed years such as 1998 are kept as they stand, so those rows can lie far in the
            // past until the roll-forward moves them.
            const int year = entry.year == kCurrentYear ? currentYear
                             : entry.year == kNextYear  ? currentYear + 1
                                                        : entry.year;
            row.HolidayDate = runtime::makeDate(entry.month, entry.day, year);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace engine
