/*
 * Tests the keyed file layer that keeps records in SQLite tables, from walks and lookups to locks,
 * damage and threads. A SqliteFile is bound to one record buffer: set, setFromBuffer or reset
 * places a walk, next and previous bring rows into the buffer, and add, put and erase work on what
 * is there. Lookups and starting points take their key values from that same buffer, which is why
 * tests clear it first. Tests on SqliteFileTest begin with six sample rows; those on StorageTest
 * build their own files, and some change the container behind the file's back.
 */
#include "StorageFixture.h"
#include "runtime/Transaction.h"
#include "support/PackedField.h"
#include "support/ReadOnlyPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

using testsupport::byValue;

using namespace storagetest;
using runtime::ErrorCode;
using runtime::Fill;
using runtime::SqliteFile;

namespace {

// One line of the walk table: start writes a key value into a cleared record, forward chooses the
// direction, and ids lists the rows in the order they must come.
struct WalkCase {
    const char* label;
    int key;
    std::function<void(ITEMS&)> start; // null: the whole order
    bool forward;
    std::vector<int> ids;
};

// The expected IDs depend on the rows from addSamples. Row 4 has an empty name, so the name key
// gives 2, 3, 1, 6, 5 without it, while the exact name key puts it first. A backward walk is the
// exact mirror, ties included: 1 and 6 share a name and come back as 6, 1.
const std::vector<WalkCase> WalkCases = {
    {"unique key", ItemByID, nullptr, true, {1, 2, 3, 4, 5, 6}},
    {"no-case duplicates in insertion order, empty left out", ItemByName, nullptr, true, {2, 3, 1, 6, 5}},
    {"no-case backwards", ItemByName, nullptr, false, {5, 6, 1, 3, 2}},
    {"case kept, empty rows kept", ItemByNameExact, nullptr, true, {4, 2, 5, 3, 1, 6}},
    {"descending components", ItemNewest, nullptr, true, {3, 5, 2, 1, 6, 4}},
    {"descending components backwards", ItemNewest, nullptr, false, {4, 6, 1, 2, 5, 3}},
    {"two components", ItemByGroup, nullptr, true, {2, 1, 5, 3, 6}},
    {"unique key leaving out empty rows", ItemByNote, nullptr, true, {1, 3, 4, 5}},
    {"file order", runtime::FileOrder, nullptr, true, {1, 2, 3, 4, 5, 6}},
    {"file order backwards", runtime::FileOrder, nullptr, false, {6, 5, 4, 3, 2, 1}},
    {"range of a leading component",
     ItemByGroup,
     [](ITEMS& i) {
         // With the rest of the key at its lowest value the start lies before the first row of the
         // group. The walk has no end limit: it gives just 3 and 6 because this group is the last
         // in the key.
         runtime::setText(i.Group, "g2");
         runtime::RecordBuffer(Items, &i).clear(1, Fill::Low);
     },
     true,
     {3, 6}},
    {"last row of a group",
     ItemByGroup,
     [](ITEMS& i) {
         // The highest value puts the start behind the last row of the group, so going backwards
         // gives 5 first, then 1 and 2.
         runtime::setText(i.Group, "G1");
         runtime::RecordBuffer(Items, &i).clear(1, Fill::High);
     },
     false,
     {5, 1, 2}},
    {"from the middle", ItemByName, [](ITEMS& i) { runtime::setText(i.Name, "B"); }, true, {1, 6, 5}},
    {"from the middle backwards", ItemByName, [](ITEMS& i) { runtime::setText(i.Name, "b"); }, false, {3, 2}},
    {"at an equal value", ItemByName, [](ITEMS& i) { runtime::setText(i.Name, "BETA  "); }, true, {1, 6, 5}},
    {"at an equal value backwards",
     ItemByName,
     [](ITEMS& i) { runtime::setText(i.Name, "BETA"); },
     false,
     {6, 1, 3, 2}},
    {"from the middle of a descending key",
     ItemNewest,
     [](ITEMS& i) {
         // Both components run downwards, so forward means towards smaller values: 3, 5 and 2 sort
         // before this start and are passed over, leaving 1, 6, 4.
         i.Date = 10;
         i.Time = 6;
     },
     true,
     {1, 6, 4}},
    {"past the end", ItemByName, [](ITEMS& i) { runtime::setText(i.Name, "zz"); }, true, {}},
};

// GoogleTest builds a new fixture for each test, so changes to the sample rows do not reach the
// next test.
class SqliteFileTest : public StorageTest {
protected:
    void SetUp() override {
        createAndOpen(file);
        addSamples(file, item);
    }
    ITEMS item{};
    SqliteFile file{Items, &item};
};

} // namespace

