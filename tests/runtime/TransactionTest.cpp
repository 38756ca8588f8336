/*
 * Checks that writes to two SQLite tables of one container stand or fall together between begin()
 * and commit() or rollback(). The fixture's files use the test thread's connection, so their own
 * counts include uncommitted rows; what others see is counted from a second system thread. begin()
 * takes the files and a limit for the lock wait, and after a failure failedFile() names the file
 * concerned.
 */
#include "runtime/Transaction.h"
#include "StorageFixture.h"
#include "runtime/ThreadContext.h"
#include "support/PackedField.h"

#include <thread>

using testsupport::byValue;

using namespace storagetest;
using runtime::ErrorCode;
using runtime::SqliteFile;
using runtime::Transaction;

namespace {

class TransactionTest : public StorageTest {
protected:
    void SetUp() override {
        createAndOpen(items);
        createAndOpen(steps);
    }
    // An ASSERT failing in here ends this helper, not the test that called it. The step is cleared
    // first so that no number from an earlier row is left in it.
    void addBoth(int id) {
        fill(item, {id, "row", "", 0, 0, ""});
        ASSERT_EQ(items.add(), ErrorCode::NoError);
        step = {};
        step.ItemID = id;
        ASSERT_EQ(steps.addAutoNumbered(0), ErrorCode::NoError);
    }
    // Rows another thread sees through its own connection.
    std::int64_t countElsewhere() {
        // Stays -1 if the reader cannot open the table, which no expected count matches. The join
        // lets the thread write to this local.
        std::int64_t count = -1;
        std::thread([&] {
            ITEMS other{};
            SqliteFile reader(Items, &other);
            reader.setName(items.name());
            if (reader.open() == ErrorCode::NoError)
                count = reader.records();
        }).join();
        return count;
    }
    ITEMS item{};
    STEPS step{};
    SqliteFile items{Items, &item};
    SqliteFile steps{Steps, &step};
};

} // namespace

TEST_F(TransactionTest, ARolledBackTransactionLeavesNoTrace) {
    addBoth(1);
    Transaction transaction;
    ASSERT_EQ(transaction.begin({&items, &steps}, 2), ErrorCode::NoError);
    addBoth(2);
    addBoth(3);
    item = {};
    item.ID = 1;
    ASSERT_EQ(items.get(ItemByID), ErrorCode::NoError);
    ASSERT_EQ(items.erase(), ErrorCode::NoError);
    // One row before the transaction, two added and one erased.
    EXPECT_EQ(items.records(), 2);
    EXPECT_EQ(countElsewhere(), 1); // not visible outside before the commit
    transaction.rollback();
    EXPECT_EQ(items.records(), 1);
    EXPECT_EQ(steps.records(), 1);
    ASSERT_EQ(items.set(ItemByID), ErrorCode::NoError);
    ASSERT_EQ(items.next(), ErrorCode::NoError);
    // Row 1, erased inside the transaction, is back, and rows 2 and 3 are gone.
    EXPECT_EQ(byValue(item.ID), 1);
    EXPECT_EQ(items.next(), ErrorCode::RecordNotAvailable);
}

TEST_F(TransactionTest, ACommittedTransactionKeepsEverything) {
    {
        Transaction transaction;
        ASSERT_EQ(transaction.begin({&items, &steps}, 2), ErrorCode::NoError);
        addBoth(1);
        addBoth(2);
        // Leaving the block destroys the transaction; after a commit that undoes nothing.
        ASSERT_EQ(transaction.commit(), ErrorCode::NoError);
    }
    EXPECT_EQ(countElsewhere(), 2);
    EXPECT_EQ(steps.records(), 2);
}

TEST_F(TransactionTest, ATransactionLeftOpenIsRolledBackWhenItGoes) {
    {
        Transaction transaction;
        ASSERT_EQ(transaction.begin({&items}, 2), ErrorCode::NoError);
        addBoth(1);
    }
    EXPECT_EQ(items.records(), 0);
}

TEST_F(TransactionTest, TheLockWaitEndsWithFileLocked) {
    WriteLockHolder holder(Items, items.name());
    ASSERT_TRUE(holder.held());
    Transaction transaction;
    // The holder was given Items, yet steps is reported: the lock covers the container, and steps
    // comes first in the list.
    EXPECT_EQ(transaction.begin({&steps, &items}, 0), ErrorCode::FileLocked);
    EXPECT_EQ(transaction.failedFile(), &steps); // the first file of the locked container
    EXPECT_FALSE(transaction.active());
    holder.release();
    // The same object can begin again after a failed attempt.
    EXPECT_EQ(transaction.begin({&items}, 2), ErrorCode::NoError);
}

TEST_F(TransactionTest, FilesMustBeOpenAndTransactionsDoNotNest) {
    Transaction first, second;
    ASSERT_EQ(first.begin({&items}, 2), ErrorCode::NoError);
    EXPECT_EQ(second.begin({&steps}, 2), ErrorCode::DriverError); // one connection, one transaction
    // Ends the open transaction first, so that the next begin() fails for the closed file and not
    // for nesting.
    first.rollback();
    steps.close();
    EXPECT_EQ(second.begin({&items, &steps}, 2), ErrorCode::FileNotOpen);
    EXPECT_EQ(second.failedFile(), &steps);
}

TEST_F(TransactionTest, StreamingGivesWayToATransaction) {
    ASSERT_EQ(items.stream(), ErrorCode::NoError);
    addBoth(1);
    Transaction transaction;
    ASSERT_EQ(transaction.begin({&items}, 2), ErrorCode::NoError); // commits the batch so far
    addBoth(2);
    // Takes back row 2 alone; row 1 was committed with the batch when the transaction began.
    transaction.rollback();
    ASSERT_EQ(items.flush(), ErrorCode::NoError);
    EXPECT_EQ(countElsewhere(), 1);
}

TEST_F(TransactionTest, AnotherLogicalThreadCannotWriteIntoAnOpenTransaction) {
    // Logical threads of one system thread share its connection: a write of the second must not join the first's
    // transaction and vanish with its rollback.
    runtime::ThreadContext first(1), second(2);
    runtime::ThreadContext* before = runtime::ThreadContext::makeCurrent(&first);
    Transaction transaction;
    ASSERT_EQ(transaction.begin({&items, &steps}, 2), ErrorCode::NoError);
    addBoth(2);
    runtime::ThreadContext::makeCurrent(&second);
    fill(item, {3, "other window", "", 0, 0, ""});
    EXPECT_EQ(items.add(), ErrorCode::FileLocked);
    step = {};
    step.ItemID = 3;
    EXPECT_EQ(steps.addAutoNumbered(0), ErrorCode::FileLocked);
    Transaction theirs;
    EXPECT_EQ(theirs.begin({&items}, 2), ErrorCode::FileLocked);
    // The rollback runs under the context that began the transaction.
    runtime::ThreadContext::makeCurrent(&first);
    transaction.rollback();
    runtime::ThreadContext::makeCurrent(&second);
    // The record still holds row 3 from the refused add(). With row 2 rolled back, it is the one
    // row counted next.
    ASSERT_EQ(items.add(), ErrorCode::NoError); // free again once it is over
    EXPECT_EQ(items.records(), 1);
    // The two contexts are locals, so the earlier one is put back before they go.
    runtime::ThreadContext::makeCurrent(before);
}
