/*
 * Pins how the words stored in a task row are read: the repeat rule, the twice-monthly choice, the
 * interval unit and the excepted weekdays. The first three are functions of a text alone. The
 * weekday marks are written into a SCHEDULE record and read back from it.
 */
#include "schedule/TaskWords.h"

#include <gtest/gtest.h>

using namespace tasks;

namespace {

TEST(TaskWordsTest, IntervalRuleIsEverythingButTheFiveNamedRules) {
    for (std::string_view rule : {RuleOnce, RuleDayOfWeek, RuleDayOfMonth, RuleMonthly, RuleYearly})
        EXPECT_FALSE(isIntervalRule(rule)) << rule;
    for (std::string_view rule : {RuleCustom, RuleOther, RuleEvery, std::string_view("once"), std::string_view("")})
        EXPECT_TRUE(isIntervalRule(rule)) << rule;
    // Trailing blanks, as a fixed-width field pads its value, do not count.
    EXPECT_FALSE(isIntervalRule("Monthly    "));
}

TEST(TaskWordsTest, TwiceMonthlyReadsTheFirstFiveCharacters) {
    EXPECT_TRUE(isTwiceMonthly(MonthTwiceFirst));
    EXPECT_TRUE(isTwiceMonthly(MonthTwiceLast));
    EXPECT_TRUE(isTwiceMonthly("TwIcE"));
    EXPECT_FALSE(isTwiceMonthly(MonthOnce));
    EXPECT_FALSE(isTwiceMonthly("Twic"));
    EXPECT_FALSE(isTwiceMonthly(""));
}

TEST(TaskWordsTest, UnitsAreReadByTheirFirstThreeCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {UnitMinutes, "min"}, {UnitHours, "hou"}, {UnitDays, "day"},    {UnitWeeks, "wee"},
        {UnitMonths, "mon"},  {UnitYears, "yea"}, {UnitSeconds, "sec"}, {"", ""},
    };
    for (const auto& [unit, prefix] : cases)
        EXPECT_EQ(unitPrefix(unit), prefix);
}

TEST(TaskWordsTest, ExceptOtherMarksWeekdaysInItsFirstSevenCharacters) {
    data::SCHEDULE sch{};
    data::clearRecord(sch);
    setExceptDay(sch, 0, true);
    setExceptDay(sch, 6, true);
    setExceptDay(sch, 3, true);
    setExceptDay(sch, 3, false);
    setExceptDay(sch, 7, true); // not a weekday
    // Days 0 and 6 stay marked, 3 was set and cleared again, 7 wrote nothing: Y, five blanks, Y
    // and 13 more blanks.
    EXPECT_EQ(std::string(sch.ExceptOther, sizeof sch.ExceptOther), "Y     Y" + std::string(13, ' '));
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(isExceptDay(sch, day), day == 0 || day == 6) << day;
}

} // namespace
