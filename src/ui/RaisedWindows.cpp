#include "ui/RaisedWindows.h"

#include "ui/ActivationOrder.h"
#include "ui/LogicalThreads.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>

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

// How long after a window of the program closed under the keyboard a raised window's coming by the keyboard is
// taken as the window manager handing the keyboard on, not as the user's choice.
constexpr std::chrono::milliseconds HandedOnTime{10000};
// The keyboard may come back to a window of the program first (asked for by the program as the window closed) and
// be handed on to a raised window by the window manager only then: a raised window's coming so soon after is still
// the window manager's doing.
constexpr std::chrono::milliseconds CameBackSettleTime{2000};

struct Raised {
    bool hasKeyboard = false;
    bool given = false; // the user gave it the keyboard: a click, or the keyboard brought to it
    std::chrono::steady_clock::time_point since;
    LastInput last = LastInput::None;
};

// The window the user goes back to when the closing one goes: the window that opened it, else the window the user
// was in before it. A raised window was opened by the program: the keyboard goes back to where the user was.
QWidget* successorOf(QWidget& closing) {
    if (QWidget* parent = closing.parentWidget(); parent && !IsRaised(closing)) {
        QWidget* opener = parent->window();
        if (opener->isVisible() && !opener->isMinimized() && GivenByUser(*opener))
            return opener;
    }
    return ActivationOrder::Beneath(closing);
}

// A filter on the whole application, so that it sees a key before the shortcuts and every control of the window.
class KeyGuard final : public QObject {
public:
    std::map<const QWidget*, Raised> windows;
    std::map<const QWidget*, QPointer<QWidget>> held; // a window held and the box that holds it

