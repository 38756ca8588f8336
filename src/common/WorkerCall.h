#pragma once
// Runs a blocking call on a worker OS thread while the calling thread keeps handling its events, and gives the
// call's result to the caller as if it had run there. Nothing else happens on the caller's side meanwhile but the
// events the pump handles, so the order of observable effects stays as if the call were made in place.

#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace engine {

struct EventPump {
    // Called on the worker once the result is ready, to wake the caller (e.g. post an event to its loop).
    std::function<void()> wake;
    // Called on the caller's thread while the result is not ready: handles pending events, blocking until at least
    // one arrives (wake's counts). Empty: the caller simply blocks.
    std::function<void()> handleEvents;
};

template <typename Result> Result WorkerCall(std::function<Result()> call, const EventPump& pump) {
    std::packaged_task<Result()> task(std::move(call));
    std::future<Result> result = task.get_future();
    std::thread worker([&] {
        task();
        if (pump.wake)
            pump.wake();
    });
    if (pump.handleEvents)
        while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            pump.handleEvents();
    worker.join();
    return result.get();
}

} // namespace engine
