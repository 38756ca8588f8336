/*
 * Checks that a ThreadContext keeps one object per type, made at the first get() and returned
 * again later, and that current() follows makeCurrent(). With no context set, an OS thread falls
 * back to one of its own, numbered 0.
 */
#include "runtime/ThreadContext.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using runtime::ThreadContext;

namespace {
struct Buffers {
    int request = 0;
    std::string name;
};

// Records its own destruction, to show the order in which a context releases its objects.
std::vector<int>* destroyed = nullptr;
// Different values of N are different types, so one context can hold several markers.
template <int N> struct Marker {
    ~Marker() {
        if (destroyed)
            destroyed->push_back(N);
    }
};
} // namespace

TEST(ThreadContext, EachContextHasItsOwnObjects) {
    ThreadContext one(1), two(2);
    one.get<Buffers>().request = 4;
    one.get<Buffers>().name = "list";
    EXPECT_EQ(two.get<Buffers>().request, 0);
    EXPECT_EQ(one.get<Buffers>().request, 4);
    EXPECT_EQ(one.get<Buffers>().name, "list");
    EXPECT_EQ(&one.get<Buffers>(), &one.get<Buffers>());
}

TEST(ThreadContext, CurrentFollowsTheSwitchesAndFallsBackToTheOsThreadContext) {
    ThreadContext& own = ThreadContext::current();
    EXPECT_EQ(own.number(), 0);
    ThreadContext five(5);
    // makeCurrent() returns what it replaced; handing that back later restores the earlier state.
    ThreadContext* previous = ThreadContext::makeCurrent(&five);
    EXPECT_EQ(ThreadContext::current().number(), 5);
    ThreadContext::current().get<Buffers>().request = 2;
    EXPECT_EQ(ThreadContext::makeCurrent(previous), &five);
    EXPECT_EQ(&ThreadContext::current(), &own);
    EXPECT_EQ(own.get<Buffers>().request, 0);
}

TEST(ThreadContext, AnotherOsThreadHasItsOwnContext) {
    ThreadContext five(5);
    ThreadContext::makeCurrent(&five);
    // Starts at -1 so that a 0 can only come from the worker.
    int seen = -1;
    std::thread worker([&] { seen = ThreadContext::current().number(); });
    worker.join();
    // Must come before five is destroyed, or the thread would keep pointing at it.
    ThreadContext::makeCurrent(nullptr);
    EXPECT_EQ(seen, 0);
}

TEST(ThreadContext, ObjectsDieLatestFirst) {
    std::vector<int> order;
    destroyed = &order;
    {
        ThreadContext context(3);
        context.get<Marker<1>>();
        context.get<Marker<2>>();
    }
    // Cleared because order is a local that the pointer would outlive.
    destroyed = nullptr;
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}