    // The held window the widget belongs to, directly or through a menu it opened; held.end() when none.
    std::map<const QWidget*, QPointer<QWidget>>::const_iterator heldOf(const QWidget* widget) const {
        while (widget) {
            const QWidget* window = widget->window();
            if (const auto found = held.find(window); found != held.end())
                return found;
            // A menu belongs to the window that opened it; any other window (the box over it) is a window of its own.
            if (window->windowType() != Qt::Popup)
                break;
            widget = window->parentWidget();
        }
        return held.end();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (!held.empty() && refusedByHold(*widget, *event))
            return true;
        if (type == QEvent::Hide) {
            noteClosing(*widget, *event);
            return false;
        }
        if (type == QEvent::WindowActivate && widget->isWindow())
            lastActive_ = widget;
        const auto found = windows.find(widget->window());
        if (found == windows.end()) {
            if (type == QEvent::WindowActivate && widget->isWindow() && closedUnderKeyboard_ &&
                !closedUnderKeyboard_->cameBack)
                closedUnderKeyboard_->cameBack = clockNow(); // the keyboard came to a window of the program
            return false;
        }
        Raised& raised = found->second;
        switch (type) {
        case QEvent::WindowActivate:
            if (widget->isWindow())
                activated(*widget, raised);
            return false;
        case QEvent::WindowDeactivate:
            if (widget->isWindow()) {
                raised.hasKeyboard = false;
                raised.since = clockNow();
            }
            return false;
        case QEvent::MouseButtonPress:
            raised.last = LastInput::Click;
            raised.given = true;
            if (!raised.hasKeyboard && widget->window()->isActiveWindow()) {
                raised.hasKeyboard = true;
                raised.since = clockNow();
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        if (!raised.hasKeyboard || clockNow() - raised.since < KeyboardSettleTime) {
            event->accept(); // taken here: no shortcut acts on it either
            return true;
        }
        raised.last = LastInput::Key; // through the shortcuts or pressed in a control
        return false;
    }

private:
    struct Closed {
        QPointer<QWidget> successor;
        std::chrono::steady_clock::time_point at;
        std::optional<std::chrono::steady_clock::time_point> cameBack; // to a window of the program, since

        bool handedOn(std::chrono::steady_clock::time_point now) const {
            return cameBack ? now - *cameBack <= CameBackSettleTime : now - at <= HandedOnTime;
        }
    };
    std::optional<Closed> closedUnderKeyboard_;
    QPointer<QWidget> lastActive_;

    // A window of the program that goes while it has the keyboard: the window manager may hand the keyboard on to a
    // raised window (the one that came up last behind it) rather than to the window the user goes back to.
    void noteClosing(QWidget& widget, const QEvent& event) {
        // The window the keyboard was last in, whether or not the toolkit still counts it active as it hides.
        if (event.spontaneous() || !widget.isWindow() || lastActive_ != &widget)
            return;
        lastActive_ = nullptr;
        closedUnderKeyboard_ = Closed{successorOf(widget), clockNow(), std::nullopt};
    }

    void activated(QWidget& window, Raised& raised) {
        raised.since = clockNow();
        const std::optional<Closed> closed = std::exchange(closedUnderKeyboard_, std::nullopt);
        if (!closed || !closed->handedOn(raised.since)) {
            raised.hasKeyboard = true;
            raised.given = true;
            return;
        }
        // Handed on by the window manager: it takes no key, and the keyboard goes back where the user was, unless
        // the user clicks it meanwhile.
        raised.hasKeyboard = false;
        raised.given = false;
        QTimer::singleShot(0, this, [this, at = QPointer<QWidget>(&window), to = closed->successor] {
            const auto still = at ? windows.find(at.data()) : windows.end();
            if (still == windows.end() || still->second.given || !at->isActiveWindow())
                return;
            if (to && to->isVisible())
                to->activateWindow();
        });
    }

    // Input for a window held by a raised box is refused, as by the owner of a modal box.
    bool refusedByHold(QWidget& widget, QEvent& event) {
        const auto holding = heldOf(&widget);
        if (holding == held.end())
            return false;
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            QApplication::beep();
            if (holding->second)
                holding->second->raise();
            return true;
        case QEvent::ShortcutOverride:
            event.accept(); // no shortcut of the window acts either
            return true;
        case QEvent::Close:
            if (!event.spontaneous() || !widget.isWindow())
                return false;
            event.ignore(); // the close box of a held window does nothing
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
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

bool GivenByUser(const QWidget& window) {
    const auto found = guard().windows.find(&window);
    return found == guard().windows.end() || found->second.given;
}

HoldOwners::HoldOwners(const std::vector<QWidget*>& owners, QWidget& box) {
    KeyGuard& keys = guard();
    for (QWidget* owner : owners)
        if (owner && !keys.held.contains(owner)) {
            owners_.emplace_back(owner);
            keys.held.emplace(owner, &box);
            gone_.push_back(
                QObject::connect(owner, &QObject::destroyed, &keys, [&keys, owner] { keys.held.erase(owner); }));
        }
    // A menu left open would act for them.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (keys.heldOf(popup) == keys.held.end())
            break;
        popup->close();
    }
    for (const QPointer<QWidget>& owner : owners_) {
        std::vector<QWidget*> bars;
        for (QMenuBar* bar : owner->findChildren<QMenuBar*>())
            bars.push_back(bar);
        for (QToolBar* bar : owner->findChildren<QToolBar*>())
            bars.push_back(bar);
        for (QWidget* bar : bars)
            if (bar->isEnabled()) {
                bar->setEnabled(false);
                disabled_.emplace_back(bar);
            }
    }
}

HoldOwners::~HoldOwners() {
    KeyGuard& keys = guard();
    for (const QMetaObject::Connection& connection : gone_)
        QObject::disconnect(connection);
    for (const QPointer<QWidget>& owner : owners_)
        if (owner)
            keys.held.erase(owner.data());
    for (const QPointer<QWidget>& bar : disabled_)
        if (bar)
            bar->setEnabled(true);
}

bool HoldOwners::Holds(const QWidget& window) {
    return guard().held.contains(&window);
}

LastInput LastInputOf(const QWidget& window) {
    const auto found = guard().windows.find(&window);
    return found == guard().windows.end() ? LastInput::None : found->second.last;
}

void SetSettleClock(SettleClock clock) {
    settleClock() = std::move(clock);
}

} // namespace ui
