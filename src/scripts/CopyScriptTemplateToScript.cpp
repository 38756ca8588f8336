/*
 * Copies a template's steps into a task's script and deletes a template's steps. Both functions
 * collect their work first and hand it over in a single call, which returns the failures as data.
 * Messages are therefore shown after the writes have ended and after the progress window has been
 * closed.
 */
#include "scripts/CopyScriptTemplateToScript.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptStepWrites.h"

namespace scripts {

void CopyScriptTemplateToScript(ScriptSteps& taskSteps, ScriptSteps& templateSteps, TokenPrompt& prompt,
                                TokenAnswers& answers, ui::Dialogs& dialogs, data::LONG taskId, data::LONG templateId) {
    std::vector<data::SCRIPTING> details;
    StoreError readError = templateSteps.read(templateId, details);
    std::unique_ptr<ui::Progress> progress =
        dialogs.openProgress(message::ProcessingRecords, message::ImportingTemplate);
    std::vector<data::SCRIPTING> copied;
    for (std::size_t n = 0; n < details.size() && !progress->cancelled(); ++n) {
        data::SCRIPTING step = details[n];
        // A step without an action is passed over before any prompt, so its tokens are never asked
        // for.
        if (runtime::text(step.Action).empty())
            continue;
        bool answered = ExpandScriptItemTokens(step, prompt, answers);
        // Stored before the answer is tested; swapping the two would lose the step whose prompt
        // was cancelled.
        copied.push_back(step);
        if (!answered)
            break;
        progress->setPercent(static_cast<int>((n + 1) * 100 / details.size()));
    }
    progress.reset();
    // A read error does not end the copy: whatever the read left in details is still appended
    // below.
    if (readError)
        dialogs.message(std::string(message::ErrorAddingScriptItem) + *readError, message::ErrorBangTitle);
    StepWrites writes = AppendScriptSteps(taskSteps, taskId, std::move(copied));
    for (const std::string& failed : writes.failedAdds)
        dialogs.message(std::string(message::ErrorAddingScriptItem) + failed, message::ErrorBangTitle);
    if (writes.batch)
        dialogs.message(std::string(message::ErrorAddingScriptItem) + *writes.batch, message::ErrorBangTitle);
}

std::string RecordNotDeletedText(std::string_view error, std::string_view fileName) {
    std::string text(message::RecordNotDeleted);
    // Replaces the first occurrence of a marker only, and leaves the text alone when the marker is
    // not in it.
    auto fill = [&](std::string_view marker, std::string_view value) {
        std::size_t at = text.find(marker);
        if (at != std::string::npos)
            text.replace(at, marker.size(), value);
    };
    fill("%ErrorText", error);
    fill("%File", fileName);
    return text;
}

bool DeleteScriptTemplateDetails(ScriptSteps& templateSteps, ui::Dialogs& dialogs, data::LONG templateId) {
    if (templateId == 0)
        return false;
    std::unique_ptr<ui::Progress> progress = dialogs.openProgress(message::ProcessingRecords, message::DeletingScript);
    // The empty list is what makes this a deletion: the template's steps are replaced by none.
    StepWrites writes = ReplaceScriptSteps(templateSteps, templateId, {});
    progress->setPercent(100);
    progress.reset();
    if (writes.batch)
        dialogs.message(RecordNotDeletedText(*writes.batch, data::SCRIPTTEMPLATEDETAILS::Facts.displayName),
                        message::RecordNotDeletedTitle);
    return !writes.batch;
}

} // namespace scripts
