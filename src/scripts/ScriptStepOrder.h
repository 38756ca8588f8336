#pragma once
// The order of a script's steps: the sequence-order routines under the script list's names.

#include "common/SequenceOrder.h"

#include <span>

namespace scripts {

using engine::ApplySequenceChanges;
using engine::ChangeKind;
using engine::MoveMode;
using engine::SequenceChange;
using StepOrderPlan = engine::SequencePlan;

inline StepOrderPlan PlanScriptStepMove(std::span<const data::LONG> sequences, data::LONG step, MoveMode mode,
                                        data::LONG insertAfterMark = 0) {
    return engine::PlanSequenceMove(sequences, step, mode, insertAfterMark);
}

inline StepOrderPlan PlanRenumberScriptSteps(std::span<const data::LONG> sequences, data::LONG start) {
    return engine::PlanSequenceRenumber(sequences, start);
}

} // namespace scripts
