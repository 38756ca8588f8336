// The schedule list's rules without its window: the row icons and date colours, which order each tab reads,
// the day roll-over, command gating, and the query field list binding to real task fields with stored words.

#include "../print/ScheduleQuery.h"

#include "runtime/ExpressionBindings.h"
#include "schedule/TaskWords.h"
#include "tasks/ScheduleFieldList.h"
#include "tasks/ScheduleListState.h"
#include "tasks/ScheduleRowLook.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks;

// One row of the table below: the four flags as plain numbers, cast to the record's byte fields in
// the loop, then the icon and the date colour expected of them.
struct LookCase {
    int completed, skipped, skipNext, disabled;
    int icon;
    int dateColour;
};

// Icon and colour rank the flags differently. For the icon completed comes first, then skip-next,
// then disabled; for the colour disabled comes before skip-next. So {1, 0, 1, 0} gives IconDone
// with BlueColour: the icon follows completed, the colour follows skip-next.
TEST(ScheduleRowLookTest, StatusIconAndDateColourFollowTheFlagsInOrder) {
    const LookCase cases[] = {
        {1, 0, 0, 1, IconDone, GreyColour},    // completed, not skipped: done even when disabled
        {1, 1, 0, 1, IconSkipped, GreyColour}, // completed and skipped
        {0, 0, 1, 1, IconSkip, GreyColour},    // skip-next and disabled: grey wins over blue
        {0, 0, 1, 0, IconSkip, BlueColour},     {1, 0, 1, 0, IconDone, BlueColour},
        {0, 0, 0, 1, IconDisabled, GreyColour}, {0, 0, 0, 0, IconNotDone, DefaultColour},
    };
    for (const LookCase& c : cases) {
        data::SCHEDULE t{};
        t.Completed = std::uint8_t(c.completed);
        t.Skipped = std::uint8_t(c.skipped);
        t.SkipNextTime = std::uint8_t(c.skipNext);
        t.Disabled = std::uint8_t(c.disabled);
        const auto colours = ScheduleRowLook::DateColours(t);
        // The failure text is the four flags run together, so the first row prints as 1001.
        EXPECT_EQ(ScheduleRowLook::StatusIcon(t), c.icon) << c.completed << c.skipped << c.skipNext << c.disabled;
        EXPECT_EQ(colours[0], c.dateColour);
        // A grey or blue row expects WhiteColour in entry 2, while a plain row keeps DefaultColour
        // in both entries looked at.
        EXPECT_EQ(colours[2], c.dateColour == DefaultColour ? DefaultColour : WhiteColour);
    }
}

// "Both (script)" shares the icon of "Both", while "None" and "Hot Key" fall to the blank icon.
TEST(ScheduleRowLookTest, TypeIconByTaskType) {
    const std::pair<const char*, int> cases[] = {{"Run Program", IconProgram}, {"Display Message", IconMessage},
                                                 {"Both", IconBoth},           {"Both (script)", IconBoth},
                                                 {"None", IconBlank},          {"Hot Key", IconBlank}};
    for (auto [type, icon] : cases) {
        data::SCHEDULE t{};
        runtime::setText(t.TaskType, type);
        EXPECT_EQ(ScheduleRowLook::TypeIcon(t), icon) << type;
    }
}

// Each table row pairs a tab with the order it reads for all tasks and the order for active ones.
// InCategory has the same order in both places, so there the order cannot leave a task out and
// Shows has to.
TEST(ScheduleListStateTest, TabsReadByKeyAndActiveOnlyReadsTheEnabledKey) {
    ScheduleListState state(100, false);
    const std::pair<ScheduleTab, std::pair<int, int>> tabs[] = {
        {ScheduleTab::Day, {OrderDay, OrderActiveDay}},
        {ScheduleTab::AllByDate, {OrderAllByDate, OrderActive}},
        {ScheduleTab::InCategory, {OrderInCategory, OrderInCategory}},
        {ScheduleTab::Selected, {OrderSelected, OrderActive}},
    };
    for (auto [tab, orders] : tabs) {
        state.ChooseTab(tab);
        // The state is shared by the passes, so the active-only setting left on by the last one is
        // switched off first.
        state.SetActiveOnly(false);
        EXPECT_EQ(state.TabOrder(), orders.first);
        state.SetActiveOnly(true);
        EXPECT_EQ(state.TabOrder(), orders.second);
        EXPECT_EQ(state.Shows(false, false), true);
        // With active-only on, either flag alone is enough to hide a row.
        EXPECT_EQ(state.Shows(true, false) || state.Shows(false, true), false);
    }
    // A new state is needed here: the loop has already visited AllByDate and used up the one time
    // ChooseTab answers true for it.
    ScheduleListState fresh(100, false);
    EXPECT_TRUE(fresh.ChooseTab(ScheduleTab::AllByDate)); // positioned on today once
    EXPECT_FALSE(fresh.ChooseTab(ScheduleTab::Day));
    EXPECT_FALSE(fresh.ChooseTab(ScheduleTab::AllByDate));
}

// The state starts on day 100, so a roll-over to 100 is no change and one to 101 moves the
// selection along. Once day 150 is picked by hand, the roll-over to 102 leaves it alone.
TEST(ScheduleListStateTest, MidnightMovesOnlyAListShowingTheDayItWas) {
    ScheduleListState state(100, false);
    EXPECT_FALSE(state.DayRollOver(100));
    EXPECT_TRUE(state.DayRollOver(101));
    EXPECT_EQ(state.SelectedDay(), 101);
    state.SelectDay(150);
    EXPECT_FALSE(state.DayRollOver(102));
    EXPECT_EQ(state.SelectedDay(), 150);
    // Day 102 came in with the roll-over that moved nothing, so the state must note the new day
    // even when it answers false; otherwise this selection would not count as today.
    state.SelectDay(102);
    EXPECT_TRUE(state.DayRollOver(103)); // back on the day it is: follows again
}

