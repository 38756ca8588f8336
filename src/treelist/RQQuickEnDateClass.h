#pragma once
// Date keys for every date entry of a window: keypad plus and minus, "T", "M", "H", "Y" and "R" (see
// QuickDateKeys.h) change the entry's date as if it had been typed. A window sets it up in a line:
//     dateKeys_.Init(*Window());

#include "runtime/Clock.h"
#include "treelist/QuickEnDateKeys.h"

#include <memory>

class QWidget;

namespace treelist {

class RQQuickEnDateClass {
public:
    RQQuickEnDateClass();
    ~RQQuickEnDateClass();

    // Watches the date entries among the window's controls (those not read-only). Today comes from the clock
    // (the system's when none is given).
    void Init(QWidget& window, const runtime::Clock* clock = nullptr);
    // Acts on a date key pressed in a date entry; true when the key was taken.
    bool TakeEvent(QWidget* control, int keycode);
    void Kill();

private:
    const runtime::Clock* clock_ = nullptr;
    std::unique_ptr<KeyWatcher> watcher_;
};

} // namespace treelist
