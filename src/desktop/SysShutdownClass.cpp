/*
 * Between Init and Kill a watcher turns the session's messages into calls of QueryEndSession and
 * EndSession, which post an event to the logical thread noted by Init and return the answers given
 * there. The watcher's lifetime is the listening: making it connects everything, destroying it
 * lets go.
 */
#include "desktop/SysShutdownClass.h"

#include "desktop/TerminationSignals.h"
#include "ui/LogicalThreads.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

namespace desktop {

// The session's messages: its save request, its quit request (which would otherwise close every window behind the
// owner's back) and the end signals.
class SessionWatch : public QObject {
public:
    explicit SessionWatch(SysShutdownClass& owner) : owner_(owner) {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
                // Zero alone cancels; a query answer of 1 leaves the session manager to go on.
                if (owner_.QueryEndSession() == 0)
                    manager.cancel();
            });
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
        TerminationSignals::instance().setHandler([this](int) { owner_.EndSession(); });
    }
    ~SessionWatch() override {
        // The stored handler captures this object, so it must be gone before the object is;
        // signals that come later wait in TerminationSignals.
        TerminationSignals::instance().setHandler({});
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        owner_.EndSession();
        // True swallows the event, so the application's own handling of Quit does not run.
        return true;
    }

private:
    SysShutdownClass& owner_;
};

SysShutdownClass::SysShutdownClass() = default;

SysShutdownClass::~SysShutdownClass() {
    Kill();
}

void SysShutdownClass::Init(long retValQuery, long retValEnd, EndHandler onEnd) {
    RetValQuery = retValQuery;
    RetValEnd = retValEnd;
    Thread = ui::LogicalThreads::instance().current().number();
    onEnd_ = std::move(onEnd);
    // Last, so the answers, thread and handler are in place before a message can arrive.
    watch_ = std::make_unique<SessionWatch>(*this);
}

void SysShutdownClass::Kill() {
    watch_.reset();
    onEnd_ = {};
}

long SysShutdownClass::QueryEndSession() {
    ui::LogicalThreads::instance().post(EVENT::QueryEndSession, Thread);
    return RetValQuery;
}

long SysShutdownClass::EndSession() {
    ui::LogicalThreads::instance().post(EVENT::EndSession, Thread);
    if (onEnd_)
        onEnd_();
    return RetValEnd;
}

} // namespace desktop
