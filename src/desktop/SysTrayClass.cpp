/*
 * Keeps one tray icon in step with the texts stored here and, when neither flag is set, hides its
 * window as it is minimised. Init adds the icon and puts an event filter on the window; the filter
 * queues calls of Iconized and Restore, which hide and show the window with the filter's changing
 * flag set, so their own state changes do not set it off again. Icon and tip pass through Prime
 * into NID on their way to the TrayIcon. Kill still calls that TrayIcon, so it must outlive the
 * Kill.
 */
#include "desktop/SysTrayClass.h"

#include "desktop/AppIcons.h"
#include "runtime/FixedText.h"
#include "ui/LogicalThreads.h"
#include "ui/RaisedWindows.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace desktop {

int TrayClickEvent(TrayClick click) {
    switch (click) {
    case TrayClick::LeftUp:
        return EVENT::TrayLeftClick;
    case TrayClick::LeftDoubleClick:
        return EVENT::TrayDoubleClick;
    case TrayClick::RightUp:
        return EVENT::TrayRightClick;
    case TrayClick::RightDoubleClick:
        break;
    }
    // A right double click leaves the switch by break, so the function returns a value on every
    // path.
    return EVENT::TrayRightDoubleClick;
}

// Watches the window's minimise and restore while the tray keeps it: a minimised window is hidden in the tray.
// The window's own loop still hears of the change.
class MinimizeHandlers : public QObject {
public:
    explicit MinimizeHandlers(SysTrayClass& tray) : tray_(tray) {}

    // Changes of state the tray makes itself are not the user's.
    bool changing = false;

protected:
    // The platform may report a change again later; each handler looks at the window as it is when it runs.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || changing || watched != tray_.Window())
            return false;
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        QWidget* window = tray_.Window();
        // Only the step into or out of the minimised state counts: normal to maximised matches
        // neither branch. The calls are queued so that the window finishes handling this event
        // before it is hidden or shown.
        if (window->isMinimized() && !(before & Qt::WindowMinimized))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (tray_.Window() && tray_.Window()->isMinimized())
                        tray_.Iconized();
                },
                Qt::QueuedConnection);
        else if (!window->isMinimized() && (before & Qt::WindowMinimized))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // A window that is still hidden is left alone; losing the minimised state does
                    // not by itself bring it out of the tray.
                    if (tray_.Window() && tray_.Window()->isVisible() && !tray_.Window()->isMinimized())
                        tray_.Restore();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    SysTrayClass& tray_;
};

SysTrayClass::SysTrayClass() = default;

SysTrayClass::~SysTrayClass() {
    if (tray_)
        Kill();
}

void SysTrayClass::Init(TrayIcon& tray, QWidget* window, long uid, std::string_view tip, std::string_view icon,
                        bool minimizeToTaskbar, bool noSubclassing) {
    tray_ = &tray;
    hWnd = window;
    UID = uid;
    MinimizeToTaskbar = minimizeToTaskbar;
    NoSubclassing = noSubclassing;
    AddIcon(tip, icon);
    if (!MinimizeToTaskbar && !NoSubclassing)
        registerHandlers();
}

void SysTrayClass::Kill() {
    if (!tray_)
        return;
    // The same test as in Init. AllowMinimize and DisallowMinimize change the flag together with
    // the filter, so it tells whether a filter may be installed.
    if (!NoSubclassing && !MinimizeToTaskbar)
        unregisterHandlers();
    // Must run before tray_ is cleared, since DeleteIcon reaches the icon through it.
    DeleteIcon();
    tray_ = nullptr;
    hWnd = nullptr;
}

void SysTrayClass::registerHandlers() {
    // A filter already in place is kept, so a repeated call does not install a second one.
    if (handlers_ || !hWnd)
        return;
    handlers_ = std::make_unique<MinimizeHandlers>(*this);
    hWnd->installEventFilter(handlers_.get());
}

void SysTrayClass::unregisterHandlers() {
    if (handlers_ && hWnd)
        hWnd->removeEventFilter(handlers_.get());
    // Queued calls of Iconized and Restore have the filter as their context object, so Qt drops
    // those still waiting when it is destroyed. hWnd turns null by itself if the window went
    // first.
    handlers_.reset();
}

