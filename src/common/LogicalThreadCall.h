#pragma once
// Blocking work of a logical thread (a file read through, a mail exchange) run on a worker OS thread: the calling
// logical thread waits for its result while every other one (the frame's scheduler tick among them) goes on. Called
// outside any logical thread, the work runs in place.

#include "common/WorkerCall.h"
#include "ui/LogicalThreads.h"

#include <functional>
#include <utility>

namespace engine {

// Wakes the current logical thread when the worker is done, and lets it wait for that meanwhile.
EventPump LogicalThreadPump();

// Run on the worker before its work; empty in the program. A test sets it to hold the work until events of its own
// have been handled, so that the order it checks happens by construction rather than by the machine's speed.
std::function<void()>& OffLogicalThreadHold();

template <typename Result> Result OffLogicalThread(std::function<Result()> call) {
    if (ui::LogicalThreads::instance().current().number() == 0)
        return call();
    return WorkerCall<Result>(
        [call = std::move(call), hold = OffLogicalThreadHold()] {
            if (hold)
                hold();
            return call();
        },
        LogicalThreadPump());
}

} // namespace engine
