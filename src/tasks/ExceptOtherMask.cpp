/*
 * Converts the weekday flags between an array and the record's text mask, and fills in a blank
 * shift type.
 */
#include "tasks/ExceptOtherMask.h"

#include "runtime/FixedText.h"

#include <string>

namespace tasks {

ExceptOverrides ReadExceptOverrides(const data::SCHEDULE& sch) {
    ExceptOverrides days{};
    for (int day = 0; day < ExceptOtherDays; ++day)
        days[std::size_t(day)] = sch.ExceptOther[day] == ExceptDayMark ? 1 : 0;
    return days;
}

// Any nonzero flag is stored as the mark and reads back as 1. The mask starts all blank, so a day
// no longer ticked loses its mark.
void StoreExceptOverrides(data::SCHEDULE& sch, const ExceptOverrides& days) {
    std::string mask(ExceptOtherDays, ' ');
    for (int day = 0; day < ExceptOtherDays; ++day)
        if (days[std::size_t(day)])
            mask[std::size_t(day)] = ExceptDayMark;
    runtime::setText(sch.ExceptOther, mask);
}

void DefaultShiftType(data::SCHEDULE& sch) {
    if (word(sch.ShiftType).empty())
        runtime::setText(sch.ShiftType, ShiftSkip);
}

} // namespace tasks
