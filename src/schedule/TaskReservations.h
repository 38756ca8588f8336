#pragma once
// The rows the task windows reserve a new task's number with (a disabled row written when the window opens, saved
// over when the task is saved, removed when the window is cancelled). A program killed while such a window was open
// leaves its row behind, half made: the next start removes it with what hangs on it, and never a task that was saved.

#include "data/QvFileSet.h"
#include "data/QvRecords.h"

namespace tasks {

// What a reservation row carries in SCH:OriginalID until a task is saved over it (a saved task's is its number).
inline constexpr data::LONG ReservedTaskMark = -1;

// Whether the row is a reservation no task was saved over: it carries the mark, or it is as blank as an older
// version's reservation of a new task was (disabled, without type, description, date or time).
bool IsUnfilledReservation(const data::SCHEDULE& task);

// Removes every unfilled reservation row with its script steps, user and contact rows; answers how many went. Only
// for a start, while no window of any program can hold a reservation.
int RemoveUnfilledReservations(data::QvFileSet& files);

} // namespace tasks
