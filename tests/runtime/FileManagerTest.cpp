/*
 * Tests the layer that manages one data file over a SQLite-backed table: opening with a use count,
 * reserving record numbers, fetching, validating and reporting errors. A record buffer is shared
 * by the test, the SqliteFile and the manager, so a test fills the buffer, calls the manager and
 * reads the outcome from the same buffer. Messages go to a scripted display that collects them.
 * Several operations come in two forms, where the Try form returns the same level but shows
 * nothing.
 */
#include "runtime/FileManager.h"
#include "StorageFixture.h"
#include "support/PackedField.h"

using testsupport::byValue;

using namespace storagetest;
using namespace runtime;

namespace {

// A per-file manager as the dictionary declares them: defaults, a range check and a display name.
class ItemsManager : public FileManager {
public:
    // PrimeRecord() leaves these defaults in the new record. Flag starts at 1, the lowest value
    // that ValidateField accepts.
    void PrimeFields() override {
        setText(item().Group, "Default");
        item().Flag = 1;
    }
    // Returns Benign for a field without a check, so a validation over a range of fields may pass
    // through here for numbers other than 6.
    int ValidateField(int n) override {
        if (n == 6 && (item().Flag < 1 || item().Flag > 10)) { // ITM:Flag
            // The field name has to be set before the message is thrown, because the text is built
            // with it: "The value of Flag must be between 1 and 10."
            Errors().SetField("Flag");
            return ThrowMessage(Msg::FieldOutOfRange, "1 and 10");
        }
        return Level::Benign;
    }
    std::string DisplayName() const override { return "Test Items [Items]"; }

private:
    // The cast is valid only while the manager is attached to a file whose record buffer is an
    // ITEMS, as SetUp arranges.
    ITEMS& item() const { return *static_cast<ITEMS*>(File().record()); }
};

class FileManagerTest : public StorageTest {
protected:
    void SetUp() override {
        errors.SetDisplay(&display);
        access.Init(file, errors);
        // The name is a function, here giving the table's place in this test's own temporary
        // folder.
        access.FileName = [this] { return tableIn(dir.path(), Items); };
    }
    // Order matters: the file takes the address of item, and access is declared last so that it is
    // destroyed while the file and the error handler it was given still exist.
    ITEMS item{};
    SqliteFile file{Items, &item};
    ErrorClass errors;
    ScriptedDisplay display;
    ItemsManager access;
};

} // namespace

// Two opens need two closes: the first Close() lowers the count and leaves the file open, the
// second closes it. UseFile() then opens it again without an explicit Open().
TEST_F(FileManagerTest, OpenCreatesAMissingFileAndCountsUses) {
    ASSERT_EQ(access.Open(), Level::Benign);
    EXPECT_TRUE(file.isOpen());
    ASSERT_EQ(access.Open(), Level::Benign);
    EXPECT_EQ(access.UseCount(), 2);
    access.Close();
    EXPECT_TRUE(file.isOpen());
    access.Close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(access.UseFile(), Level::Benign);
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(FileManagerTest, AFailedOpenIsShownUnderTheDisplayName) {
    // With creation switched off, the missing file becomes an error instead of a new table.
    access.Create = false;
    EXPECT_EQ(access.TryOpen(), Level::Notify);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(access.Open(), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0],
              "File Open Error: Error: (File Not Found (2)) attempting to open the Test Items [Items] file.");
}

// A prime stores a row at once to claim the number, so the record count rises before the insert.
// Insert() then fills that row, and CancelAutoInc() removes it, which frees number 2 for the next
// record.
TEST_F(FileManagerTest, PrimeReservesTheNumberAndInsertWritesOverTheReservation) {
    ASSERT_EQ(access.Open(), Level::Benign);
    ASSERT_EQ(access.PrimeRecord(), Level::Benign);
    EXPECT_EQ(byValue(item.ID), 1);
    EXPECT_EQ(text(item.Group), "Default");
    EXPECT_EQ(file.records(), 1); // the reservation row
    EXPECT_TRUE(access.HasReservation());
    setText(item.Name, "first");
    ASSERT_EQ(access.Insert(), Level::Benign);
    EXPECT_EQ(file.records(), 1);
    EXPECT_EQ(byValue(item.ID), 1);
    EXPECT_FALSE(access.HasReservation());
    ASSERT_EQ(access.PrimeRecord(), Level::Benign);
    EXPECT_EQ(byValue(item.ID), 2);
    EXPECT_EQ(file.records(), 2);
    ASSERT_EQ(access.CancelAutoInc(), Level::Benign);
    EXPECT_EQ(file.records(), 1);
    item.ID = 1; // an insert without a prime always numbers the row afresh
    setText(item.Name, "copy");
    ASSERT_EQ(access.Insert(), Level::Benign);
    EXPECT_EQ(byValue(item.ID), 2);
    // The buffer is cleared and read back to show that the copy, whose ID was preset to 1, did not
    // overwrite the first row.
    item = {};
    item.ID = 1;
    ASSERT_EQ(access.Fetch(ItemByID), Level::Benign);
    EXPECT_EQ(text(item.Name), "first");
}

