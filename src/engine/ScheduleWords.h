#pragma once
// The stored words of a task's repeat rule and exceptions, and how the engine reads them: schedule types compare
// whole (trailing blanks ignored, case kept), the semi-monthly rule by its first five letters upper-cased, units by
// their first three letters lower-cased, the shift by its first letter.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <string_view>

namespace engine::words {

// SCHEDULE.ScheduleType; any other value is the interval rule.
inline constexpr std::string_view Once = "Once";
inline constexpr std::string_view DayOfWeek = "Day of Week";
inline constexpr std::string_view DayOfMonth = "Day of Month";
inline constexpr std::string_view Monthly = "Monthly";
inline constexpr std::string_view Yearly = "Yearly";

// SCHEDULE.MonthRepeat
inline constexpr std::string_view TwicePrefix = "TWICE";
inline constexpr std::string_view LastMarker = "LAST";

// SCHEDULE.EveryType, first three letters
inline constexpr std::string_view UnitMinutes = "min";
inline constexpr std::string_view UnitHours = "hou";
inline constexpr std::string_view UnitDays = "day";
inline constexpr std::string_view UnitWeeks = "wee";
inline constexpr std::string_view UnitMonths = "mon";
inline constexpr std::string_view UnitYears = "yea";

// SCHEDULE.ShiftType, first letter; anything else skips the excluded occurrence.
inline constexpr char ShiftPrevious = 'P';
inline constexpr char ShiftNext = 'N';

// SCHEDULE.ExceptOther: the character at weekday + 1 (1 Sunday .. 7 Saturday) marks an excluded weekday.
inline constexpr char ExceptOtherMark = 'Y';

inline bool isType(const data::SCHEDULE& sch, std::string_view type) {
    return runtime::text(sch.ScheduleType) == type;
}

} // namespace engine::words
