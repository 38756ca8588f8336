#pragma once
// The mouse and the keyboard as the window system hands them to the program: through the widget's window, so the
// application's button state, focus on a click, shortcuts and mnemonics work as they do for a person. A press and
// its release are separate steps, so a test can look at the program while a button is held down.

#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's own entry points for synthetic window-system input (what its test library uses).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT bool qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace testsupport {

inline int nextInputTimestamp() {
    static int timestamp = 0;
    timestamp += 5000; // far enough apart that no two clicks make a double click
    return timestamp;
}

// The left button pressed (down) or released over the middle of the widget.
inline void mouseButton(QWidget* widget, bool down) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = widget->mapTo(top, widget->rect().center());
    const QPointF global = window->mapToGlobal(local.toPoint());
    if (down)
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                            nextInputTimestamp());
    qt_handleMouseEvent(window, local, global, down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                        down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier,
                        nextInputTimestamp());
}

// A key pressed and released in the window that has the keyboard.
inline void keyStroke(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWindow* handle = window->window()->windowHandle();
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, mods, text, false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, mods, text, false, 1);
}

// Each character of the text typed as its own key.
inline void typeText(QWidget* window, const QString& text) {
    for (const QChar c : text)
        keyStroke(window, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode()),
                  c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
}

} // namespace testsupport
