/*
 * Turns the rows of a script file into queue entries, collects them in a local list and then swaps
 * them into the running queue. A running moment is carried from row to row and gives each step its
 * due date and time. The queue is rebuilt after the file is closed, so a failed open or a
 * cancelled reading returns before anything in it has changed. The first letter of the mode
 * decides what is kept of the old entries and where they go.
 */
#include "scripting/StartScript.h"

#include "runtime/FixedText.h"
#include "scripting/CompanionPrograms.h"
#include "scripting/NormaliseScriptItem.h"
#include "scripting/ScriptFileRow.h"
#include "scripting/ScriptWords.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

using scripts::StoreError;

int percentOf(std::size_t done, std::size_t total) {
    // An empty file counts as finished, which also avoids a division by zero; 3 of 8 rows give 37.
    return total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

void showFileError(ui::Dialogs& dialogs, std::string_view name, std::string_view error) {
    dialogs.message(std::string(scripts::message::ScriptFileError) + std::string(name) + ": " + std::string(error),
                    scripts::message::ErrorBangTitle);
}

// The moment the file's first step counts from: a little after now, or after the last entry already queued.
runtime::Moment startMoment(const StartScriptContext& context) {
    const runtime::Moment now = context.clock.now();
    runtime::Moment running{now.date, now.time + 2 * context.GlobalDelay};
    // With a GlobalDelay of 10 and a time of 1000 the start is 1020. A last entry due at 1500 the
    // same day moves it to 1510, while one due at 1015 leaves it alone.
    if (const std::optional<ScriptQueueEntry> last = context.queue.last()) {
        if (last->DueDate == running.date && running.time < last->DueTime)
            running.time = last->DueTime + context.GlobalDelay;
        else if (running.date < last->DueDate)
            running = {last->DueDate, last->DueTime + context.GlobalDelay};
    }
    return running;
}

char modeLetter(std::string_view mode) {
    // A blank mode gives '\0', which matches no mode letter and so replaces the queue as a jump
    // does.
    const std::string_view clipped = runtime::clip(mode);
    return clipped.empty() ? '\0' : runtime::upper(clipped.substr(0, 1)).front();
}

} // namespace

bool StartScript(const StartScriptContext& context, std::string_view file, std::string_view mode) {
    const std::string name(runtime::clip(file));
    if (StoreError failed = context.file.open(name)) {
        showFileError(context.dialogs, name, *failed);
        return false;
    }
    const char letter = modeLetter(mode);
    runtime::Moment running = startMoment(context);

    const std::size_t total = context.file.rows();
    std::unique_ptr<ui::Progress> progress =
        context.dialogs.openProgress(scripts::message::ProcessingRecords, scripts::message::ImportingScriptItems);
    std::vector<ScriptQueueEntry> added;
    data::EXPORT row;
    StoreError readError;
    for (std::size_t n = 0; !progress->cancelled() && context.file.next(row, readError); ++n) {
        progress->setPercent(percentOf(n + 1, total));
        const std::string_view type = runtime::text(row.Type);
        // Skipped before the running moment is advanced, so blank and comment rows add no delay to
        // the steps after them.
        if (type.empty() || type == scripts::action::Comment)
            continue;
        data::SCRIPTING step;
        data::clearRecord(step);
        if (!scripts::ReadExportRow(row, step)) {
            context.dialogs.message(std::string(scripts::message::UnrecognizedScriptAction) + std::string(type),
                                    scripts::message::ImportErrorTitle);
            continue;
        }
        step.ID = context.TaskID;
        step.Sequence = 0;
        scripts::NormaliseScriptItem(step);
        // Copied before the next call moves the running moment on, because the elapsed-time
        // reference needs the earlier value.
        const runtime::Moment previous = running;
        AdvanceRunningMoment(step, running, context.GlobalDelay);
        // A file's elapsed-time test counts from the step before it, not from the start of the script.
        SetElapsedReference(step, previous);
        ConvertTransferStep(step);
        added.push_back({step, running.date, running.time, context.HandleWord, 0});
    }
    // Must be read before reset destroys the progress window.
    const bool cancelled = progress->cancelled();
    progress.reset();
    context.file.close();
    // A read error is shown but does not end the call: the steps read before it are still queued.
    if (readError)
        showFileError(context.dialogs, name, *readError);
    if (cancelled)
        return false;

    // The remaining entries are taken here, not before the reading, so entries queued in the
    // meantime are kept by Insert and Append.
    context.queue.with([&](std::vector<ScriptQueueEntry>& entries) {
        std::vector<ScriptQueueEntry> rest;
        if (entries.size() > 1)
            rest.assign(entries.begin() + 1, entries.end());
        for (ScriptQueueEntry& entry : added)
            context.queue.stamp(entry);
        std::vector<ScriptQueueEntry> rebuilt;
        // With the queue S, B, C and file steps X, Y, Append gives B, C, X, Y and an end marker,
        // Insert gives X, Y, B, C, and a jump gives X, Y.
        if (letter == kAppendMode) {
            rebuilt = std::move(rest);
            rebuilt.insert(rebuilt.end(), added.begin(), added.end());
            const runtime::Moment endAt = runtime::normalized(running);
            ScriptQueueEntry end{BlankStep(kEndOfScript), endAt.date, endAt.time, context.HandleWord, 0};
            context.queue.stamp(end);
            rebuilt.push_back(end);
        } else {
            rebuilt = std::move(added);
            if (letter == kInsertMode)
                rebuilt.insert(rebuilt.end(), rest.begin(), rest.end());
        }
        entries.swap(rebuilt);
    });
    return true;
}

} // namespace engine
