#include "ui/WindowEvents.h"

#include "ui/Controls.h"
#include "ui/LogicalThread.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// A key the window alerts (a shortcut of its own) that is also the mnemonic of a button it shows presses the
// button: the shortcut stands aside while the button is there, else the two would only take turns at the focus.
// Asked before each key is matched against the shortcuts.
void giveButtonsTheirKeys(QWidget* window) {
    if (!window)
        return;
    std::vector<QKeySequence> mnemonics;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && button->window() == window)
            if (QKeySequence mnemonic = QKeySequence::mnemonic(button->text()); !mnemonic.isEmpty())
                mnemonics.push_back(mnemonic);
    for (QShortcut* shortcut : window->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
        shortcut->setEnabled(std::find(mnemonics.begin(), mnemonics.end(), shortcut->key()) == mnemonics.end());
}

// Alt with a printable key that no shortcut of the window took: the controls would take it as the bare key (an
// entry types the letter, a list or drop list jumps to it). Ctrl+Alt stays: some keyboards type with it.
bool unclaimedAltKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) &&
           !key.text().isEmpty() && key.text().front().isPrint();
}

// Return or Enter on a push button that has the keyboard presses that button: the window's default button takes them
// only where no push button has the keyboard (a form opened to delete puts it on Cancel, so a Return typed by habit
// deletes nothing).
QAbstractButton* pressedByReturn(QObject* watched, const QKeyEvent& key) {
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
        (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !IsPushButton(button))
        return nullptr;
    return button->isEnabled() && button->isVisible() && button->hasFocus() ? button : nullptr;
}

// The entry a list opens in one of its cells to edit it in place.
bool isCellEditor(const QObject* parent, const QObject* child) {
    auto* viewport = qobject_cast<const QWidget*>(parent);
    auto* list = viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return list && list->viewport() == viewport && child->isWidgetType();
}

// The button of the window shown down (pressed by its mnemonic).
QAbstractButton* downButton(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isDown() && button->window() == window)
            return button;
    return nullptr;
}

} // namespace

void enqueueTo(int thread, const QueuedEvent& event) {
    if (LogicalThread* target = LogicalThreads::instance().find(thread))
        target->enqueue(event);
}

QObject* controlOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return object;
    if (qobject_cast<QRadioButton*>(widget))
        if (QWidget* group = OptionGroupOf(widget))
            return group;
    if (qobject_cast<QLineEdit*>(widget) && widget->parentWidget() &&
        (qobject_cast<QComboBox*>(widget->parentWidget()) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget())))
        return widget->parentWidget();
    return widget;
}

void WindowEvents::enqueue(int number, QObject* control, int keycode) {
    enqueueTo(thread_, QueuedEvent{number, control, window_, keycode});
}

void WindowEvents::finished(QObject* control) {
    if (control != aside_)
        enqueue(event::Accepted, control);
}

bool KeyHold::eventFilter(QObject* watched, QEvent* event) {
    return events_.holdsKey(watched, event);
}

WindowEvents::~WindowEvents() {
    if (holding_)
        QCoreApplication::instance()->removeEventFilter(&keyHold_);
}

void WindowEvents::pressed(QObject* control) {
    enqueue(event::Accepted, control);
    pressSeen_ = true;
    hold();
}

void WindowEvents::hold() {
    if (holding_)
        return;
    holding_ = true;
    QCoreApplication::instance()->installEventFilter(&keyHold_);
}

bool WindowEvents::holdsKey(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!holding_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !manager_.window_ || widget->window() != manager_.window_)
        return false;
    if (type == QEvent::ShortcutOverride)
        event->accept(); // claimed, so the key comes as a key press and waits with the others
    else
        held_.emplace_back(static_cast<QKeyEvent*>(event)->clone());
    return true;
}

