#pragma once
// The state of one logical thread: a numbered context that layers hang their per-thread objects on (record
// buffers, the request and response of forms, open-file counts). The window layer runs many logical threads on
// one OS thread and switches the current context as it switches between them; code that runs outside any logical
// thread (a worker OS thread, the upgrade program) gets a context of its own OS thread, numbered 0.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace runtime {

class ThreadContext {
public:
    explicit ThreadContext(int number) : number_(number) {}
    ~ThreadContext();
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    int number() const { return number_; }

    // This context's object of type T, made (default-constructed) on first use. Objects die with the context, the
    // latest made first.
    template <class T> T& get() {
        if (void* found = find(std::type_index(typeid(T))))
            return *static_cast<T*>(found);
        auto slot = std::make_unique<Holder<T>>();
        T& value = slot->value;
        slots_.emplace_back(std::type_index(typeid(T)), std::move(slot));
        return value;
    }

    // The context of the code running now on this OS thread.
    static ThreadContext& current();
    // Makes context current on this OS thread (nullptr: the OS thread's own context); answers the one it replaces.
    static ThreadContext* makeCurrent(ThreadContext* context);

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void* data() = 0;
    };
    template <class T> struct Holder : Slot {
        T value{};
        void* data() override { return &value; }
    };

    void* find(std::type_index type);

    int number_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> slots_;
};

} // namespace runtime
