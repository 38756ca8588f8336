#pragma once
// Date keys for one control, an in-place edit control over a list cell: the same keys as RQQuickEnDateClass.

#include "runtime/Clock.h"
#include "treelist/QuickEnDateKeys.h"

#include <memory>

class QWidget;

namespace treelist {

class SEIPQuickEnDateClass {
public:
    explicit SEIPQuickEnDateClass(const runtime::Clock* clock = nullptr);
    ~SEIPQuickEnDateClass();

    // Watches the control for the date keys.
    void SetupAlertKeys(QWidget& control);
    bool TakeEvent(QWidget* control, int keycode);

private:
    const runtime::Clock* clock_;
    std::unique_ptr<KeyWatcher> watcher_;
};

} // namespace treelist
