/*
 * Links lookup buttons to their neighbours and presses them from the keyboard. Init walks the
 * window in tab order, records the pairs and puts this object as event filter on both halves; the
 * filter then clicks the button of the pair that got the key. Kill takes the filters off again,
 * and runs before each new Init and on destruction.
 */
#include "desktop/AutoLookupClass.h"

#include "ui/Controls.h"
#include "ui/KeyCodes.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace desktop {

namespace {
constexpr char LookupCaption[] = "...";
}

AutoLookupClass::~AutoLookupClass() {
    Kill();
}

void AutoLookupClass::Init(QWidget* window, int key) {
    Kill();
    LookupKey = key;
    QWidget* before = nullptr;
    for (QWidget* widget : ui::TabOrder(window)) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // A lookup button that comes first in tab order has nothing before it and gets no pair.
        if (button && button->text() == QLatin1String(LookupCaption) && before) {
            pairs_.push_back(Pair{before, button});
            before->installEventFilter(this);
            button->installEventFilter(this);
        }
        before = widget;
    }
}

void AutoLookupClass::Kill() {
    for (const Pair& pair : pairs_) {
        // Either half may have been destroyed since Init; its QPointer is then null.
        if (pair.entry)
            pair.entry->removeEventFilter(this);
        if (pair.button)
            pair.button->removeEventFilter(this);
    }
    pairs_.clear();
}

bool AutoLookupClass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) != ui::keycode::toKeySequence(LookupKey))
        return false;
    // With the button disabled or gone no pair matches, and the key goes on to the control as
    // usual.
    for (const Pair& pair : pairs_)
        if ((pair.entry == watched || pair.button == watched) && pair.button && pair.button->isEnabled()) {
            // Qt asks with ShortcutOverride before it sends the key press. Accepting claims the
            // key, and the click waits for the KeyPress that follows, so one stroke clicks once.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // the key is ours here, not a window shortcut's
                return true;
            }
            pair.button->click();
            return true;
        }
    return false;
}

} // namespace desktop
