/*
 * Carries out the bulk changes behind the housekeeping commands, each as a free function on the
 * thread's files. OpenFiles holds the needed files open for the length of a call, and a
 * Transaction inside that span groups the writes, except in VerifyLinks, which hands the work to a
 * single library call. The record buffers belong to the thread and are shared with its other code,
 * so the functions that walk rows copy them first and put them back afterwards. Errors are shown
 * through the dialogs passed in.
 */
#include "tasks/HousekeepingActions.h"

#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "runtime/Transaction.h"
#include "runtime/UnmatchedRows.h"
#include "tasks/RescheduleAllTasks.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tasks {

namespace {

constexpr int LockWaitSeconds = 1;
constexpr std::int64_t RowsPerCommit = 2000;
constexpr std::string_view TransactionFailedTitle = "Transaction cancelled";

// Takes the error as a value, so a caller can copy it, roll back, and only then show it.
void tellFailure(ui::Dialogs& dialogs, const runtime::DataFile& file, const runtime::FileErrorState& error) {
    dialogs.message("Error: (" + error.description() + ") attempting to change the " +
                        std::string(file.declaration().label) + " file.",
                    TransactionFailedTitle, ui::Icon::Exclamation);
}

// Opens the files for the action's life through their managers.
template <class... Records> class OpenFiles {
public:
    // The fold stops at the first file that fails to open, so later ones are not tried and the
    // destructor closes just those that did open, last opened first.
    explicit OpenFiles(data::QvFileSet& files) : files_(files) { ok_ = (open<Records>() && ...); }
    ~OpenFiles() {
        for (auto close = closers_.rbegin(); close != closers_.rend(); ++close)
            (*close)();
    }
    bool ok() const { return ok_; }

private:
    template <class Record> bool open() {
        if (files_.Access<Record>().Open() != runtime::Level::Benign)
            return false;
        // The closer holds this, so the object has to stay where it was built.
        closers_.push_back([this] { files_.Access<Record>().Close(); });
        return true;
    }
    data::QvFileSet& files_;
    std::vector<std::function<void()>> closers_;
    bool ok_ = false;
};

// Deletes the task's steps, read by key from its number on.
runtime::ErrorCode eraseSteps(data::QvFileSet& files, std::int32_t task) {
    runtime::DataFile& steps = files.File<data::SCRIPTING>();
    data::SCRIPTING& step = files.record<data::SCRIPTING>();
    step.ID = task;
    // The lowest possible sequence puts the start before the task's first step, whatever its
    // number.
    step.Sequence = std::numeric_limits<std::int32_t>::min();
    steps.setFromBuffer(data::SCRIPTING::KeyID);
    for (;;) {
        // The walk ends at the end of the file or at the first step of another task. With steps
        // (7,1), (7,2) and (8,1), clearing task 7 erases two, reads (8,1) and leaves it. A task
        // without steps ends the same way, as a success.
        const runtime::ErrorCode read = steps.next();
        if (read == runtime::ErrorCode::RecordNotAvailable)
            return runtime::ErrorCode::NoError;
        if (read != runtime::ErrorCode::NoError)
            return read;
        if (step.ID != task)
            return runtime::ErrorCode::NoError;
        if (const runtime::ErrorCode erased = steps.erase(); erased != runtime::ErrorCode::NoError)
            return erased;
    }
}

} // namespace

