#pragma once
// The running-script queue: the script steps waiting to run, in execution order, each with the moment after which
// it may run and the handle of the program started last when it was queued. Entry 1 is the current step. Scripts
// are appended by the task runner and by script files, consumed one step per tick by the interpreter, and read by
// the running-script viewer on its own thread, so every use goes through one lock.
//
// Each entry carries a serial number of its own, so that the interpreter removes or rewrites the step it ran even
// when another thread changed the queue meanwhile.

#include "data/QvRecords.h"
#include "runtime/Moment.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The action of the entry that ends one queued script; its other step fields are blank.
inline constexpr std::string_view kEndOfScript = "**End**";

struct ScriptQueueEntry {
    data::SCRIPTING step;
    std::int32_t DueDate = 0; // the step runs once the current moment is strictly later than this one
    std::int32_t DueTime = 0;
    std::uint64_t HandleWord = 0; // the program started last when the entry was made (0: none)
    std::uint64_t serial = 0;     // given by the queue

    runtime::Moment due() const { return {DueDate, DueTime}; }
};

// A blank step with the action given (the end marker, or a step a test builds).
data::SCRIPTING BlankStep(std::string_view action);

class ScriptQueue {
public:
    // Runs use(entries) with the queue locked and returns what it returns. Entries added inside must be given a
    // serial with stamp().
    template <class Use> auto with(Use&& use) {
        Told told{*this, 0}; // tells after the lock is let go
        std::lock_guard lock(mutex_);
        told.serial = lastSerial_;
        return use(entries_);
    }
    // A new serial for an entry about to be added inside with().
    std::uint64_t stamp(ScriptQueueEntry& entry) { return entry.serial = ++lastSerial_; }

    void append(ScriptQueueEntry entry);
    std::optional<ScriptQueueEntry> first();
    std::optional<ScriptQueueEntry> last();
    std::optional<ScriptQueueEntry> find(std::uint64_t serial);
    // Writes the entry back in place of the one with its serial; false when that one is gone.
    bool replace(const ScriptQueueEntry& entry);
    // Removes the entry with that serial; false when it is gone.
    bool remove(std::uint64_t serial);
    std::size_t size();
    bool empty() { return size() == 0; }
    // A copy of every entry, for a viewer.
    std::vector<ScriptQueueEntry> entries();

    // Empties the queue (the frame's "Stop Active Scripts").
    void StopScripts();

    // Called, on whatever thread changed it, once steps were added: the tick that runs them may be waiting. Set
    // before the queue is shared.
    void SetOnSteps(std::function<void()> told) { onSteps_ = std::move(told); }

private:
    struct Told {
        ScriptQueue& queue;
        std::uint64_t serial; // the last serial given before the change
        ~Told() { queue.tell(serial); }
    };
    void tell(std::uint64_t before);

    std::function<void()> onSteps_;
    std::mutex mutex_;
    std::vector<ScriptQueueEntry> entries_;
    std::uint64_t lastSerial_ = 0;
};

// How a step is described in the event log, the status bar and the viewer: its description, with the password of
// a transfer command hidden.
std::string DescribeScriptStep(const data::SCRIPTING& step);

// The running due moment moved past one step as the steps are queued: a "Wait..." step adds its seconds (or nothing
// when its condition is "or"/"either", which then clears its armed limit), a test or "...End If" adds nothing, any
// other step the delay between steps. The moment is normalised.
void AdvanceRunningMoment(data::SCRIPTING& step, runtime::Moment& running, std::int32_t globalDelay);

// The reference moment of an "If Time Elapsed..." step, from the moment its seconds count from: its date goes into
// SecondsToWait and its time into TimeElapsed. Answers false (step unchanged) for other steps.
bool SetElapsedReference(data::SCRIPTING& step, runtime::Moment from);

// The moment a number of hundredths after another, normalised; held at the limits of the day count.
runtime::Moment MomentAfter(runtime::Moment from, std::int64_t hundredths);

} // namespace engine
