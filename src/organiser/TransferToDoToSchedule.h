#pragma once
// "TransferToDoToSchedule": a new reminder task made from the to-do item in the thread's TODO buffer: its text as
// the description, its notes and state as the message, due tomorrow at this time. The task editor opens on it, on
// the caller's thread, for the user to complete and save; the item itself is not changed.

#include "data/QvRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace organiser {

// The task's message: the notes, then "Completed " and the date (when done) or "Priority " and the number, then
// the resolution when there is one; each part ends with a line break. At most 4096 bytes.
std::string TransferMessage(std::string_view notes, std::string_view resolution, std::int32_t completionDate,
                            int priority);

// Fills the SCHEDULE buffer and its message from the TODO buffer, then calls the task editor.
void TransferToDoToSchedule();

} // namespace organiser