TEST_F(SqliteFileTest, KeyWalks) {
    for (const WalkCase& c : WalkCases) {
        SCOPED_TRACE(c.label);
        if (c.start) {
            // Clearing first keeps values of the last row read in the previous case out of the
            // starting key.
            item = {};
            c.start(item);
            ASSERT_EQ(file.setFromBuffer(c.key), ErrorCode::NoError);
        } else {
            // No direction is given here: the first move decides it, so next begins at the first
            // row and previous at the last.
            ASSERT_EQ(file.set(c.key), ErrorCode::NoError);
        }
        EXPECT_EQ(walk(file, item, c.forward), c.ids);
    }
}

TEST_F(SqliteFileTest, ChangingDirectionReadsTheNeighbours) {
    ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
    std::vector<int> ids;
    // The order is 2, 3, 1, 6, 5. Three steps forward reach 1, two back give 3 and 2, and two
    // forward give 3 and 1. A turn goes to the neighbour and does not repeat the current row.
    for (char move : std::string("NNNPPNN")) {
        ASSERT_EQ(move == 'N' ? file.next() : file.previous(), ErrorCode::NoError);
        ids.push_back(byValue(item.ID));
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 1, 3, 2, 3, 1}));
}

TEST_F(SqliteFileTest, ANextWithoutSetHasNoRecord) {
    file.close();
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    // Reopening leaves neither an order nor a current record, and both calls report that instead
    // of starting somewhere by default.
    EXPECT_EQ(file.next(), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(file.erase(), ErrorCode::RecordNotAvailable);
}

TEST_F(SqliteFileTest, DuplicateAddGives40AndChangesNothing) {
    fill(item, {7, "new", "G9", 1, 1, "N1  "}); // "n1" exists; the key ignores case and trailing blanks
    EXPECT_EQ(file.add(), ErrorCode::DuplicateKey);
    EXPECT_EQ(file.error().description(), "Duplicate Key Value (40)");
    // The refused row left nothing behind, and the read below shows that an existing row kept its
    // name.
    EXPECT_EQ(file.records(), 6);
    fill(item, {1, "", "", 0, 0, ""});
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(item.Name), "beta");
    fill(item, {7, "new", "G9", 1, 1, ""}); // blank notes are not in the unique key, so any number may be blank
    EXPECT_EQ(file.add(), ErrorCode::NoError);
}

TEST_F(SqliteFileTest, PutMovesTheRowAndTheWalkGoesOnFromWhereItWas) {
    item = {};
    runtime::setText(item.Name, "beta");
    ASSERT_EQ(file.setFromBuffer(ItemByName), ErrorCode::NoError);
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    ASSERT_EQ(byValue(item.ID), 1);
    runtime::setText(item.Name, "Aardvark");
    // The new name sorts first, yet the walk keeps its old place at "beta" and goes on with 6 and
    // 5. Were the place taken from the new name, 2 and 3 would come next.
    ASSERT_EQ(file.put(), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{6, 5}));
    ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{1, 2, 3, 6, 5}));
}

// The file's statements are prepared once and kept: keys built again under them, or dropped by another program,
// must never leave one reading through an index that is gone.
TEST_F(SqliteFileTest, KeptStatementsFollowKeysBuiltAgainOrDropped) {
    ASSERT_EQ(file.set(ItemByGroup), ErrorCode::NoError);
    ASSERT_EQ(walk(file, item), (std::vector<int>{2, 1, 5, 3, 6}));
    // The walk above has already prepared a statement on the group key, so the build replaces the
    // index under a statement in use.
    ASSERT_EQ(file.build(), ErrorCode::NoError) << file.error().description();
    fill(item, {7, "delta", "G0", 9, 9, "n7"});
    ASSERT_EQ(file.add(), ErrorCode::NoError) << file.error().description();
    item = {};
    item.ID = 3;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError) << file.error().description();
    // Row 3 moves into G0 beside the new row 7, so both the add and the put must reach the rebuilt
    // index for the walk to start 3, 7.
    runtime::setText(item.Group, "G0");
    ASSERT_EQ(file.put(), ErrorCode::NoError) << file.error().description();
    ASSERT_EQ(file.set(ItemByGroup), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{3, 7, 2, 1, 5, 6}));

    sqlite3* other = nullptr;
    // A plain SQLite connection plays the other program, so the file object gets no notice of the
    // drop.
    ASSERT_EQ(sqlite3_open((dir.path() / "Test.TPS").c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DROP INDEX \"Items$KeyGroup\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Placing the walk still succeeds, as the missing index is met only when a row is read.
    ASSERT_EQ(file.set(ItemByGroup), ErrorCode::NoError);
    EXPECT_EQ(file.next(), ErrorCode::DriverError);
    // SQLite gives this message when a statement names its index with INDEXED BY. A query without
    // that could fall back to scanning the table and hide the loss.
    EXPECT_NE(file.error().driverMessage.find("no such index"), std::string::npos) << file.error().driverMessage;
}

TEST_F(SqliteFileTest, GetFindsAnExactMatchOnly) {
    item = {};
    runtime::setText(item.Name, "GAMMA");
    ASSERT_EQ(file.get(ItemByName), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.ID), 5);
    item = {};
    // A walk could start from this prefix, but get needs the whole value to match.
    runtime::setText(item.Name, "Gam");
    EXPECT_EQ(file.get(ItemByName), ErrorCode::RecordNotFound);
    item = {}; // an empty name is left out of the key
    EXPECT_EQ(file.get(ItemByName), ErrorCode::RecordNotFound);
    item = {};
    runtime::setText(item.Name, "Beta");
    ASSERT_EQ(file.get(ItemByName), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.ID), 1); // the first of the duplicates
}

