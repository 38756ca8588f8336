#pragma once
// The step-order routines of the script list over a task's steps in the data files.

#include "scripting/ScriptSteps.h"
#include "scripts/ScriptStepOrder.h"
#include "ui/Dialogs.h"

namespace scripts {

// Moves the task's step numbered `sequence` (MoveMode; insertAfterMark for AfterInsert), all writes in one
// transaction. A write that fails shows the swap error ("Record swap error: ") and leaves the order as it was.
// Answers the number the list positions on: the moved step's, or its old one when nothing moved.
data::LONG MoveScriptStep(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, data::LONG sequence,
                          MoveMode mode, data::LONG insertAfterMark = 0);

// Gives the task's steps from `start` on consecutive numbers from `start`, in one transaction (after a delete).
void RenumberScriptSteps(ScriptSteps& steps, ui::Dialogs& dialogs, data::LONG taskId, data::LONG start);

// The swap error's text: the error, the key, the step's ID and sequence and the section, one a line.
std::string SwapErrorText(std::string_view error, data::LONG id, data::LONG sequence, std::string_view section);

} // namespace scripts
