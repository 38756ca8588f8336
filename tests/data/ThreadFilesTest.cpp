/*
 * Checks which file set and which globals a caller gets, depending on the logical thread that
 * asks. The test body runs outside any logical thread and the first driver.start() is thread 1,
 * the frame's; both get the fixture's own set. A later start gets a set that lives as long as its
 * thread, while the globals stay shared. The lambdas write into locals of the test body, so
 * results are read only after waitIdle() reports that the threads are done.
 */
#include "data/ThreadFiles.h"
#include "data/QvFileSetFixture.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

namespace {

class ThreadFilesTest : public datatest::QvFileSetTest {
protected:
    ui::WindowTestDriver driver{folder.path()};
    ui::LogicalThreads& threads = ui::LogicalThreads::instance();
};

TEST_F(ThreadFilesTest, TheFrameAndCodeOutsideAnyThreadShareTheMainSet) {
    EXPECT_EQ(&data::ThreadFiles(), &files);
    data::QvFileSet* seenByFrame = nullptr;
    ASSERT_EQ(driver.start([&] { seenByFrame = &data::ThreadFiles(); }), 1);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(seenByFrame, &files);
    EXPECT_EQ(&data::ThreadGlobals(), globals.get());
}

TEST_F(ThreadFilesTest, EveryOtherThreadKeepsOneSetOfItsOwnWhileItRuns) {
    bool go = false;
    data::QvFileSet *firstCall = nullptr, *secondCall = nullptr, *otherThread = nullptr;
    bool openWhileRunning = false;
    const data::QvGlobals* globalsSeen = nullptr;
    const int frame = driver.start([&] { threads.waitUntil([&] { return go; }); });
    ASSERT_EQ(frame, 1);
    const int own = driver.start([&] {
        firstCall = &data::ThreadFiles();
        firstCall->Access<data::TODO>().Open();
        // The pause splits the two calls, so the second one shows that the set, and the file
        // opened in it, survive a wait.
        threads.waitUntil([&] { return go; });
        secondCall = &data::ThreadFiles();
        openWhileRunning = secondCall->File<data::TODO>().isOpen();
        globalsSeen = &data::ThreadGlobals();
    });
    driver.start([&] { otherThread = &data::ThreadFiles(); });
    // Set before the wakes, because both parked threads wait for this flag.
    go = true;
    threads.wake(*threads.find(frame));
    threads.wake(*threads.find(own));
    ASSERT_TRUE(driver.waitIdle());

    // The threads' own sets ended with them: only their addresses are compared.
    ASSERT_NE(firstCall, nullptr);
    EXPECT_EQ(firstCall, secondCall);
    EXPECT_TRUE(openWhileRunning);
    EXPECT_NE(firstCall, &files);
    EXPECT_NE(otherThread, firstCall);
    EXPECT_NE(otherThread, &files);
    EXPECT_EQ(globalsSeen, globals.get()); // the globals are the program's, whichever thread asks
}

TEST_F(ThreadFilesTest, AThreadsOwnSetWritesTheSameFolder) {
    driver.start([] {}); // the frame's thread, 1
    driver.start([] {
        data::QvFileSet& own = data::ThreadFiles();
        own.Access<data::TODO>().Open();
        own.record<data::TODO>().Priority = 7;
        own.Access<data::TODO>().Insert();
        // Left open: the end of the thread closes it.
    });
    ASSERT_TRUE(driver.waitIdle());
    files.Access<data::TODO>().Open();
    runtime::DataFile& todo = files.File<data::TODO>();
    // The 7 was put into the other set's record, so reading it here shows that it went through the
    // shared folder.
    todo.set(0);
    ASSERT_EQ(todo.next(), runtime::ErrorCode::NoError);
    EXPECT_EQ(int(files.record<data::TODO>().Priority), 7);
    files.Access<data::TODO>().Close();
}

} // namespace
