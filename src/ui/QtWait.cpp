/*
 * Finds the widgets behind the current logical thread's open procedures, and suspends that thread
 * while a mouse button is held.
 */
#include "ui/QtWait.h"

#include "ui/WindowManager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

namespace ui {

QWidget* currentOwner() {
    WindowManager* window = LogicalThreads::instance().current().innermost();
    return window ? window->Window() : nullptr;
}

std::vector<QWidget*> currentWindows() {
    std::vector<QWidget*> windows;
    for (WindowManager* window : LogicalThreads::instance().current().windows())
        if (window->Window())
            windows.push_back(window->Window());
    return windows;
}

void waitUntilButtonsUp() {
    constexpr int PollMs = 20;
    constexpr qint64 LongestMs = 5000; // a release the program never hears of holds nothing up for long
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    // The timer keeps the number, not a pointer, and looks the thread up at each tick, so a thread
    // that is gone is simply not woken.
    const int number = LogicalThreads::instance().current().number();
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(PollMs);
    QObject::connect(&poll, &QTimer::timeout, [number] {
        if (LogicalThread* thread = LogicalThreads::instance().find(number))
            LogicalThreads::instance().wake(*thread);
    });
    // The release itself wakes nobody here: a tick every 20 ms wakes the thread so that the
    // condition is tested again.
    poll.start();
    LogicalThreads::instance().waitUntil(
        [&waited] { return QGuiApplication::mouseButtons() == Qt::NoButton || waited.elapsed() > LongestMs; });
}

} // namespace ui
