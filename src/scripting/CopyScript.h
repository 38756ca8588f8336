#pragma once
// The copy of a task's script steps onto another task: the target's steps are replaced by the source's, each row
// copied whole with only its task number changed, all in one transaction so that a failure leaves the target's old
// steps in place.

#include "runtime/DataFile.h"

#include <cstdint>

namespace engine {

// Steps copied at most from one task.
inline constexpr int MaxCopiedSteps = 10000;
// How long the copy waits for another writer of the file.
inline constexpr int CopyScriptLockWaitSeconds = 2;

// scripting: the open SCRIPTING file (its record buffer kept as the caller had it). Copying a task onto itself
// leaves it without steps.
runtime::ErrorCode CopyScript(runtime::DataFile& scripting, std::int32_t source, std::int32_t target);

} // namespace engine
