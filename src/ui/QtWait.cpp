#include "ui/QtWait.h"

#include "ui/WindowManager.h"

namespace ui {

QWidget* currentOwner() {
    WindowManager* window = LogicalThreads::instance().current().innermost();
    return window ? window->Window() : nullptr;
}

} // namespace ui
