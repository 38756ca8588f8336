/*
 * Checks how control passes between a coroutine and its resumer: resume runs the body to its next
 * suspend or its end, then returns. A trace string shows the order, first for one coroutine, then
 * for one resumed inside another; the last test recurses deeply on a coroutine's stack.
 */
#include "ui/Coroutine.h"

#include <gtest/gtest.h>

#include <string>

using ui::Coroutine;

TEST(Coroutine, RunsUntilItSuspendsAndGoesOnWhereItStopped) {
    std::string trace;
    Coroutine coroutine([&] {
        trace += "a";
        Coroutine::suspend();
        trace += "b";
        Coroutine::suspend();
        trace += "c";
    });
    EXPECT_FALSE(coroutine.finished());
    coroutine.resume();
    EXPECT_EQ(trace, "a");
    coroutine.resume();
    EXPECT_EQ(trace, "ab");
    coroutine.resume();
    EXPECT_EQ(trace, "abc");
    EXPECT_TRUE(coroutine.finished());
    coroutine.resume(); // a finished coroutine stays finished
    EXPECT_EQ(trace, "abc");
}

TEST(Coroutine, OneResumedInsideAnotherReturnsToIt) {
    std::string trace;
    Coroutine inner([&] {
        trace += "i1";
        EXPECT_TRUE(Coroutine::current() != nullptr);
        Coroutine::suspend();
        trace += "i2";
    });
    Coroutine outer([&] {
        trace += "o1";
        inner.resume();
        trace += "o2";
        // Returns to the test, while inner stays suspended at its own point until the next line
        // resumes it.
        Coroutine::suspend();
        inner.resume();
        trace += "o3";
    });
    outer.resume();
    EXPECT_EQ(trace, "o1i1o2");
    EXPECT_EQ(Coroutine::current(), nullptr);
    outer.resume();
    EXPECT_EQ(trace, "o1i1o2i2o3");
    EXPECT_TRUE(inner.finished());
    EXPECT_TRUE(outer.finished());
}

TEST(Coroutine, EachHasItsOwnDeepStack) {
    // Deep recursion on the coroutine's stack, far beyond what the runtime's 25000-byte thread stacks held.
    std::function<int(int)> depth = [&](int n) -> int {
        // Takes at least 1 KB per call, so the 2001 nested calls for n = 2000 need about 2 MB;
        // each return adds 1 to the final 0.
        volatile char frame[1024];
        frame[0] = char(n);
        return n == 0 ? frame[0] : depth(n - 1) + 1;
    };
    int result = -1;
    Coroutine coroutine([&] { result = depth(2000); });
    coroutine.resume();
    EXPECT_EQ(result, 2000);
}
