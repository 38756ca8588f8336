/*
 * Tests and edits the fixed-width words a task stores for its repeat rule, its unit and its
 * exception days.
 */
#include "schedule/TaskWords.h"

#include <string>

namespace tasks {

bool isIntervalRule(std::string_view scheduleType) {
    // Case counts here, so "once" is an interval rule, and so is a blank word.
    const std::string_view rule = runtime::clip(scheduleType);
    return rule != RuleOnce && rule != RuleDayOfWeek && rule != RuleDayOfMonth && rule != RuleMonthly &&
           rule != RuleYearly;
}

bool isTwiceMonthly(std::string_view monthRepeat) {
    return runtime::upper(monthRepeat.substr(0, TwiceMark.size())) == TwiceMark;
}

std::string_view unitPrefix(std::string_view everyType) {
    // Three characters are just enough to tell "min" from "mon".
    return everyType.substr(0, UnitPrefixLength);
}

bool isExceptDay(const data::SCHEDULE& sch, int weekday) {
    return weekday >= 0 && weekday < ExceptOtherDays && sch.ExceptOther[weekday] == ExceptDayMark;
}

void setExceptDay(data::SCHEDULE& sch, int weekday, bool except) {
    if (weekday < 0 || weekday >= ExceptOtherDays)
        return;
    std::string mask(word(sch.ExceptOther));
    // word drops trailing blanks, so the mask is padded back to the field's width; without that,
    // index 6 could lie past the end of a short mask.
    mask.resize(sizeof sch.ExceptOther, ' ');
    mask[static_cast<std::size_t>(weekday)] = except ? ExceptDayMark : ' ';
    runtime::setText(sch.ExceptOther, mask);
}

} // namespace tasks
