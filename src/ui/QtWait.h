#pragma once
// What a box or menu shown on Qt widgets needs of the logical threads: the window it belongs to, and a wait of the
// asking thread until the user is done with it, while the other threads' windows go on.

#include "ui/LogicalThreads.h"

#include <QObject>

#include <vector>

class QWidget;

namespace ui {

// The window of the innermost procedure on the current logical thread; nullptr when none is open.
QWidget* currentOwner();
// The windows of every procedure open on the current logical thread.
std::vector<QWidget*> currentWindows();

// Suspends the current logical thread while a mouse button is down (a few seconds at most): a press that took the
// focus from a field ends in its click before the field's check can put a box in the way of the release.
void waitUntilButtonsUp();

// Suspends the current logical thread until the sender sends the signal. Call it after the sender is shown.
template <class Sender, class Signal> void waitForSignal(const Sender* sender, Signal signal) {
    bool done = false;
    const int number = LogicalThreads::instance().current().number();
    QObject::connect(sender, signal, sender, [&done, number] {
        done = true;
        if (LogicalThread* thread = LogicalThreads::instance().find(number))
            LogicalThreads::instance().wake(*thread);
    });
    LogicalThreads::instance().waitUntil([&done] { return done; });
}

} // namespace ui
