/*
 * Queues the events of one logical thread in order of arrival: enqueue adds one and wakes the
 * thread, and take hands them out by window.
 */
#include "ui/LogicalThread.h"

#include "ui/Events.h"
#include "ui/LogicalThreads.h"

#include <algorithm>

namespace ui {

LogicalThread::LogicalThread(int number) : number_(number) {
    if (number == 0) {
        context_ = &runtime::ThreadContext::current();
    } else {
        ownContext_ = std::make_unique<runtime::ThreadContext>(number);
        context_ = ownContext_.get();
    }
}

void LogicalThread::enqueue(const QueuedEvent& event) {
    const bool coalesced = event.number == event::Timer || event.number == event::Moved || event.number == event::Sized;
    // Only number and window are compared, so a repeat's keycode is dropped with it, and no second
    // wake is asked.
    if (coalesced && std::any_of(queue_.begin(), queue_.end(), [&](const QueuedEvent& waiting) {
            return waiting.number == event.number && waiting.window == event.window;
        }))
        return;
    queue_.push_back(event);
    LogicalThreads::instance().wake(*this);
}

bool LogicalThread::waits(int window, int number) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const QueuedEvent& event) { return event.window == window && event.number == number; });
}

std::optional<QueuedEvent> LogicalThread::take(int window) {
    while (!queue_.empty()) {
        QueuedEvent event = queue_.front();
        // Removed before the test: with events for windows 5 and 0 queued, take(7) discards the
        // first and returns the second.
        queue_.pop_front();
        if (event.window == 0 || event.window == window)
            return event;
    }
    return std::nullopt;
}

} // namespace ui
