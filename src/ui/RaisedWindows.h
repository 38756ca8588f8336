#pragma once
// Windows the program raises by itself rather than at the user's word: the boxes, questions and reminders of a task
// falling due. Such a window comes up on top without taking the keyboard from the window the user is typing in, and
// a key reaches it only once it has had the keyboard for a moment: a key typed for the window over it, or the one
// it came up beside, never acts on it. A click acts at once.

#include <chrono>
#include <functional>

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

// How the user last acted on a raised window: none yet, a key or a click.
enum class LastInput { None, Key, Click };
LastInput LastInputOf(const QWidget& window);

// The clock the settle time is measured on; tests set their own (nullptr: the steady clock).
using SettleClock = std::function<std::chrono::steady_clock::time_point()>;
void SetSettleClock(SettleClock clock);

} // namespace ui
