/*
 * Applies date keys to an in-place date entry, through an event filter or a direct call to
 * TakeEvent.
 */
#include "treelist/SEIPQuickEnDateClass.h"

#include "runtime/SystemClock.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

namespace treelist {

SEIPQuickEnDateClass::SEIPQuickEnDateClass(const runtime::Clock* clock)
    : clock_(clock ? clock : &runtime::SystemClock::instance()),
      watcher_(
          std::make_unique<KeyWatcher>([this](QWidget* control, int keycode) { return TakeEvent(control, keycode); })) {
}

SEIPQuickEnDateClass::~SEIPQuickEnDateClass() = default;

void SEIPQuickEnDateClass::SetupAlertKeys(QWidget& control) {
    control.installEventFilter(watcher_.get());
    // The date edit's inner line edit is a widget of its own, so it is watched too.
    if (auto* spin = qobject_cast<QDateEdit*>(&control))
        if (QLineEdit* inner = spin->findChild<QLineEdit*>())
            inner->installEventFilter(watcher_.get());
}

bool SEIPQuickEnDateClass::TakeEvent(QWidget* control, int keycode) {
    const auto key = DateKeyOf(keycode);
    if (!key || !IsDateEntry(control))
        return false;
    ApplyDateKey(control, *key, *clock_);
    return true;
}

} // namespace treelist
