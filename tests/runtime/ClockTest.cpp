/*
 * Checks that a clock hands out date and time as one matching pair. A fixed clock is stepped
 * across midnight, then read by three threads while the test sets it, and the system clock is held
 * against the C library's local date.
 */
#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "runtime/SystemClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

using namespace runtime;

TEST(Clock, FixedClockGivesTodayAndNowFromOneMoment) {
    const std::int32_t day = makeDate(3, 3, 2025);
    // Times count from 1, so the last hundredth of a day is kDay itself, and one step further is
    // time 1 of the next day, not 0.
    FixedClock clock(day, makeTime(23, 59, 59, 99));
    const Clock& c = clock;
    EXPECT_EQ(c.now(), (Moment{day, kDay}));
    EXPECT_EQ(c.today(), day);
    EXPECT_EQ(c.timeOfDay(), kDay);
    clock.advance(1); // past midnight: the date moves with the time
    EXPECT_EQ(c.now(), (Moment{day + 1, 1}));
    clock.advance(-2);
    EXPECT_EQ(c.now(), (Moment{day, kDay - 1}));
    // From kDay - 1 this comes to 11 * kDay + kHour - 1, hence eleven days on although only ten
    // were added.
    clock.advance(10LL * kDay + kHour);
    EXPECT_EQ(c.now(), (Moment{day + 11, kHour - 1}));
    clock.set(day, makeTime(8, 0));
    EXPECT_EQ(c.now(), (Moment{day, makeTime(8, 0)}));
}

TEST(Clock, ReadersNeverSeeHalfAMoment) {
    // The writer keeps date + time consistent; a reader that caught the date of one moment and the time of another
    // would see a different sum.
    FixedClock clock(100000, 1);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            while (!stop.load()) {
                const Moment m = clock.now();
                if (m.time != m.date - 100000 + 1)
                    ++torn;
            }
        });
    for (int i = 1; i < 20000; ++i)
        clock.set(100000 + i, i + 1);
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(Clock, SystemClockReadsTheLocalDateAndTime) {
    auto localDay = [] {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return makeDate(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    };
    // Taken on both sides of the clock's reading, so that a midnight passing in between does not
    // fail the test.
    const std::int32_t before = localDay();
    const Moment m = SystemClock::instance().now();
    const std::int32_t after = localDay();
    EXPECT_TRUE(isValidDay(m.date));
    EXPECT_TRUE(isValidTime(m.time));
    EXPECT_GE(m.date, before);
    EXPECT_LE(m.date, after);
}
