#pragma once
// Applying a script template to a task, and deleting a template's steps.

#include "scripting/ScriptSteps.h"
#include "scripts/TemplateTokens.h"
#include "ui/Dialogs.h"

namespace scripts {

// Appends the template's steps (those with an action, in their order) to the task's script, numbered after its
// highest step, each with its tokens answered. A cancelled prompt still adds that step, as far as it was answered,
// and ends the copy; so does Cancel in the progress window. A step that cannot be added is shown ("Error adding
// script item "). The prompts are all asked before the steps are written in one transaction.
void CopyScriptTemplateToScript(ScriptSteps& taskSteps, ScriptSteps& templateSteps, TokenPrompt& prompt,
                                TokenAnswers& answers, ui::Dialogs& dialogs, data::LONG taskId, data::LONG templateId);

// Deletes every step of the template, with a progress window; nothing when there is no template (0). A step that
// cannot be deleted stops the deletion with the error object's "Record was not deleted", and the template keeps all
// its steps. Answers whether the steps were deleted.
bool DeleteScriptTemplateDetails(ScriptSteps& templateSteps, ui::Dialogs& dialogs, data::LONG templateId);

// The error object's text for a delete that failed, naming the file by its display name.
std::string RecordNotDeletedText(std::string_view error, std::string_view fileName);

} // namespace scripts
