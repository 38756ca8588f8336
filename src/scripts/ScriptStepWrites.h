#pragma once
// Writing a batch of steps into an owner's script as one transaction: appended after its highest number, or
// replacing the whole script. No window is shown while the transaction is open; what failed is answered for the
// caller to report.

#include "scripting/ScriptSteps.h"

#include <string>
#include <vector>

namespace scripts {

struct StepWrites {
    std::vector<std::string> failedAdds; // the error text of each step that could not be added, in order
    StoreError batch;                    // the batch itself failed: nothing was written
};

// Appends the steps in order: each takes the number after the owner's highest (moved past a number in use, up to
// 1000). The steps' ID is set to the owner.
StepWrites AppendScriptSteps(ScriptSteps& store, data::LONG owner, std::vector<data::SCRIPTING> steps);

// Deletes the owner's steps and adds these with their own sequence numbers.
StepWrites ReplaceScriptSteps(ScriptSteps& store, data::LONG owner, const std::vector<data::SCRIPTING>& steps);

} // namespace scripts
