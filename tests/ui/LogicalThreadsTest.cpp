/*
 * Runs logical threads through the scheduler that numbers them, holds them, wakes them, passes
 * them events and closes them down. The threads take turns: driver.start() lets a new one run
 * until it waits, sleeps or ends, and then the test body goes on. To release a waiting thread a
 * test sets the condition, wakes the thread and calls waitIdle() before it looks at the results.
 * The thread bodies refer to the test's local variables, so they have to end before the test does.
 */
#include "ui/LogicalThreads.h"
#include "TestForm.h"
#include "support/TempDir.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <thread>

using ui::LogicalThreads;

namespace {
class LogicalThreadsTest : public ::testing::Test {
protected:
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    // One scheduler serves the whole process, so a thread left behind by one test would be counted
    // in the next.
    LogicalThreads& threads = LogicalThreads::instance();
};
} // namespace

TEST_F(LogicalThreadsTest, ThreadsAreNumberedFromOneAndCounted) {
    bool go = false;
    auto waiter = [&] { threads.waitUntil([&] { return go; }); };
    EXPECT_EQ(driver.start(waiter), 1);
    EXPECT_EQ(driver.start(waiter), 2);
    EXPECT_EQ(threads.count(), 2);
    go = true;
    threads.wake(*threads.find(1));
    threads.wake(*threads.find(2));
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(threads.count(), 0);
    EXPECT_EQ(threads.find(1), nullptr);
}

TEST_F(LogicalThreadsTest, EachThreadHasItsOwnRequestAndContext) {
    bool go = false;
    // -1 tells a thread that never got this far from one that read 0.
    int seenByFirst = -1, seenBySecond = -1, firstContext = -1;
    driver.start([&] {
        ui::GlobalRequest() = ui::DeleteRecord;
        firstContext = runtime::ThreadContext::current().number();
        threads.waitUntil([&] { return go; });
        // By now the second thread has set its own request to ChangeRecord; reading DeleteRecord
        // here shows that the two do not share the value.
        seenByFirst = ui::GlobalRequest();
    });
    driver.start([&] {
        seenBySecond = ui::GlobalRequest(); // a new thread starts with 0
        ui::GlobalRequest() = ui::ChangeRecord;
    });
    go = true;
    // Only the first thread needs waking, as the second ran to its end inside driver.start().
    threads.wake(*threads.find(1));
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(firstContext, 1);
    EXPECT_EQ(seenBySecond, 0);
    EXPECT_EQ(seenByFirst, ui::DeleteRecord);
    EXPECT_EQ(ui::GlobalRequest(), 0); // thread 0 was never touched
}

TEST_F(LogicalThreadsTest, YieldLetsTheThreadsThatAreReadyRunFirst) {
    std::string trace;
    driver.start([&] {
        trace += "a1 ";
        threads.start([&] { trace += "b "; });
        threads.yield();
        trace += "a2";
    });
    EXPECT_EQ(trace, "a1 b a2");
}

TEST_F(LogicalThreadsTest, PostingToAThreadThatDoesNotRunFails) {
    EXPECT_FALSE(threads.post(ui::event::FirstUser + 1, 42));
}

TEST_F(LogicalThreadsTest, AWorkerOsThreadCanPostToALogicalThread) {
    const int list = driver.start("TestList");
    std::thread worker([&] { threads.post(uitest::TestChanged, list); });
    // The join makes sure the event is posted before the driver waits; otherwise the driver could
    // find everything idle before there was anything to handle.
    worker.join();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.shows("EventsLabel"), "changes 1, focus 0");
}

TEST_F(LogicalThreadsTest, CloseDownEndsEveryThreadWithItsWindows) {
    driver.start("TestList");
    ASSERT_TRUE(driver.press("NewButton")); // a form open on the list's thread
    ASSERT_NE(driver.window("TestForm"), nullptr);
    threads.closeDown();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(threads.count(), 0);
    EXPECT_TRUE(ui::WindowManager::OpenWindows().empty());
}

TEST_F(LogicalThreadsTest, TimerMoveAndSizeEventsWaitingAreNotQueuedTwice) {
    bool go = false;
    // This thread only waits, so the events put in its queue are left for the test to take.
    const int number = driver.start([&] { threads.waitUntil([&] { return go; }); });
    ui::LogicalThread& thread = *threads.find(number);
    thread.enqueue({ui::event::Timer, nullptr, 7, 0});
    thread.enqueue({ui::event::Timer, nullptr, 7, 0});
    thread.enqueue({ui::event::Timer, nullptr, 8, 0}); // another window's timer
    thread.enqueue({ui::event::FirstUser, nullptr, 0, 0});
    thread.enqueue({ui::event::FirstUser, nullptr, 0, 0}); // user events all count
    std::vector<int> seen;
    // Of the five events, the second Timer for window 7 is merged with the first and the one for
    // window 8 is dropped, which leaves three. The user events carry 0 as their window and are
    // still handed out to window 7.
    while (auto event = thread.take(7))
        seen.push_back(event->number);
    // The other window's timer is dropped: only the innermost window takes events.
    EXPECT_EQ(seen, (std::vector<int>{ui::event::Timer, ui::event::FirstUser, ui::event::FirstUser}));
    go = true;
    threads.wake(thread);
    ASSERT_TRUE(driver.waitIdle());
}

TEST_F(LogicalThreadsTest, ASleepingThreadLetsTheOthersRunAndGoesOnAfterItsTime) {
    constexpr std::chrono::milliseconds nap{500}; // long enough that a loaded machine still runs the other thread first
    std::string trace;
    auto woke = std::chrono::steady_clock::time_point{};
    const auto began = std::chrono::steady_clock::now();
    const int sleeper = driver.start([&] {
        trace += "a1 ";
        threads.sleepFor(nap);
        woke = std::chrono::steady_clock::now();
        trace += "a2";
    });
    EXPECT_EQ(trace, "a1 ");                     // nothing ready: it sleeps
    threads.post(ui::event::FirstUser, sleeper); // its events wait for it
    driver.start([&] { trace += "b "; });
    EXPECT_EQ(trace, "a1 b ");
    const auto deadline = began + std::chrono::seconds(20);
    // Each pass blocks until Qt has an event instead of spinning, so the deadline is looked at
    // only between events.
    while (threads.find(sleeper) != nullptr && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(trace, "a1 b a2");
    // The start was taken before the thread was made, so the span covers the whole sleep.
    EXPECT_GE(woke - began, nap);
}
