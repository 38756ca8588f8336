/*
 * Runs the holiday roll-forward against a fake store and a clock that stands where the test puts
 * it. A test places rows in the store, sets the day, calls CheckHolidays or RollHolidaysForward
 * and reads the rows back. Rows are keyed by date, so two holidays cannot share a day, and several
 * expectations rest on that. The store's defaultsWritten flag decides whether a roll first adds
 * the default holidays, so its state before the first call matters.
 */
#include "ChoreFakes.h"
#include "support/EngineFakes.h"

#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "schedule/HolidayRollForward.h"
#include "schedule/HolidayRules.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using testsupport::byValue;

namespace {

using enginetest::FakeHolidayStore;
using enginetest::ymd;

// The record is cleared before its three fields are set, so nothing left over in the others
// reaches the store.
data::HOLIDAYS holiday(std::int32_t date, std::string_view name, std::string_view type) {
    data::HOLIDAYS row;
    data::clearRecord(row);
    row.HolidayDate = date;
    runtime::setText(row.Holiday, name);
    runtime::setText(row.HolidayType, type);
    return row;
}

class HolidayRollForwardTest : public testing::Test {
protected:
    // With the flag already up a roll adds no defaults; otherwise sixteen more rows would join the
    // ones a test puts in.
    HolidayRollForwardTest() { store.defaultsWritten = true; }

