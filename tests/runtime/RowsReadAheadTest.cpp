#include "runtime/RowsReadAhead.h"
#include "StorageFixture.h"
#include "runtime/Transaction.h"
#include "support/PackedField.h"

#include <cstring>
#include <filesystem>

using testsupport::byValue;

using namespace storagetest;
using runtime::ErrorCode;
using runtime::Position;
using runtime::RowsReadAhead;
using runtime::SqliteFile;

namespace {

class RowsReadAheadTest : public StorageTest {
protected:
    void SetUp() override { createAndOpen(items); }
    void addItems(int count) {
        runtime::Transaction transaction;
        ASSERT_EQ(transaction.begin({&items}, 1), ErrorCode::NoError);
        for (int id = 1; id <= count; ++id) {
            // Names run against the IDs, so the name key orders the rows backwards.
            fill(item, {id, "", "", 100, 0, ""});
            runtime::setText(item.Name, "N" + std::to_string(100000 - id));
            ASSERT_EQ(items.add(), ErrorCode::NoError);
        }
        ASSERT_EQ(transaction.commit(), ErrorCode::NoError);
    }
    static ITEMS rowOf(const Position& position) {
        ITEMS row;
        std::memcpy(static_cast<void*>(&row), position.record.data(), sizeof row);
        return row;
    }

    ITEMS item{};
    SqliteFile items{Items, &item};
};

// The caller changes every row it was handed, and adds rows that sort after all others, inside its own transaction
// while the reading goes on: each row comes exactly once, in key order, as it was committed, and none of the added.
TEST_F(RowsReadAheadTest, HandsEveryRowOnceInKeyOrderWhileTheCallerWrites) {
    constexpr int Count = 2500;
    addItems(Count);
    RowsReadAhead rows(items, ItemByName, 64);
    runtime::Transaction transaction;
    ASSERT_EQ(transaction.begin({&items}, 1), ErrorCode::NoError);
    std::vector<Position> batch;
    std::vector<int> ids;
    int added = 0;
    while (rows.next(batch)) {
        EXPECT_LE(batch.size(), 64u);
        for (const Position& position : batch) {
            const ITEMS row = rowOf(position);
            ASSERT_EQ(byValue(row.Date), 100) << "a row was read with the caller's uncommitted change";
            ids.push_back(row.ID);
            item = row;
            item.Date = 200;
            ASSERT_EQ(items.putChanged(position), ErrorCode::NoError);
        }
        fill(item, {Count + ++added, "Z", "", 100, 0, ""});
        ASSERT_EQ(items.add(), ErrorCode::NoError);
    }
    EXPECT_EQ(rows.error().code, ErrorCode::NoError);
    ASSERT_EQ(transaction.commit(), ErrorCode::NoError);
    ASSERT_EQ(ids.size(), std::size_t(Count));
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(ids[std::size_t(i)], Count - i);
}

// A caller that stops early (a cancel) is not held up by the reading still going on.
TEST_F(RowsReadAheadTest, StopsWhenTheCallerGoesEarly) {
    addItems(20000);
    std::vector<Position> batch;
    {
        RowsReadAhead rows(items, ItemByID, 10, 1);
        ASSERT_TRUE(rows.next(batch));
        EXPECT_EQ(byValue(rowOf(batch.front()).ID), 1);
    }
    EXPECT_EQ(batch.size(), 10u);
}

// A file the reading cannot open ends the walk at once with the reason, not as an empty file.
TEST_F(RowsReadAheadTest, AFileThatCannotBeOpenedIsAnError) {
    addItems(3);
    items.close();
    ITEMS other{};
    SqliteFile missing(Items, &other);
    missing.setName(tableIn(dir.path() / "gone", Items));
    RowsReadAhead rows(missing, ItemByID, 10);
    std::vector<Position> batch;
    EXPECT_FALSE(rows.next(batch));
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(rows.error().code, ErrorCode::FileNotFound);
}

} // namespace
