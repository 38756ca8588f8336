#pragma once
// The order of a script's steps, changed by rewriting sequence numbers: a step moved up or down one place, to the
// top or bottom, into place after a step (after an insert), and the numbers closed up after a delete.
//
// A plan is the list of number changes to apply in order. Numbers stay unique at every moment: the moving step is
// first parked on a free number one above the highest, the steps it passes shift by one place, and it lands last.

#include "data/QvRecords.h"

#include <span>
#include <vector>

namespace scripts {

// The script list's move modes.
enum class MoveMode {
    Up = 1,          // swap with the step before
    Down = 2,        // swap with the step after
    Top = 3,         // before every earlier step
    Bottom = 4,      // after every later step
    AfterInsert = 5, // right after the insert-after mark
};

enum class ChangeKind {
    Park,     // the moving step onto the parking number
    Shift,    // a passed step onto the number before it
    Place,    // the parked step into its slot
    Renumber, // a step closing a gap
};

struct SequenceChange {
    data::LONG from;
    data::LONG to;
    ChangeKind kind;
};

struct StepOrderPlan {
    std::vector<SequenceChange> changes; // empty: nothing moves
    data::LONG landing = 0;              // the moved step's number afterwards (its old number when nothing moves)
};

// Moves the step numbered `step` among the task's numbers (ascending, unique). With AfterInsert, the steps above the
// mark shift down and the step lands right after the mark; the other modes take a mark of 0.
StepOrderPlan PlanScriptStepMove(std::span<const data::LONG> sequences, data::LONG step, MoveMode mode,
                                 data::LONG insertAfterMark = 0);

// Numbers the steps from `start` on consecutively from `start` (RenumberScriptSteps).
StepOrderPlan PlanRenumberScriptSteps(std::span<const data::LONG> sequences, data::LONG start);

// The numbers after the changes, in the order of the steps they belonged to: applies a plan to a list of numbers.
void ApplySequenceChanges(std::vector<data::LONG>& sequences, std::span<const SequenceChange> changes);

} // namespace scripts
