/*
 * Runs the referential integrity rules between four linked files: groups, items, steps and notes.
 * The fixture ties a record buffer, a file, an access manager and a relation manager together for
 * each of them, links the relation managers, opens them through the one for items and adds a few
 * rows. A test then reads a row into its buffer, calls Delete or Update on a relation manager, and
 * checks the rows left, the messages shown and sometimes the trace. The buffers are shared, so
 * walking a file to check its rows overwrites the record read before.
 */
#include "runtime/RelationManager.h"
#include "StorageFixture.h"
#include "runtime/Transaction.h"
#include "support/PackedField.h"

#include <map>
#include <thread>

using testsupport::byValue;

using namespace storagetest;
using namespace runtime;

namespace {

class RecordingTrace : public DeleteTrace {
public:
    void write(std::string_view section, std::string_view key, std::string_view value) override {
        // A later write under the same section and key replaces the earlier one, so a test sees
        // the last value traced.
        values[std::string(section) + "/" + std::string(key)] = std::string(value);
    }
    std::map<std::string, std::string> values;
};

// Groups -> items (update and delete modes per test), items -> steps (cascade, cascade), items -> notes (clear,
// clear).
class RelationTest : public StorageTest {
protected:
    void SetUp() override {
        errors.SetDisplay(&display);
        RelationManager::SetTrace(&trace);
        setUpFile(groupAccess, groupRelate, groupFile, "Groups [Groups]");
        setUpFile(itemAccess, itemRelate, itemFile, "Items [Items]");
        setUpFile(stepAccess, stepRelate, stepFile, "Steps [Steps]");
        setUpFile(noteAccess, noteRelate, noteFile, "Notes [Notes]");
        // The pair ties the parent's ID to the child's ItemID, and 0 picks the child's key. The
        // group relation is left out here because its modes differ per test; see relateGroups.
        itemRelate.AddRelation(stepRelate, 0, {{"ID", "ItemID"}}, RelationMode::Cascade, RelationMode::Cascade);
        itemRelate.AddRelation(noteRelate, 0, {{"ID", "ItemID"}}, RelationMode::Clear, RelationMode::Clear);
        itemRelate.AddParent(groupRelate);
        stepRelate.AddParent(itemRelate);
        noteRelate.AddParent(itemRelate);
        // This one call opens the four files, reaching groups through the parent link. The adds
        // below depend on it.
        ASSERT_EQ(itemRelate.Open(), Level::Benign);
        for (const char* name : {"G1", "G2", "Empty"}) {
            setText(group.Name, name);
            ASSERT_EQ(groupFile.add(), ErrorCode::NoError);
        }
        // Item 2 holds "g1" in lower case, so tests that treat it as a child of G1 rely on the key
        // ignoring case.
        for (const ItemRow& row :
             std::vector<ItemRow>{{1, "a", "G1", 0, 0, ""}, {2, "b", "g1", 0, 0, ""}, {3, "c", "G2", 0, 0, ""}}) {
            fill(item, row);
            ASSERT_EQ(itemFile.add(), ErrorCode::NoError);
        }
        // Item 1 gets three steps, item 2 gets one and item 3 none. The tests compare these owners
        // in file order.
        for (int owner : {1, 1, 1, 2}) {
            step = {};
            step.ItemID = owner;
            ASSERT_EQ(stepFile.addAutoNumbered(0), ErrorCode::NoError);
        }
        for (int owner : {1, 1, 3}) {
            note = {};
            note.ItemID = owner;
            setText(note.Text, "note of " + std::to_string(owner));
            ASSERT_EQ(noteFile.add(), ErrorCode::NoError);
        }
    }
    // The trace is a member of the fixture while the pointer to it is static, so it has to be
    // taken back before the fixture is destroyed.
    void TearDown() override { RelationManager::SetTrace(nullptr); }

    void setUpFile(FileManager& access, RelationManager& relate, SqliteFile& file, const char* display) {
        access.Init(file, errors);
        access.SetDisplayName(display);
        const FileDeclaration* decl = &file.declaration();
        access.FileName = [this, decl] { return tableIn(dir.path(), *decl); };
        relate.Init(access);
    }
    // Must be called before a test deletes or updates a group, or groupRelate has no relation
    // leading to the items.
    void relateGroups(RelationMode update, RelationMode remove) {
        groupRelate.AddRelation(itemRelate, ItemByGroup, {{"Name", "Group"}}, update, remove);
    }
    void readGroup(const char* name) {
        group = {};
        setText(group.Name, name);
        // A failed ASSERT here leaves this helper only; the test that called it runs on.
        ASSERT_EQ(groupAccess.Fetch(0), Level::Benign);
    }
    void readItem(int id) {
        item = {};
        item.ID = id;
        ASSERT_EQ(itemAccess.Fetch(ItemByID), Level::Benign);
    }
    // The owners of the rows of a file, in file order.
    template <class Record> std::vector<int> owners(SqliteFile& file, Record& record) {
        std::vector<int> ids;
        file.set(FileOrder);
        while (file.next() == ErrorCode::NoError)
            ids.push_back(byValue(record.ItemID));
        return ids;
    }
    std::vector<int> itemIDs() {
        std::vector<int> ids;
        itemFile.set(ItemByID);
        while (itemFile.next() == ErrorCode::NoError)
            ids.push_back(byValue(item.ID));
        return ids;
    }

