// The engine jumps over whole intervals; these tests step the same rules one interval at a time and demand the
// same outcome on thousands of random rules and from-moments (a fixed seed, so a failure repeats).

#include "schedule/NextOccurrence.h"

#include "SteppingReference.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

using testsupport::byValue;

using namespace enginetest;
using engine::OccurrenceStatus;

namespace {

// Draws rules and from-moments from one seeded engine. Each draw advances it, so adding, dropping
// or reordering a draw changes what follows for the same seed.
class RuleGenerator {
public:
    explicit RuleGenerator(std::uint64_t seed) : rng_(seed) {}

    // Both ends are included, and lo must not exceed hi.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::int32_t date() {
        const int year = pick(1850, 2150);
        const int month = pick(1, 12);
        const int length = runtime::daysInMonth(month, year);
        // Month ends and the 15th are where the rules turn, so they come up often.
        static const int turning[] = {1, 14, 15, 16, 28, 29, 30, 31};
        // Days past the month's end are cut to its length, so 29, 30 and 31 become 28 in a common
        // February and the last day comes up more often still.
        const int day = chance(50) ? std::min(turning[pick(0, 7)], length) : pick(1, length);
        return ymd(year, month, day);
    }

    std::int32_t time() {
        // One draw in six gives any time of the day, one the day's last moment and one 0, no time
        // at all. The other half falls on whole minutes, a fifth of them with up to 5999
        // hundredths of a second more, which stays inside the 6000 of a minute.
        switch (pick(0, 5)) {
        case 0:
            return pick(1, runtime::kDay);
        case 1:
            return runtime::kDay;
        case 2:
            return 0;
        default:
            return hm(pick(0, 23), pick(0, 59)) + (chance(20) ? pick(1, 5999) : 0);
        }
    }

    // A rule and how many days one of its intervals spans, roughly.
    data::SCHEDULE rule(std::int64_t& spanDays) {
        // Custom is only the starting type: the default branch below keeps it, the numbered cases
        // replace it.
        data::SCHEDULE sch = task("Custom", date(), time());
        spanDays = 1;
        const int kind = pick(0, 14);
        // The seven flags all stay off in about one rule in twenty (0.65 to the seventh power),
        // which covers the rule that runs daily for want of a weekday.
        auto weekdays = [&] {
            for (int w = 0; w < 7; ++w)
                sch.DayOfWeekGroup.bytes[w] = chance(35) ? 1 : 0;
        };
        switch (kind) {
        case 0:
            runtime::setText(sch.ScheduleType, "Monthly");
            runtime::setText(sch.MonthRepeat, chance(50) ? "Once" : "");
            spanDays = 31;
            break;
        case 1:
            runtime::setText(sch.ScheduleType, "Monthly");
            runtime::setText(sch.MonthRepeat, chance(50) ? "Twice - 1st, 15th" : "Twice - 15th, Last");
            // An offset of up to 40 days either way can carry a run into another month.
            sch.Offset = chance(50) ? 0 : pick(-40, 40);
            spanDays = 16;
            break;
        case 2:
            runtime::setText(sch.ScheduleType, "Yearly");
            spanDays = 366;
            break;
        case 3:
            runtime::setText(sch.ScheduleType, "Day of Week");
            weekdays();
            break;
        case 4:
            runtime::setText(sch.ScheduleType, "Day of Month");
            sch.LastDayofMonth = 1;
            weekdays();
            spanDays = 31;
            break;
        case 5:
            runtime::setText(sch.ScheduleType, "Day of Month");
            weekdays();
            // No week is picked in about one rule in six (0.7 to the fifth power); then the
            // weekday flags alone decide.
            for (int i = 0; i < 5; ++i)
                sch.EveryOrdinal.bytes[i] = chance(30) ? 1 : 0;
            spanDays = 7;
            break;
        case 6:
            runtime::setText(sch.ScheduleType, "Once");
            break;
        default: {
            // Kinds 7 to 14 index these eight units. The one starting with "sec" matches no branch
            // below and so reaches the invalid-unit path, and "Minutes" shows that capitals and
            // the ending do not matter.
            static const char* units[] = {"minute(s)", "hour(s)", "day(s)",     "week(s)",
                                          "month(s)",  "year(s)", "seconds(s)", "Minutes"};
            const char* unit = units[kind - 7];
            runtime::setText(sch.EveryType, unit);
            const std::string u = runtime::lower(std::string(unit).substr(0, 3));
            if (u == "min") {
                // A fifth of the minute counts are one to three days long, so whole days and
                // left-over minutes both have to be carried. A short count divides to 0, as 90 /
                // 1440 does, and the span is then lifted to one day.
                sch.Every = chance(20) ? pick(1440, 3 * 1440) : pick(1, 300);
                spanDays = std::max<std::int64_t>(1, sch.Every / 1440);
            } else if (u == "hou") {
                sch.Every = pick(1, 100);
                spanDays = std::max<std::int64_t>(1, sch.Every / 24);
            } else if (u == "day") {
                sch.Every = pick(1, 60);
                spanDays = sch.Every;
            } else if (u == "wee") {
                sch.Every = pick(1, 20);
                spanDays = 7 * sch.Every;
            } else if (u == "mon") {
                sch.Every = pick(1, 40);
                spanDays = 31 * sch.Every;
            } else if (u == "yea") {
                sch.Every = pick(1, 10);
                spanDays = 366 * sch.Every;
            }
            // A count of 0 or less must be taken as one. The span keeps the value of the earlier
            // count, which does no harm because it only sets how far off the from-moment may lie.
            if (chance(5))
                sch.Every = pick(-3, 0);
        }
        }
        // The expiry may lie up to 30 days before the row. Its time is 0 in about a third of these
        // rules (0.2 plus 0.8 / 6), and then the date alone must not expire the task.
        if (chance(20)) {
            sch.ExpiryDate = sch.Date + pick(-30, 400);
            sch.ExpiryTime = chance(80) ? time() : 0;
        }
        return sch;
    }

