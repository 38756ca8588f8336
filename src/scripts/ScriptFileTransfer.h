#pragma once
// A task's script saved to a script file and read back, and clearing a script ("Clear All").

#include "scripting/ScriptSteps.h"
#include "ui/Dialogs.h"

#include <string>

namespace scripts {

// Asks for a file ("Export to File", starting from exportName and leaving the choice in it, ".qvs" appended unless
// the name holds it) and writes the task's steps to it, a new file, with a progress window. A row that cannot be
// written is shown ("Error exporting script item ") and the export goes on. Answers false when nothing was written
// (the dialog was cancelled, or the file could not be made).
bool ExportScript(ScriptSteps& steps, ScriptFile& file, ui::Dialogs& dialogs, data::LONG taskId,
                  std::string& exportName);

// Asks for a file ("Choose File to Import") and appends its steps to the task's script, numbered after its highest
// step, brought to the current words. A row of another type is shown ("Unrecognized script action: ") and skipped
// (an empty type silently); a step that cannot be added is shown ("Error adding script item "). Cancel in the
// progress window keeps the steps read so far. Answers false when the dialog was cancelled or the file could not be
// opened.
bool ImportScript(ScriptSteps& steps, ScriptFile& file, ui::Dialogs& dialogs, data::LONG taskId,
                  std::string& exportName);

// Whose steps "Clear All" deletes: a task's, or a script template's.
enum class ScriptOwner { Task, Template };

// Asks "Delete all script items for the current task?" (Yes/No, No the default) and on Yes deletes every step of the
// owner (a template's through DeleteScriptTemplateDetails). Answers whether the steps were deleted.
bool ClearScript(ScriptSteps& steps, ui::Dialogs& dialogs, ScriptOwner kind, data::LONG owner);

} // namespace scripts
