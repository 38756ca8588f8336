/*
 * Puts one key watcher on the date entries a window holds when Init runs and turns their date keys
 * into date changes. Controls created after Init are not watched.
 */
#include "treelist/RQQuickEnDateClass.h"

#include "runtime/SystemClock.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

namespace treelist {

RQQuickEnDateClass::RQQuickEnDateClass() = default;
RQQuickEnDateClass::~RQQuickEnDateClass() = default;

void RQQuickEnDateClass::Init(QWidget& window, const runtime::Clock* clock) {
    // The clock is kept by pointer, so one that is passed in must live as long as keys can arrive.
    clock_ = clock ? clock : &runtime::SystemClock::instance();
    watcher_ =
        std::make_unique<KeyWatcher>([this](QWidget* control, int keycode) { return TakeEvent(control, keycode); });
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsDateEntry(control))
            continue;
        control->installEventFilter(watcher_.get());
        if (auto* spin = qobject_cast<QDateEdit*>(control))
            if (QLineEdit* inner = spin->findChild<QLineEdit*>())
                inner->installEventFilter(watcher_.get());
    }
}

bool RQQuickEnDateClass::TakeEvent(QWidget* control, int keycode) {
    const auto key = DateKeyOf(keycode);
    // A control may have become read-only since Init.
    if (!key || !clock_ || !IsDateEntry(control))
        return false;
    ApplyDateKey(control, *key, *clock_);
    return true; // a date key never types its character into a date
}

void RQQuickEnDateClass::Kill() {
    // Deleting the watcher ends the watching, as Qt drops a destroyed filter from the objects it
    // was installed on.
    watcher_.reset();
}

} // namespace treelist
