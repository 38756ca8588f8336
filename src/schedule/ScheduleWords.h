#pragma once
// The stored words of a task's repeat rule and exceptions (tasks/TaskWords.h), in the forms the engine reads them:
// schedule types compare whole (trailing blanks ignored, case kept), the semi-monthly rule by its first five letters
// upper-cased, units by their first three letters lower-cased, the shift by its first letter.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"

#include <string_view>

namespace engine::words {

// SCHEDULE.ScheduleType; any other value is the interval rule.
inline constexpr std::string_view Once = tasks::RuleOnce;
inline constexpr std::string_view DayOfWeek = tasks::RuleDayOfWeek;
inline constexpr std::string_view DayOfMonth = tasks::RuleDayOfMonth;
inline constexpr std::string_view Monthly = tasks::RuleMonthly;
inline constexpr std::string_view Yearly = tasks::RuleYearly;

// SCHEDULE.MonthRepeat
inline constexpr std::string_view TwicePrefix = tasks::TwiceMark;
inline constexpr std::string_view LastMarker = "LAST";

// SCHEDULE.EveryType, first three letters
inline constexpr std::string_view UnitMinutes = tasks::UnitMinutes.substr(0, tasks::UnitPrefixLength);
inline constexpr std::string_view UnitHours = tasks::UnitHours.substr(0, tasks::UnitPrefixLength);
inline constexpr std::string_view UnitDays = tasks::UnitDays.substr(0, tasks::UnitPrefixLength);
inline constexpr std::string_view UnitWeeks = tasks::UnitWeeks.substr(0, tasks::UnitPrefixLength);
inline constexpr std::string_view UnitMonths = tasks::UnitMonths.substr(0, tasks::UnitPrefixLength);
inline constexpr std::string_view UnitYears = tasks::UnitYears.substr(0, tasks::UnitPrefixLength);

// SCHEDULE.ShiftType, first letter; anything else skips the excluded occurrence.
inline constexpr char ShiftPrevious = tasks::ShiftPreviousDay[0];
inline constexpr char ShiftNext = tasks::ShiftNextDay[0];

// SCHEDULE.ExceptOther: the character at weekday + 1 (1 Sunday .. 7 Saturday) marks an excluded weekday.
inline constexpr char ExceptOtherMark = tasks::ExceptDayMark;

inline bool isType(const data::SCHEDULE& sch, std::string_view type) {
    return runtime::text(sch.ScheduleType) == type;
}

} // namespace engine::words
