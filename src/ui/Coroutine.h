#pragma once
// A stackful coroutine on the one GUI thread: a body that runs on a stack of its own until it suspends, and goes
// on from there when resumed. Every logical thread of the window layer runs in one, so a procedure can wait for
// its window's events (or for a message box) in the middle of its code while the other logical threads go on.

#include <cstddef>
#include <functional>

#include <ucontext.h>

namespace ui {

class Coroutine {
public:
    static constexpr std::size_t DefaultStackSize = std::size_t(8) << 20;

    explicit Coroutine(std::function<void()> body, std::size_t stackSize = DefaultStackSize);
    // A coroutine must have finished, or never have started, when it is destroyed.
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Runs the body until it suspends or ends; returns to the caller then. Not while it is running already.
    void resume();
    bool running() const { return state_ == State::Running; }
    bool finished() const { return state_ == State::Finished; }

    // Called from inside the body: goes back to whoever resumed it.
    static void suspend();
    // The coroutine whose body runs now; nullptr on the ordinary stack.
    static Coroutine* current();

private:
    enum class State { Ready, Running, Suspended, Finished };

    static void entry(unsigned high, unsigned low);
    void switchOut(bool finishing);

    std::function<void()> body_;
    State state_ = State::Ready;
    void* stack_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::size_t stackSize_ = 0;
    ucontext_t context_{};
    ucontext_t resumer_{};
    Coroutine* outer_ = nullptr; // the coroutine that resumed this one, if any
    // The resumer's stack, kept for the address sanitizer's stack switching notes.
    const void* resumerStackBottom_ = nullptr;
    std::size_t resumerStackSize_ = 0;
};

} // namespace ui