    // A from-moment some intervals before or after the row, or close to its own moment.
    void from(const data::SCHEDULE& sch, std::int64_t spanDays, std::int32_t& date, std::int32_t& time) {
        std::int64_t d = sch.Date;
        // A quarter of the moments stay on the row's own date. The others lie up to 300 intervals
        // away, capped at 40000 days, about 110 years, give or take three days.
        if (!chance(25)) {
            const std::int64_t reach = std::min<std::int64_t>(spanDays * pick(0, 300), 40000);
            d += chance(50) ? reach + pick(-3, 3) : -reach - pick(-3, 3);
        }
        // A row of 1850 less 40000 days would fall before the calendar begins, so the date is held
        // inside it.
        date = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, runtime::kFirstDay, runtime::kLastDay));
        // Case 0 stays within two minutes and two hundredths of the row's time, close to where a
        // rule decides between moving and staying. It can leave the day's range at either end, and
        // case 2 can go one past it.
        switch (pick(0, 6)) {
        case 0:
            time = sch.Time + pick(-2, 2) * runtime::kMinute + pick(-2, 2);
            break;
        case 1:
            time = sch.Time;
            break;
        case 2:
            time = runtime::kDay + pick(0, 1);
            break;
        default:
            // The parameter named time hides the method, hence this->.
            time = this->time();
        }
    }

private:
    std::mt19937_64 rng_;
};

// Dates and times are printed as raw numbers, so a failing rule can be rebuilt exactly. The flags
// are cast to int because a byte type may print as a character.
std::string describe(const data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime) {
    std::ostringstream out;
    out << runtime::text(sch.ScheduleType) << " [" << runtime::text(sch.MonthRepeat) << " offset " << sch.Offset
        << "] every " << sch.Every << " " << runtime::text(sch.EveryType) << " last-day " << int(sch.LastDayofMonth)
        << " weekdays ";
    for (int w = 0; w < 7; ++w)
        out << int(sch.DayOfWeekGroup.bytes[w]);
    out << " weeks ";
    for (int i = 0; i < 5; ++i)
        out << int(sch.EveryOrdinal.bytes[i]);
    out << " row (" << sch.Date << ", " << sch.Time << ") from (" << fromDate << ", " << fromTime << ") expiry ("
        << sch.ExpiryDate << ", " << sch.ExpiryTime << ")";
    return out.str();
}

void expectSameOutcome(const data::SCHEDULE& original, std::int32_t fromDate, std::int32_t fromTime, int dir) {
    // Both sides move the row they are given, so each gets its own copy and the original stays
    // intact for the failure text.
    data::SCHEDULE jumped = original;
    data::SCHEDULE stepped = original;
    RecordingSink sink;
    const OccurrenceStatus status = dir > 0 ? engine::NextOccurrence(jumped, fromDate, fromTime, sink)
                                            : engine::PreviousOccurrence(jumped, fromDate, fromTime, sink);
    const SteppedOutcome reference =
        dir > 0 ? steppedNext(stepped, fromDate, fromTime) : steppedPrevious(stepped, fromDate, fromTime);
    // Other titles are not counted, such as the one PreviousOccurrence shows when it gives up a
    // walk.
    const int invalidUnits = static_cast<int>(std::count_if(
        sink.shown.begin(), sink.shown.end(), [](const ShownMessage& m) { return m.title == "Invalid Units"; }));
    ASSERT_EQ(status, reference.status) << describe(original, fromDate, fromTime);
    ASSERT_EQ(byValue(jumped.Date), byValue(stepped.Date)) << describe(original, fromDate, fromTime);
    ASSERT_EQ(byValue(jumped.Time), byValue(stepped.Time)) << describe(original, fromDate, fromTime);
    ASSERT_EQ(jumped.Completed, stepped.Completed) << describe(original, fromDate, fromTime);
    // The count belongs to the outcome, since a value below one is stored back as 1.
    ASSERT_EQ(byValue(jumped.Every), byValue(stepped.Every)) << describe(original, fromDate, fromTime);
    ASSERT_EQ(invalidUnits, reference.invalidUnitMessages) << describe(original, fromDate, fromTime);
}

} // namespace