TEST_F(SqliteFileTest, EraseWhileWalkingRemovesEveryRowOfTheKey) {
    ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
    // The walk has to keep its place after its current row is gone; otherwise next could skip a
    // row or stop early. Five of the six rows are removed this way.
    while (file.next() == ErrorCode::NoError)
        ASSERT_EQ(file.erase(), ErrorCode::NoError);
    EXPECT_EQ(file.records(), 1); // the row with the empty name was never in the key
    // The loop ended on a failed next, so there is no current record left to erase.
    EXPECT_EQ(file.erase(), ErrorCode::RecordNotAvailable);
}

TEST_F(SqliteFileTest, MemosAreWrittenAndReadWithTheRecordCutToTheirSize) {
    fill(item, {8, "memo", "", 0, 0, ""});
    // That is 48 bytes plus two characters of two bytes each in UTF-8, 52 in total. The limit of
    // 50 drops the second one whole.
    file.setMemo(0, std::string(48, 'x') + "éé");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    EXPECT_EQ(file.memo(0), std::string(48, 'x') + "é"); // 50 bytes, not cutting a character
    // Setting a memo changes only the value held in memory; the get below replaces it with the
    // stored one.
    file.setMemo(0, "changed");
    item = {};
    item.ID = 8;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(file.memo(0), std::string(48, 'x') + "é");
    ASSERT_EQ(file.reget(file.position()), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(item.Name), "memo");
}

TEST_F(SqliteFileTest, PositionRegetAndReset) {
    item = {};
    item.ID = 3;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    // The position holds a copy of the record, so clearing the buffer afterwards does not affect
    // it.
    runtime::Position noted = file.position();
    item = {};
    ASSERT_EQ(file.reget(noted), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.ID), 3);
    // Unlike a walk continued from a current row, a reset makes the noted row itself come first,
    // followed by the rest of the key.
    ASSERT_EQ(file.reset(ItemByName, noted), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{3, 1, 6, 5}));
    ASSERT_EQ(file.reget(noted), ErrorCode::NoError);
    ASSERT_EQ(file.erase(), ErrorCode::NoError);
    // reget needs the row itself, while the reset below can still place the walk from the values
    // in the position.
    EXPECT_EQ(file.reget(noted), ErrorCode::RecordNotFound);
    ASSERT_EQ(file.reset(ItemByName, noted), ErrorCode::NoError); // gone: the walk starts after where it was
    EXPECT_EQ(walk(file, item), (std::vector<int>{1, 6, 5}));
}

TEST_F(SqliteFileTest, PutChangedWritesOnlyTheFieldsThatDiffer) {
    item = {};
    item.ID = 3;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    // The memo is stored before the position is noted, so emptying it later really is a difference
    // from the noted row.
    file.setMemo(0, "kept memo");
    ASSERT_EQ(file.put(), ErrorCode::NoError);
    const runtime::Position noted = file.position();
    // Someone else renames the row after it was noted; the buffer changes the date and forgets the memo.
    runtime::setText(item.Name, "renamed");
    ASSERT_EQ(file.put(), ErrorCode::NoError);
    // The buffer goes back to the noted image, old name included. Since that name equals the noted
    // one it does not count as a change, and "renamed" survives in the file.
    std::memcpy(&item, noted.record.data(), sizeof item);
    item.Date = 9;
    file.setMemo(0, "");
    ASSERT_EQ(file.putChanged(noted), ErrorCode::NoError);

    item = {};
    item.ID = 3;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.Date), 9);
    EXPECT_EQ(runtime::text(item.Name), "renamed");
    // putChanged leaves the stored memo alone, even though the one in memory was emptied.
    EXPECT_EQ(file.memo(0), "kept memo");
    ASSERT_EQ(file.set(ItemNewest), ErrorCode::NoError); // the key over the date follows it
    // Row 3 was first in this descending order; with date 9 it falls behind 6 and ahead of 4.
    EXPECT_EQ(walk(file, item), (std::vector<int>{5, 2, 1, 6, 3, 4}));

    // Nothing that differs: nothing written, and a row that has gone is told.
    std::memcpy(&item, noted.record.data(), sizeof item);
    EXPECT_EQ(file.putChanged(noted), ErrorCode::NoError);
    ASSERT_EQ(file.reget(noted), ErrorCode::NoError);
    ASSERT_EQ(file.erase(), ErrorCode::NoError);
    // Once a field differs there is something to write, and that is when the missing row is
    // noticed.
    item.Date = 1;
    EXPECT_EQ(file.putChanged(noted), ErrorCode::RecordNotFound);
}

