#pragma once
// The events of a window procedure (WindowManager) as they leave Qt: the filter on its window and controls, the
// control an event is for, and the hand-off to the window's logical thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGui/qtguiglobal.h>

#include <deque>
#include <memory>

class QAbstractButton;
class QEvent;
class QKeyEvent;

// Offers a key to the shortcuts as a key from the keyboard is (the object may claim it first); true when a shortcut
// took it. Part of QtGui; Qt's own test library sends keys through it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace ui {

class WindowManager;
struct QueuedEvent;

void enqueueTo(int thread, const QueuedEvent& event);

// The control a Qt widget stands for: a radio of an option group is the group, the line edit inside a drop
// combo is the combo.
QObject* controlOf(QObject* object);

class WindowEvents;

// Takes a window's keys while they wait: a filter on the whole application, ahead of the shortcuts and of every
// control, those without a filter of their own included.
class KeyHold : public QObject {
public:
    explicit KeyHold(WindowEvents& events) : events_(events) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowEvents& events_;
};

// Turns what happens to a window and its controls into events on the window's logical thread.
class WindowEvents : public QObject {
public:
    WindowEvents(WindowManager& manager, int thread, int window)
        : manager_(manager), thread_(thread), window_(window) {}
    ~WindowEvents() override;

    void enqueue(int number, QObject* control, int keycode = 0);
    // An entry's editing ended: accepted unless the focus only went aside.
    void finished(QObject* control);
    // A button was pressed. The procedure acts on it when its thread next runs, which may move the focus (a page
    // turned, a field brought forward): keys typed meanwhile wait for that, as the user typed them after the press.
    void pressed(QObject* control);
    // Once the procedure has taken every press, the keys that waited go, in order, where the focus is now.
    void settle();
    // The control the user last put the focus on with the mouse, while it keeps it.
    QObject* clicked() const { return clicked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class KeyHold;

    static bool isEscape(const QKeyEvent& key);
    void hold();
    bool holdsKey(QObject* watched, QEvent* event);

    WindowManager& manager_;
    int thread_;
    int window_;
    QObject* aside_ = nullptr; // the control the focus went aside from
    bool holding_ = false;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    QPointer<QAbstractButton> shortcutPress_; // a button its mnemonic shows pressed; its click comes after
    bool pressSeen_ = false;                  // the click came: the procedure's thread settles
    QPointer<QObject> clicked_;
    KeyHold keyHold_{*this};
};

} // namespace ui
