/*
 * Checks the arithmetic behind the date keys without opening a window. QuickDate takes a key, a
 * starting date and today's date and gives an optional new date; DateKeyOf turns a key code into
 * an optional DateKey. The first test runs one table of cases through QuickDate, and the second
 * maps key codes, among them some that must be refused. Dates are the integers makeDate returns,
 * with 0 standing for no date.
 */
#include "treelist/QuickDateKeys.h"
#include "runtime/Date.h"

#include <gtest/gtest.h>

using runtime::makeDate;
using treelist::DateKey;
using treelist::QuickDate;

namespace {

struct Case {
    DateKey key;
    std::int32_t from;
    std::int32_t expected; // 0: the entry stays as it is
};

// A start or end key moves on when the date already stands there: 3/15/2025 goes back to 3/1/2025,
// but 3/1/2024 goes on to 2/1/2024.
TEST(QuickDateKeys, StepAcrossMonthAndYearEnds) {
    // A fixed today is passed in, so the Today cases do not depend on the day the test runs.
    const std::int32_t today = makeDate(7, 14, 2025);
    const Case cases[] = {
        {DateKey::NextDay, makeDate(1, 31, 2025), makeDate(2, 1, 2025)},
        {DateKey::NextDay, makeDate(2, 28, 2024), makeDate(2, 29, 2024)},
        {DateKey::NextDay, makeDate(12, 31, 2025), makeDate(1, 1, 2026)},
        {DateKey::PreviousDay, makeDate(3, 1, 2024), makeDate(2, 29, 2024)},
        {DateKey::PreviousDay, makeDate(1, 1, 2026), makeDate(12, 31, 2025)},
        {DateKey::MonthStart, makeDate(3, 15, 2025), makeDate(3, 1, 2025)},
        {DateKey::MonthStart, makeDate(3, 1, 2024), makeDate(2, 1, 2024)},
        {DateKey::MonthStart, makeDate(1, 1, 2026), makeDate(12, 1, 2025)},
        {DateKey::MonthEnd, makeDate(2, 10, 2024), makeDate(2, 29, 2024)},
        {DateKey::MonthEnd, makeDate(1, 31, 2025), makeDate(2, 28, 2025)},
        {DateKey::MonthEnd, makeDate(2, 29, 2024), makeDate(3, 31, 2024)},
        {DateKey::MonthEnd, makeDate(12, 31, 2025), makeDate(1, 31, 2026)},
        {DateKey::YearStart, makeDate(6, 15, 2025), makeDate(1, 1, 2025)},
        {DateKey::YearStart, makeDate(1, 1, 2025), makeDate(1, 1, 2024)},
        {DateKey::YearEnd, makeDate(6, 15, 2025), makeDate(12, 31, 2025)},
        {DateKey::YearEnd, makeDate(12, 31, 2025), makeDate(12, 31, 2026)},
        {DateKey::Today, makeDate(2, 3, 1999), today},
        {DateKey::Today, 0, today},
        // No date to start from, or none to go to.
        {DateKey::NextDay, 0, 0},
        {DateKey::MonthEnd, 0, 0},
        {DateKey::NextDay, runtime::kLastDay, 0},
        {DateKey::YearEnd, makeDate(12, 31, 9999), 0},
        {DateKey::PreviousDay, runtime::kFirstDay, 0},
        {DateKey::YearStart, makeDate(1, 1, 1801), 0},
    };
    for (const Case& c : cases) {
        const auto result = QuickDate(c.key, c.from, today);
        // The cases share the two expectations below, so a failure needs the key and start date to
        // show which case it was.
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " from " << c.from);
        // Refusal has to be an empty optional; a result that holds 0 would fail here.
        if (c.expected == 0)
            EXPECT_FALSE(result.has_value());
        else
            EXPECT_EQ(result, std::optional(c.expected));
    }
}

TEST(QuickDateKeys, OnlyTheSevenPlainKeys) {
    EXPECT_EQ(treelist::DateKeyOf(107), DateKey::NextDay);
    EXPECT_EQ(treelist::DateKeyOf(109), DateKey::PreviousDay);
    EXPECT_EQ(treelist::DateKeyOf('T'), DateKey::Today);
    EXPECT_EQ(treelist::DateKeyOf('R'), DateKey::YearEnd);
    EXPECT_FALSE(treelist::DateKeyOf('T' + 256).has_value()); // Shift+T types a letter
    EXPECT_FALSE(treelist::DateKeyOf(189).has_value());       // the main keyboard's minus
    EXPECT_FALSE(treelist::DateKeyOf('D').has_value());
}

} // namespace
