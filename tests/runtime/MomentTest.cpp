/*
 * Checks how a time outside one day is carried into its date, and how moments compare when they
 * are written differently but mean the same. A table of fixed moments pins the boundary cases,
 * then a sweep holds normalized() against stepped(), a slow loop that serves as the reference. A
 * normalised time lies in 1..kDay, except at date 0, where it may stay zero or negative.
 */
#include "runtime/Moment.h"

#include <gtest/gtest.h>

using namespace runtime;

namespace {

// Normalising as the scheduler describes it: one day at a time.
Moment stepped(Moment m) {
    while (m.time > kDay) {
        m.time -= kDay;
        ++m.date;
    }
    // Only date 0 stops the borrowing, so a date below zero goes on down: {-1, 0} becomes {-2,
    // kDay}.
    while (m.time <= 0 && m.date != 0) {
        m.time += kDay;
        --m.date;
    }
    return m;
}

} // namespace

TEST(Moment, NormalizeCarriesWholeDays) {
    const std::int32_t d = 81880;
    const struct {
        Moment in, out;
    } cases[] = {
        {{d, kDay}, {d, kDay}},                   // the end of the day stays
        {{d, kDay + 1}, {d + 1, 1}},              //
        {{d, 0}, {d - 1, kDay}},                  //
        {{d, -kMinute}, {d - 1, kDay - kMinute}}, //
        {{d, 3 * kDay + 5}, {d + 3, 5}},          //
        {{0, 0}, {0, 0}},                         // date 0 is never borrowed from
        {{0, -100}, {0, -100}},                   //
        {{2, -3 * kDay}, {0, -kDay}},             // borrowing stops when the date reaches 0
    };
    for (const auto& c : cases) {
        std::int32_t date = c.in.date;
        std::int32_t time = c.in.time;
        NormalizeDateTime(date, time);
        EXPECT_EQ((Moment{date, time}), c.out) << c.in.date << "," << c.in.time;
    }
}

TEST(Moment, NormalizeByDivisionEqualsSteppingOneDayAtATime) {
    for (std::int32_t date : {-3, -1, 0, 1, 2, 5, 81880}) {
        // The step falls one short of a quarter day, so successive samples drift across the day
        // boundaries.
        for (std::int32_t time = -5 * kDay - 7; time <= 5 * kDay + 7; time += kDay / 4 - 1) {
            const Moment m{date, time};
            EXPECT_EQ(normalized(m), stepped(m)) << date << "," << time;
        }
    }
}

TEST(Moment, CompareOrdersNormalisedMoments) {
    const std::int32_t d = 72768;
    EXPECT_EQ(CompareDateTime(d, 0, d - 1, kDay), 0);
    EXPECT_EQ(CompareDateTime(d, kDay + 100, d + 1, 100), 0);
    EXPECT_EQ(CompareDateTime(d, 1, d, 2), -1);
    EXPECT_EQ(CompareDateTime(d + 1, 1, d, kDay), 1);
    EXPECT_EQ(CompareDateTime(d - 1, kDay, d, 1), -1);
    EXPECT_EQ(CompareDueTime(d, 5, d, 5), 0);
    EXPECT_EQ(CompareDueTime(0, 0, d, 1), -1);
}
