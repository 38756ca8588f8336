#include "tasks/RescheduleAllTasks.h"

#include "runtime/KeysBuiltAfter.h"
#include "runtime/LargerPageCache.h"
#include "runtime/RowsReadAhead.h"
#include "runtime/Transaction.h"
#include "schedule/AdjustNextOccurrence.h"
#include "schedule/NextOccurrence.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/RuleWalk.h"
#include "schedule/TaskWords.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tasks {

namespace {

constexpr std::int64_t RowsPerRead = 2000; // rows handed over from the reading at a time
// What every move writes. The keys over the other fields a move may write (the advance warning, the disabled mark
// of an ended task) are kept in order row by row: only the rows whose values change touch them.
constexpr std::string_view MovedFields[] = {"Date", "Time"};
constexpr int LockWaitSeconds = 1;

} // namespace

bool FarEnoughAhead(runtime::Moment moment, runtime::Moment now) {
    const runtime::Moment soonest = runtime::normalized({now.date, now.time + RescheduleLead});
    return runtime::CompareDateTime(moment.date, moment.time, soonest.date, soonest.time) >= 0;
}

Rescheduled RescheduleTask(data::SCHEDULE& sch, runtime::Moment after, engine::ScheduleStore& store,
                           engine::MessageSink& messages) {
    if (sch.Time == 0 || sch.Date == 0 || sch.Completed || word(sch.TaskType) == TaskHotKey ||
        engine::ruleOf(sch).kind == engine::RuleKind::Once)
        return Rescheduled::Untouched;
    const data::SCHEDULE before = sch;
    // The walk is arithmetic, so a minute rule far from the moment is no reason to stop.
    engine::PreviousOccurrence(sch, after.date, after.time, messages, engine::kNoPassLimit);
    engine::NextOccurrence(sch, after.date, after.time, messages);
    if (!sch.Completed) {
        // A newly computed run: the advance warning keeps its distance, the skip mark belonged to the old run, and
        // the exceptions move it off excluded days as they would any run.
        if (before.AdvanceWarnDate != 0)
            sch.AdvanceWarnDate = before.AdvanceWarnDate - before.Date + sch.Date;
        if (before.AdvanceWarnTime != 0)
            sch.AdvanceWarnTime = before.AdvanceWarnTime - before.Time + sch.Time;
        sch.AdvanceWarned = 0;
        sch.SkipNextTime = 0;
        engine::AdjustNextOccurrence(sch, store, messages);
    }
    if (!sch.Completed)
        return Rescheduled::Moved;
    // No run after the moment: done, and out of the scheduler's way, at the run it had.
    sch.Date = before.Date;
    sch.Time = before.Time;
    sch.AdvanceWarnDate = before.AdvanceWarnDate;
    sch.AdvanceWarnTime = before.AdvanceWarnTime;
    sch.Disabled = 1;
    return Rescheduled::Ended;
}

RescheduleCount RescheduleAllTasks(data::QvFileSet& files, runtime::Moment after, ui::Dialogs& dialogs,
                                   engine::MessageSink& messages) {
    RescheduleCount count;
    engine::QvScheduleStore store(files);
    if (!store.opened()) {
        count.failed = true;
        return count;
    }
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    runtime::DataFile& steps = files.File<data::SCRIPTING>();
    const std::int64_t total = std::max<std::int64_t>(file.records(), 1);
    std::unique_ptr<ui::Progress> progress = dialogs.openProgress(ProcessingRecordsTitle, NoneCompletedText);

    const runtime::LargerPageCache cache({&file, &steps});
    runtime::Transaction transaction;
    auto fail = [&](const runtime::FileErrorState& error, int message = runtime::Msg::PutError) {
        count.failed = true;
        runtime::MessageContext context;
        context.file = std::string(ProcessViewName);
        context.error = error;
        context.procedure = std::string(RescheduleAllTasksProcedure);
        files.errors().Throw(message, context);
    };

    // The rows are read ahead on a connection of their own while the batch before is worked on and written here,
    // so a write never makes a read start its query again. The whole run is one transaction: in a large file the
    // keys over the moved fields are set aside meanwhile, and every commit would have to build them over all rows.
    std::optional<runtime::KeysBuiltAfter> keys;
    auto begin = [&] {
        // The transaction covers the shifted copies the exceptions store as well as the rows themselves.
        if (transaction.begin({&file, &steps}, LockWaitSeconds) != runtime::ErrorCode::NoError) {
            fail(transaction.error());
            return false;
        }
        if (total >= runtime::KeysBuiltAfter::MinimumRows)
            keys.emplace().drop({&file}, MovedFields);
        return true;
    };
    std::vector<runtime::Position> batch;
    std::vector<data::SCHEDULE> moved;       // the new images of the batch's rows that moved
    std::vector<runtime::ChangedRow> writes; // and what each goes over
    runtime::RowsReadAhead rows(file, data::SCHEDULE::KeyID, RowsPerRead);
    int shown = 0;
    while (!count.failed && !progress->cancelled() && rows.next(batch)) {
        if (!transaction.active() && !begin())
            break;
        moved.clear();
        moved.reserve(batch.size()); // no image moves while the writes point at it
        writes.clear();
        for (const runtime::Position& read : batch) {
            if (progress->cancelled())
                break;
            ++count.read;
            data::SCHEDULE& task = moved.emplace_back();
            std::memcpy(static_cast<void*>(&task), read.record.data(), sizeof task);
            // A row already at its first run after the moment is left unwritten; the others get only the fields
            // that moved, so the keys over the rest stay as they are.
            if (RescheduleTask(task, after, store, messages) != Rescheduled::Untouched &&
                std::memcmp(static_cast<const void*>(&task), read.record.data(), sizeof task) != 0)
                writes.push_back({&read, &task});
            else
                moved.pop_back();
            const int percent = int(count.read * 100 / total);
            if (percent != shown) {
                shown = percent;
                progress->setText(std::to_string(percent) + "% Completed");
                progress->setPercent(percent);
            }
        }
        if (file.putChangedRows(writes) != runtime::ErrorCode::NoError) {
            fail(file.error());
            break;
        }
        count.moved += std::int64_t(writes.size());
    }
    if (const runtime::FileErrorState read = rows.error(); read.code != runtime::ErrorCode::NoError && !count.failed)
        fail(read, runtime::Msg::ReadError);
    // What was written before a failure or a cancel stays rescheduled.
    if (transaction.active()) {
        runtime::FileErrorState state;
        if (keys && !keys->build(state)) {
            transaction.rollback();
            if (!count.failed)
                fail(state);
        } else if (transaction.commit() != runtime::ErrorCode::NoError && !count.failed) {
            fail(transaction.error());
        }
    }
    count.cancelled = progress->cancelled();
    return count;
}

} // namespace tasks
