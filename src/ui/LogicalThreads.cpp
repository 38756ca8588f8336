/*
 * Switches between coroutines on the GUI thread. Waking a thread queues a call on dispatcher_, and
 * when the event loop delivers it, resume makes the thread current and runs it until it suspends
 * or finishes. Waiting, yielding and sleeping go through waitUntil, which tests its condition
 * again after each resume, so a wake for another reason does no harm. Thread 0 has no coroutine
 * and runs a nested event loop instead.
 */
#include "ui/LogicalThreads.h"

#include "runtime/ReleaseMemory.h"
#include "ui/Events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace ui {

LogicalThreads& LogicalThreads::instance() {
    static LogicalThreads threads;
    return threads;
}

LogicalThreads::LogicalThreads() : dispatcher_(std::make_unique<QObject>()), main_(0) {
    current_ = &main_;
}

int LogicalThreads::start(Procedure procedure) {
    const int number = next_++;
    auto thread = std::unique_ptr<LogicalThread>(new LogicalThread(number));
    thread->coroutine_ = std::make_unique<Coroutine>(std::move(procedure));
    LogicalThread& started = *thread;
    threads_.emplace(number, std::move(thread));
    wake(started);
    return number;
}

LogicalThread& LogicalThreads::current() {
    return *current_;
}

LogicalThread* LogicalThreads::find(int number) {
    if (number == 0)
        return &main_;
    auto found = threads_.find(number);
    return found == threads_.end() ? nullptr : found->second.get();
}

bool LogicalThreads::post(int event, int thread, int keycode) {
    // Off the GUI thread the call is queued there and answers true before the thread is looked up,
    // so false reaches only callers on the GUI thread.
    if (QThread::currentThread() != dispatcher_->thread()) {
        QMetaObject::invokeMethod(
            dispatcher_.get(), [this, event, thread, keycode] { post(event, thread, keycode); }, Qt::QueuedConnection);
        return true;
    }
    LogicalThread* target = find(thread);
    if (!target)
        return false;
    target->enqueue(QueuedEvent{event, nullptr, 0, keycode});
    return true;
}

void LogicalThreads::closeDown() {
    for (auto& [number, thread] : threads_) {
        thread->closingDown_ = true;
        // This only queues resumes, so no thread finishes and leaves threads_ while the loop walks
        // it.
        thread->enqueue(QueuedEvent{event::CloseDown, nullptr, 0, 0});
    }
}

void LogicalThreads::wake(LogicalThread& thread) {
    if (thread.number_ != 0 && thread.coroutine_->running())
        return; // it looks at its queue before it suspends again
    if (thread.number_ == 0 && !thread.waiting_)
        return;
    queueResume(thread);
}

void LogicalThreads::queueResume(LogicalThread& thread) {
    if (thread.wakeQueued_)
        return;
    thread.wakeQueued_ = true;
    ++pendingWakes_;
    // The number is captured because the thread may be gone by delivery; find then answers null.
    const int number = thread.number_;
    QMetaObject::invokeMethod(
        dispatcher_.get(),
        [this, number] {
            --pendingWakes_;
            if (LogicalThread* woken = find(number)) {
                // Cleared before resuming, or a yield during the run would queue nothing and never
                // come back.
                woken->wakeQueued_ = false;
                resume(number);
            }
        },
        Qt::QueuedConnection);
}

void LogicalThreads::resume(int number) {
    LogicalThread* thread = find(number);
    if (!thread)
        return;
    ++thread->resumes_;
    if (number == 0) {
        thread->waiting_ = false; // its nested loop sees this and returns
        return;
    }
    if (thread->coroutine_->running() || thread->coroutine_->finished())
        return;
    LogicalThread* outer = current_;
    runtime::ThreadContext* outerContext = runtime::ThreadContext::makeCurrent(&thread->context());
    current_ = thread;
    thread->coroutine_->resume();
    current_ = outer;
    runtime::ThreadContext::makeCurrent(outerContext);
    if (thread->coroutine_->finished()) {
        // Destroys the thread together with its coroutine, so the pointer must not be used after
        // this.
        threads_.erase(number);
        // What the procedure read and built is free now: the program goes back to its size before the work.
        runtime::ReleaseFreeMemory();
    }
}

void LogicalThreads::suspendCurrent() {
    if (current_ != &main_) {
        Coroutine::suspend();
        return;
    }
    // Outside any logical thread there is no stack to leave: an event loop runs here until the wake comes.
    main_.waiting_ = true;
    while (main_.waiting_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void LogicalThreads::waitUntil(const std::function<bool()>& done) {
    while (!done())
        suspendCurrent();
}

void LogicalThreads::yield() {
    LogicalThread& self = current();
    // wake would ignore a running thread, so the resume is queued directly; a changed count shows
    // that it has come.
    const unsigned before = self.resumes_;
    // The resume is queued behind those of every thread already ready, so they run first.
    queueResume(self);
    waitUntil([&self, before] { return self.resumes_ != before; });
}

void LogicalThreads::sleepFor(std::chrono::milliseconds time) {
    const int number = current().number();
    bool elapsed = false;
    // elapsed lives on the sleeper's stack, which stays in place until the timer sets it, since
    // earlier wakes only suspend again.
    QTimer::singleShot(time, dispatcher_.get(), [this, number, &elapsed] {
        elapsed = true;
        if (LogicalThread* sleeper = find(number))
            wake(*sleeper);
    });
    waitUntil([&elapsed] { return elapsed; });
}

bool LogicalThreads::restartNumbering() {
    // With a number still in threads_, emplace in start would keep the old thread and destroy the
    // new one.
    if (!threads_.empty())
        return false;
    next_ = 1;
    return true;
}

} // namespace ui
