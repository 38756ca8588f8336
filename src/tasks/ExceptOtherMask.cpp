#include "tasks/ExceptOtherMask.h"

#include "runtime/FixedText.h"

#include <cstring>
#include <string>

namespace tasks {

ExceptOverrides ReadExceptOverrides(const data::SCHEDULE& sch) {
    ExceptOverrides days{};
    for (int day = 0; day < ExceptOtherDays; ++day)
        days[std::size_t(day)] = sch.ExceptOther[day] == ExceptDayMark ? 1 : 0;
    return days;
}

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

void RestoreExceptions(data::SCHEDULE& sch, const data::SCHEDULE& before) {
    std::memcpy(sch.ShiftType, before.ShiftType, sizeof sch.ShiftType);
    std::memcpy(sch.ExceptOther, before.ExceptOther, sizeof sch.ExceptOther);
    sch.ExceptWeekends = before.ExceptWeekends;
    sch.ExceptWeekdays = before.ExceptWeekdays;
    sch.ExceptHolidays = before.ExceptHolidays;
    sch.ExceptTime = before.ExceptTime;
    sch.ExceptTimeBegin = before.ExceptTimeBegin;
    sch.ExceptTimeEnd = before.ExceptTimeEnd;
}

} // namespace tasks
