#pragma once
// One logical thread: a numbered context for one top-level procedure instance and the procedures it calls on its
// own thread (forms, pick lists, message boxes), with the queue of events that its windows receive. Thread 0 is
// the code that runs outside any logical thread (start-up, a test's body); the first procedure started gets 1.

#include "runtime/ThreadContext.h"
#include "ui/Coroutine.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace ui {

class WindowManager;

struct QueuedEvent {
    int number = 0;
    QObject* control = nullptr; // the control of a field event
    int window = 0;             // the window it is for; 0: whichever window of the thread is innermost
    int keycode = 0;
};

class LogicalThread {
public:
    int number() const { return number_; }
    runtime::ThreadContext& context() { return *context_; }

    // The windows open on this thread, the innermost (the one whose loop runs) last.
    const std::vector<WindowManager*>& windows() const { return windows_; }
    WindowManager* innermost() const { return windows_.empty() ? nullptr : windows_.back(); }

    // Queues an event for a window of this thread and wakes the thread. A timer, move or size event already
    // waiting for the same window is not queued twice.
    void enqueue(const QueuedEvent& event);
    // The next event for the window, dropping those meant for windows that are no longer the innermost (the
    // runtime does not deliver events to a window while a procedure it called is open).
    std::optional<QueuedEvent> take(int window);
    bool hasEvents() const { return !queue_.empty(); }
    // Whether an event of that number waits for the window.
    bool waits(int window, int number) const;
    // The program is closing down: every window loop of this thread ends.
    bool closingDown() const { return closingDown_; }

private:
    friend class LogicalThreads;
    friend class WindowManager;

    explicit LogicalThread(int number);

    int number_;
    std::unique_ptr<runtime::ThreadContext> ownContext_;
    runtime::ThreadContext* context_;
    std::unique_ptr<Coroutine> coroutine_; // none for thread 0
    std::deque<QueuedEvent> queue_;
    std::vector<WindowManager*> windows_;
    bool closingDown_ = false; // every window of the thread ends
    bool wakeQueued_ = false;
    unsigned resumes_ = 0;
    bool waiting_ = false; // thread 0 only: inside a nested event loop until woken
};

} // namespace ui