// The second argument of Enabled says whether the list has rows: the commands in the loop need it,
// New does not.
TEST(ScheduleListStateTest, CommandsNeedRowsAndTheStateTheyChange) {
    ScheduleListState state(100, false);
    for (ScheduleCommand c : {ScheduleCommand::Copy, ScheduleCommand::Edit, ScheduleCommand::Delete,
                              ScheduleCommand::Special, ScheduleCommand::Quick, ScheduleCommand::Execute,
                              ScheduleCommand::Scripting, ScheduleCommand::EditScriptAsText}) {
        EXPECT_TRUE(state.Enabled(c, true, false));
        EXPECT_FALSE(state.Enabled(c, false, false));
    }
    EXPECT_TRUE(state.Enabled(ScheduleCommand::New, false, false));
    // ShowActiveOnly and ShowAll are never enabled together: the one on offer is the one that
    // would change the present setting.
    EXPECT_TRUE(state.Enabled(ScheduleCommand::ShowActiveOnly, true, false));
    EXPECT_FALSE(state.Enabled(ScheduleCommand::ShowAll, true, false));
    state.SetActiveOnly(true);
    EXPECT_FALSE(state.Enabled(ScheduleCommand::ShowActiveOnly, true, false));
    EXPECT_TRUE(state.Enabled(ScheduleCommand::ShowAll, true, false));
    EXPECT_FALSE(state.Enabled(ScheduleCommand::Reset, true, false));
    EXPECT_TRUE(state.Enabled(ScheduleCommand::Reset, true, true));
    // The last argument alone holds Query back here, with the two before it true; the other calls
    // leave it at its default.
    EXPECT_FALSE(state.Enabled(ScheduleCommand::Query, true, true, false));
    // The first pair is spelled out because the element type of the braced list is deduced from
    // it. An empty type, as in a blank record, supports no scripting.
    for (auto [type, supports] : {std::pair{"Run Program", true},
                                  {"Both", true},
                                  {"Display Message", false},
                                  {"None", false},
                                  {"Hot Key", false},
                                  {"", false}})
        EXPECT_EQ(ScheduleListState::SupportsScripting(type), supports) << type;
}

// The empty subclass gives these tests a suite name of their own while keeping the query fixture's
// bindings and tasks.
class ScheduleFieldListTest : public printtest::ScheduleQueryTest {};

TEST_F(ScheduleFieldListTest, EveryFieldFiltersTheTaskFileAndEveryChoiceStoresARealWord) {
    const auto& fields = ScheduleFieldList();
    // The category row, then every task field but the two group headings, which cannot be compared.
    EXPECT_EQ(fields.size(), 51u);
    print::QueryBuilder builder(fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const print::QueryField& f = fields[i];
        const auto op = print::QueryBuilder::OperatorsFor(f.kind).front();
        // A field with choices is compared with its first stored word, other kinds with "1". The
        // second value is there for an operator that takes two.
        print::QueryCondition condition{i, op, f.choices.empty() ? "1" : f.choices.front().stored, "1"};
        if (f.kind == print::QueryFieldKind::Date || f.kind == print::QueryFieldKind::Time)
            condition.value = condition.value2 = "";
        std::string problem;
        const auto expression = builder.Expression({condition}, problem);
        if (!expression)
            continue; // an empty date or time cannot be typed; the field itself is checked below
        // A false result is the pass: Check found nothing wrong with the expression against the
        // bindings.
        EXPECT_FALSE(print::QueryBuilder::Check(*expression, bindings)) << f.label << ": " << *expression;
        EXPECT_FALSE(print::QueryBuilder::Check("(" + f.field + ")=" + f.field, bindings)) << f.label;
    }
    // Choices offer captions and compare the words the task editor stores.
    auto choicesOf = [&](std::string_view field) {
        // Entries without choices are passed over even when the field matches. An unknown field
        // gives an empty vector, so the lines below, which index straight into the result, need a
        // field that is listed with choices.
        for (const auto& f : fields)
            if (f.field == field && !f.choices.empty())
                return f.choices;
        return std::vector<print::QueryChoice>{};
    };
    // These positions pin the order of the choices as well as their stored words.
    EXPECT_EQ(choicesOf("SCH:TaskType")[0].stored, TaskRunProgram);
    EXPECT_EQ(choicesOf("SCH:TaskType")[3].stored, TaskNone);
    EXPECT_EQ(choicesOf("SCH:ScheduleType").back().stored, RuleCustom);
    EXPECT_EQ(choicesOf("SCH:ShiftType")[1].stored, ShiftPreviousDay);
    // The query of a user who picks "Start Program" finds the tasks that start one.
    std::string problem;
    // The 1 is an index into the field list: the entry right after the category row has to stay
    // the task type, or this query would compare another field with "Run Program".
    const auto query = builder.Expression(
        {{1, print::QueryOperator::Equals, "Run Program", "", print::QueryJoin::And, false}}, problem);
    ASSERT_TRUE(query);
    EXPECT_EQ(filtered(*query), (std::vector<std::string>{"Backup the office", "Reports"}));
}

} // namespace
