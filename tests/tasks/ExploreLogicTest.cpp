// The explorer's filter lists and the holiday form's Easter dates without their windows: what each day choice
// reads, shows and starts new tasks on; where the "&More..." menu opens; the coming Easter and the dates the
// Easter holidays get, checked for two centuries against a closed formula.

#include "common/FormatDate.h"
#include "runtime/Date.h"
#include "tasks/EasterQuickPick.h"
#include "tasks/ExploreFilters.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks;

constexpr std::int32_t Today = 72768; // Wednesday 22 March 2000
constexpr std::string_view Picture = "@d6";

std::string show(std::int32_t date) {
    return engine::FormatDate(date, Picture);
}

struct DayCase {
    std::string_view day;
    std::int32_t from, to;  // the choice's dates going in
    std::int32_t low, high; // the span read
    std::int32_t newTask;
    std::string dateText;
    std::string title;
    std::string dateFilter;
};

TEST(ExploreFiltersTest, EachDayChoiceReadsItsSpanAndSaysWhereNewTasksStart) {
    const std::int32_t march1 = runtime::makeDate(3, 1, 2000), march31 = runtime::makeDate(3, 31, 2000);
    const std::int32_t from1995 = runtime::makeDate(1, 1, 1995), to2099 = runtime::makeDate(1, 1, 2099);
    const std::string base = "List of Scheduled Tasks";
    const DayCase cases[] = {
        {"All", 0, 0, FirstDay, LastDay, Today, "", base, ""},
        {"Today", 0, 0, Today, Today, Today, show(Today), base, "SCH:Date=72768"},
        // Yesterday's tasks, while new ones start today and the text says today.
        {"Yesterday", 0, 0, Today - 1, Today - 1, Today, show(Today), base, "SCH:Date=72767"},
        {"Tomorrow", 0, 0, Today + 1, Today + 1, Today + 1, show(Today + 1), base, "SCH:Date=72769"},
        {"This Week", 0, 0, Today, Today + 6, Today, show(Today) + "-" + show(Today + 6), base,
         "SCH:Date>=72768 AND SCH:Date<=72774"},
        // Month numbers only: the whole calendar is read, that month's span in every year.
        {"This Month", 0, 0, FirstDay, LastDay, Today, show(march1) + "-" + show(march31), base, "MONTH(SCH:Date)=3"},
        {"Custom", 0, 0, from1995, to2099, from1995, show(from1995) + "-" + show(to2099),
         base + " - " + show(from1995) + "-" + show(to2099),
         "SCH:Date>=" + std::to_string(from1995) + " AND SCH:Date<=" + std::to_string(to2099)},
        {"Custom", Today + 3, Today + 3, Today + 3, Today + 3, Today + 3, show(Today + 3) + "-" + show(Today + 3),
         base + " - " + show(Today + 3), "SCH:Date=72771"},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " from " + std::to_string(c.from));
        ExploreChoice choice;
        choice.day = c.day;
        choice.from = c.from;
        choice.to = c.to;
        const ExploreView v = ExploreFilters::Build(choice, Today, Picture);
        EXPECT_EQ(v.low, c.low);
        EXPECT_EQ(v.high, c.high);
        EXPECT_EQ(v.newTaskDate, c.newTask);
        EXPECT_EQ(v.dateText, c.dateText);
        EXPECT_EQ(v.dayTip, c.dateText.empty() ? "Select records by date" : c.dateText);
        EXPECT_EQ(v.title, c.title);
        const auto date = v.filters.find("2Date");
        EXPECT_EQ(date == v.filters.end() ? "" : date->second, c.dateFilter);
        // Every day choice is read from the key: none is left to the rows.
        EXPECT_EQ(v.rowFilters.count("2Date"), 0u);
        EXPECT_EQ(bool(v.daySpans), c.day == "This Month");
        EXPECT_EQ(v.filters.at("3TaskType"), "NOT(SCH:TaskType='Hot Key')");
        EXPECT_EQ(v.rowFilters.at("3TaskType"), "NOT(SCH:TaskType='Hot Key')");
    }
}

