/*
 * Maps key codes to date keys and works out the day each one leads to. A key code goes through
 * DateKeyOf first, and the result is passed to QuickDate with the entry's day and today's. Both
 * answer with an empty optional when there is nothing to do, so a caller can leave the entry
 * alone.
 */
#include "treelist/QuickDateKeys.h"

#include "runtime/Date.h"

namespace treelist {

std::optional<DateKey> DateKeyOf(int keycode) {
    switch (keycode) {
    case datekey::KeypadPlus:
        return DateKey::NextDay;
    case datekey::KeypadMinus:
        return DateKey::PreviousDay;
    case datekey::T:
        return DateKey::Today;
    case datekey::M:
        return DateKey::MonthStart;
    case datekey::H:
        return DateKey::MonthEnd;
    case datekey::Y:
        return DateKey::YearStart;
    case datekey::R:
        return DateKey::YearEnd;
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> QuickDate(DateKey key, std::int32_t day, std::int32_t today) {
    // Today is answered before day is checked, so it also works on an entry without a date.
    if (key == DateKey::Today)
        return runtime::isValidDay(today) ? std::optional(today) : std::nullopt;
    if (!runtime::isValidDay(day))
        return std::nullopt;
    const runtime::CivilDate d = runtime::civilDate(day);
    std::int32_t result = 0;
    switch (key) {
    case DateKey::NextDay:
        result = day + 1;
        break;
    case DateKey::PreviousDay:
        result = day - 1;
        break;
    case DateKey::MonthStart:
        // On 1 January the month passed is 0, which relies on makeDate carrying back into December
        // of the year before.
        result = runtime::makeDate(d.day == 1 ? d.month - 1 : d.month, 1, d.year);
        break;
    // From 15 January, month 2 day 0 gives 31 January; from 31 January, month 3 day 0 gives the
    // end of February.
    case DateKey::MonthEnd:
        // Day 0 of a month is the last day of the month before.
        result = d.day == runtime::daysInMonth(d.month, d.year) ? runtime::makeDate(d.month + 2, 0, d.year)
                                                                : runtime::makeDate(d.month + 1, 0, d.year);
        break;
    case DateKey::YearStart:
        result = runtime::makeDate(1, 1, d.month == 1 && d.day == 1 ? d.year - 1 : d.year);
        break;
    case DateKey::YearEnd:
        result = runtime::makeDate(12, 31, d.month == 12 && d.day == 31 ? d.year + 1 : d.year);
        break;
    case DateKey::Today:
        break;
    }
    // A step can leave the valid range, for example back from the first valid day.
    return runtime::isValidDay(result) ? std::optional(result) : std::nullopt;
}

} // namespace treelist