namespace {

void compareOnRandomRules(std::uint64_t seed, int dir) {
    RuleGenerator gen(seed);
    for (int i = 0; i < 20000; ++i) {
        std::int64_t span = 1;
        const data::SCHEDULE sch = gen.rule(span);
        std::int32_t fromDate, fromTime;
        gen.from(sch, span, fromDate, fromTime);
        expectSameOutcome(sch, fromDate, fromTime, dir);
        // A fatal assertion leaves only the function it stands in, so the loop has to ask;
        // otherwise one broken rule could print thousands of failures.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(JumpVersusStepping, NextOccurrenceOnRandomRules) {
    compareOnRandomRules(20250303, 1);
}

TEST(JumpVersusStepping, PreviousOccurrenceOnRandomRules) {
    compareOnRandomRules(19591031, -1);
}

TEST(JumpVersusStepping, RescheduleIsPreviousThenNext) {
    // As the reschedule of all tasks does it: back before the moment, then forward after it.
    RuleGenerator gen(42);
    for (int i = 0; i < 5000; ++i) {
        std::int64_t span = 1;
        data::SCHEDULE jumped = gen.rule(span);
        std::int32_t fromDate, fromTime;
        gen.from(jumped, span, fromDate, fromTime);
        data::SCHEDULE stepped = jumped;
        // Taken before the calls below, which move the row.
        const std::string what = describe(jumped, fromDate, fromTime);
        RecordingSink sink;
        const OccurrenceStatus back = engine::PreviousOccurrence(jumped, fromDate, fromTime, sink);
        ASSERT_EQ(back, steppedPrevious(stepped, fromDate, fromTime).status) << what;
        // The forward step starts from the row the backward step left, so this also tests the two
        // in sequence. The macro evaluates its arguments once, so each row moves a single time.
        ASSERT_EQ(engine::NextOccurrence(jumped, fromDate, fromTime, sink),
                  steppedNext(stepped, fromDate, fromTime).status)
            << what;
        ASSERT_EQ(byValue(jumped.Date), byValue(stepped.Date)) << what;
        ASSERT_EQ(byValue(jumped.Time), byValue(stepped.Time)) << what;
        ASSERT_EQ(jumped.Completed, stepped.Completed) << what;
    }
}

TEST(JumpVersusStepping, NextLandsOnlyOnRunDaysAndMissesNone) {
    // For the day rules, every run the rule reaches is a run day and no run day lies between two runs.
    RuleGenerator gen(7);
    int checked = 0;
    // Rules that are passed over do not count, so the loop draws until 3000 day rules have been
    // walked. The 'T' admits the two Twice repeats; the other monthly rules accept days off their
    // own date and would prove nothing here.
    while (checked < 3000) {
        std::int64_t span = 1;
        data::SCHEDULE sch = gen.rule(span);
        const std::string type(runtime::text(sch.ScheduleType));
        if (type != "Day of Week" && type != "Day of Month" && !(type == "Monthly" && sch.MonthRepeat[0] == 'T'))
            continue;
        // Without an expiry, the task cannot be completed by one halfway through the walk.
        sch.ExpiryDate = sch.ExpiryTime = 0;
        ++checked;
        RecordingSink sink;
        // The random date need not be a run day, so a first step brings the row onto one.
        engine::NextOccurrence(sch, sch.Date, sch.Time, sink);
        for (int run = 0; run < 12; ++run) {
            const std::int32_t before = sch.Date;
            ASSERT_TRUE(engine::IsRunDay(sch, before)) << describe(sch, before, byValue(sch.Time));
            engine::NextOccurrence(sch, sch.Date, sch.Time, sink);
            // Both end days are left out: before has just been checked as a run, and the new date
            // is checked by the next round if there is one.
            for (std::int32_t day = before + 1; day < sch.Date; ++day)
                ASSERT_FALSE(engine::IsRunDay(sch, day)) << describe(sch, day, byValue(sch.Time));
        }
    }
}
