/*
 * Compares the one-line text that DescribeSchedule gives for a task's repeat rule with the exact
 * wording expected. Each case builds a cleared record, sets the few fields it is about and checks
 * the whole string, so a changed comma or space fails too. The wording per rule comes first, then
 * the note added when a rule has exceptions, then the cut to the length limit.
 */
#include "schedule/DescribeSchedule.h"
#include "schedule/TaskWords.h"

#include "runtime/FixedText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tasks;
using runtime::setText;

namespace {

// Clears the record before setting the type, so that flags a case does not mention are known to be
// off. fill runs last and may overwrite anything; when it is left out the function object is empty
// and must not be called.
data::SCHEDULE rule(std::string_view type, const std::function<void(data::SCHEDULE&)>& fill = {}) {
    data::SCHEDULE sch{};
    data::clearRecord(sch);
    setText(sch.ScheduleType, type);
    if (fill)
        fill(sch);
    return sch;
}

struct DescribeCase {
    // Printed when the comparison fails, to tell which row of the table it was.
    const char* what;
    data::SCHEDULE sch;
    const char* description;
};

TEST(DescribeScheduleTest, EachRepeatRule) {
    // The rule type chooses the wording, and a type that is not known is given back as it stands.
    // For monthly rules the offset appears only with a twice-monthly repeat: an offset of 4 on
    // plain Monthly is left out, while 3 and -2 show as (3) and (-2).
    const DescribeCase cases[] = {
        {"once", rule("Once"), "Once"},
        {"yearly", rule("Yearly"), "Yearly"},
        {"monthly", rule("Monthly", [](auto& s) { setText(s.MonthRepeat, "Once"); }), "Monthly"},
        {"monthly, offset ignored", rule("Monthly", [](auto& s) { s.Offset = 4; }), "Monthly"},
        {"twice monthly", rule("Monthly", [](auto& s) { setText(s.MonthRepeat, "Twice - 15th, Last"); }),
         "Twice Monthly"},
        {"twice monthly with offset",
         rule("Monthly",
              [](auto& s) {
                  setText(s.MonthRepeat, "Twice - 1st, 15th");
                  s.Offset = 3;
              }),
         "Twice Monthly (3)"},
        {"twice monthly, other case",
         rule("Monthly",
              [](auto& s) {
                  // Not one of the usual values and in lower case: the word twice is enough, so
                  // the comparison is neither exact nor sensitive to case.
                  setText(s.MonthRepeat, "twice-ish");
                  s.Offset = -2;
              }),
         "Twice Monthly (-2)"},
        {"weekdays",
         rule("Day of Week",
              [](auto& s) {
                  s.Monday = 1;
                  s.Wednesday = 1;
                  s.Friday = 1;
              }),
         "Days: Mon, Wed, Fri"},
        {"every day of the week",
         rule("Day of Week",
              [](auto& s) { s.Sunday = s.Monday = s.Tuesday = s.Wednesday = s.Thursday = s.Friday = s.Saturday = 1; }),
         "Days: Sun, Mon, Tue, Wed, Thu, Fri, Sat"},
        {"no weekday", rule("Day of Week"), "Days:"},
        {"first and third Monday",
         rule("Day of Month",
              [](auto& s) {
                  // Weeks are listed first, then a colon, then the weekdays. Both lists may be
                  // empty, and the punctuation stays: "Days:" for Day of Week, "Days::" for Day of
                  // Month.
                  s.Every1st = 1;
                  s.Every3rd = 1;
                  s.Monday = 1;
              }),
         "Days: 1st, 3rd: Mon"},
        {"second and last Friday",
         rule("Day of Month",
              [](auto& s) {
                  s.Every2nd = 1;
                  s.EveryLast = 1;
                  s.Friday = 1;
              }),
         "Days: 2nd, Last: Fri"},
        {"fourth Saturday and Sunday",
         rule("Day of Month",
              [](auto& s) {
                  // Saturday is set before Sunday, yet Sun is listed first: the order is that of
                  // the week, starting on Sunday.
                  s.Every4th = 1;
                  s.Saturday = 1;
                  s.Sunday = 1;
              }),
         "Days: 4th: Sun, Sat"},
        {"month end", rule("Day of Month", [](auto& s) { s.LastDayofMonth = 1; }), "Days: Month End"},
        {"month end, the flags its editor left behind",
         rule("Day of Month",
              [](auto& s) {
                  // The month-end flag wins over the week and weekday flags. Without that
                  // precedence this record would read as the last week with seven weekdays.
                  s.LastDayofMonth = 1;
                  s.EveryLast = 1;
                  s.Sunday = s.Monday = s.Tuesday = s.Wednesday = s.Thursday = s.Friday = s.Saturday = 1;
              }),
         "Days: Month End"},
        {"no week and no weekday", rule("Day of Month"), "Days::"},
        {"custom",
         rule("Custom",
              [](auto& s) {
                  // Custom and its two older names share one wording, the number followed by the
                  // stored unit. The unit is copied as it is, so a count of 1 still reads
                  // "hour(s)".
                  s.Every = 15;
                  setText(s.EveryType, "minute(s)");
              }),
         "Every 15 minute(s)"},
        {"older name Other",
         rule("Other",
              [](auto& s) {
                  s.Every = 2;
                  setText(s.EveryType, "week(s)");
              }),
         "Every 2 week(s)"},
        {"older name Every",
         rule("Every",
              [](auto& s) {
                  s.Every = 1;
                  setText(s.EveryType, "hour(s)");
              }),
         "Every 1 hour(s)"},
        {"unknown rule", rule("Fortnightly"), "Fortnightly"},
        {"flags other than 1 are not listed",
         rule("Day of Week",
              [](auto& s) {
                  // A flag counts only when it is exactly 1; a test for nonzero would list Mon
                  // here as well.
                  s.Monday = 2;
                  s.Tuesday = 1;
              }),
         "Days: Tue"},
    };
    for (const DescribeCase& c : cases)
        EXPECT_EQ(DescribeSchedule(c.sch), c.description) << c.what;
}

TEST(DescribeScheduleTest, ExceptionsAreMentioned) {
    const auto every15 = [](data::SCHEDULE& s) {
        s.Every = 15;
        setText(s.EveryType, "minute(s)");
    };
    // One setter for each kind of exception. Any single one must bring the note, and it reads the
    // same for each, without saying which kind applies.
    const std::function<void(data::SCHEDULE&)> exceptions[] = {
        [](auto& s) { s.ExceptWeekends = 1; },     [](auto& s) { s.ExceptWeekdays = 1; },
        [](auto& s) { s.ExceptHolidays = 1; },     [](auto& s) { s.ExceptTime = 1; },
        [](auto& s) { setExceptDay(s, 3, true); },
    };
    for (const auto& except : exceptions)
        EXPECT_EQ(DescribeSchedule(rule("Custom",
                                        [&](auto& s) {
                                            every15(s);
                                            except(s);
                                        })),
                  "Every 15 minute(s) (exceptions exist)");
    // A blank weekday mask is no exception.
    EXPECT_EQ(DescribeSchedule(rule("Custom",
                                    [&](auto& s) {
                                        every15(s);
                                        // The mask is judged by its content, so writing an empty
                                        // text into it leaves the rule without the note.
                                        setText(s.ExceptOther, "");
                                    })),
              "Every 15 minute(s)");
    // Even with no weekday chosen, a single space separates the colon from the note.
    EXPECT_EQ(DescribeSchedule(rule("Day of Week", [](auto& s) { s.ExceptHolidays = 1; })), "Days: (exceptions exist)");
    EXPECT_EQ(DescribeSchedule(rule("Day of Month",
                                    [](auto& s) {
                                        s.LastDayofMonth = 1;
                                        s.ExceptWeekends = 1;
                                    })),
              "Days: Month End (exceptions exist)");
}

TEST(DescribeScheduleTest, TheLineIsCutToEightyCharacters) {
    // The largest 32-bit count and a 20-character unit make 17 + 20 + 19 = 56 characters, so this
    // line comes through whole.
    const data::SCHEDULE sch = rule("Custom", [](auto& s) {
        s.Every = 2147483647;
        setText(s.EveryType, std::string(20, 'u'));
        s.ExceptWeekends = 1;
    });
    const std::string line = DescribeSchedule(sch);
    EXPECT_EQ(line, "Every 2147483647 " + std::string(20, 'u') + " (exceptions exist)");
    const data::SCHEDULE wide = rule("Day of Month", [](auto& s) {
        s.Every1st = s.Every2nd = s.Every3rd = s.Every4th = s.EveryLast = 1;
        s.Sunday = s.Monday = s.Tuesday = s.Wednesday = s.Thursday = s.Friday = s.Saturday = 1;
        s.ExceptTime = 1;
    });
    // This text has 84 characters. Cut at 80 it loses the final "ist)" and ends in "(exceptions
    // ex": the cut takes the end of the line and makes no room for the note.
    const std::string full = "Days: 1st, 2nd, 3rd, 4th, Last: Sun, Mon, Tue, Wed, Thu, Fri, Sat (exceptions exist)";
    EXPECT_EQ(DescribeSchedule(wide), full.substr(0, DescriptionSize));
}

} // namespace