    ErrorClass errors;
    ScriptedDisplay display;
    RecordingTrace trace;
    GROUPS group{};
    ITEMS item{};
    STEPS step{};
    NOTES note{};
    // The files keep working through the buffers above, which are declared first and so outlive
    // them.
    SqliteFile groupFile{Groups, &group}, itemFile{Items, &item}, stepFile{Steps, &step}, noteFile{Notes, &note};
    FileManager groupAccess, itemAccess, stepAccess, noteAccess;
    // Declared last and so destroyed first, while the access managers they were initialised with
    // still exist.
    RelationManager groupRelate, itemRelate, stepRelate, noteRelate;
};

} // namespace

TEST_F(RelationTest, OpeningARelationManagerOpensEveryRelatedFileOnce) {
    EXPECT_TRUE(groupFile.isOpen() && stepFile.isOpen() && noteFile.isOpen());
    EXPECT_EQ(groupAccess.UseCount(), 1);
    // Opening through steps raises the count of notes to 2, although the two are linked only by
    // way of items. It then takes both closes to shut the files.
    ASSERT_EQ(stepRelate.Open(), Level::Benign);
    EXPECT_EQ(noteAccess.UseCount(), 2);
    stepRelate.Close();
    itemRelate.Close();
    EXPECT_FALSE(groupFile.isOpen() || itemFile.isOpen() || stepFile.isOpen() || noteFile.isOpen());
}

TEST_F(RelationTest, DeleteCascadesToStepsAndClearsNotes) {
    readItem(1);
    ASSERT_EQ(itemRelate.Delete(false), Level::Benign);
    EXPECT_EQ(itemIDs(), (std::vector<int>{2, 3}));
    EXPECT_EQ(owners(stepFile, step), (std::vector<int>{2}));
    // A cleared note stays in its place in the file with owner 0; only the link to item 1 is gone.
    EXPECT_EQ(owners(noteFile, note), (std::vector<int>{0, 0, 3}));
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(trace.values["RelationManager.Delete/State"], "1317");
    EXPECT_EQ(trace.values["RelationManager.DeleteSecondary/State"], "1510");
    EXPECT_EQ(trace.values["RelationManager.DeleteSecondary/Depth"], "0");
}

TEST_F(RelationTest, DeleteCascadesThroughTwoLevelsAndCountsTheSteps) {
    relateGroups(RelationMode::None, RelationMode::Cascade);
    readGroup("G1");
    ASSERT_EQ(groupRelate.Delete(false), Level::Benign);
    EXPECT_EQ(itemIDs(), (std::vector<int>{3})); // "g1" is G1 under the key's comparison
    // The four steps belonged to items 1 and 2, which both went with G1, so none is left.
    EXPECT_TRUE(owners(stepFile, step).empty());
    EXPECT_EQ(owners(noteFile, note), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(trace.values["RelationManager.DeleteSecondary/Depth"], "4"); // two items, two relations each
}

TEST_F(RelationTest, RestrictRefusesADeleteWhileChildrenExist) {
    relateGroups(RelationMode::Restrict, RelationMode::Restrict);
    readGroup("G2");
    EXPECT_EQ(groupRelate.Delete(false), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0], "Referential Integrity Delete Error: This record is referenced from the file Items "
                                "[Items]. This record cannot be deleted while these references exist.");
    EXPECT_EQ(groupFile.records(), 3);
    EXPECT_EQ(itemFile.records(), 3);
    // A group without items passes the same Restrict relation, so it is the child row that blocks
    // the delete and not the mode alone.
    readGroup("Empty");
    EXPECT_EQ(groupRelate.Delete(false), Level::Benign);
    EXPECT_EQ(groupFile.records(), 2);
}

TEST_F(RelationTest, ADeclinedConfirmationDeletesNothing) {
    readItem(1);
    display.answers = {Button::No};
    EXPECT_EQ(itemRelate.Delete(true), Level::Notify);
    EXPECT_EQ(display.shown,
              (std::vector<std::string>{"Confirm Delete: Are you sure you want to delete the highlighted record?"}));
    EXPECT_EQ(itemFile.records(), 3);
    // The buffer still holds item 1 after the refusal, so the second Delete needs no new read.
    display.answers = {Button::Yes};
    EXPECT_EQ(itemRelate.Delete(true), Level::Benign);
    EXPECT_EQ(itemFile.records(), 2);
}