TEST(ExploreFiltersTest, TheMonthOfEveryYearIsASpanFromItsFirstToItsLastDay) {
    using runtime::makeDate;
    struct SpanCase {
        int month;
        std::int32_t value;
        bool up;
        std::int32_t low, high; // 0: no span that way
    };
    const SpanCase cases[] = {
        // In the month: its own span, either way; leap years and a century that is none.
        {2, makeDate(2, 29, 2000), true, makeDate(2, 1, 2000), makeDate(2, 29, 2000)},
        {2, makeDate(2, 1, 2100), false, makeDate(2, 1, 2100), makeDate(2, 28, 2100)},
        {12, makeDate(12, 31, 1999), true, makeDate(12, 1, 1999), makeDate(12, 31, 1999)},
        // Between spans: the next one up or down, across the turn of the year.
        {3, makeDate(2, 29, 2000), true, makeDate(3, 1, 2000), makeDate(3, 31, 2000)},
        {3, makeDate(2, 29, 2000), false, makeDate(3, 1, 1999), makeDate(3, 31, 1999)},
        {1, makeDate(12, 31, 1999), true, makeDate(1, 1, 2000), makeDate(1, 31, 2000)},
        {12, makeDate(1, 1, 2000), false, makeDate(12, 1, 1999), makeDate(12, 31, 1999)},
        {4, makeDate(4, 1, 2000) - 1, true, makeDate(4, 1, 2000), makeDate(4, 30, 2000)},
        {4, makeDate(4, 30, 2000) + 1, false, makeDate(4, 1, 2000), makeDate(4, 30, 2000)},
        // No date and the ends of the calendar: day 0 is in no month.
        {12, 0, true, makeDate(12, 1, 1801), makeDate(12, 31, 1801)},
        {1, 0, true, makeDate(1, 1, 1801), makeDate(1, 31, 1801)},
        {1, 0, false, 0, 0},
        {12, FirstDay, true, makeDate(12, 1, 1801), makeDate(12, 31, 1801)},
        {12, LastDay, false, makeDate(12, 1, 9999), makeDate(12, 31, 9999)},
        {12, LastDay, true, 0, 0},
        {1, makeDate(2, 1, 9999), true, 0, 0},
        {12, makeDate(11, 30, 1801), false, 0, 0},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " from " + std::to_string(c.value) + (c.up ? " up" : " down"));
        const auto span = ExploreFilters::MonthOfEveryYear(c.month)(c.value, c.up);
        ASSERT_EQ(span.has_value(), c.low != 0);
        if (span) {
            EXPECT_EQ(span->low, c.low);
            EXPECT_EQ(span->high, c.high);
        }
    }
}

TEST(ExploreFiltersTest, StatusAndCategoryPickTheKeyAndLeaveTheRestToTheRows) {
    struct Case {
        std::string_view status, category;
        ExploreKey key;
        int enabledValue;
        std::string statusFilter, statusRowFilter;
    };
    const Case cases[] = {
        {"All", "All", ExploreKey::Date, 0, "", ""},
        {"Active", "All", ExploreKey::Enabled, 0, "~(SCH:Disabled OR SCH:Completed)", "~SCH:Completed"},
        {"Disabled", "All", ExploreKey::Enabled, 1, "SCH:Disabled", ""},
        {"Completed", "All", ExploreKey::Date, 0, "SCH:Completed", "SCH:Completed"},
        // With a category, the status still picks the key where it can; the category is left to the rows.
        {"Active", "Work", ExploreKey::Enabled, 0, "~(SCH:Disabled OR SCH:Completed)", "~SCH:Completed"},
        {"Disabled", "Work", ExploreKey::Enabled, 1, "SCH:Disabled", ""},
        {"Completed", "Work", ExploreKey::Category, 0, "SCH:Completed", "SCH:Completed"},
        {"All", "Work", ExploreKey::Category, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + "/" + std::string(c.category));
        ExploreChoice choice;
        choice.status = c.status;
        choice.category = c.category;
        const ExploreView v = ExploreFilters::Build(choice, Today, Picture);
        EXPECT_EQ(v.key, c.key);
        if (c.key == ExploreKey::Enabled) {
            EXPECT_EQ(v.enabledValue, c.enabledValue);
        }
        auto named = [](const std::map<std::string, std::string>& m, const char* name) {
            const auto it = m.find(name);
            return it == m.end() ? std::string() : it->second;
        };
        EXPECT_EQ(named(v.filters, "3Status"), c.statusFilter);
        EXPECT_EQ(named(v.rowFilters, "3Status"), c.statusRowFilter);
        EXPECT_EQ(named(v.filters, "5Cat"), c.category == "All" ? "" : "SCH:Category=Filter:Category");
        EXPECT_EQ(named(v.rowFilters, "5Cat"),
                  c.category == "All" || c.key == ExploreKey::Category ? "" : "SCH:Category=Filter:Category");
    }
}

