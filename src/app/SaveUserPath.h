#pragma once
// Every user who runs the program has a USERS row: the first run under a user name adds one, with the folder the
// program runs in. Every user's password is known to the event log as a secret from the start.

#include "common/EventLog.h"
#include "runtime/DataFile.h"

#include <filesystem>
#include <string_view>

namespace engine {

// users: the USERS file (its record buffer kept as the caller had it), opened and closed again here unless it is open
// already. A blank user name adds nothing.
runtime::ErrorCode SaveUserPath(runtime::DataFile& users, std::string_view user,
                                const std::filesystem::path& sourcePath);

// Users' passwords are kept as their hashes: one an older version kept as typed is replaced now, and becomes a
// secret of the log for this run (a task's command line may hold one). The file is used as SaveUserPath uses it.
void HideUserPasswords(runtime::DataFile& users, EventLog& log);

} // namespace engine
