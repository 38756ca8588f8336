#pragma once
// The order of numbered rows within an owner (a script's steps, a contact's detail rows), changed by rewriting
// sequence numbers: a row moved up or down one place, to the top or bottom, into place after a row (after an
// insert), and the numbers closed up after a delete.
//
// A plan is the list of number changes to apply in order. Numbers stay unique at every moment: the moving step is
// first parked on a free number one above the highest, the rows it passes shift by one place, and it lands last.

#include "data/QvRecords.h"

#include <span>
#include <vector>

namespace engine {

// The move modes of the lists that reorder rows.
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

struct SequencePlan {
    std::vector<SequenceChange> changes; // empty: nothing moves
    data::LONG landing = 0;              // the moved step's number afterwards (its old number when nothing moves)
};

// Moves the row numbered `step` among its owner's numbers (ascending, unique). With AfterInsert, the rows above the
// mark shift down and the row lands right after the mark; the other modes take a mark of 0.
SequencePlan PlanSequenceMove(std::span<const data::LONG> sequences, data::LONG step, MoveMode mode,
                              data::LONG insertAfterMark = 0);

// Numbers the rows from `start` on consecutively from `start` (after a delete).
SequencePlan PlanSequenceRenumber(std::span<const data::LONG> sequences, data::LONG start);

// The numbers after the changes, in the order of the rows they belonged to: applies a plan to a list of numbers.
void ApplySequenceChanges(std::vector<data::LONG>& sequences, std::span<const SequenceChange> changes);

} // namespace engine