// Many rows at once, more than one statement takes, with different sets of changed fields: each row ends as
// putChanged would leave it, fields changed by someone else after the rows were noted included.
TEST_F(SqliteFileTest, PutChangedRowsWritesEachRowAsPutChangedWould) {
    constexpr int Count = 250;
    for (int id = 7; id < 7 + Count; ++id) {
        fill(item, {id, "", "", 1, 1, ""});
        runtime::setText(item.Name, "n" + std::to_string(id));
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    std::vector<runtime::Position> noted;
    ASSERT_EQ(file.set(ItemByID), ErrorCode::NoError);
    while (file.next() == ErrorCode::NoError)
        if (byValue(item.ID) >= 7)
            noted.push_back(file.position());
    ASSERT_EQ(noted.size(), std::size_t(Count));
    // Someone else renames every row after it was noted.
    for (const runtime::Position& row : noted) {
        ASSERT_EQ(file.reget(row), ErrorCode::NoError);
        runtime::setText(item.Group, "other");
        ASSERT_EQ(file.put(), ErrorCode::NoError);
    }
    // Sized once before pointers are taken: the changed rows point into this vector and into the
    // noted positions, so growing either one later would leave them dangling.
    std::vector<ITEMS> images(noted.size());
    std::vector<runtime::ChangedRow> rows;
    for (std::size_t i = 0; i < noted.size(); ++i) {
        std::memcpy(&images[i], noted[i].record.data(), sizeof(ITEMS));
        // Mixes three sets of changed fields in neighbouring rows. Row 5 gets date 1005 and keeps
        // its name, row 6 gets 1006 and the name "moved 6", and row 7 stays as it was.
        switch (i % 4) {
        case 0: // the date only
        case 1:
            images[i].Date = 1000 + int(i);
            break;
        case 2: // the date and the name
            images[i].Date = 1000 + int(i);
            runtime::setText(images[i].Name, "moved " + std::to_string(i));
            break;
        default: // nothing
            break;
        }
        rows.push_back({&noted[i], &images[i]});
    }
    // A zero ID in the buffer makes it visible if the batch write reads a row into it.
    item = {};
    ASSERT_EQ(file.putChangedRows(rows), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.ID), 0) << "the buffer is left as it was";

    for (std::size_t i = 0; i < noted.size(); ++i) {
        ASSERT_EQ(file.reget(noted[i]), ErrorCode::NoError);
        SCOPED_TRACE(i);
        EXPECT_EQ(byValue(item.Date), i % 4 == 3 ? 1 : 1000 + int(i));
        EXPECT_EQ(runtime::text(item.Name), i % 4 == 2 ? "moved " + std::to_string(i) : "n" + std::to_string(7 + i));
        // The images still carry the old empty group, so writing whole records would have wiped
        // out this change.
        EXPECT_EQ(runtime::text(item.Group), "other");
    }
    ASSERT_EQ(file.set(ItemNewest), ErrorCode::NoError); // the key over the date follows the rows
    const std::vector<int> newest = walk(file, item);
    ASSERT_EQ(newest.size(), std::size_t(Count + 6));
    // The last row has index 249, and 249 % 4 is 1, so its date is 1249, the highest. Its ID is 7
    // + 249 = 256.
    EXPECT_EQ(newest.front(), 7 + Count - 1);

    // A row that has gone is told, written alone or with others.
    ASSERT_EQ(file.reget(noted[0]), ErrorCode::NoError);
    ASSERT_EQ(file.erase(), ErrorCode::NoError);
    for (std::size_t i = 0; i < 120; ++i) {
        // The changed rows point at these images, so refilling them changes what the two calls
        // below will write.
        std::memcpy(&images[i], noted[i].record.data(), sizeof(ITEMS));
        images[i].Date = 2;
    }
    // Both spans include row 0, the erased one, so neither the single write nor the batch may
    // report success.
    EXPECT_EQ(file.putChangedRows(std::span(rows).first(1)), ErrorCode::RecordNotFound);
    EXPECT_EQ(file.putChangedRows(std::span(rows).first(120)), ErrorCode::RecordNotFound);
}

