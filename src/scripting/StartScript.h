#pragma once
// StartScript: plays the steps of a script file from a "Start Script" step. Each row of the file becomes a queue
// entry as a task's steps do, due after the last entry already queued and spaced by the delay between steps, and the
// running-script queue is rebuilt so that the file's steps come before the rest of the running script ("Insert"),
// replace it ("Jump to") or follow it with an end marker of their own ("Append"). Entry 1, the "Start Script" step
// being run, is not part of the rebuilt queue.

#include "data/QvRecords.h"
#include "runtime/Clock.h"
#include "scripting/ScriptQueue.h"
#include "scripting/ScriptSteps.h"
#include "ui/Dialogs.h"

#include <cstdint>
#include <string_view>

namespace engine {

// The first letters of the modes; any other letter jumps.
inline constexpr char kInsertMode = 'I';
inline constexpr char kJumpMode = 'J';
inline constexpr char kAppendMode = 'A';

struct StartScriptContext {
    ScriptQueue& queue;
    scripts::ScriptFile& file;
    ui::Dialogs& dialogs;
    const runtime::Clock& clock;
    std::int32_t GlobalDelay = 0;
    std::uint64_t HandleWord = 0; // the program started last
    data::LONG TaskID = 0;        // the task the running script belongs to; the file's steps carry it
};

// Answers whether the queue was rebuilt: false when the file could not be opened or the reading was cancelled, and
// the queue is then as it was.
bool StartScript(const StartScriptContext& context, std::string_view file, std::string_view mode);

} // namespace engine
