/*
 * Writes a batch of steps through a ScriptSteps store inside one transaction. Both public
 * functions hand their work to inBatch, which separates an error that undoes the batch from single
 * adds that fail and are only noted.
 */
#include "scripts/ScriptStepWrites.h"

namespace scripts {

namespace {

// Numbers below this are moved past numbers in use; from it on a step is added as it is.
constexpr data::LONG SequenceProbeLimit = 1000;

// An error from write or commit rolls back and clears failedAdds, since those texts would describe
// a batch that no longer exists.
template <class Write> StepWrites inBatch(ScriptSteps& store, Write write) {
    StepWrites writes;
    if ((writes.batch = store.begin()))
        return writes;
    if ((writes.batch = write(writes))) {
        store.rollback();
        writes.failedAdds.clear();
        return writes;
    }
    if ((writes.batch = store.commit())) {
        store.rollback();
        writes.failedAdds.clear();
    }
    return writes;
}

} // namespace

StepWrites AppendScriptSteps(ScriptSteps& store, data::LONG owner, std::vector<data::SCRIPTING> steps) {
    return inBatch(store, [&](StepWrites& writes) -> StoreError {
        data::LONG next = store.lastSequence(owner) + 1;
        for (data::SCRIPTING& step : steps) {
            step.ID = owner;
            step.Sequence = next;
            while (store.exists(owner, step.Sequence) && step.Sequence < SequenceProbeLimit)
                ++step.Sequence;
            // A failed add is noted and the loop goes on. Its number stays used up: after a
            // failure at 5 the next step starts at 6.
            if (StoreError failed = store.add(step))
                writes.failedAdds.push_back(*failed);
            next = step.Sequence + 1;
        }
        return std::nullopt;
    });
}

StepWrites ReplaceScriptSteps(ScriptSteps& store, data::LONG owner, const std::vector<data::SCRIPTING>& steps) {
    return inBatch(store, [&](StepWrites& writes) -> StoreError {
        if (StoreError failed = store.removeAll(owner))
            return failed;
        // Failed adds do not stop the commit, so the old steps are still removed.
        for (const data::SCRIPTING& step : steps)
            if (StoreError failed = store.add(step))
                writes.failedAdds.push_back(*failed);
        return std::nullopt;
    });
}

} // namespace scripts
