/*
 * Moves a script between the stored steps and a script file, and clears a script after a question.
 * Export reads all steps and then writes them row by row; import goes the other way, gathering the
 * file's steps in memory and appending them in one call. Read errors are kept until the progress
 * window and the file are closed, and do not discard what was read before them. The file name
 * chosen in either dialog stays in the caller's exportName as the next proposal.
 */
#include "scripts/ScriptFileTransfer.h"

#include "scripting/NormaliseScriptItem.h"
#include "scripting/ScriptFileRow.h"
#include "scripting/ScriptWords.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/ScriptStepWrites.h"

#include "runtime/FixedText.h"

namespace scripts {

namespace {

int percentOf(std::size_t done, std::size_t total) {
    // An empty total counts as finished, which also avoids a division by zero; 1 of 3 gives 33, as
    // the fraction is dropped.
    return total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

void showFileError(ui::Dialogs& dialogs, const std::string& name, const std::string& error) {
    dialogs.message(std::string(message::ScriptFileError) + name + ": " + error, message::ErrorBangTitle);
}

} // namespace

bool ExportScript(ScriptSteps& steps, ScriptFile& file, ui::Dialogs& dialogs, data::LONG taskId,
                  std::string& exportName) {
    std::optional<std::string> chosen = dialogs.chooseFile(ui::FileRequest{
        std::string(message::ExportToFile), exportName, std::string(message::ExportFilter), ui::FileMode::Save, true});
    if (!chosen)
        return false;
    // The name is handed back before the file is made, so the caller keeps the choice even when
    // creating it fails.
    exportName = ExportFileName(*chosen);
    if (StoreError failed = file.create(exportName)) {
        showFileError(dialogs, exportName, *failed);
        return false;
    }
    std::vector<data::SCRIPTING> script;
    StoreError readError = steps.read(taskId, script);
    std::unique_ptr<ui::Progress> progress =
        dialogs.openProgress(message::ProcessingRecords, message::ExportingScriptItems);
    data::EXPORT row;
    for (std::size_t n = 0; n < script.size() && !progress->cancelled(); ++n) {
        // A step for which no row is made is left out of the file but still counts in the
        // progress.
        if (WriteExportRow(script[n], row)) {
            if (StoreError failed = file.append(row))
                dialogs.message(std::string(message::ErrorExportingScriptItem) + *failed, message::ErrorBangTitle);
        }
        progress->setPercent(percentOf(n + 1, script.size()));
    }
    progress.reset();
    file.close();
    if (readError)
        dialogs.message(std::string(message::ErrorExportingScriptItem) + *readError, message::ErrorBangTitle);
    // Also reached after Cancel or after row errors: the file exists by then, so the export counts
    // as done.
    return true;
}

bool ImportScript(ScriptSteps& steps, ScriptFile& file, ui::Dialogs& dialogs, data::LONG taskId,
                  std::string& exportName) {
    std::optional<std::string> chosen =
        dialogs.chooseFile(ui::FileRequest{std::string(message::ChooseFileToImport), exportName,
                                           std::string(message::ImportFilter), ui::FileMode::Open, true});
    if (!chosen)
        return false;
    exportName = *chosen;
    if (StoreError failed = file.open(exportName)) {
        showFileError(dialogs, exportName, *failed);
        return false;
    }
    // The file is read first, so that no message waits for an answer while the steps are being written.
    std::size_t total = file.rows();
    std::unique_ptr<ui::Progress> progress =
        dialogs.openProgress(message::ProcessingRecords, message::ImportingScriptItems);
    std::vector<data::SCRIPTING> imported;
    data::EXPORT row;
    StoreError readError;
    // Cancel is tested before the next row is fetched, so no row is read and then dropped. n
    // counts the skipped rows as well, which keeps the percentage in line with the file's total.
    for (std::size_t n = 0; !progress->cancelled() && file.next(row, readError); ++n) {
        // Each row starts from a zeroed step, so nothing of the row before can remain in it.
        data::SCRIPTING step{};
        if (ReadExportRow(row, step)) {
            // Done before the step is gathered, so that the stored script holds the current words
            // only.
            NormaliseScriptItem(step);
            imported.push_back(step);
        } else if (!runtime::text(row.Type).empty()) {
            dialogs.message(std::string(message::UnrecognizedScriptAction) + std::string(runtime::text(row.Type)),
                            message::ImportErrorTitle);
        }
        progress->setPercent(percentOf(n + 1, total));
    }
    progress.reset();
    file.close();
    if (readError)
        showFileError(dialogs, exportName, *readError);
    // Runs after a cancelled or failed read too, with the steps gathered up to that point.
    StepWrites writes = AppendScriptSteps(steps, taskId, std::move(imported));
    for (const std::string& failed : writes.failedAdds)
        dialogs.message(std::string(message::ErrorAddingScriptItem) + failed, message::ErrorBangTitle);
    if (writes.batch)
        dialogs.message(std::string(message::ErrorAddingScriptItem) + *writes.batch, message::ErrorBangTitle);
    return true;
}

bool ClearScript(ScriptSteps& steps, ui::Dialogs& dialogs, ScriptOwner kind, data::LONG owner) {
    int answer = dialogs.message(message::ClearAllQuestion, message::ClearAllTitle, ui::Icon::Question,
                                 ui::button::Yes | ui::button::No, ui::button::No);
    // Any answer but Yes leaves the script as it is.
    if (answer != ui::button::Yes)
        return false;
    // The template's own routine shows its progress and its errors and refuses the number 0, so
    // nothing is left to do here.
    if (kind == ScriptOwner::Template)
        return DeleteScriptTemplateDetails(steps, dialogs, owner);
    StepWrites writes = ReplaceScriptSteps(steps, owner, {});
    if (writes.batch)
        dialogs.message(RecordNotDeletedText(*writes.batch, data::SCRIPTING::Facts.displayName),
                        message::RecordNotDeletedTitle);
    return !writes.batch;
}

} // namespace scripts
