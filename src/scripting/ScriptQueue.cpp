/*
 * Keeps the list of steps waiting to run and works out the moments they wait for. The queue's
 * methods pass a small function to with(), which runs it under the lock, so each search and the
 * change that depends on it are one step to other threads. Entries come back as copies and are
 * found again by serial, since positions shift as steps are removed. The free functions below
 * touch no queue: they compute due moments and log text from the step they are given.
 */
#include "scripting/ScriptQueue.h"

#include "runtime/FixedText.h"
#include "scripting/CompanionPrograms.h"
#include "scripting/DescribeScriptItem.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr std::string_view kWaitPrefix = "Wait";
constexpr std::string_view kTestMark = "...";
constexpr std::string_view kElapsedTestPrefix = "If T";
constexpr std::string_view kConditionOr = "or";
constexpr std::string_view kConditionEither = "either";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

auto bySerial(std::uint64_t serial) {
    return [serial](const ScriptQueueEntry& entry) { return entry.serial == serial; };
}

} // namespace

data::SCRIPTING BlankStep(std::string_view action) {
    data::SCRIPTING step;
    data::clearRecord(step);
    runtime::setText(step.Action, action);
    return step;
}

// Called from the destructor of Told, which with() declares before its lock guard and which is
// therefore destroyed after it. The mutex is free by then, so it can be locked again here, and the
// callback may itself use the queue.
void ScriptQueue::tell(std::uint64_t before) {
    if (!onSteps_)
        return;
    std::uint64_t now = 0;
    {
        std::lock_guard lock(mutex_);
        now = lastSerial_;
    }
    // Only stamp() moves the last serial, so removing, replacing or emptying tells nobody. A step
    // added by another thread between the two locks also counts, so one addition may be told
    // twice.
    if (now != before)
        onSteps_();
}

void ScriptQueue::append(ScriptQueueEntry entry) {
    with([&](std::vector<ScriptQueueEntry>& entries) {
        // Overwrites whatever serial the caller's entry carried.
        stamp(entry);
        entries.push_back(std::move(entry));
    });
}

std::optional<ScriptQueueEntry> ScriptQueue::first() {
    return with([](const std::vector<ScriptQueueEntry>& entries) -> std::optional<ScriptQueueEntry> {
        if (entries.empty())
            return std::nullopt;
        return entries.front();
    });
}

std::optional<ScriptQueueEntry> ScriptQueue::last() {
    return with([](const std::vector<ScriptQueueEntry>& entries) -> std::optional<ScriptQueueEntry> {
        if (entries.empty())
            return std::nullopt;
        return entries.back();
    });
}

std::optional<ScriptQueueEntry> ScriptQueue::find(std::uint64_t serial) {
    return with([&](const std::vector<ScriptQueueEntry>& entries) -> std::optional<ScriptQueueEntry> {
        const auto it = std::find_if(entries.begin(), entries.end(), bySerial(serial));
        if (it == entries.end())
            return std::nullopt;
        return *it;
    });
}

bool ScriptQueue::replace(const ScriptQueueEntry& entry) {
    return with([&](std::vector<ScriptQueueEntry>& entries) {
        const auto it = std::find_if(entries.begin(), entries.end(), bySerial(entry.serial));
        if (it == entries.end())
            return false;
        *it = entry;
        return true;
    });
}

bool ScriptQueue::remove(std::uint64_t serial) {
    return with([&](std::vector<ScriptQueueEntry>& entries) {
        const auto it = std::find_if(entries.begin(), entries.end(), bySerial(serial));
        if (it == entries.end())
            return false;
        entries.erase(it);
        return true;
    });
}

std::size_t ScriptQueue::size() {
    return with([](const std::vector<ScriptQueueEntry>& entries) { return entries.size(); });
}

std::vector<ScriptQueueEntry> ScriptQueue::entries() {
    return with([](const std::vector<ScriptQueueEntry>& entries) { return entries; });
}

void ScriptQueue::StopScripts() {
    // Swapping with a temporary also gives up the vector's storage. The serial counter keeps its
    // value, so a serial held from before cannot match a later entry.
    with([](std::vector<ScriptQueueEntry>& entries) { std::vector<ScriptQueueEntry>().swap(entries); });
}

std::string DescribeScriptStep(const data::SCRIPTING& step) {
    // The hiding is done on a copy; the step that will run keeps its full command.
    data::SCRIPTING shown = step;
    runtime::setText(shown.Command, CommandForLog(runtime::text(step.Command)));
    return scripts::DescribeScriptItem(shown);
}

void AdvanceRunningMoment(data::SCRIPTING& step, runtime::Moment& running, std::int32_t globalDelay) {
    const std::string_view action = runtime::text(step.Action);
    // Tested before the "..." mark, so a wait whose action contains the mark still adds its
    // seconds. A wait adds no global delay on top.
    if (startsWith(action, kWaitPrefix)) {
        const std::string condition = runtime::lower(runtime::text(step.DDEApplicationName));
        if (condition == kConditionOr || condition == kConditionEither)
            step.TimeElapsed = 0; // the limit is armed when the step first runs
        else
            running = MomentAfter(running, std::int64_t{step.SecondsToWait} * runtime::kSecond);
    } else if (action.find(kTestMark) == std::string_view::npos) {
        running = MomentAfter(running, globalDelay);
    }
    running = runtime::normalized(running);
}

bool SetElapsedReference(data::SCRIPTING& step, runtime::Moment from) {
    if (!startsWith(runtime::text(step.Action), kElapsedTestPrefix))
        return false;
    // Computed before either field is written, because TimeElapsed is both the input in seconds
    // and the place for the resulting time. A second call on the same step would take that time
    // for seconds.
    const runtime::Moment reference = MomentAfter(from, std::int64_t{step.TimeElapsed} * runtime::kSecond);
    step.SecondsToWait = reference.date;
    step.TimeElapsed = reference.time;
    return true;
}

runtime::Moment MomentAfter(runtime::Moment from, std::int64_t hundredths) {
    std::int64_t days = hundredths / runtime::kDay;
    // With a time of kDay - 100 and kDay + 300 hundredths to add, days starts at 1 and time
    // becomes kDay + 200; the carry below then gives 2 days and a time of 200.
    std::int64_t time = std::int64_t{from.time} + hundredths % runtime::kDay;
    days += time / runtime::kDay; // keeps the time within one day either way before normalising
    time %= runtime::kDay;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // The day sum is clamped in 64 bits before narrowing, so a huge wait stops at the last day
    // instead of wrapping round.
    runtime::Moment moment{static_cast<std::int32_t>(std::clamp(std::int64_t{from.date} + days, lo, hi)),
                           static_cast<std::int32_t>(time)};
    return runtime::normalized(moment);
}

} // namespace engine
