/*
 * Plans moves and renumberings of ordered rows as lists of number changes, without touching the
 * rows. The changes must be applied in list order, since each one moves a row onto a number that
 * is free only by then.
 */
#include "common/SequenceOrder.h"

#include <algorithm>

namespace engine {

namespace {

bool readsBackwards(MoveMode mode) {
    return mode == MoveMode::Up || mode == MoveMode::Top || mode == MoveMode::AfterInsert;
}

bool movesOnePlace(MoveMode mode) {
    return mode == MoveMode::Up || mode == MoveMode::Down;
}

} // namespace

// For 1, 2, 3, 4 with step 4 and AfterInsert at mark 1, the plan is 4 to 5, 3 to 4, 2 to 3, 5 to
// 2, landing on 2.
SequencePlan PlanSequenceMove(std::span<const data::LONG> sequences, data::LONG step, MoveMode mode,
                              data::LONG insertAfterMark) {
    SequencePlan plan{{}, step};
    // The binary search relies on ascending numbers; an unknown step gives an empty plan.
    auto at = std::lower_bound(sequences.begin(), sequences.end(), step);
    if (at == sequences.end() || *at != step)
        return plan;
    bool backwards = readsBackwards(mode);
    // The rows the move passes, nearest first.
    std::vector<data::LONG> passed;
    if (backwards)
        for (auto it = std::make_reverse_iterator(at); it != sequences.rend(); ++it)
            passed.push_back(*it);
    else
        passed.assign(at + 1, sequences.end());
    if (passed.empty())
        return plan;

    data::LONG park = sequences.back() + 1;
    data::LONG hand = step; // the number the next passed row takes
    data::LONG target = passed.front();
    std::vector<SequenceChange> shifts;
    for (data::LONG passing : passed) {
        if (passing <= insertAfterMark)
            break;
        shifts.push_back({passing, hand, ChangeKind::Shift});
        target = passing;
        hand = passing;
        if (movesOnePlace(mode))
            break;
    }
    // A mark at or beyond the neighbour leaves nothing to pass: the row stays where it is.
    if (shifts.empty())
        return plan;
    plan.changes.push_back({step, park, ChangeKind::Park});
    plan.changes.insert(plan.changes.end(), shifts.begin(), shifts.end());
    plan.changes.push_back({park, target, ChangeKind::Place});
    plan.landing = target;
    return plan;
}

SequencePlan PlanSequenceRenumber(std::span<const data::LONG> sequences, data::LONG start) {
    SequencePlan plan{{}, start};
    data::LONG next = start;
    // From start 3, the numbers 1, 2, 4, 5 give 4 to 3, then 5 to 4. Going upwards, each row takes
    // a number already vacated.
    for (auto it = std::lower_bound(sequences.begin(), sequences.end(), start); it != sequences.end(); ++it, ++next)
        if (*it != next)
            plan.changes.push_back({*it, next, ChangeKind::Renumber});
    return plan;
}

// Positions stay put, so the list may need sorting before another plan is made from it.
void ApplySequenceChanges(std::vector<data::LONG>& sequences, std::span<const SequenceChange> changes) {
    for (const SequenceChange& change : changes)
        std::replace(sequences.begin(), sequences.end(), change.from, change.to);
}

} // namespace engine
