#pragma once
// Windows the program raises by itself rather than at the user's word: the boxes, questions and reminders of a task
// falling due. Such a window comes up on top without taking the keyboard from the window the user is typing in, and
// a key reaches it only once it has had the keyboard for a moment: a key typed for the window over it, or the one
// it came up beside, never acts on it. A click acts at once. It takes keys only from the user's hand (a click, the
// window manager's switch): when a window of the program closes under the keyboard and the window manager hands the
// keyboard on to a raised window, the keyboard goes back to the window that opened the one that closed, and the
// raised window takes no key until the user gives it the keyboard.
// While a box the program raised holds the logical thread that waits for it, that thread's windows refuse the user's
// input as the owner of a modal box does (HoldOwners), without the box taking the keyboard.

#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// How long a raised window must have had the keyboard before a key reaches it.
inline constexpr std::chrono::milliseconds KeyboardSettleTime{1000};

// A scope on the current logical thread in which the windows and boxes that open are raised by the program (true)
// or by the user (false: an event of a window the user works in, inside the program's scope).
class RaisedByProgram {
public:
    explicit RaisedByProgram(bool raised = true);
    ~RaisedByProgram();
    RaisedByProgram(const RaisedByProgram&) = delete;
    RaisedByProgram& operator=(const RaisedByProgram&) = delete;

    // Whether a window opened now on the current logical thread is raised by the program.
    static bool now();

private:
    int thread_;
    bool previous_;
};

// Readies a window not yet shown as raised by the program: shown without the keyboard, its keys held back until it
// has had the keyboard for KeyboardSettleTime.
void ShowRaised(QWidget& window);
bool IsRaised(const QWidget& window);
// Whether the user has given the window the keyboard (or it is no raised window): a raised window that only fell the
// keyboard when another window closed is no window to give it back to.
bool GivenByUser(const QWidget& window);

// For its life the windows given refuse clicks, keys and the close box; their menu bars and tool bars show disabled
// and a menu open on them closes. A click on them brings the box up over them.
class HoldOwners {
public:
    HoldOwners(const std::vector<QWidget*>& owners, QWidget& box);
    ~HoldOwners();
    HoldOwners(const HoldOwners&) = delete;
    HoldOwners& operator=(const HoldOwners&) = delete;

    // Whether the window refuses input now.
    static bool Holds(const QWidget& window);

private:
    std::vector<QPointer<QWidget>> owners_;
    std::vector<QPointer<QWidget>> disabled_; // the bars this hold disabled
    std::vector<QMetaObject::Connection> gone_;
};

// How the user last acted on a raised window: none yet, a key or a click.
enum class LastInput { None, Key, Click };
LastInput LastInputOf(const QWidget& window);

// The clock the settle time is measured on; tests set their own (nullptr: the steady clock).
using SettleClock = std::function<std::chrono::steady_clock::time_point()>;
void SetSettleClock(SettleClock clock);

} // namespace ui