// Shifts a run of sequence numbers within one item. The owner comes from the record buffer,
// followed in the call by the key, the first and last number, and the distance.
TEST(SqliteShiftKeyTest, ARangeMovesAsOneWithinItsOwnerOrNotAtAll) {
    testsupport::TempDir dir;
    STEPS step{};
    SqliteFile steps(Steps, &step);
    steps.setName(tableIn(dir.path(), Steps));
    ASSERT_EQ(steps.create(), ErrorCode::NoError);
    ASSERT_EQ(steps.open(), ErrorCode::NoError);
    auto add = [&](int item, int seq) {
        step = {};
        step.ItemID = item;
        step.Seq = seq;
        // The text keeps the number a step was created with, so "2=7.1" in a listing means that
        // the step first numbered 1 now has number 2.
        runtime::setText(step.Action, std::to_string(item) + "." + std::to_string(seq));
        ASSERT_EQ(steps.add(), ErrorCode::NoError);
    };
    for (int seq : {1, 2, 3, 5, 6})
        add(7, seq);
    // Owners on both sides of 7 in the key show whether a shift spills over to a neighbour.
    add(6, 9);
    add(8, 1);
    auto listing = [&](int item) {
        std::string out;
        step = {};
        step.ItemID = item;
        // Starts at the item's lowest number and stops at the first step of another item. This
        // overwrites the buffer, which is why the owner is set again before each later shift.
        steps.setFromBuffer(0);
        while (steps.next() == ErrorCode::NoError && step.ItemID == item)
            out += std::to_string(byValue(step.Seq)) + "=" + std::string(runtime::text(step.Action)) + " ";
        return out;
    };
    step = {};
    step.ItemID = 7;
    // Onto each other's numbers and up past the highest; the gap at 4 stays a gap.
    ASSERT_EQ(steps.shiftKey(0, 1, 3, 1), ErrorCode::NoError);
    EXPECT_EQ(listing(7), "2=7.1 3=7.2 4=7.3 5=7.5 6=7.6 ");
    step.ItemID = 7;
    // This moves 5 and 6 to 7 and 8. The next call takes 2 to 4 back to 1 to 3, downwards onto
    // each other's numbers.
    ASSERT_EQ(steps.shiftKey(0, 5, 6, 2), ErrorCode::NoError);
    step.ItemID = 7;
    ASSERT_EQ(steps.shiftKey(0, 2, 4, -1), ErrorCode::NoError);
    EXPECT_EQ(listing(7), "1=7.1 2=7.2 3=7.3 7=7.5 8=7.6 ");
    EXPECT_EQ(listing(6), "9=6.9 ");
    EXPECT_EQ(listing(8), "1=8.1 ");

    // A range that would land on a step outside it moves nothing, inside a transaction too.
    runtime::Transaction transaction;
    ASSERT_EQ(transaction.begin({&steps}, 1), ErrorCode::NoError);
    step.ItemID = 7;
    // The range 1 to 3 would become 5 to 7, and 7 is taken by a step outside it. The transaction
    // stays usable after the refusal and still commits.
    EXPECT_NE(steps.shiftKey(0, 1, 3, 4), ErrorCode::NoError);
    ASSERT_EQ(transaction.commit(), ErrorCode::NoError);
    EXPECT_EQ(listing(7), "1=7.1 2=7.2 3=7.3 7=7.5 8=7.6 ");
    step.ItemID = 7;
    EXPECT_EQ(steps.shiftKey(1, 1, 3, 1), ErrorCode::DriverError) << "only a unique key";
}

TEST_F(SqliteFileTest, EmptyAndRecords) {
    EXPECT_EQ(file.records(), 6);
    // Here empty is an action that removes the rows and returns an error code, not a question as
    // on standard containers.
    ASSERT_EQ(file.empty(), ErrorCode::NoError);
    EXPECT_EQ(file.records(), 0);
}