// Seq is numbered separately for each ItemID: the groups 7, 7, 8, 7 receive 1, 2, 1, 3. The ItemID
// must be in the buffer before the prime, since the number depends on it.
TEST_F(FileManagerTest, NumbersWithinAGroup) {
    STEPS step{};
    SqliteFile stepsFile(Steps, &step);
    FileManager steps;
    steps.Init(stepsFile, errors);
    steps.FileName = [this] { return tableIn(dir.path(), Steps); };
    ASSERT_EQ(steps.Open(), Level::Benign);
    for (int item : {7, 7, 8, 7}) {
        step = {};
        step.ItemID = item;
        ASSERT_EQ(steps.PrimeRecord(true), Level::Benign);
        ASSERT_EQ(steps.Insert(), Level::Benign);
    }
    EXPECT_EQ(byValue(step.Seq), 3);
    step = {};
    step.ItemID = 8;
    step.Seq = 1;
    EXPECT_EQ(steps.TryFetch(0), Level::Benign);
}

TEST_F(FileManagerTest, FetchAndWalkResults) {
    ASSERT_EQ(access.Open(), Level::Benign);
    for (const ItemRow& row : SampleItems) {
        fill(item, row);
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    item = {};
    item.ID = 42;
    EXPECT_EQ(access.TryFetch(ItemByID), Level::Notify);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(access.Fetch(ItemByID), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("Record Not Found (35)"), std::string::npos);
    // Positions the walk before the first row in name order. After Next() has run off the end,
    // Previous() can still turn back into the rows.
    ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
    int rows = 0;
    while (access.Next() == Level::Benign)
        ++rows;
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(access.Previous(), Level::Benign);
    EXPECT_EQ(display.shown.size(), 1u); // the end of a walk is not reported
}

// The key on Note ignores case, so "SAME" collides with "same". TryInsert() stays silent, which
// leaves two messages: one from Insert() and one from Update(). The refused writes leave the count
// at 2.
TEST_F(FileManagerTest, DuplicatesAreReportedByInsertAndUpdate) {
    ASSERT_EQ(access.Open(), Level::Benign);
    fill(item, {0, "a", "", 0, 0, "same"});
    ASSERT_EQ(access.Insert(), Level::Benign);
    fill(item, {0, "b", "", 0, 0, "SAME"});
    EXPECT_EQ(access.TryInsert(), Level::Notify);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(access.Insert(), Level::Notify);
    fill(item, {0, "b", "", 0, 0, "other"});
    ASSERT_EQ(access.Insert(), Level::Benign);
    setCText(item.Note, "Same");
    EXPECT_EQ(access.Update(), Level::Notify);
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[1],
              "Duplicate Key: This record has the same key values as another record of the Test Items [Items] file.");
    EXPECT_EQ(file.records(), 2);
}

TEST_F(FileManagerTest, ValidateRecordRunsTheFieldChecks) {
    ASSERT_EQ(access.Open(), Level::Benign);
    ASSERT_EQ(access.PrimeRecord(), Level::Benign);
    EXPECT_EQ(access.ValidateRecord(), Level::Benign);
    // The values just outside the range on either side; each failure adds one message.
    for (int flag : {0, 11}) {
        item.Flag = std::uint8_t(flag);
        EXPECT_EQ(access.ValidateRecord(), Level::Notify);
    }
    item.Flag = 10;
    EXPECT_EQ(access.ValidateFields(1, 7), Level::Benign);
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0], "Range Error: The value of Flag must be between 1 and 10.");
}

// The comparison is with the record as last stored, so a successful Insert() or Update() makes the
// buffer count as unchanged again.
TEST_F(FileManagerTest, EqualBufferTellsWhetherTheRecordChanged) {
    ASSERT_EQ(access.Open(), Level::Benign);
    fill(item, {0, "a", "", 0, 0, ""});
    ASSERT_EQ(access.Insert(), Level::Benign);
    EXPECT_TRUE(access.EqualBuffer());
    setText(item.Name, "b");
    EXPECT_FALSE(access.EqualBuffer());
    ASSERT_EQ(access.Update(), Level::Benign);
    EXPECT_TRUE(access.EqualBuffer());
}
