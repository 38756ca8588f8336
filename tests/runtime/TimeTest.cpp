/*
 * Checks the conversion between clock parts and a count of hundredths of a second that starts at
 * 1, leaving 0 free to mean no time.
 */
#include "runtime/Time.h"

#include <gtest/gtest.h>

using namespace runtime;

TEST(Time, TimesCountHundredthsFromOneAtMidnight) {
    EXPECT_EQ(makeTime(0, 0), 1);
    EXPECT_EQ(makeTime(1, 0), kHour + 1);
    EXPECT_EQ(makeTime(9, 5, 30, 25), 9 * kHour + 5 * kMinute + 30 * kSecond + 25 + 1);
    // The last hundredth of the day: 8,639,999 have passed since midnight, plus 1 gives 8,640,000,
    // which is kDay.
    EXPECT_EQ(makeTime(23, 59, 59, 99), kDay);
    for (std::int32_t t : {1, 2, kHour + 1, 5 * kHour + 17 * kMinute + 3 * kSecond + 44, kDay}) {
        const auto c = clockTime(t);
        ASSERT_TRUE(c.has_value()) << t;
        EXPECT_EQ(makeTime(c->hour, c->minute, c->second, c->hundredth), t);
    }
    EXPECT_EQ(clockTime(kDay), (ClockTime{23, 59, 59, 99}));
}

TEST(Time, OutOfRangeGivesNoTime) {
    EXPECT_EQ(makeTime(24, 0), 0);
    EXPECT_EQ(makeTime(-1, 0), 0);
    EXPECT_EQ(makeTime(12, 60), 0);
    EXPECT_EQ(makeTime(12, 0, 60), 0);
    EXPECT_EQ(makeTime(12, 0, 0, 100), 0);
    // Both neighbours of the valid range 1 to kDay, and the extremes of the type.
    for (std::int32_t t : {INT32_MIN, -1, 0, kDay + 1, INT32_MAX}) {
        EXPECT_FALSE(isValidTime(t));
        EXPECT_FALSE(clockTime(t).has_value()) << t;
    }
}
