/*
 * Keeps one current-context pointer per OS thread and falls back on a thread_local context, made
 * on first need, while it is null.
 */
#include "runtime/ThreadContext.h"

namespace runtime {

namespace {
thread_local ThreadContext* currentContext = nullptr;

ThreadContext& osThreadContext() {
    thread_local ThreadContext context(0);
    return context;
}
} // namespace

ThreadContext::~ThreadContext() {
    // Popped one by one from the back, because std::vector's own destructor promises no order
    // among its elements.
    while (!slots_.empty())
        slots_.pop_back();
}

void* ThreadContext::find(std::type_index type) {
    for (auto& [key, slot] : slots_)
        if (key == type)
            return slot->data();
    return nullptr;
}

ThreadContext& ThreadContext::current() {
    return currentContext ? *currentContext : osThreadContext();
}

ThreadContext* ThreadContext::makeCurrent(ThreadContext* context) {
    ThreadContext* previous = currentContext;
    currentContext = context;
    return previous;
}

} // namespace runtime