void SysTrayClass::Prime() {
    NID.uID = UID;
    NID.icon = Icon;
    // Tip keeps the longer text, up to 255, while NID gets its own copy fitted to 63; GetTip
    // therefore still answers the longer one.
    NID.szTip = std::string(runtime::fitUtf8(Tip, TrayNotifyData::TipSize - 1));
}

bool SysTrayClass::AddIcon(std::string_view tip, std::string_view icon) {
    Tip = std::string(runtime::fitUtf8(tip, TextSize - 1));
    Icon = IconResourceName(runtime::fitUtf8(icon, TextSize - 1));
    Prime();
    // False without a tray or when the desktop refuses; Icon and Tip are stored either way.
    return tray_ && tray_->add(NID.icon, NID.szTip);
}

bool SysTrayClass::ChangeIcon(std::string_view icon) {
    const std::string name = IconResourceName(runtime::fitUtf8(icon, TextSize - 1));
    // Icon holds a converted resource name, so the new name is converted before the two are
    // compared.
    if (!AlwaysRefresh && name == Icon)
        return true;
    Icon = name;
    Prime();
    return tray_ && tray_->setIcon(NID.icon);
}

bool SysTrayClass::ChangeTip(std::string_view tip) {
    const std::string text(runtime::fitUtf8(tip, TextSize - 1));
    if (!AlwaysRefresh && text == Tip)
        return true;
    Tip = text;
    Prime();
    return tray_ && tray_->setTip(NID.szTip);
}

bool SysTrayClass::DeleteIcon() {
    return tray_ && tray_->remove();
}

void SysTrayClass::Hide() {
    if (hWnd)
        hWnd->hide();
}

void SysTrayClass::Unhide() {
    if (!hWnd)
        return;
    // Remembered rather than simply cleared afterwards, so a call made while the flag is already
    // set does not switch the filter back on too early.
    const bool wasChanging = handlers_ && handlers_->changing;
    if (handlers_)
        handlers_->changing = true;
    // Brought back by the program itself (a task's message), it leaves the keyboard where the user types.
    const bool raised = ui::RaisedByProgram::now();
    const bool withoutKeyboard = hWnd->testAttribute(Qt::WA_ShowWithoutActivating);
    // The attribute has to be set before the window is shown, and is put back afterwards so that a
    // later show by the user's action takes the keyboard as usual.
    hWnd->setAttribute(Qt::WA_ShowWithoutActivating, withoutKeyboard || raised);
    // Iconized leaves the minimised state on the hidden window, and a plain show would bring it
    // back still minimised.
    if (hWnd->isMinimized())
        hWnd->showNormal();
    else
        hWnd->show();
    hWnd->setAttribute(Qt::WA_ShowWithoutActivating, withoutKeyboard);
    hWnd->raise();
    if (!raised && !hWnd->isActiveWindow())
        hWnd->activateWindow();
    if (handlers_)
        handlers_->changing = wasChanging;
}

void SysTrayClass::Restore() {
    if (!NoSubclassing)
        Unhide();
}

// The window keeps its minimised state while hidden: clearing it here would have the window system map the
// hidden window again (an empty, unpainted window on screen). Unhide brings it back through showNormal.
void SysTrayClass::Iconized() {
    if (NoSubclassing || !hWnd)
        return;
    if (handlers_)
        handlers_->changing = true;
    hWnd->hide();
    if (handlers_)
        handlers_->changing = false;
}

void SysTrayClass::AllowMinimize() {
    if (NoSubclassing || MinimizeToTaskbar)
        return;
    // This stops later minimising from hiding the window; one already hidden stays so until
    // Unhide.
    unregisterHandlers();
    MinimizeToTaskbar = true;
}

void SysTrayClass::DisallowMinimize() {
    if (NoSubclassing || !MinimizeToTaskbar)
        return;
    registerHandlers();
    MinimizeToTaskbar = false;
}

namespace {
// The event goes to the logical thread that is current when the click is taken, not to one noted
// at Init.
void postToCurrentThread(int event) {
    ui::LogicalThreads& threads = ui::LogicalThreads::instance();
    threads.post(event, threads.current().number());
}
} // namespace

void SysTrayClass::TakeTrayLeftClick() {
    postToCurrentThread(EVENT::TrayLeftClick);
}

void SysTrayClass::TakeTrayLeftDoubleClick() {
    postToCurrentThread(EVENT::TrayDoubleClick);
}

void SysTrayClass::TakeTrayRightClick() {
    postToCurrentThread(EVENT::TrayRightClick);
}

} // namespace desktop
