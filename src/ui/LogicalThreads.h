#pragma once
// The logical threads of the program, all run by the one GUI thread. Starting a procedure "on a thread of its
// own" gives it a new logical thread (a coroutine with its own context), which runs until it waits for an event;
// events posted to a thread wake it. Posting is safe from any OS thread (a worker hands its result back that way).

#include "ui/LogicalThread.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QObject;

namespace ui {

class LogicalThreads {
public:
    using Procedure = std::function<void()>;

    // Needs the application object; made on the GUI thread at first use.
    static LogicalThreads& instance();

    // Starts the procedure on a new logical thread, which runs as soon as the caller waits or yields. Answers
    // its number.
    int start(Procedure procedure);
    // The logical thread running now (thread 0 outside any).
    LogicalThread& current();
    LogicalThread* find(int number);
    // How many logical threads are running (thread 0 not counted).
    int count() const { return int(threads_.size()); }

    // Posts a user event to the innermost window of a thread, with a number it carries as its key code. False when
    // no such thread runs.
    bool post(int event, int thread, int keycode = 0);
    // Posts CloseDown to every thread, so that each closes its windows and ends.
    void closeDown();

    // Suspends the current logical thread until done() holds; it is asked again whenever the thread is woken.
    void waitUntil(const std::function<bool()>& done);
    // Lets every thread that is ready run once before the current one goes on.
    void yield();
    // Suspends the current logical thread for the time given; the other threads and every window go on meanwhile,
    // and the events posted to this one wait for it.
    void sleepFor(std::chrono::milliseconds time);
    // Makes a thread look at its queue again soon.
    void wake(LogicalThread& thread);

    // Work a thread waits for on a worker OS thread: begun before it waits, ended when the worker's result is back
    // (on the GUI thread). Meanwhile the program is not idle.
    void workBegun() { ++working_; }
    void workEnded() { --working_; }
    bool working() const { return working_ != 0; }

    // Nothing is ready to run: no thread waits to be resumed, nor for a worker.
    bool idle() const { return pendingWakes_ == 0 && working_ == 0; }
    // Starts the numbering at 1 again; only when no thread runs (a test that plays a fresh program).
    bool restartNumbering();

private:
    LogicalThreads();
    void queueResume(LogicalThread& thread);
    void resume(int number);
    void suspendCurrent();

    std::unique_ptr<QObject> dispatcher_;
    LogicalThread main_;
    std::map<int, std::unique_ptr<LogicalThread>> threads_;
    LogicalThread* current_ = nullptr;
    int next_ = 1;
    int pendingWakes_ = 0;
    int working_ = 0;
};

} // namespace ui
