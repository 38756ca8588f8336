/*
 * Checks the task that a birthday page's input is turned into. Each test passes a BirthdayInput
 * and a given today to BuildBirthdayTask and reads the results from the SCHEDULE record and the
 * message it fills. The leap-day test hands the same record on to NextOccurrence, which moves its
 * date forward in place, so builder and scheduler are checked as one chain.
 */
#include "tasks/BirthdayTask.h"

#include "common/MessageSink.h"
#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "schedule/NextOccurrence.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

using runtime::makeDate;

// NextOccurrence needs a sink for its messages; this one drops them, since the test judges by the
// returned status and the record.
class Silent final : public engine::MessageSink {
public:
    void show(std::string_view, std::string_view) override {}
};

TEST(BirthdayTask, BuildsDescriptionMessageAndFirstRunFromThePage) {
    const std::int32_t march1 = makeDate(3, 1, 2026);
    const std::int32_t born = makeDate(3, 3, 1950);
    struct Case {
        const char* name;
        tasks::BirthdayInput input;
        std::int32_t today;
        const char* description;
        const char* message;
        std::int32_t date;
    };
    // With today at 1 March 2026, a birth date of 3 March 1950 gives 3 March 2026; with today at 3
    // March the run goes to 2027, so today itself does not count. The age formula needs both the
    // exact accuracy and a date. Blanks before a name stay in the description but not in the
    // message.
    const Case cases[] = {
        {"exact birthday",
         {tasks::OccasionBirthday, "Ann", tasks::AccuracyExact, born},
         march1,
         "Birthday: Ann",
         "It's Ann's birthday today!\r\n\r\nAge: [= AGE(DATE(3,3,1950),TODAY())]",
         makeDate(3, 3, 2026)},
        {"on the day itself",
         {tasks::OccasionBirthday, "Ann", tasks::AccuracyExact, born},
         makeDate(3, 3, 2026),
         "Birthday: Ann",
         "It's Ann's birthday today!\r\n\r\nAge: [= AGE(DATE(3,3,1950),TODAY())]",
         makeDate(3, 3, 2027)},
        {"month and day only",
         {tasks::OccasionBirthday, "  Ann  ", tasks::AccuracyMonthDay, born},
         march1,
         "Birthday:   Ann",
         "It's Ann's birthday today!\r\n\r\n",
         makeDate(3, 3, 2026)},
        {"anniversary",
         {tasks::OccasionAnniversary, "Bo and Cy", tasks::AccuracyExact, born},
         march1,
         "Anniversary: Bo and Cy",
         "It's Bo and Cy's anniversary today!\r\n\r\n[= AGE(DATE(3,3,1950),TODAY())]",
         makeDate(3, 3, 2026)},
        {"other",
         {tasks::OccasionOther, "Fair", tasks::AccuracyMonthDay, born},
         march1,
         "Event: Fair",
         "Fair is today!\r\n\r\n",
         makeDate(3, 3, 2026)},
        {"no date: a year from today",
         {tasks::OccasionBirthday, "Dee", tasks::AccuracyExact, 0},
         march1,
         "Birthday: Dee",
         "It's Dee's birthday today!\r\n\r\n",
         makeDate(3, 1, 2027)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::SCHEDULE sch{};
        std::string message;
        tasks::BuildBirthdayTask(sch, message, c.input, c.today);
        EXPECT_EQ(runtime::text(sch.Description), c.description);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(byValue(sch.Date), c.date);
        EXPECT_EQ(byValue(sch.Time), tasks::BirthdayTime);
        EXPECT_EQ(byValue(sch.AdvanceWarnDate), 0);
    }
}

TEST(BirthdayTask, TheWarningFollowsTheRunAndALongNameIsCut) {
    data::SCHEDULE sch{};
    std::string message;
    tasks::BirthdayInput input{tasks::OccasionAnniversary,
                               "Bartholomew Fitzgerald-Wainwright III",
                               tasks::AccuracyExact,
                               makeDate(6, 10, 1990),
                               true,
                               7};
    tasks::BuildBirthdayTask(sch, message, input, makeDate(3, 1, 2026));
    // The next 10 June after 1 March 2026 is in 2026, and the 7 days of warning lead back to 3
    // June.
    EXPECT_EQ(byValue(sch.AdvanceWarnDate), makeDate(6, 3, 2026));
    EXPECT_EQ(byValue(sch.AdvanceWarnTime), tasks::BirthdayTime);
    // The description ends at 40 characters: 13 for the prefix with its blank, then the first 27
    // of the name. The message keeps the whole name.
    EXPECT_EQ(runtime::text(sch.Description), "Anniversary: Bartholomew Fitzgerald-Wain");
    EXPECT_NE(message.find("Bartholomew Fitzgerald-Wainwright III's"), std::string::npos);
    // A warning taken back leaves none.
    input.warn = false;
    // The same record goes in again, so the zeros show that the builder clears a warning it set
    // before.
    tasks::BuildBirthdayTask(sch, message, input, makeDate(3, 1, 2026));
    EXPECT_EQ(byValue(sch.AdvanceWarnDate), 0);
    EXPECT_EQ(byValue(sch.AdvanceWarnTime), 0);
}

// A 29 February birthday as a yearly task: its first run, then the runs the scheduler computes after each.
TEST(BirthdayTask, ALeapDayBirthdayRunsEveryYearAcrossLeapYears) {
    const tasks::BirthdayInput input{tasks::OccasionBirthday, "Lea", tasks::AccuracyExact, makeDate(2, 29, 2000)};
    struct Case {
        const char* name;
        std::int32_t today;
        std::vector<std::int32_t> runs; // the first, then each following one
    };
    const Case cases[] = {
        // Entered in a leap year before the day: 29 February itself; in the common years after, the date carries
        // into 1 March and the yearly rule keeps that day from then on.
        {"leap year",
         makeDate(1, 10, 2028),
         {makeDate(2, 29, 2028), makeDate(3, 1, 2029), makeDate(3, 1, 2030), makeDate(3, 1, 2031),
          makeDate(3, 1, 2032)}},
        // Entered in a common year: 1 March from the start.
        {"common year",
         makeDate(1, 10, 2026),
         {makeDate(3, 1, 2026), makeDate(3, 1, 2027), makeDate(3, 1, 2028), makeDate(3, 1, 2029)}},
        // Entered on 1 March of a common year: the same day is taken as today's, so next year.
        {"on 1 March", makeDate(3, 1, 2027), {makeDate(2, 29, 2028), makeDate(3, 1, 2029)}},
    };
    Silent silent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::SCHEDULE sch{};
        runtime::setText(sch.ScheduleType, "Yearly");
        sch.Every = 1;
        runtime::setText(sch.EveryType, "year(s)");
        std::string message;
        tasks::BuildBirthdayTask(sch, message, input, c.today);
        // The age counts from 29 February 2000 also where the run falls on 1 March.
        EXPECT_EQ(message, "It's Lea's birthday today!\r\n\r\nAge: [= AGE(DATE(2,29,2000),TODAY())]");
        std::vector<std::int32_t> runs{byValue(sch.Date)};
        // NextOccurrence writes the next date into sch, so each turn goes on from the run before
        // it. The expected list sets the number of turns: five runs take four calls.
        while (runs.size() < c.runs.size()) {
            // The scheduler computes the next run just after this one has run.
            ASSERT_EQ(engine::NextOccurrence(sch, sch.Date, sch.Time + 100, silent), engine::OccurrenceStatus::Ok);
            EXPECT_EQ(sch.Completed, 0);
            EXPECT_EQ(byValue(sch.Time), tasks::BirthdayTime);
            runs.push_back(byValue(sch.Date));
        }
        EXPECT_EQ(runs, c.runs);
    }
}

} // namespace