std::int64_t ClearTasks(data::QvFileSet& files, TaskFlag flag, ui::Dialogs& dialogs) {
    OpenFiles<data::SCHEDULE, data::SCRIPTING> open(files);
    if (!open.ok())
        return -1;
    runtime::DataFile& tasks = files.File<data::SCHEDULE>();
    runtime::DataFile& steps = files.File<data::SCRIPTING>();
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    const data::SCHEDULE keptTask = sch;
    const data::SCRIPTING keptStep = files.record<data::SCRIPTING>();

    // Declared after the open files, so it is destroyed before they are closed.
    runtime::Transaction transaction;
    if (transaction.begin({&tasks, &steps}, LockWaitSeconds) != runtime::ErrorCode::NoError) {
        // Names whichever of the two files could not be taken into the transaction.
        tellFailure(dialogs, *transaction.failedFile(), transaction.error());
        return -1;
    }
    // Found first, deleted after: no delete happens under a walk of the key it changes.
    std::vector<std::int32_t> ids;
    tasks.send("QUICKSCAN=on");
    tasks.set(data::SCHEDULE::KeyDateEnabled);
    // A task that is both disabled and completed is picked under either flag.
    while (tasks.next() == runtime::ErrorCode::NoError)
        if ((flag == TaskFlag::Disabled ? sch.Disabled : sch.Completed) != 0)
            ids.push_back(data::LONG{sch.ID}); // a packed field: copied, never bound by reference
    tasks.send("QUICKSCAN=off");

    // The one way out for a failed delete. The error is copied before the rollback, which may
    // change the file's state, and shown after it, so the transaction is not held open while the
    // user reads. Both buffers are then put back.
    auto failed = [&](runtime::DataFile& file) {
        const runtime::FileErrorState error = file.error();
        transaction.rollback();
        tellFailure(dialogs, file, error);
        sch = keptTask;
        files.record<data::SCRIPTING>() = keptStep;
        return std::int64_t{-1};
    };
    // Steps go before their task. Since both deletes share the transaction, a failure at the tenth
    // task also brings back the nine before it, steps included.
    for (const std::int32_t id : ids) {
        if (eraseSteps(files, id) != runtime::ErrorCode::NoError)
            return failed(steps);
        sch.ID = id;
        if (tasks.get(data::SCHEDULE::KeyID) == runtime::ErrorCode::NoError &&
            tasks.erase() != runtime::ErrorCode::NoError)
            return failed(tasks);
    }
    if (transaction.commit() != runtime::ErrorCode::NoError) {
        tellFailure(dialogs, tasks, transaction.error());
        ids.clear();
        sch = keptTask;
        return -1;
    }
    sch = keptTask;
    files.record<data::SCRIPTING>() = keptStep;
    return std::int64_t(ids.size());
}

bool ClearToDoList(data::QvFileSet& files, ui::Dialogs& dialogs) {
    OpenFiles<data::TODO> open(files);
    if (!open.ok())
        return false;
    runtime::DataFile& todo = files.File<data::TODO>();
    runtime::Transaction transaction;
    if (transaction.begin({&todo}, LockWaitSeconds) != runtime::ErrorCode::NoError) {
        tellFailure(dialogs, todo, transaction.error());
        return false;
    }
    // empty() is the deletion here, not a test for rows.
    if (todo.empty() != runtime::ErrorCode::NoError) {
        const runtime::FileErrorState error = todo.error();
        transaction.rollback();
        tellFailure(dialogs, todo, error);
        return false;
    }
    if (transaction.commit() != runtime::ErrorCode::NoError) {
        tellFailure(dialogs, todo, transaction.error());
        return false;
    }
    return true;
}

std::int64_t VerifyLinks(data::QvFileSet& files, ui::Dialogs& dialogs) {
    OpenFiles<data::SCHEDULE, data::SCRIPTING> open(files);
    if (!open.ok())
        return -1;
    std::unique_ptr<ui::Progress> progress = dialogs.openProgress(ProcessingRecordsTitle, NoneCompletedText);
    // The matching delete works on SQLite files only; a file of another kind gives a null pointer
    // and takes the failure path with nothing erased.
    auto* steps = dynamic_cast<runtime::SqliteFile*>(&files.File<data::SCRIPTING>());
    auto* tasks = dynamic_cast<runtime::SqliteFile*>(&files.File<data::SCHEDULE>());
    std::int64_t erased = 0;
    runtime::FileErrorState error;
    if (!steps || !tasks ||
        runtime::EraseUnmatched(*steps, "SCR:ID", *tasks, "SCH:ID", erased, error) != runtime::ErrorCode::NoError) {
        // The progress window is closed first, so that it does not stand beside the error message.
        progress.reset();
        tellFailure(dialogs, files.File<data::SCRIPTING>(), error);
        return -1;
    }
    // One call does all the work, so the progress goes from its opening text straight to the end.
    progress->setText("100% Completed");
    progress->setPercent(100);
    return erased;
}

