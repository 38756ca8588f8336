/*
 * Moves a task's script between the step store and its text form. Reading passes the stored steps
 * to WriteScriptText; saving parses the text into a complete list before ReplaceScriptSteps
 * touches the store. Problems are shown as messages, and apart from a blank text they do not stop
 * the work.
 */
#include "scripts/ScriptTextTransfer.h"

#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptStepWrites.h"
#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"

namespace scripts {

std::string ScriptToText(ScriptSteps& store, ui::Dialogs& dialogs, data::LONG taskId) {
    if (taskId == 0)
        dialogs.message(message::NoTaskId, message::ErrorTitle);
    std::vector<data::SCRIPTING> steps;
    if (StoreError failed = store.read(taskId, steps))
        dialogs.message(std::string(message::NextScript) + *failed, message::ErrorTitle);
    return WriteScriptText(steps);
}

void TextToScript(ScriptSteps& store, ui::Dialogs& dialogs, data::LONG taskId, std::string_view text) {
    // Must come before the replace, which would otherwise run with the steps of a blank text.
    if (TrimRight(text).empty()) {
        dialogs.message(message::NothingToSave, message::ErrorTitle);
        return;
    }
    std::vector<data::SCRIPTING> steps;
    for (ScriptTextStep& read : ReadScriptText(text, taskId)) {
        if (!read.unknownMessage.empty())
            dialogs.message(read.unknownMessage, message::ErrorTitle);
        // Pushed even after an unknown-word message, so the line keeps its place in the script.
        steps.push_back(read.step);
    }
    StepWrites writes = ReplaceScriptSteps(store, taskId, steps);
    for (const std::string& failed : writes.failedAdds)
        dialogs.message(std::string(message::ErrorAddingScripting) + "\r\n" + failed, message::ErrorTitle);
    // Set when the batch as a whole failed, apart from the single adds above.
    if (writes.batch)
        dialogs.message(std::string(message::ErrorAddingScripting) + "\r\n" + *writes.batch, message::ErrorTitle);
}

} // namespace scripts
