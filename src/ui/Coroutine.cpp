#include "ui/Coroutine.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define VELMORA_ASAN_FIBERS 1
#endif

namespace ui {

namespace {
thread_local Coroutine* active = nullptr;

// Tells the address sanitizer that the stack is about to change (it tracks stacks to find overflows).
void startSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] std::size_t size) {
#ifdef VELMORA_ASAN_FIBERS
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

void finishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** oldBottom,
                  [[maybe_unused]] std::size_t* oldSize) {
#ifdef VELMORA_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fakeStack, oldBottom, oldSize);
#endif
}
} // namespace

Coroutine::Coroutine(std::function<void()> body, std::size_t stackSize) : body_(std::move(body)) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    stackSize_ = (stackSize + page - 1) / page * page;
    mappedSize_ = stackSize_ + page;
    // Pages are committed only when touched; the lowest one is a guard, so an overflow faults at once.
    stack_ = mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                  -1, 0);
    if (stack_ == MAP_FAILED)
        std::abort();
    mprotect(stack_, page, PROT_NONE);
#ifdef VELMORA_ASAN_FIBERS
    // The sanitizer may still hold poison for this range from whatever was mapped here before.
    __asan_unpoison_memory_region(static_cast<char*>(stack_) + page, stackSize_);
#endif
    getcontext(&context_);
    context_.uc_stack.ss_sp = static_cast<char*>(stack_) + page;
    context_.uc_stack.ss_size = stackSize_;
    context_.uc_link = nullptr;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&context_, reinterpret_cast<void (*)()>(&Coroutine::entry), 2, unsigned(self >> 32),
                unsigned(self & 0xffffffffu));
}

Coroutine::~Coroutine() {
    if (stack_ && stack_ != MAP_FAILED) {
#ifdef VELMORA_ASAN_FIBERS
        // Whatever the system maps here next (a file, a heap block) must not inherit this stack's poison.
        __asan_unpoison_memory_region(stack_, mappedSize_);
#endif
        munmap(stack_, mappedSize_);
    }
}

Coroutine* Coroutine::current() {
    return active;
}

void Coroutine::resume() {
    if (state_ == State::Running || state_ == State::Finished)
        return;
    state_ = State::Running;
    outer_ = active;
    active = this;
    void* fakeStack = nullptr;
    startSwitch(&fakeStack, static_cast<char*>(context_.uc_stack.ss_sp), stackSize_);
    swapcontext(&resumer_, &context_);
    finishSwitch(fakeStack, nullptr, nullptr);
    active = outer_;
}

void Coroutine::suspend() {
    Coroutine* self = active;
    if (!self)
        return;
    self->switchOut(false);
}

void Coroutine::switchOut(bool finishing) {
    state_ = finishing ? State::Finished : State::Suspended;
    void* fakeStack = nullptr;
    // A finishing coroutine leaves its stack for good: the sanitizer may forget it (no fake stack to keep).
    startSwitch(finishing ? nullptr : &fakeStack, resumerStackBottom_, resumerStackSize_);
    swapcontext(&context_, &resumer_);
    // Resumed again.
    finishSwitch(fakeStack, &resumerStackBottom_, &resumerStackSize_);
}

void Coroutine::entry(unsigned high, unsigned low) {
    auto* self = reinterpret_cast<Coroutine*>((std::uintptr_t(high) << 32) | std::uintptr_t(low));
    finishSwitch(nullptr, &self->resumerStackBottom_, &self->resumerStackSize_);
    self->body_();
    self->body_ = nullptr;
    self->switchOut(true);
}

} // namespace ui