TEST(ExploreFiltersTest, APickedDayIsTodayOrAOneDayCustomSpan) {
    ExploreChoice choice;
    choice.day = "This Week";
    ExploreFilters::PickDay(choice, Today, Today);
    EXPECT_EQ(choice.day, "Today");
    ExploreFilters::PickDay(choice, Today + 9, Today);
    EXPECT_EQ(choice.day, "Custom");
    EXPECT_EQ(choice.from, Today + 9);
    EXPECT_EQ(choice.to, Today + 9);
}

TEST(ExploreFiltersTest, TheMoreMenuOpensBesideAButtonHighUpAndBelowOneLowDown) {
    EXPECT_EQ(ExploreFilters::MorePopupPoint(500, 200, 80, 30).x, 580);
    EXPECT_EQ(ExploreFilters::MorePopupPoint(500, 200, 80, 30).y, 215);
    EXPECT_EQ(ExploreFilters::MorePopupPoint(500, 290, 80, 30).x, 500); // its middle is at 305
    EXPECT_EQ(ExploreFilters::MorePopupPoint(500, 290, 80, 30).y, 320);
}

// Easter Sunday by the anonymous Gregorian algorithm.
std::int32_t gregorianEaster(int year) {
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return runtime::makeDate(month, day, year);
}

TEST(EasterQuickPickTest, TheEasterHolidaysFollowTheComingEasterFrom1900To2100) {
    for (int year = 1900; year <= 2100; ++year) {
        SCOPED_TRACE(year);
        const std::int32_t easter = gregorianEaster(year);
        const std::int32_t newYear = runtime::makeDate(1, 1, year);
        ASSERT_EQ(EasterQuickPick::ComingEaster(newYear), easter);
        // On Easter Sunday itself it is still this year's; the day after, next year's.
        EXPECT_EQ(EasterQuickPick::ComingEaster(easter), easter);
        if (year < 2100) {
            EXPECT_EQ(EasterQuickPick::ComingEaster(easter + 1), gregorianEaster(year + 1));
        }
        EXPECT_EQ(EasterQuickPick::DateFor("Easter", newYear, newYear), easter);
        EXPECT_EQ(EasterQuickPick::DateFor("PALM SUNDAY", easter, newYear), easter - 7);
        EXPECT_EQ(EasterQuickPick::DateFor("Good Friday ", easter + 20, newYear), easter - 2);
        EXPECT_EQ(EasterQuickPick::DateFor("easter monday", newYear, newYear), easter + 1);
    }
}

TEST(EasterQuickPickTest, AnotherHolidayMovesToEasterOnlyFromMoreThanThirtyDaysBefore) {
    const std::int32_t easter = runtime::makeDate(4, 23, 2000);
    EXPECT_EQ(EasterQuickPick::ComingEaster(Today), easter);
    EXPECT_EQ(EasterQuickPick::DateFor("Spring fair", easter - 31, Today), easter);
    EXPECT_EQ(EasterQuickPick::DateFor("Spring fair", easter - 30, Today), easter - 30);
    EXPECT_EQ(EasterQuickPick::DateFor("Spring fair", easter + 40, Today), easter + 40);
    EXPECT_EQ(EasterQuickPick::DateFor("", 0, Today), easter);
}

} // namespace