std::int64_t AssignCurrentUserToAllTasks(data::QvFileSet& files, std::string_view user, ui::Dialogs& dialogs) {
    OpenFiles<data::SCHEDULE, data::QVUSD> open(files);
    if (!open.ok())
        return 0;
    runtime::DataFile& tasks = files.File<data::SCHEDULE>();
    runtime::DataFile& details = files.File<data::QVUSD>();
    const data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    data::QVUSD& us = files.record<data::QVUSD>();
    const data::SCHEDULE keptTask = sch;
    const data::QVUSD keptDetail = us;
    // At least 1, because the percentage divides by it.
    const std::int64_t total = std::max<std::int64_t>(tasks.records(), 1);
    std::unique_ptr<ui::Progress> progress = dialogs.openProgress(ProcessingRecordsTitle, NoneCompletedText);

    runtime::Transaction transaction;
    std::int64_t added = 0, read = 0, pending = 0;
    int shown = 0;
    tasks.send("QUICKSCAN=on");
    tasks.set(data::SCHEDULE::KeyDate);
    while (!progress->cancelled() && tasks.next() == runtime::ErrorCode::NoError) {
        ++read;
        if (sch.Date != 0 && sch.Time != 0) {
            // Begun at the first dated task and again at the first one after each batch commit, so
            // stretches of undated tasks hold no transaction. Only the detail file is written, so
            // only it takes part.
            if (!transaction.active() &&
                transaction.begin({&details}, LockWaitSeconds) != runtime::ErrorCode::NoError) {
                tellFailure(dialogs, details, transaction.error());
                break;
            }
            // Cleared for each task, so that a field not set below cannot carry over from the row
            // before.
            us = {};
            runtime::setText(us.User, user);
            us.ID = sch.ID;
            us.Date = sch.Date;
            us.Time = sch.Time;
            us.SkipNextTime = sch.SkipNextTime;
            us.AdvanceWarnDate = sch.AdvanceWarnDate;
            us.AdvanceWarnTime = sch.AdvanceWarnTime;
            us.AdvanceWarned = sch.AdvanceWarned;
            us.Disabled = sch.Disabled;
            us.Completed = sch.Completed;
            us.Skipped = sch.Skipped;
            // A task the user has a row of already keeps it: the unique key refuses the second.
            if (details.add() == runtime::ErrorCode::NoError)
                ++added;
            // Counts the tries, refused rows included. With 4500 dated tasks the commits come
            // after 2000 and 4000, and the last 500 are left to the commit after the loop.
            if (++pending >= RowsPerCommit) {
                transaction.commit();
                pending = 0;
            }
        }
        // Whole percents, so the window is touched only when the figure changes: of 200 tasks, the
        // first gives 0 and shows nothing, the second gives 1.
        const int percent = int(read * 100 / total);
        if (percent != shown) {
            shown = percent;
            progress->setText(std::to_string(percent) + "% Completed");
            progress->setPercent(percent);
        }
    }
    // Takes the last, partly filled batch; after a cancel this is what keeps the rows added since
    // the previous commit.
    if (transaction.active())
        transaction.commit();
    tasks.send("QUICKSCAN=off");
    // sch is a const reference in this function, so the buffer is restored through files.
    files.record<data::SCHEDULE>() = keptTask;
    us = keptDetail;
    return added;
}

} // namespace tasks
