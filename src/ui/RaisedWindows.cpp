#include "ui/RaisedWindows.h"

#include "ui/LogicalThreads.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <map>

namespace ui {

namespace {

// The logical threads inside a scope, and whether the windows they open now are raised by the program.
std::map<int, bool>& scopes() {
    static std::map<int, bool> threads;
    return threads;
}

SettleClock& settleClock() {
    static SettleClock clock;
    return clock;
}

std::chrono::steady_clock::time_point clockNow() {
    return settleClock() ? settleClock()() : std::chrono::steady_clock::now();
}

struct Raised {
    bool hasKeyboard = false;
    std::chrono::steady_clock::time_point since;
    LastInput last = LastInput::None;
};

// A filter on the whole application, so that it sees a key before the shortcuts and every control of the window.
class KeyGuard final : public QObject {
public:
    std::map<const QWidget*, Raised> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::WindowActivate &&
            type != QEvent::WindowDeactivate && type != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto found = widget ? windows.find(widget->window()) : windows.end();
        if (found == windows.end())
            return false;
        Raised& raised = found->second;
        switch (type) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (widget->isWindow()) {
                raised.hasKeyboard = type == QEvent::WindowActivate;
                raised.since = clockNow();
            }
            return false;
        case QEvent::MouseButtonPress:
            raised.last = LastInput::Click;
            return false;
        default:
            break;
        }
        if (!raised.hasKeyboard || clockNow() - raised.since < KeyboardSettleTime) {
            event->accept(); // taken here: no shortcut acts on it either
            return true;
        }
        raised.last = LastInput::Key; // through the shortcuts or pressed in a control
        return false;
    }
};

KeyGuard& guard() {
    static KeyGuard* keys = [] {
        auto* made = new KeyGuard;
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *keys;
}

} // namespace

RaisedByProgram::RaisedByProgram(bool raised)
    : thread_(LogicalThreads::instance().current().number()), previous_(now()) {
    scopes()[thread_] = raised;
}

RaisedByProgram::~RaisedByProgram() {
    if (previous_)
        scopes()[thread_] = true;
    else
        scopes().erase(thread_);
}

bool RaisedByProgram::now() {
    const auto found = scopes().find(LogicalThreads::instance().current().number());
    return found != scopes().end() && found->second;
}

void ShowRaised(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    KeyGuard& keys = guard();
    if (keys.windows.emplace(&window, Raised{}).second)
        QObject::connect(&window, &QObject::destroyed, &keys, [&keys, at = &window] { keys.windows.erase(at); });
}

bool IsRaised(const QWidget& window) {
    return guard().windows.contains(&window);
}

LastInput LastInputOf(const QWidget& window) {
    const auto found = guard().windows.find(&window);
    return found == guard().windows.end() ? LastInput::None : found->second.last;
}

void SetSettleClock(SettleClock clock) {
    settleClock() = std::move(clock);
}

} // namespace ui
