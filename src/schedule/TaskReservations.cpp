/*
 * Recognises task rows that were reserved but never filled, and deletes them. The removal walks
 * two keys to gather row positions, then reads each row again, tests it with the same predicate
 * and deletes it through its relations. It works in the shared SCHEDULE record buffer, so it saves
 * that buffer first and restores it last.
 */
#include "schedule/TaskReservations.h"

#include "runtime/FixedText.h"

#include <vector>

namespace tasks {

bool IsUnfilledReservation(const data::SCHEDULE& task) {
    // The mark alone decides, even for a row that already holds a type or a date.
    if (task.OriginalID == ReservedTaskMark)
        return true;
    return task.Disabled && !task.Completed && task.Date == 0 && task.Time == 0 &&
           runtime::clip(runtime::text(task.TaskType)).empty() &&
           runtime::clip(runtime::text(task.Description)).empty();
}

int RemoveUnfilledReservations(data::QvFileSet& files) {
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    data::SCHEDULE& task = files.record<data::SCHEDULE>();
    const runtime::DataFile::Snapshot kept = file.saveBuffer();
    // Both kinds are found by key: the marked ones by their mark, the blank ones among the disabled rows of no date.
    std::vector<runtime::Position> found;
    file.clear();
    task.OriginalID = ReservedTaskMark;
    if (file.setFromBuffer(data::SCHEDULE::KeyOriginalID) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError && task.OriginalID == ReservedTaskMark)
            found.push_back(file.position());
    file.clear();
    task.Disabled = 1;
    // Marked rows are skipped in this walk, as the first one has already listed them.
    if (file.setFromBuffer(data::SCHEDULE::KeyDateEnabled) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError && task.Disabled == 1 && task.Date == 0 && task.Time == 0)
            if (task.OriginalID != ReservedTaskMark && IsUnfilledReservation(task))
                found.push_back(file.position());
    int removed = 0;
    // Deleting waits until both walks are done, so neither steps through rows that are going away.
    // A row that can no longer be read or has been filled since is passed over.
    for (const runtime::Position& row : found)
        if (file.reget(row) == runtime::ErrorCode::NoError && IsUnfilledReservation(task) &&
            files.Relate<data::SCHEDULE>().Delete(false) == runtime::Level::Benign)
            ++removed;
    file.restoreBuffer(kept);
    return removed;
}

} // namespace tasks
