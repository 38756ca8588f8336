#pragma once
// What the two date-key classes share on Qt widgets: which controls are date entries, the runtime key code of a
// key press, and putting the date a key gives into a control as typed input.

#include "runtime/Clock.h"
#include "treelist/QuickDateKeys.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace treelist {

// An entry whose picture (its "picture" property) is a date picture, or a date spin box; not read-only.
bool IsDateEntry(const QWidget* control);

// The runtime key code of a key press (key | 256 Shift | 512 Ctrl | 1024 Alt), with the keypad's plus and minus
// as their own keys; 0 for a key outside the date keys' range.
int KeycodeOf(const QKeyEvent& event);

// Puts the date the key gives into the control and marks it changed, so it is accepted as typed input when the
// user leaves it. False when the key gives no date (the control keeps its text).
bool ApplyDateKey(QWidget* control, DateKey key, const runtime::Clock& clock);

// Hands the key presses of the controls it watches to a handler; a true answer swallows the key.
class KeyWatcher : public QObject {
public:
    explicit KeyWatcher(std::function<bool(QWidget*, int)> handler) : handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QWidget*, int)> handler_;
};

} // namespace treelist