    FakeHolidayStore store;
    // Today is 9 March 2026, the second Monday of its month.
    runtime::FixedClock clock{ymd(2026, 3, 9), 1};
    // Built from store and clock, so it must stay declared after them.
    engine::HolidayRollForward holidays{store, clock};
};

// The default holidays rolled forward once a day from 2025 through 2030 hold each year's real dates.
TEST(HolidayRollForwardYears, DefaultHolidaysLandOnTheirRealDatesEveryYear) {
    FakeHolidayStore store;
    runtime::FixedClock clock{ymd(2025, 1, 1), 1};
    engine::HolidayRollForward holidays{store, clock};
    std::map<std::string, std::set<std::int32_t>> held;
    // Both ends are included, 2191 days with the leap day of 2028.
    for (std::int32_t day = ymd(2025, 1, 1); day <= ymd(2030, 12, 31); ++day) {
        clock.set(day, 1);
        // The first call also writes the defaults, some of them dated 1998 or 1999. No such date
        // may turn up in held, so the same call must already bring them forward.
        holidays.CheckHolidays();
        // A set keeps a date once, however many days it is seen. Dates after 2030 are left out
        // because a holiday that passes in the last year moves on into 2031.
        for (const auto& [date, row] : store.rows)
            if (date <= ymd(2030, 12, 31))
                held[std::string(runtime::text(row.Holiday))].insert(date);
    }

    struct Year {
        int year;
        int memorial, victoria, labor, thanksgivingCa, thanksgivingUs; // day of May, May, Sep, Oct, Nov
        int easterMonth, easterDay;
    };
    // Memorial Day 2027 is the fifth Monday, 31 May, while Thanksgiving 2028 is the fourth
    // Thursday, 23 November, although the 30th is a Thursday too. The rolls must meet both.
    const Year years[] = {
        {2025, 26, 19, 1, 13, 27, 4, 20}, {2026, 25, 18, 7, 12, 26, 4, 5}, {2027, 31, 24, 6, 11, 25, 3, 28},
        {2028, 29, 22, 4, 9, 23, 4, 16},  {2029, 28, 21, 3, 8, 22, 4, 1},  {2030, 27, 20, 2, 14, 28, 4, 21},
    };
    std::map<std::string, std::set<std::int32_t>> expected;
    for (const Year& y : years) {
        // The days tied to Easter are differences of day numbers, which cross a month end by
        // themselves: 5 April 2026 less 7 is 29 March.
        const std::int32_t easter = ymd(y.year, y.easterMonth, y.easterDay);
        expected["Memorial Day (U.S.)"].insert(ymd(y.year, 5, y.memorial));
        expected["Victoria Day (Canada)"].insert(ymd(y.year, 5, y.victoria));
        expected["Labor Day/Labour Day)"].insert(ymd(y.year, 9, y.labor));
        expected["Thanksgiving (Canada)"].insert(ymd(y.year, 10, y.thanksgivingCa));
        expected["Thanksgiving (U.S.)"].insert(ymd(y.year, 11, y.thanksgivingUs));
        expected["Veteran's Day (U.S.)"].insert(ymd(y.year, 11, 11));
        expected["Canada Day (Canada)"].insert(ymd(y.year, 7, 1));
        expected["Independence Day (U.S.)"].insert(ymd(y.year, 7, 4));
        expected["Christmas Eve"].insert(ymd(y.year, 12, 24));
        expected["Christmas Day"].insert(ymd(y.year, 12, 25));
        expected["New Year's Eve"].insert(ymd(y.year, 12, 31));
        // The defaults written in 2025 start with 1 January 2026. For 2030 the date would be in
        // 2031, outside the days collected, so 0 goes in and is erased after the loop.
        expected["New Year's Day"].insert(ymd(y.year + 1, 1, 1) <= ymd(2030, 12, 31) ? ymd(y.year + 1, 1, 1) : 0);
        expected["Easter"].insert(easter);
        expected["Palm Sunday"].insert(easter - 7);
        expected["Good Friday"].insert(easter - 2);
        expected["Easter Monday"].insert(easter + 1);
    }
    expected["New Year's Day"].erase(0);
    // Whole maps are compared, so a surplus date or name fails as well as a missing one.
    EXPECT_EQ(held, expected);
    // Remembrance Day shares its first date with Veteran's Day, so it was never stored.
    EXPECT_EQ(held.count("Remembrance Day (Canada)"), 0u);
    EXPECT_TRUE(store.defaultsWritten);
}

TEST_F(HolidayRollForwardTest, APastHolidayMovesByItsRule) {
    struct Case {
        const char* what;
        data::HOLIDAYS row;
        std::int32_t moved; // 0: deleted
        std::string_view type;
    };
    // The expected date is the first one by the rule that is not before 9 March 2026. The second
    // Monday lands on that very day, but the last Friday of January 2026, the 30th, has gone by,
    // so that row goes on to 29 January 2027. Likewise 47 days before Easter 2026 is 17 February,
    // so Shrove Tuesday is taken from Easter 2027, 28 March.
    const Case cases[] = {
        {"second Monday of March", holiday(ymd(2025, 3, 10), "Commonwealth", "Day of Month"), ymd(2026, 3, 9),
         "Day of Month"},
        {"first Monday, years back", holiday(ymd(2019, 8, 5), "Civic Holiday", "Day of Month"), ymd(2026, 8, 3),
         "Day of Month"},
        {"fifth Friday: the last of the month", holiday(ymd(2025, 1, 31), "Year-end", "Day of Month"), ymd(2027, 1, 29),
         "Day of Month"},
        {"fourth Thursday in the last week", holiday(ymd(2025, 11, 27), "Harvest", "Day of Month"), ymd(2026, 11, 26),
         "Day of Month"},
        {"fixed date", holiday(ymd(2025, 7, 14), "Fete", "Annual"), ymd(2026, 7, 14), "Annual"},
        {"fixed date, years back", holiday(ymd(1999, 7, 4), "Picnic", "Annual"), ymd(2026, 7, 4), "Annual"},
        {"another type becomes Annual", holiday(ymd(2025, 6, 1), "Anniversary", "Birthday"), ymd(2026, 6, 1), "Annual"},
        {"Ascension, 39 days after Easter", holiday(ymd(2025, 5, 29), "Ascension", "Easter"), ymd(2026, 5, 14),
         "Easter"},
        {"Shrove Tuesday, 47 days before", holiday(ymd(2025, 3, 4), "Shrove Tuesday", "Easter"), ymd(2027, 2, 9),
         "Easter"},
        {"once", holiday(ymd(2026, 3, 8), "Party", "Once"), 0, ""},
    };
    for (const Case& c : cases) {
        // The cases share one store, so the former row has to go before the size of one is
        // checked.
        store.rows.clear();
        store.rows[byValue(c.row.HolidayDate)] = c.row;
        holidays.RollHolidaysForward();
        if (c.moved == 0) {
            EXPECT_TRUE(store.rows.empty()) << c.what;
            continue;
        }
        // Fatal, because begin() of an empty map must not be dereferenced.
        ASSERT_EQ(store.rows.size(), 1u) << c.what;
        const data::HOLIDAYS& row = store.rows.begin()->second;
        EXPECT_EQ(byValue(row.HolidayDate), c.moved) << c.what;
        EXPECT_EQ(runtime::text(row.HolidayType), c.type) << c.what;
        EXPECT_EQ(runtime::text(row.Holiday), runtime::text(c.row.Holiday)) << c.what;
    }
}

// A holiday is past only from the day after, so the one dated today stays even as Once. Old
// Christmas would move to 25 December 2026, which Christmas Day holds, so it is neither moved nor
// deleted.
TEST_F(HolidayRollForwardTest, HolidaysFromTodayOnStayAndAHolidayWhoseNextDateIsTakenKeepsItsDate) {
    store.tryAddHoliday(holiday(ymd(2026, 3, 9), "Today", "Once"));
    store.tryAddHoliday(holiday(ymd(2026, 12, 25), "Christmas Day", "Annual"));
    store.tryAddHoliday(holiday(ymd(2025, 12, 25), "Old Christmas", "Annual"));
    holidays.RollHolidaysForward();
    EXPECT_EQ(store.datesOf("Today"), std::vector<std::int32_t>{ymd(2026, 3, 9)});
    EXPECT_EQ(store.datesOf("Christmas Day"), std::vector<std::int32_t>{ymd(2026, 12, 25)});
    EXPECT_EQ(store.datesOf("Old Christmas"), std::vector<std::int32_t>{ymd(2025, 12, 25)});
    EXPECT_FALSE(store.walking);
}

TEST_F(HolidayRollForwardTest, TheDefaultHolidaysAreWrittenOnce) {
    store.defaultsWritten = false;
    holidays.RollHolidaysForward();
    EXPECT_TRUE(store.defaultsWritten);
    EXPECT_EQ(store.rows.size(), 16u); // seventeen defaults, one date shared
    // The flag, not the rows, tells whether the defaults were written: an erased Easter must not
    // come back with the second roll.
    store.rows.erase(store.datesOf("Easter").front());
    holidays.RollHolidaysForward();
    EXPECT_TRUE(store.datesOf("Easter").empty());
}

TEST(DefaultHolidays, AreDatedAsTheTableSaysForTheCurrentYear) {
    // The year given dates only part of the table: Christmas falls in it, New Year's Day in the
    // year after, and the Easter group follows Easter 2026. The others checked here keep dates in
    // 1998 or 1999.
    const std::vector<data::HOLIDAYS> rows = engine::DefaultHolidays(2026);
    ASSERT_EQ(rows.size(), 17u);
    std::map<std::string, std::pair<std::int32_t, std::string>> byName;
    for (const data::HOLIDAYS& row : rows)
        byName[std::string(runtime::text(row.Holiday))] = {byValue(row.HolidayDate),
                                                           std::string(runtime::text(row.HolidayType))};
    using P = std::pair<std::int32_t, std::string>;
    // A missing name fails too, since operator[] then yields date 0 and an empty type.
    EXPECT_EQ(byName["Christmas Day"], P(ymd(2026, 12, 25), "Annual"));
    EXPECT_EQ(byName["New Year's Day"], P(ymd(2027, 1, 1), "Annual"));
    EXPECT_EQ(byName["Canada Day (Canada)"], P(ymd(1999, 7, 1), "Annual"));
    EXPECT_EQ(byName["Memorial Day (U.S.)"], P(ymd(1998, 5, 25), "Day of Month"));
    EXPECT_EQ(byName["Remembrance Day (Canada)"], P(ymd(1998, 11, 11), "Day of Month"));
    EXPECT_EQ(byName["Labor Day/Labour Day)"], P(ymd(1998, 9, 7), "Day of Month"));
    EXPECT_EQ(byName["Easter"], P(ymd(2026, 4, 5), "Easter"));
    EXPECT_EQ(byName["Palm Sunday"], P(ymd(2026, 3, 29), "Easter"));
    EXPECT_EQ(byName["Good Friday"], P(ymd(2026, 4, 3), "Easter"));
    EXPECT_EQ(byName["Easter Monday"], P(ymd(2026, 4, 6), "Easter"));
}

} // namespace
