/*
 * Checks the task editor's rules as plain functions on a SCHEDULE record, with no window and no
 * data file. Some functions answer with a layout or a text, others change the record they are
 * given, and several do both, so the tests look at the returned value and at the fields
 * afterwards. Dates are day numbers and times are hundredths of a second since midnight, with zero
 * standing for a field not filled in. Fixed-width text is read back through runtime::text, and
 * numeric fields mostly through byValue.
 */
#include "tasks/TaskEditorRules.h"

#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "support/PackedField.h"
#include "tasks/ExceptOtherMask.h"

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

using namespace tasks;

// A zeroed record with just its rule set, so that what a test sees comes from the rule and not
// from other fields.
data::SCHEDULE rule(std::string_view type) {
    data::SCHEDULE sch{};
    runtime::setText(sch.ScheduleType, type);
    return sch;
}

// The preset flag matters for "Display Message": it moves the message from its own tab to the
// basics page. "None" keeps the message tab but has no time, and "Hot Key" has no layout at all.
TEST(TaskEditorRulesTest, TheTaskTypeChoosesTabsAndTimes) {
    struct Case {
        const char* type;
        bool preset;
        std::optional<TaskTypeLayout> layout;
    };
    const Case cases[] = {
        {"Run Program", false, TaskTypeLayout{true, true, false, false}},
        {"Display Message", false, TaskTypeLayout{true, false, true, false}},
        {"Display Message", true, TaskTypeLayout{true, false, false, true}},
        {"Both", false, TaskTypeLayout{true, true, true, false}},
        {"None", false, TaskTypeLayout{false, false, true, false}},
        {"Hot Key", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto layout = TaskTypeLayoutOf(c.type, c.preset);
        // This has to be an ASSERT: it ends the test when one side has a layout and the other has
        // none, so neither optional is read while empty below.
        ASSERT_EQ(layout.has_value(), c.layout.has_value()) << c.type;
        if (!layout)
            continue;
        EXPECT_EQ(layout->time, c.layout->time) << c.type;
        EXPECT_EQ(layout->programTab, c.layout->programTab) << c.type;
        EXPECT_EQ(layout->messageTab, c.layout->messageTab) << c.type;
        EXPECT_EQ(layout->basicsMessage, c.layout->basicsMessage) << c.type;
    }
}

// "Custom" and "Every" share one layout, and "Monthly" alone changes the caption. "Once" and "Day
// of Week" are the two rules without exceptions.
TEST(TaskEditorRulesTest, TheRepeatRuleChoosesItsGroup) {
    struct Case {
        const char* rule;
        const char* caption;
        bool except, week, monthEnd, days, every, monthly;
    };
    const Case cases[] = {
        {"Once", "&Every...", false, false, false, false, false, false},
        {"Yearly", "&Every...", true, false, false, false, false, false},
        {"Monthly", "&Repeat (Per Month)", true, false, false, false, false, true},
        {"Day of Week", "&Every...", false, false, false, true, false, false},
        {"Day of Month", "&Every...", true, true, true, true, false, false},
        {"Custom", "&Every...", true, false, false, false, true, false},
        {"Every", "&Every...", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        data::SCHEDULE sch = rule(c.rule);
        // An end date is put in beforehand because ApplyRepeatRule also edits the record: "Once"
        // must clear it to 0 and the other rules must leave 80000 standing.
        sch.ExpiryDate = 80000;
        const RepeatRuleLayout layout = ApplyRepeatRule(sch);
        EXPECT_EQ(layout.caption, c.caption) << c.rule;
        EXPECT_EQ(layout.except, c.except) << c.rule;
        EXPECT_EQ(layout.weekChecks, c.week) << c.rule;
        EXPECT_EQ(layout.monthEnd, c.monthEnd) << c.rule;
        EXPECT_EQ(layout.dayChecks, c.days) << c.rule;
        EXPECT_EQ(layout.every, c.every) << c.rule;
        EXPECT_EQ(layout.monthly, c.monthly) << c.rule;
        EXPECT_EQ(byValue(sch.ExpiryDate), std::string_view(c.rule) == "Once" ? 0 : 80000) << c.rule;
    }
    // The blank repeat is filled in with "Once" by the call itself, and the offset stays off until
    // the repeat is a twice-a-month one.
    data::SCHEDULE monthly = rule("Monthly");
    EXPECT_FALSE(ApplyRepeatRule(monthly).offsetEnabled);
    EXPECT_EQ(runtime::text(monthly.MonthRepeat), "Once");
    runtime::setText(monthly.MonthRepeat, "Twice - 1st, 15th");
    EXPECT_TRUE(ApplyRepeatRule(monthly).offsetEnabled);
    // With the month's last day ticked, the week and weekday checks are switched off.
    data::SCHEDULE monthEnd = rule("Day of Month");
    monthEnd.LastDayofMonth = 1;
    EXPECT_FALSE(ApplyRepeatRule(monthEnd).weekAndDaysEnabled);
}

// Minutes, hours and seconds count as short, days do not, and a count of 0 is no interval at all.
// The units have to be spelled as here, "seconds(s)" included.
TEST(TaskEditorRulesTest, NoHistoryForShortIntervals) {
    EXPECT_TRUE(TicksNoHistory(15, "minute(s)"));
    EXPECT_TRUE(TicksNoHistory(1, "hour(s)"));
    EXPECT_TRUE(TicksNoHistory(5, "seconds(s)"));
    EXPECT_FALSE(TicksNoHistory(2, "day(s)"));
    EXPECT_FALSE(TicksNoHistory(0, "minute(s)"));
}

TEST(TaskEditorRulesTest, EndAndWarningAgainstTheStart) {
    struct Case {
        std::int32_t endDate, endTime;
        bool refused;
    };
    // The start is day 100 at 500. An end at 100/400 is too early, 100/500 is just allowed, and
    // 100/0 passes because a zero time means no end time. At 101/1 the later date settles it,
    // whatever the time.
    const Case ends[] = {{0, 0, false},     {99, 0, true},   {99, 500, true}, {100, 400, true},
                         {100, 500, false}, {100, 0, false}, {101, 1, false}};
    for (const Case& c : ends) {
        data::SCHEDULE sch{};
        sch.Date = 100;
        sch.Time = 500;
        sch.ExpiryDate = c.endDate;
        sch.ExpiryTime = c.endTime;
        EXPECT_EQ(RefuseEndBeforeStart(sch), c.refused) << c.endDate << " " << c.endTime;
        if (c.refused) {
            // Neither field is negative, so a sum of 0 means that both were cleared.
            EXPECT_EQ(sch.ExpiryDate + sch.ExpiryTime, 0);
        }
    }
    // The date is compared before the time. On day 100 a warning at 11:00 is after the 10:00 task
    // and one at 9:00 is not, yet the same 9:00 on day 101 is.
    data::SCHEDULE sch{};
    sch.Date = 100;
    sch.Time = runtime::kHour * 10;
    sch.AdvanceWarnDate = 100;
    sch.AdvanceWarnTime = runtime::kHour * 11;
    EXPECT_TRUE(WarningAfterTask(sch));
    sch.AdvanceWarnTime = runtime::kHour * 9;
    EXPECT_FALSE(WarningAfterTask(sch));
    sch.AdvanceWarnDate = 101;
    EXPECT_TRUE(WarningAfterTask(sch));
}

TEST(TaskEditorRulesTest, TheDefaultWarningReachesBackOverMidnight) {
    data::SCHEDULE sch{};
    sch.Date = 72768;
    sch.Time = runtime::kHour * 10;
    sch.AdvanceWarned = 1;
    // One day and one hour back from day 72768 at 10:00 is day 72767 at 9:00. The mark that the
    // warning was given is cleared along with it.
    DefaultAdvanceWarning(sch, 1, runtime::kHour);
    EXPECT_EQ(byValue(sch.AdvanceWarnDate), 72767);
    EXPECT_EQ(byValue(sch.AdvanceWarnTime), runtime::kHour * 9);
    EXPECT_EQ(sch.AdvanceWarned, 0);
    // Eleven hours back from 10:00 is an hour before midnight, so the date drops by one and the
    // time becomes 23:00. It is counted from the task's start; from the warning set above it would
    // have landed on day 72766.
    DefaultAdvanceWarning(sch, 0, runtime::kHour * 11);
    EXPECT_EQ(byValue(sch.AdvanceWarnDate), 72767);
    EXPECT_EQ(byValue(sch.AdvanceWarnTime), runtime::kDay - runtime::kHour);
}

TEST(TaskEditorRulesTest, ANewTasksDefaultsKeepWhatTheCallerFilled) {
    data::SCHEDULE fresh{};
    // The lead is added to the time and a full day is taken off again: (kDay - 100) + NewTaskLead
    // - kDay leaves NewTaskLead - 100, on the next day.
    PrimeNewTask(fresh, 72768, runtime::kDay - 100, "Home"); // five minutes from 23:59:59
    EXPECT_EQ(byValue(fresh.Date), 72769);
    EXPECT_EQ(byValue(fresh.Time), NewTaskLead - 100);
    EXPECT_EQ(runtime::text(fresh.ScheduleType), "Day of Week");
    EXPECT_EQ(runtime::text(fresh.Category), "Home");
    // A date, time or category already in the record is kept; the day, time and category passed in
    // are for blank fields.
    data::SCHEDULE handed{};
    handed.Date = 70000;
    handed.Time = 123;
    runtime::setText(handed.Category, "Work");
    PrimeNewTask(handed, 72768, 100, "Home");
    EXPECT_EQ(byValue(handed.Date), 70000);
    EXPECT_EQ(byValue(handed.Time), 123);
    EXPECT_EQ(runtime::text(handed.Category), "Work");
    EXPECT_EQ(DateToUse("72771"), 72771);
    EXPECT_EQ(DateToUse("  "), 0);
    // Text that is not a number throughout counts as no date, so "7x" gives 0 and not 7.
    EXPECT_EQ(DateToUse("7x"), 0);
}

TEST(TaskEditorRulesTest, TextsTheEditorMakes) {
    // The trailing blanks of the fixed-width text are dropped before the tag is added.
    EXPECT_EQ(WithContactTag("Call    ", 17), "Call [CONTACT 17]");
    // The description is cut at 40 characters, the prefix included: "Program: " takes 9, the path
    // 15, " --all" 6 and " --verbose" 10.
    EXPECT_EQ(DescriptionFromCommand("/usr/bin/backup --all --verbose --to /mnt/offsite"),
              "Program: /usr/bin/backup --all --verbose");
    EXPECT_EQ(DescriptionFromMessage(std::string(50, 'x')), std::string(40, 'x'));
    EXPECT_EQ(ActionText(true, "", false), "New Task");
    EXPECT_EQ(ActionText(false, "", true), "View Task");
    EXPECT_EQ(ActionText(true, "Run Program", false), "Start Program Wizard");
    EXPECT_EQ(ActionText(true, "Display Message", false), "Display Message Wizard");
    EXPECT_EQ(EditorTitle("Edit Task", "Backup   ", false), "Edit Task  (Backup)");
    // The read-only flag wins over the action passed in, so "Edit Task" becomes "View Task".
    EXPECT_EQ(EditorTitle("Edit Task", "Backup", true), "View Task  (Backup)");
}

TEST(TaskEditorRulesTest, TheExceptionMaskHoldsSevenDays) {
    data::SCHEDULE sch{};
    // The first seven characters are read and "Y" alone counts as set: the "?" in second place
    // gives 0, and the text after the seventh is ignored.
    runtime::setText(sch.ExceptOther, "Y?YYYYY  junk");
    ExceptOverrides days = ReadExceptOverrides(sch);
    EXPECT_EQ(days, (ExceptOverrides{1, 0, 1, 1, 1, 1, 1}));
    days = {0, 1, 0, 0, 0, 1, 0};
    StoreExceptOverrides(sch, days);
    // Compared over the whole width of the field, to show that storing blanks out the old "junk"
    // after the seven days.
    EXPECT_EQ(std::string(sch.ExceptOther, sizeof sch.ExceptOther), " Y   Y              ");
    DefaultShiftType(sch);
    EXPECT_EQ(runtime::text(sch.ShiftType), "Skip (to next valid");
}

} // namespace
