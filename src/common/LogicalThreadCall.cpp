/*
 * Lets a logical thread wait for a worker: wake raises a flag and posts to the application's
 * thread, and handleEvents waits for that flag.
 */
#include "common/LogicalThreadCall.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <memory>

namespace engine {

std::function<void()>& OffLogicalThreadHold() {
    static std::function<void()> hold;
    return hold;
}

EventPump LogicalThreadPump() {
    const int thread = ui::LogicalThreads::instance().current().number();
    // Balanced by workEnded in the posted call, so wake must run once for each pump.
    ui::LogicalThreads::instance().workBegun();
    // Shared by both functions, so it lives as long as either.
    auto ready = std::make_shared<std::atomic<bool>>(false);
    EventPump pump;
    pump.wake = [ready, thread] {
        ready->store(true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [thread] {
                ui::LogicalThreads::instance().workEnded();
                // Looked up by number, as the thread may have ended by then.
                if (ui::LogicalThread* waiting = ui::LogicalThreads::instance().find(thread))
                    ui::LogicalThreads::instance().wake(*waiting);
            },
            Qt::QueuedConnection);
    };
    pump.handleEvents = [ready] { ui::LogicalThreads::instance().waitUntil([ready] { return ready->load(); }); };
    return pump;
}

} // namespace engine
