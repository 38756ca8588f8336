/*
 * Lets Qt's event loop drive the X session, processing its events when the connection's socket
 * becomes readable.
 */
#include "desktop/X11EventPump.h"

#include "platform/X11Session.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace desktop {

X11EventPump::X11EventPump(std::shared_ptr<platform::X11Session> session)
    : session_(std::move(session)),
      notifier_(std::make_unique<QSocketNotifier>(session_->connectionNumber(), QSocketNotifier::Read)) {
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { session_->processPendingEvents(); });
    // Events already read into the queue no longer make the socket readable, so they are handled
    // before the loop sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { session_->processQueuedEvents(); });
}

X11EventPump::~X11EventPump() = default;

} // namespace desktop
