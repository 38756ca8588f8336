/*
 * Carries out changes of step order on the stored steps of a task. The present numbers are read, a
 * plan is computed from them without writing, and applyPlan turns the plan into range shifts and
 * single renumberings inside one transaction. The order of the plan's changes is kept throughout.
 * Moving a step and closing gaps differ only in the plan they pass on.
 */
#include "scripts/MoveScriptStep.h"

#include "scripting/ScriptWords.h"

#include <algorithm>
#include <cstdlib>

namespace scripts {

namespace {

// Applies the plan's changes in order in one transaction; on a failure rolls back and shows the swap error.
bool applyPlan(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, const StepOrderPlan& plan) {
    // An empty plan opens no transaction and counts as success, so a move then answers the plan's
    // landing.
    if (plan.changes.empty())
        return true;
    auto fail = [&](const std::string& error, data::LONG sequence, ChangeKind kind) {
        steps.rollback();
        std::string_view section =
            kind == ChangeKind::Renumber ? message::SectionPutUpdSeq : message::SectionPutSwapOut;
        dialogs.message(SwapErrorText(error, taskId, sequence, section), message::ErrorBangTitle);
        return false;
    };
    if (StoreError failed = steps.begin())
        return fail(*failed, plan.changes.front().from, plan.changes.front().kind);
    const std::vector<SequenceChange>& changes = plan.changes;
    // Example: the changes 7 to 8, 6 to 7 and 5 to 6 all move by 1 on neighbouring numbers, so
    // last stops at the third and one shift of 5 to 7 by 1 replaces three writes.
    for (std::size_t first = 0; first < changes.size();) {
        // A run of steps on neighbouring numbers that all move by the same amount is one shift of their range.
        const SequenceChange& change = changes[first];
        const data::LONG by = change.to - change.from;
        std::size_t last = first;
        // The last condition holds the run to the direction of its first pair; a change that turns
        // back starts a new run.
        while (last + 1 < changes.size() && changes[last + 1].kind == change.kind &&
               changes[last + 1].to - changes[last + 1].from == by &&
               std::abs(changes[last + 1].from - changes[last].from) == 1 &&
               (last == first || changes[last + 1].from - changes[last].from == changes[first + 1].from - change.from))
            ++last;
        // A run may go down as well as up, so its ends are put in order before they serve as a
        // range.
        const data::LONG low = std::min(change.from, changes[last].from);
        const data::LONG high = std::max(change.from, changes[last].from);
        StoreError failed =
            last == first ? steps.renumber(taskId, change.from, change.to) : steps.shift(taskId, low, high, by);
        if (failed)
            return fail(*failed, change.from, change.kind);
        first = last + 1;
    }
    // A failed commit belongs to no single change, so the error names the last one's target
    // number.
    if (StoreError failed = steps.commit())
        return fail(*failed, plan.changes.back().to, plan.changes.back().kind);
    return true;
}

std::vector<data::LONG> sequencesOf(ScriptSteps& steps, data::LONG taskId) {
    std::vector<data::LONG> sequences;
    steps.sequences(taskId, sequences);
    return sequences;
}

} // namespace

std::string SwapErrorText(std::string_view error, data::LONG id, data::LONG sequence, std::string_view section) {
    return std::string(message::RecordSwapError) + std::string(error) + "\r" + std::string(message::SwapErrorKey) +
           "\r" + std::string(message::SwapErrorId) + std::to_string(id) + "\r" +
           std::string(message::SwapErrorSequence) + std::to_string(sequence) + "\r" +
           std::string(message::SwapErrorSection) + std::string(section) + "\r";
}

data::LONG MoveScriptStep(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, data::LONG sequence,
                          MoveMode mode, data::LONG insertAfterMark) {
    StepOrderPlan plan = PlanScriptStepMove(sequencesOf(steps, taskId), sequence, mode, insertAfterMark);
    // After a failure the rollback has restored the order, so the step is still found under its
    // old number.
    return applyPlan(steps, dialogs, taskId, plan) ? plan.landing : sequence;
}

void RenumberScriptSteps(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, data::LONG start) {
    applyPlan(steps, dialogs, taskId, PlanRenumberScriptSteps(sequencesOf(steps, taskId), start));
}

} // namespace scripts
