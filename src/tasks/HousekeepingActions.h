#pragma once
// The database housekeeping: deleting disabled or completed tasks with their steps, emptying the to-do list,
// deleting steps whose task is gone, and giving the current user a row of every dated task. Each works on the
// thread's data files and answers whether it got through; failures are told through the dialogs given.

#include "data/QvFileSet.h"
#include "ui/Dialogs.h"

#include <cstdint>
#include <string_view>

namespace tasks {

enum class TaskFlag { Disabled, Completed };

// Deletes every task with the flag set and the steps of those tasks, plain deletes (no cascade), in one transaction
// over SCHEDULE and SCRIPTING: the tasks are found first, then deleted by number. Answers the tasks deleted, or -1
// when nothing was (the transaction failed and the error was shown).
std::int64_t ClearTasks(data::QvFileSet& files, TaskFlag flag, ui::Dialogs& dialogs);

// Deletes every to-do item in one transaction; false (and the error shown) when nothing was.
bool ClearToDoList(data::QvFileSet& files, ui::Dialogs& dialogs);

// Deletes every script step whose task no longer exists, as one statement; answers the steps deleted, or -1 on a
// failure (shown).
std::int64_t VerifyLinks(data::QvFileSet& files, ui::Dialogs& dialogs);

// Adds a QVUSD row for the user to every task with a date and a time, with the task's run state; a task that has one
// for the user keeps it. Cancel in the progress window keeps the rows added. Answers the rows added.
std::int64_t AssignCurrentUserToAllTasks(data::QvFileSet& files, std::string_view user, ui::Dialogs& dialogs);

} // namespace tasks
