/*
 * Keeps the program's top-level windows in the order they last had the keyboard and names the one
 * to return to when a window closes. Focus changes feed the list through activated; Opening starts
 * the tracking on its first call and marks the window, and Beneath reads both the list and the
 * mark.
 */
#include "ui/ActivationOrder.h"

#include "ui/RaisedWindows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace ui {

namespace {
// Set on a window that opened while the keyboard was in one of the program's windows.
constexpr char OpenedOverOurs[] = "openedOverOwnWindow";

// Newest last.
std::vector<QPointer<QWidget>>& order() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void activated(QWindow* handle) {
    if (!handle)
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowHandle() == handle) {
            auto& windows = order();
            // The window is taken out before it is added again, so it stands once, at the end;
            // windows deleted since, whose pointers are now null, go too.
            std::erase_if(windows, [window](const QPointer<QWidget>& kept) { return !kept || kept == window; });
            windows.emplace_back(window);
            return;
        }
}

void track() {
    static bool tracking = false;
    if (tracking || !qApp)
        return;
    tracking = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &activated);
    // The window that already has the focus sends no change, so it is entered by hand.
    activated(QGuiApplication::focusWindow());
}
} // namespace

void ActivationOrder::Opening(QWidget& window) {
    track();
    window.setProperty(OpenedOverOurs, QApplication::activeWindow() != nullptr);
}

QWidget* ActivationOrder::Beneath(const QWidget& closing) {
    if (QApplication::activeWindow() != &closing || !closing.property(OpenedOverOurs).toBool())
        return nullptr;
    const auto& windows = order();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (QWidget* window = *it;
            window && window != &closing && window->isVisible() && !window->isMinimized() && GivenByUser(*window))
            return window;
    return nullptr;
}

} // namespace ui