TEST_F(RelationTest, AFailedDeleteOfTheRowPutsTheChildrenBack) {
    // The open mode takes effect when a file is opened, so the files are closed before it is
    // changed. Steps and notes stay writable, which lets their changes begin before the item's own
    // delete fails.
    itemRelate.Close();
    itemAccess.OpenMode = OpenMode::ReadOnly | OpenMode::DenyNone; // the row itself cannot be deleted
    ASSERT_EQ(itemRelate.Open(), Level::Benign);
    readItem(1);
    display.answers = {Button::Ok, Button::Yes, Button::Ok, Button::No}; // try again once, then give up
    EXPECT_EQ(itemRelate.Delete(false), Level::Notify);
    const std::string notDeleted = "Record was not deleted: An error (Access Denied (5)) was experienced when "
                                   "deleting a record from the Items [Items] file.";
    const std::string retry = "Record Delete Error: An error was experienced deleting this record. Do you want to try "
                              "to delete it again?";
    EXPECT_EQ(display.shown, (std::vector<std::string>{notDeleted, retry, notDeleted, retry}));
    // Cascaded deletes and cleared links are both undone: the owners equal those added in SetUp,
    // in the same order.
    EXPECT_EQ(owners(stepFile, step), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(owners(noteFile, note), (std::vector<int>{1, 1, 3}));
}

TEST_F(RelationTest, ALockThatCannotBeHadCancelsTheTransaction) {
    WriteLockHolder holder(Notes, tableIn(dir.path(), Notes));
    ASSERT_TRUE(holder.held());
    // With no time to wait, the lock held on Notes makes the transaction fail at once.
    itemRelate.LockWaitSeconds = 0;
    readItem(1);
    display.answers = {Button::Ok, Button::No};
    EXPECT_EQ(itemRelate.Delete(false), Level::Notify);
    holder.release();
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0], "Transaction cancelled: Error: (File Is Locked (32)) attempting to frame the "
                                "transaction on Items [Items].");
    EXPECT_EQ(display.shown[1].rfind("Record Delete Error", 0), 0u);
    EXPECT_EQ(itemFile.records(), 3);
}

TEST_F(RelationTest, UpdateCarriesARenameIntoTheChildren) {
    relateGroups(RelationMode::Cascade, RelationMode::Restrict);
    readGroup("G1");
    setText(group.Name, "G9");
    ASSERT_EQ(groupRelate.Update(), Level::Benign);
    // With the ID left at zero and the name blank, the walk starts ahead of the first item of G9.
    item = {};
    setText(item.Group, "G9");
    ASSERT_EQ(itemFile.setFromBuffer(ItemByGroup), ErrorCode::NoError);
    std::vector<int> moved;
    // The comparison minds case, so item 2, stored under "g1", must now hold exactly "G9".
    while (itemFile.next() == ErrorCode::NoError && text(item.Group) == "G9")
        moved.push_back(byValue(item.ID));
    EXPECT_EQ(moved, (std::vector<int>{1, 2}));
    EXPECT_EQ(owners(stepFile, step), (std::vector<int>{1, 1, 1, 2})); // grandchildren were not touched
}

TEST_F(RelationTest, RestrictRefusesAChangeOfLinkingFields) {
    relateGroups(RelationMode::Restrict, RelationMode::Restrict);
    readGroup("G2");
    setText(group.Name, "G3");
    EXPECT_EQ(groupRelate.Update(), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message.
    EXPECT_EQ(display.shown[0].rfind("Referential Integrity Update Error: This record is referenced from the file "
                                     "Items [Items].",
                                     0),
              0u);
    // Finding G2 again also shows that the refused rename was not stored.
    readGroup("G2");
    setText(group.Name, "g2"); // the same under the child key: nothing to carry
    EXPECT_EQ(groupRelate.Update(), Level::Benign);
}

TEST_F(RelationTest, UpdateCascadesAndClearsByMode) {
    readItem(1);
    item.ID = 10;
    ASSERT_EQ(itemRelate.Update(), Level::Benign);
    EXPECT_EQ(owners(stepFile, step), (std::vector<int>{10, 10, 10, 2}));
    EXPECT_EQ(owners(noteFile, note), (std::vector<int>{0, 0, 3}));
    // This list follows the ID key, so the renumbered item moves from first to last.
    EXPECT_EQ(itemIDs(), (std::vector<int>{2, 3, 10}));
}
