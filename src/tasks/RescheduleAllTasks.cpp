#include "tasks/RescheduleAllTasks.h"

#include "runtime/Transaction.h"
#include "schedule/AdjustNextOccurrence.h"
#include "schedule/NextOccurrence.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/RuleWalk.h"
#include "schedule/TaskWords.h"

#include <cstring>
#include <string>
#include <vector>

namespace tasks {

namespace {

constexpr std::int64_t RowsPerCommit = 2000; // rows handled in one transaction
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
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    const data::SCHEDULE kept = sch;
    const std::int64_t total = std::max<std::int64_t>(file.records(), 1);
    std::unique_ptr<ui::Progress> progress = dialogs.openProgress(ProcessingRecordsTitle, NoneCompletedText);

    runtime::Transaction transaction;
    auto fail = [&](const runtime::FileErrorState& error) {
        count.failed = true;
        runtime::MessageContext context;
        context.file = std::string(ProcessViewName);
        context.error = error;
        context.procedure = std::string(RescheduleAllTasksProcedure);
        files.errors().Throw(runtime::Msg::PutError, context);
    };

    // A batch of rows is read, then worked on and written in one transaction: a write never lands between two
    // reads of the walk, which would make each read start its query again.
    struct Read {
        runtime::Position position;
        data::SCHEDULE record;
    };
    std::vector<Read> batch;
    batch.reserve(RowsPerCommit);
    file.send("QUICKSCAN=on");
    file.set(data::SCHEDULE::KeyID);
    int shown = 0;
    bool more = true;
    while (more && !count.failed && !progress->cancelled()) {
        batch.clear();
        while (batch.size() < std::size_t(RowsPerCommit) && (more = file.next() == runtime::ErrorCode::NoError))
            batch.push_back({file.position(), sch});
        if (batch.empty())
            break;
        // The batch covers the shifted copies the exceptions store as well as the rows themselves.
        if (transaction.begin({&file, &steps}, LockWaitSeconds) != runtime::ErrorCode::NoError) {
            fail(transaction.error());
            break;
        }
        for (const Read& read : batch) {
            if (progress->cancelled())
                break;
            ++count.read;
            data::SCHEDULE task = read.record;
            // A row already at its first run after the moment is left unwritten.
            if (RescheduleTask(task, after, store, messages) != Rescheduled::Untouched &&
                std::memcmp(static_cast<const void*>(&task), static_cast<const void*>(&read.record), sizeof task) !=
                    0) {
                // The row as stored (its memo with it), then the rescheduled fields over it.
                if (file.reget(read.position) != runtime::ErrorCode::NoError) {
                    fail(file.error());
                    break;
                }
                sch = task;
                if (file.put() != runtime::ErrorCode::NoError) {
                    fail(file.error());
                    break;
                }
                ++count.moved;
            }
            const int percent = int(count.read * 100 / total);
            if (percent != shown) {
                shown = percent;
                progress->setText(std::to_string(percent) + "% Completed");
                progress->setPercent(percent);
            }
        }
        // What was written before a failure stays rescheduled.
        if (transaction.commit() != runtime::ErrorCode::NoError && !count.failed)
            fail(transaction.error());
        if (!more)
            break;
        // The walk goes on after the last row read.
        file.reset(data::SCHEDULE::KeyID, batch.back().position);
        file.next();
    }
    file.send("QUICKSCAN=off");
    count.cancelled = progress->cancelled();
    file.send("QUICKSCAN=off");
    sch = kept;
    return count;
}

} // namespace tasks