void WindowEvents::settle() {
    if (!holding_ || (shortcutPress_ && shortcutPress_->isDown()))
        return;
    LogicalThread* thread = LogicalThreads::instance().find(thread_);
    if (thread && thread->waits(window_, event::Accepted))
        return;
    holding_ = false;
    shortcutPress_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(&keyHold_);
    // A key that presses a button again leaves the rest waiting behind that press.
    while (!holding_ && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        // A window the press opened on this thread takes them, as it takes the keys typed once it is up.
        WindowManager* front = thread && thread->innermost() ? thread->innermost() : &manager_;
        QWidget* target = front->Window() ? front->Window()->focusWidget() : nullptr;
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            continue;
        if (key->type() == QEvent::KeyPress &&
            qt_sendShortcutOverrideEvent(target, key->timestamp(), key->key(), key->modifiers(), key->text(),
                                         key->isAutoRepeat(), ushort(key->count())))
            continue;
        QCoreApplication::sendEvent(target, key.get());
    }
}

bool WindowEvents::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) {
        switch (event->type()) {
        case QEvent::Close:
            // The procedure decides whether its window closes.
            event->ignore();
            enqueue(event::CloseWindow, nullptr);
            return true;
        case QEvent::KeyPress:
            // Reaches the window only when no control took it. Taken here, before a dialog's own Escape hides
            // the window behind the procedure's back.
            if (isEscape(*static_cast<QKeyEvent*>(event))) {
                manager_.TakeEscape();
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            giveButtonsTheirKeys(manager_.window_);
            break;
        case QEvent::Move:
            enqueue(event::Moved, nullptr);
            break;
        case QEvent::Resize:
            enqueue(event::Sized, nullptr);
            break;
        case QEvent::WindowStateChange: {
            const auto before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if (widget->isMinimized() && !(before & Qt::WindowMinimized))
                enqueue(event::Iconized, nullptr);
            else if (!widget->isMinimized() && !widget->isMaximized() &&
                     (before & (Qt::WindowMinimized | Qt::WindowMaximized)))
                enqueue(event::Restored, nullptr);
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride)
        giveButtonsTheirKeys(manager_.window_);
    else if (event->type() == QEvent::Shortcut) {
        // A mnemonic shows its button down for a moment before the click: keys typed from the key on wait.
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        QAbstractButton* button = qobject_cast<QAbstractButton*>(watched);
        // The button, not the prompt beside an entry that underlines the same letter.
        const bool ambiguous = shortcut->isAmbiguous();
        if (ambiguous)
            button = PressButtonOfMnemonic(manager_.window_, shortcut->key()) ? downButton(manager_.window_) : nullptr;
        if (button) {
            hold();
            shortcutPress_ = button;
            pressSeen_ = false;
            // A button whose press queues nothing (one that opens a menu) lets the keys go once it is up.
            QObject::connect(
                button, &QAbstractButton::released, this,
                [this] {
                    QTimer::singleShot(0, this, [this] {
                        if (!pressSeen_)
                            settle();
                    });
                },
                Qt::SingleShotConnection);
        }
        if (ambiguous && button)
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (QAbstractButton* button = pressedByReturn(watched, key)) {
            button->click();
            return true;
        }
        return unclaimedAltKey(key);
    } else if (event->type() == QEvent::ChildPolished) {
        // A cell's entry, made as its editing starts, takes keys as every other entry of the window does.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (isCellEditor(watched, child))
            child->installEventFilter(this);
    } else if (event->type() == QEvent::FocusIn) {
        aside_ = nullptr;
        clicked_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason ? watched : nullptr;
        enqueue(event::Selected, controlOf(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // A box or another window coming up takes the focus for a while: the user has not left the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        aside_ = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ? controlOf(watched) : nullptr;
        if (aside_)
            return false;
        // A multi-line entry is accepted when the user leaves it changed.
        if (auto* edit = qobject_cast<QTextEdit*>(watched); edit && edit->document()->isModified()) {
            edit->document()->setModified(false);
            enqueue(event::Accepted, edit);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched); plain && plain->document()->isModified()) {
            plain->document()->setModified(false);
            enqueue(event::Accepted, plain);
        }
    }
    return false;
}

bool WindowEvents::isEscape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ui
