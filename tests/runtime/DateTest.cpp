/*
 * Ties day numbers to the calendar: day 0 is Sunday 28 December 1800, and valid dates run from 4,
 * 1 January 1801, to 2994626, 31 December 9999. Fixed anchors and a day-by-day walk check
 * makeDate, civilDate and weekday against values worked out without them. The remaining tests
 * cover leap years, months and days that carry over, and input that is no date, for which the
 * conversions give 0 or an empty CivilDate.
 */
#include "runtime/Date.h"

#include <gtest/gtest.h>

using namespace runtime;

// Checked while compiling, so both functions have to stay constexpr. The arguments come as month,
// day, year.
static_assert(makeDate(3, 22, 2000) == 72768);
static_assert(weekday(0) == 0);

namespace {

struct Anchor {
    int year, month, day;
    std::int32_t number;
    int weekday; // 0 Sunday
};

// Counted independently (days since 28 December 1800 by another calendar implementation).
const Anchor kAnchors[] = {
    {1801, 1, 1, 4, 4},        {1801, 3, 1, 63, 0},        {1804, 2, 29, 1158, 3},   {1850, 7, 4, 18085, 4},
    {1899, 12, 31, 36162, 0},  {1900, 2, 28, 36221, 3},    {1900, 3, 1, 36222, 4},   {1904, 2, 29, 37682, 1},
    {1959, 10, 31, 58015, 6},  {1970, 1, 1, 61730, 4},     {1999, 12, 31, 72686, 5}, {2000, 1, 1, 72687, 6},
    {2000, 2, 29, 72746, 2},   {2000, 3, 1, 72747, 3},     {2000, 3, 22, 72768, 3},  {2024, 2, 29, 81512, 4},
    {2025, 1, 31, 81849, 5},   {2025, 3, 3, 81880, 1},     {2026, 12, 9, 82526, 3},  {2038, 1, 19, 86585, 2},
    {2099, 12, 31, 109211, 4}, {9999, 12, 31, 2994626, 5},
};

} // namespace

TEST(Date, DayNumbersMatchTheCalendar) {
    for (const Anchor& a : kAnchors) {
        SCOPED_TRACE(testing::Message() << a.year << "-" << a.month << "-" << a.day);
        EXPECT_EQ(makeDate(a.month, a.day, a.year), a.number);
        EXPECT_EQ(civilDate(a.number), (CivilDate{a.year, a.month, a.day}));
        EXPECT_EQ(weekday(a.number), a.weekday);
    }
    EXPECT_EQ(kFirstDay, 4);
    EXPECT_EQ(kLastDay, 2994626);
}

TEST(Date, EveryDayFrom1801To2099RoundTrips) {
    // Walks the calendar day by day with its own month lengths and weekday count.
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int32_t expected = 4;
    int expectedWeekday = 4; // 1 January 1801 was a Thursday
    for (int y = 1801; y <= 2099; ++y) {
        // Enough for this range: of its two century years, 1900 is no leap year and 2000 is one.
        const bool leap = y % 4 == 0 && y != 1900;
        for (int m = 1; m <= 12; ++m) {
            const int last = lengths[m - 1] + (m == 2 && leap ? 1 : 0);
            // ASSERT ends the walk at the first wrong day, where EXPECT could report more than a
            // hundred thousand.
            ASSERT_EQ(daysInMonth(m, y), last) << y << "-" << m;
            for (int d = 1; d <= last; ++d) {
                const std::int32_t n = makeDate(m, d, y);
                ASSERT_EQ(n, expected) << y << "-" << m << "-" << d;
                const CivilDate c = civilDate(n);
                ASSERT_TRUE(c.year == y && c.month == m && c.day == d) << n;
                ASSERT_EQ(weekday(n), expectedWeekday) << n;
                // For 3 March 2025 this is 81880 + 31 - 3 = 81908, the number of 31 March.
                ASSERT_EQ(endOfMonth(n), n + last - d);
                ++expected;
                expectedWeekday = (expectedWeekday + 1) % 7;
            }
        }
    }
    // The loop leaves expected one past the last day walked.
    EXPECT_EQ(expected - 1, makeDate(12, 31, 2099));
}

