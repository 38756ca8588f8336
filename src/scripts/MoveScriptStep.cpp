#include "scripts/MoveScriptStep.h"

#include "scripting/ScriptWords.h"

namespace scripts {

namespace {

// Applies the plan's changes in order in one transaction; on a failure rolls back and shows the swap error.
bool applyPlan(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, const StepOrderPlan& plan) {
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
    for (const SequenceChange& change : plan.changes)
        if (StoreError failed = steps.renumber(taskId, change.from, change.to))
            return fail(*failed, change.from, change.kind);
    if (StoreError failed = steps.commit())
        return fail(*failed, plan.changes.back().to, plan.changes.back().kind);
    return true;
}

std::vector<data::LONG> sequencesOf(ScriptSteps& steps, data::LONG taskId) {
    std::vector<data::SCRIPTING> script;
    steps.read(taskId, script);
    std::vector<data::LONG> sequences;
    for (const data::SCRIPTING& step : script)
        sequences.push_back(data::LONG{step.Sequence}); // a packed field: copied, never bound by reference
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
    return applyPlan(steps, dialogs, taskId, plan) ? plan.landing : sequence;
}

void RenumberScriptSteps(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, data::LONG start) {
    applyPlan(steps, dialogs, taskId, PlanRenumberScriptSteps(sequencesOf(steps, taskId), start));
}

} // namespace scripts
