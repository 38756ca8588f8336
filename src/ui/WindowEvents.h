#pragma once
// The events of a window procedure (WindowManager) as they leave Qt: the filter on its window and controls, the
// control an event is for, and the hand-off to the window's logical thread.

#include <QObject>

class QEvent;
class QKeyEvent;

namespace ui {

class WindowManager;
struct QueuedEvent;

void enqueueTo(int thread, const QueuedEvent& event);

// The control a Qt widget stands for: a radio of an option group is the group, the line edit inside a drop
// combo is the combo.
QObject* controlOf(QObject* object);

// Turns what happens to a window and its controls into events on the window's logical thread.
class WindowEvents : public QObject {
public:
    WindowEvents(WindowManager& manager, int thread, int window)
        : manager_(manager), thread_(thread), window_(window) {}

    void enqueue(int number, QObject* control, int keycode = 0);
    // An entry's editing ended: accepted unless the focus only went aside.
    void finished(QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isEscape(const QKeyEvent& key);

    WindowManager& manager_;
    int thread_;
    int window_;
    QObject* aside_ = nullptr; // the control the focus went aside from
};

} // namespace ui
