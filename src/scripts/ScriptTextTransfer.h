#pragma once
// A task's script as text and back, over the task's steps in the data files.

#include "scripting/ScriptSteps.h"
#include "ui/Dialogs.h"

#include <string>
#include <string_view>

namespace scripts {

// The script text of the task's steps, whole however long. A task without an ID shows "No task ID" and goes on; a
// read error shows "Next script:  " and the error, and the steps read before it are written.
std::string ScriptToText(ScriptSteps& store, ui::Dialogs& dialogs, data::LONG taskId);

// Replaces the task's steps with the steps of the text, in one transaction. A blank text shows "Nothing to save."
// and changes nothing. Each unknown command word is shown ("Unknown script action:") and kept as a step; each step
// that cannot be added is shown ("Error adding scripting:"); if the transaction fails the old script stays.
void TextToScript(ScriptSteps& store, ui::Dialogs& dialogs, data::LONG taskId, std::string_view text);

} // namespace scripts