TEST_F(SqliteFileTest, AutoNumberWithinTheWholeFile) {
    fill(item, {0, "numbered", "", 0, 0, ""});
    ASSERT_EQ(file.addAutoNumbered(ItemByID), ErrorCode::NoError);
    // The highest ID in the samples is 6, so the new row gets 7 and the number is written back
    // into the buffer.
    EXPECT_EQ(byValue(item.ID), 7);
    item.ID = 100; // always renumbered
    ASSERT_EQ(file.addAutoNumbered(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(byValue(item.ID), 8);
    EXPECT_EQ(file.addAutoNumbered(ItemByName), ErrorCode::DriverError);
}

TEST_F(SqliteFileTest, OpenStates) {
    EXPECT_EQ(file.open(), ErrorCode::AlreadyOpen);
    file.close();
    EXPECT_EQ(file.next(), ErrorCode::FileNotOpen);
    EXPECT_EQ(file.add(), ErrorCode::FileNotOpen);
    // A closed file counts 0 rows just like an empty one; the error code is what tells them apart.
    EXPECT_EQ(file.records(), 0);
    EXPECT_EQ(file.errorCode(), ErrorCode::FileNotOpen);
    ASSERT_EQ(file.open(runtime::OpenMode::ReadOnly | runtime::OpenMode::DenyNone), ErrorCode::NoError);
    // A read-only open still reads and counts, and refuses the add.
    EXPECT_EQ(file.records(), 6);
    EXPECT_EQ(file.add(), ErrorCode::AccessDenied);
}

TEST_F(SqliteFileTest, TheRecoveryCommandSetsTheWaitForAnotherProgramsLock) {
    // The cases run in order on one file, so the seconds expected carry over from the case before.
    // A malformed number is an error and keeps the wait, an empty one keeps it without an error,
    // and a huge one is held to 86400, a full day.
    const struct {
        std::string_view command;
        ErrorCode answer;
        int seconds; // the wait afterwards
    } cases[] = {{"Recover=10", ErrorCode::NoError, 10},  {"recover=3", ErrorCode::NoError, 3},
                 {"QUICKSCAN=on", ErrorCode::NoError, 3}, {"Recover=x", ErrorCode::DriverError, 3},
                 {"Recover=", ErrorCode::NoError, 3},     {"Recover=99999999999", ErrorCode::NoError, 86400},
                 {"RECOVER=0", ErrorCode::NoError, 0}};
    EXPECT_EQ(file.lockRecoverSeconds(), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(file.send(c.command), c.answer) << c.command;
        EXPECT_EQ(file.lockRecoverSeconds(), c.seconds) << c.command;
    }
}

TEST_F(SqliteFileTest, UseFromAnotherThreadIsRefused) {
    ErrorCode seen = ErrorCode::NoError;
    // A file belongs to the thread that opened it. Joining before the check makes the result safe
    // to read here.
    std::thread([&] { seen = file.set(ItemByID); }).join();
    EXPECT_EQ(seen, ErrorCode::DriverError);
}

TEST_F(StorageTest, MissingFilesAndTables) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    file.setName(tableIn(dir.path(), Items));
    EXPECT_EQ(file.open(), ErrorCode::FileNotFound);
    EXPECT_EQ(file.remove(), ErrorCode::FileNotFound);
    GROUPS group{};
    SqliteFile groups(Groups, &group);
    // This creates the shared container without an Items table, so the second open fails for
    // another reason than the first but gives the same code.
    createAndOpen(groups);
    EXPECT_EQ(file.open(), ErrorCode::FileNotFound); // the container exists, the table does not
}

TEST_F(StorageTest, FourSpellingsReachOneContainer) {
    ITEMS item{};
    GROUPS group{};
    STEPS step{};
    NOTES note{};
    SqliteFile items(Items, &item), groups(Groups, &group), steps(Steps, &step), notes(Notes, &note);
    // The part before the backslash and exclamation mark names the container and the part after it
    // the table. Case is ignored in both, and a missing extension is filled in as .TPS.
    items.setName((dir.path() / "Test").string() + "\\!Items");
    groups.setName((dir.path() / "TEST.TPS").string() + "\\!Groups");
    steps.setName((dir.path() / "test.tps").string() + "\\!STEPS");
    notes.setName((dir.path() / "tEsT").string() + "\\!notes");
    for (SqliteFile* f : {&items, &groups, &steps, &notes}) {
        ASSERT_EQ(f->create(), ErrorCode::NoError) << f->error().description();
        ASSERT_EQ(f->open(), ErrorCode::NoError) << f->error().description();
    }
    // Reaching the same container also means sharing one connection, not just one file on disk.
    EXPECT_EQ(items.connection(), steps.connection());
    int containers = 0;
    // The comparison adds 1 for an entry with exactly this extension, so a second container under
    // another spelling of the name would be counted too.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        containers += entry.path().extension() == ".TPS";
    EXPECT_EQ(containers, 1);
    EXPECT_EQ(items.location().file.filename(), "Test.TPS");
}

TEST_F(StorageTest, OwnerPasswordIsChecked) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    createAndOpen(file);
    file.close();
    for (const char* wrong : {"", "PW1", "pw2"}) {
        file.setOwner(wrong);
        EXPECT_EQ(file.open(), ErrorCode::AccessDenied) << wrong;
        // Removing the file asks for the password as well, and the successful open below shows
        // that the file survived these attempts.
        EXPECT_EQ(file.remove(), ErrorCode::AccessDenied) << wrong;
    }
    file.setOwner("pw1");
    EXPECT_EQ(file.open(), ErrorCode::NoError);
    NOTES note{}; // declared without a password: opens without one, refuses one
    SqliteFile notes(Notes, &note);
    createAndOpen(notes);
    notes.close();
    notes.setOwner("pw1");
    EXPECT_EQ(notes.open(), ErrorCode::AccessDenied);
}