TEST(Date, LeapYears) {
    // 1900 and 2100 divide by 100 but not by 400, unlike 2000 and 2400.
    const struct {
        int year;
        bool leap;
    } cases[] = {{1804, true},  {1900, false}, {1996, true},  {2000, true},
                 {2023, false}, {2024, true},  {2100, false}, {2400, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(daysInMonth(2, c.year), c.leap ? 29 : 28) << c.year;
    }
    // A month outside 1 to 12 has no days here; it does not carry into another year as it does in
    // makeDate.
    EXPECT_EQ(daysInMonth(0, 2000), 0);
    EXPECT_EQ(daysInMonth(13, 2000), 0);
}

TEST(Date, MonthAndDayCarryAndBorrow) {
    const struct {
        std::int64_t month, day, year;
        CivilDate expected;
    } cases[] = {
        {13, 1, 2025, {2026, 1, 1}},    // month 13: January of the next year
        {14, 1, 2026, {2027, 2, 1}},    //
        {25, 1, 2000, {2002, 1, 1}},    //
        {0, 1, 2025, {2024, 12, 1}},    // month 0: December of the year before
        {-1, 1, 2025, {2024, 11, 1}},   //
        {-12, 1, 2025, {2023, 12, 1}},  //
        {3, 0, 2025, {2025, 2, 28}},    // day 0: the last day of the month before
        {3, 0, 2024, {2024, 2, 29}},    //
        {1, 0, 2025, {2024, 12, 31}},   //
        {1, -1, 2025, {2024, 12, 30}},  // negative days borrow further
        {1, 32, 2025, {2025, 2, 1}},    // day 32 runs into the next month
        {2, 31, 2025, {2025, 3, 3}},    //
        {1, 366, 2024, {2024, 12, 31}}, //
        {12, 32, 1800, {1801, 1, 1}},   // carried into the valid range
        {0, 0, 2000, {1999, 11, 30}},   // both at once
    };
    // Month and day carry together: 0/0/2000 reads as month 0, December 1999, and the day 0 of
    // that is 30 November 1999.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
        EXPECT_EQ(civilDate(makeDate(c.month, c.day, c.year)), c.expected);
    }
}

TEST(Date, OutsideTheValidRangeIsNoDate) {
    EXPECT_EQ(makeDate(12, 31, 1800), 0);
    EXPECT_EQ(makeDate(1, 1, 10000), 0);
    // The range applies to the date after carrying: month 13 of 9999 is January 10000 and gives 0,
    // whereas 12/32/1800 above is carried into range and accepted.
    EXPECT_EQ(makeDate(13, 1, 9999), 0);
    EXPECT_EQ(makeDate(1, 1, 0), 0);
    // Extreme arguments must give 0 too, not a sum that has wrapped around to some valid day.
    EXPECT_EQ(makeDate(INT64_MAX, 1, 2000), 0);
    EXPECT_EQ(makeDate(1, INT64_MIN, 2000), 0);
    EXPECT_EQ(makeDate(1, 1, INT64_MAX), 0);
    // 1 and 3 would be 29 and 31 December 1800: positive numbers that still are no date.
    for (std::int32_t day : {INT32_MIN, -1, 0, 1, 3, kLastDay + 1, INT32_MAX}) {
        EXPECT_EQ(civilDate(day), CivilDate{}) << day;
        EXPECT_FALSE(isValidDay(day));
        EXPECT_EQ(yearOf(day), 0);
        EXPECT_EQ(endOfMonth(day), 0);
    }
    // The weekday is plain arithmetic and defined for every number.
    EXPECT_EQ(weekday(-1), 6);
    EXPECT_EQ(weekday(-7), 0);
    // A C++ remainder takes the sign of the dividend, so 7 is added before the second one:
    // INT32_MIN % 7 is -2, which gives 5, a Friday.
    EXPECT_EQ(weekday(INT32_MIN), ((INT32_MIN % 7) + 7) % 7);
}
