// Step order plans: each move over a small script, the invariants at every change, renumbering after a delete.

#include "scripts/ScriptStepOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace scripts {
namespace {

// Steps named by letters at their sequence numbers.
using Script = std::map<data::LONG, char>;

Script lettered(std::vector<data::LONG> sequences) {
    Script script;
    char name = 'A';
    for (data::LONG sequence : sequences)
        script[sequence] = name++;
    return script;
}

std::vector<data::LONG> numbersOf(const Script& script) {
    std::vector<data::LONG> numbers;
    for (const auto& [sequence, name] : script)
        numbers.push_back(sequence);
    return numbers;
}

std::string orderOf(const Script& script) {
    std::string order;
    for (const auto& [sequence, name] : script)
        order += name;
    return order;
}

// Applies the plan change by change, as the file would see the writes: no change may land on a number in use.
Script applyPlan(Script script, const StepOrderPlan& plan) {
    for (const SequenceChange& change : plan.changes) {
        EXPECT_EQ(script.count(change.from), 1u) << change.from;
        EXPECT_EQ(script.count(change.to), 0u) << "number in use: " << change.to;
        char name = script[change.from];
        script.erase(change.from);
        script[change.to] = name;
    }
    return script;
}

TEST(MoveScriptStep, MovesEachWayOverFiveSteps) {
    struct Case {
        std::vector<data::LONG> sequences;
        data::LONG step;
        MoveMode mode;
        data::LONG mark;
        std::string order;
        data::LONG landing;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 3, MoveMode::Up, 0, "ACBDE", 2},
        {{1, 2, 3, 4, 5}, 3, MoveMode::Down, 0, "ABDCE", 4},
        {{1, 2, 3, 4, 5}, 4, MoveMode::Top, 0, "DABCE", 1},
        {{1, 2, 3, 4, 5}, 2, MoveMode::Bottom, 0, "ACDEB", 5},
        {{1, 2, 3, 4, 5}, 1, MoveMode::Up, 0, "ABCDE", 1},
        {{1, 2, 3, 4, 5}, 1, MoveMode::Top, 0, "ABCDE", 1},
        {{1, 2, 3, 4, 5}, 5, MoveMode::Down, 0, "ABCDE", 5},
        {{1, 2, 3, 4, 5}, 5, MoveMode::Bottom, 0, "ABCDE", 5},
        // "New" on step 2 adds F as 6; it lands as 3 and the old 3 to 5 become 4 to 6.
        {{1, 2, 3, 4, 5, 6}, 6, MoveMode::AfterInsert, 2, "ABFCDE", 3},
        {{1, 2, 3, 4, 5, 6}, 6, MoveMode::AfterInsert, 0, "FABCDE", 1},
        // A mark at the neighbour leaves the step where it is.
        {{1, 2, 3}, 3, MoveMode::AfterInsert, 2, "ABC", 3},
        // Gaps from the text form keep their order.
        {{1, 3, 5}, 5, MoveMode::Top, 0, "CAB", 1},
        {{1, 3, 5}, 1, MoveMode::Bottom, 0, "BCA", 5},
        {{1, 3, 5}, 3, MoveMode::Up, 0, "BAC", 1},
        {{2, 9}, 9, MoveMode::Up, 0, "BA", 2},
    };
    for (const Case& c : cases) {
        Script script = lettered(c.sequences);
        StepOrderPlan plan = PlanScriptStepMove(numbersOf(script), c.step, c.mode, c.mark);
        Script moved = applyPlan(script, plan);
        EXPECT_EQ(orderOf(moved), c.order) << "step " << c.step << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(plan.landing, c.landing) << "step " << c.step << " mode " << static_cast<int>(c.mode);
        // The same numbers stay in use: none is left at the parking number.
        EXPECT_EQ(numbersOf(moved), c.sequences);
        if (!plan.changes.empty()) {
            EXPECT_EQ(plan.changes.front().kind, ChangeKind::Park);
            EXPECT_EQ(plan.changes.front().to, c.sequences.back() + 1);
            EXPECT_EQ(plan.changes.back().kind, ChangeKind::Place);
        }
    }
}

TEST(MoveScriptStep, AStepThatIsNotThereMovesNothing) {
    std::vector<data::LONG> sequences{1, 2, 3};
    EXPECT_TRUE(PlanScriptStepMove(sequences, 7, MoveMode::Up).changes.empty());
    EXPECT_TRUE(PlanScriptStepMove({}, 1, MoveMode::Bottom).changes.empty());
}

TEST(RenumberScriptSteps, ClosesTheGapFromTheMark) {
    // Steps 1 to 5, step 3 deleted: 4 and 5 become 3 and 4.
    Script script = lettered({1, 2, 3, 4, 5});
    script.erase(3);
    StepOrderPlan plan = PlanRenumberScriptSteps(numbersOf(script), 3);
    Script renumbered = applyPlan(script, plan);
    EXPECT_EQ(numbersOf(renumbered), (std::vector<data::LONG>{1, 2, 3, 4}));
    EXPECT_EQ(orderOf(renumbered), "ABDE");

    // Deleting the last step leaves nothing to renumber.
    EXPECT_TRUE(PlanRenumberScriptSteps(std::vector<data::LONG>{1, 2, 3, 4}, 5).changes.empty());

    // Gaps after the mark close too; numbers before it stay.
    Script gaps = lettered({1, 3, 7, 8, 12});
    Script closed = applyPlan(gaps, PlanRenumberScriptSteps(numbersOf(gaps), 3));
    EXPECT_EQ(numbersOf(closed), (std::vector<data::LONG>{1, 3, 4, 5, 6}));
    EXPECT_EQ(orderOf(closed), "ABCDE");
}

TEST(ApplySequenceChanges, GivesEachStepItsNumberAfterAPlan) {
    std::vector<data::LONG> sequences{1, 2, 3, 4, 5}; // steps A to E
    ApplySequenceChanges(sequences, PlanScriptStepMove(sequences, 2, MoveMode::Bottom).changes);
    EXPECT_EQ(sequences, (std::vector<data::LONG>{1, 5, 2, 3, 4}));
}

} // namespace
} // namespace scripts