TEST_F(StorageTest, ChangedColumnsGive47) {
    NOTES note{};
    SqliteFile notes(Notes, &note);
    notes.setName(tableIn(dir.path(), Items)); // a layout that is not the stored one
    ITEMS item{};
    SqliteFile items(Items, &item);
    createAndOpen(items);
    // The password of the stored table is given so that the layout is what the open refuses.
    notes.setOwner("pw1");
    EXPECT_EQ(notes.open(), ErrorCode::LayoutMismatch);
}

TEST_F(StorageTest, AMissingIndexGives46AndBuildRepairsIt) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    createAndOpen(file);
    addSamples(file, item);
    // The file is closed first because open is what checks that the declared indexes exist. With
    // the file already open, the loss would show only at a read.
    file.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "Test.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX \"Items$KeyGroup\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(file.open(), ErrorCode::InvalidKeys);
    EXPECT_NE(file.error().driverMessage.find("ITM:KeyGroup"), std::string::npos);
    // build works on the closed file, which matters because the file cannot be opened until its
    // keys are repaired.
    ASSERT_EQ(file.build(), ErrorCode::NoError);
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    ASSERT_EQ(file.set(ItemByGroup), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{2, 1, 5, 3, 6}));
}

TEST_F(StorageTest, DamagedContainersGiveAClearErrorNeverACrash) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    createAndOpen(file);
    // Streaming groups the 3000 adds into larger commits; the flush below writes out the remainder
    // before the container is damaged.
    file.stream();
    for (int i = 0; i < 3000; ++i) {
        fill(item, {i + 1, "some name", "group", i, i, ""});
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    file.flush();
    file.close();
    const std::filesystem::path container = dir.path() / "Test.TPS";
    const auto size = std::filesystem::file_size(container);
    struct Damage {
        const char* label;
        std::function<void()> apply;
    };
    // The damages are applied one after another to the same container. Cutting to 60 bytes leaves
    // less than SQLite's header of 100, and the last one replaces the contents altogether.
    const std::vector<Damage> damages = {
        {"cut to half", [&] { std::filesystem::resize_file(container, size / 2); }},
        {"cut inside the header", [&] { std::filesystem::resize_file(container, 60); }},
        {"garbage", [&] { std::ofstream(container, std::ios::binary) << std::string(8192, 'G'); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        damage.apply();
        EXPECT_EQ(file.open(), ErrorCode::DriverError);
        EXPECT_FALSE(file.error().driverMessage.empty());
        // SQLite's own result code has to be passed on with the message, not just the general
        // driver error.
        EXPECT_NE(file.error().driverCode, 0);
    }
}

// A folder the user cannot write: the container that is there is refused for that reason, named with the
// system's words and the file on disk, never taken for missing (which would have it created anew).
TEST_F(StorageTest, AContainerThatCannotBeWrittenIsRefusedForThatReason) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    createAndOpen(file);
    addSamples(file, item);
    file.close();
    GROUPS group{};
    SqliteFile groups(Groups, &group); // in a container of its own, which is not there yet
    groups.setName((dir.path() / "GROUPS.TPS").string());
    // The folder is made read-only after the first container has been written and closed, and
    // before the second one is made.
    testsupport::ReadOnlyPath readOnly(dir.path());
    // Where the folder cannot be made read-only the checks below would prove nothing, so the test
    // is skipped with the reason.
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    const std::string container = (dir.path() / "Test.TPS").string();
    struct Case {
        const char* label;
        std::function<ErrorCode()> run;
    };
    // create is tried on the existing container too: it must report the denied access just as open
    // does, and not treat the container as new.
    for (const Case& c : {Case{"open", [&] { return file.open(); }}, Case{"create", [&] { return file.create(); }}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.run(), ErrorCode::AccessDenied) << file.error().description();
        EXPECT_EQ(file.error().cause(), readOnly.cause());
        EXPECT_EQ(file.error().file, container);
        const std::string description = file.error().description();
        EXPECT_TRUE(description.starts_with("Access Denied (5): " + readOnly.cause())) << description;
    }
    // A container that is not there is missing, and cannot be made.
    EXPECT_EQ(groups.open(), ErrorCode::FileNotFound);
    EXPECT_EQ(groups.create(), ErrorCode::AccessDenied) << groups.error().description();
    EXPECT_EQ(groups.error().cause(), readOnly.cause());
}

TEST_F(StorageTest, StreamedWritesAreCommittedInChunksAndAtTheFlush) {
    ITEMS item{};
    SqliteFile file(Items, &item);
    createAndOpen(file);
    ASSERT_EQ(file.stream(), ErrorCode::NoError);
    // Reads the count through a second connection on its own thread, which sees committed rows
    // only. A result of -1 means that the file could not be opened there.
    auto countElsewhere = [&] {
        std::int64_t count = -1;
        std::thread([&] {
            ITEMS other{};
            SqliteFile reader(Items, &other);
            reader.setName(file.name());
            if (reader.open() == ErrorCode::NoError)
                count = reader.records();
        }).join();
        return count;
    };
    for (int i = 1; i <= 250; ++i) {
        fill(item, {i, "row", "", 0, 0, ""});
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    // One full chunk is committed and the rest is still pending. This holds while ChunkRows is
    // above 125 and at most 250; a constant outside that range needs another number of rows here.
    EXPECT_EQ(countElsewhere(), runtime::SqliteConnection::ChunkRows);
    ASSERT_EQ(file.flush(), ErrorCode::NoError);
    EXPECT_EQ(countElsewhere(), 250);
}

TEST_F(StorageTest, AutoNumbersFromTwoConnectionsNeverCollide) {
    STEPS step{};
    SqliteFile steps(Steps, &step);
    createAndOpen(steps);
    const std::string name = steps.name();
    constexpr int PerThread = 150;
    // Each thread opens its own file and fills its own list, so the two meet only at the
    // container's lock. A failed ASSERT ends just the thread it happens in.
    auto numberSteps = [&](std::vector<int>& seqs) {
        STEPS mine{};
        SqliteFile file(Steps, &mine);
        file.setName(name);
        ASSERT_EQ(file.open(), ErrorCode::NoError);
        for (int i = 0; i < PerThread; ++i) {
            mine = {};
            mine.ItemID = 9;
            ASSERT_EQ(file.addAutoNumbered(0), ErrorCode::NoError) << file.error().description();
            seqs.push_back(byValue(mine.Seq));
        }
    };
    std::vector<int> first, second;
    std::thread a(numberSteps, std::ref(first)), b(numberSteps, std::ref(second));
    a.join();
    b.join();
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // 300 different numbers with lowest 1 and highest 300 leave room for neither a duplicate nor a
    // gap.
    EXPECT_EQ(all.size(), 2u * PerThread);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * PerThread);
    step = {};
    step.ItemID = 10; // another group starts at one
    ASSERT_EQ(steps.addAutoNumbered(0), ErrorCode::NoError);
    EXPECT_EQ(byValue(step.Seq), 1);
}

// Collects the walk and lookup statements for each key, in both directions and with the different
// row bounds, and asks SQLite how it would run them. A change to the generated SQL that loses the
// index shows up here before it shows as slow walks.
TEST_F(SqliteFileTest, EveryWalkQueryIsAnIndexSeekInKeyOrder) {
    runtime::SqliteSchema schema(Items, "Items");
    std::vector<std::string> queries;
    for (std::size_t k = 0; k < Items.keys.size(); ++k) {
        for (bool forward : {true, false}) {
            for (auto bound : {runtime::SqliteSchema::RowBound::Any, runtime::SqliteSchema::RowBound::After,
                               runtime::SqliteSchema::RowBound::From})
                queries.push_back(schema.walkEqual(int(k), forward, bound));
            for (std::size_t p = 0; p < Items.keys[k].count; ++p)
                queries.push_back(schema.walkBeyond(k, forward, p));
        }
        queries.push_back(schema.getEqual(k));
    }
    for (const std::string& sql : queries) {
        runtime::FileErrorState state;
        // Explaining a statement does not run it, so its parameters can stay unbound. The text of
        // a plan step is in column 3.
        runtime::SqliteStatement plan = file.connection()->prepare("EXPLAIN QUERY PLAN " + sql, state);
        ASSERT_TRUE(plan) << sql << ": " << state.driverMessage;
        std::string steps;
        while (plan.step() == SQLITE_ROW)
            steps += std::string(plan.text(3)) + "; ";
        // SEARCH means a seek through an index or row ID, where a full pass would read SCAN. A
        // temporary B-tree would mean that the rows are sorted after reading and not taken in key
        // order.
        EXPECT_NE(steps.find("SEARCH"), std::string::npos) << sql << " -> " << steps;
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << sql << " -> " << steps;
    }
}
