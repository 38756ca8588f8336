// The relations between the data files: cascading deletes in one transaction, the restrict rules with their
// message, update cascades, and the trace a delete leaves in DEBUG.INI.

#include "QvFileSetFixture.h"
#include "data/DebugIniTrace.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"

#include <sqlite3.h>

using namespace data;
using runtime::setText;
using runtime::text;
namespace Level = runtime::Level;

namespace {

// Opens the database files for each test, hooks up the delete trace, and offers helpers that add
// rows directly and read them back.
class QvRelationsTest : public datatest::QvFileSetTest {
protected:
    QvRelationsTest() {
        // The trace is set for the RelationManager class as a whole, so it serves the relations of
        // every file. The member is already built when this body runs.
        runtime::RelationManager::SetTrace(&trace);
        for (runtime::FileManager* manager : files.managers()) {
            // Files with another driver stay closed here, since the relations under test are
            // between database files.
            if (manager->Declaration().driver == runtime::Driver::Sqlite) {
                EXPECT_EQ(manager->Open(), Level::Benign);
            }
        }
    }
    ~QvRelationsTest() override {
        // Must happen while trace still exists: members are destroyed after this body, and the
        // class would be left with a dangling pointer.
        runtime::RelationManager::SetTrace(nullptr);
        for (runtime::FileManager* manager : files.managers())
            manager->Close();
    }

    // Adds the buffer of Record after fill has set it up from a cleared buffer.
    template <class Record, class Fill> void add(Fill&& fill) {
        // Without the clear, fields from an earlier row of the same file would slip into this one.
        // The row goes through the file and not its manager, so no defaults or automatic numbers
        // are set.
        files.File<Record>().clear();
        fill(files.record<Record>());
        ASSERT_EQ(files.File<Record>().add(), runtime::ErrorCode::NoError)
            << files.File<Record>().error().description();
    }
    // An empty category, the default, leaves the task tied to no category row.
    void addTask(LONG id, std::string_view category = {}) {
        add<SCHEDULE>([&](SCHEDULE& task) {
            task.ID = id;
            setText(task.Category, category);
        });
    }
    // email is the message the step uses; 0, the default, means none.
    void addStep(LONG task, LONG sequence, LONG email = 0) {
        add<SCRIPTING>([&](SCRIPTING& step) {
            step.ID = task;
            step.Sequence = sequence;
            step.EmailID = email;
        });
    }
    void addUserRow(std::string_view user, LONG task) {
        add<QVUSD>([&](QVUSD& row) {
            setText(row.User, user);
            row.ID = task;
        });
    }
    void addContactLink(LONG task, LONG number, LONG client) {
        add<QVSCD>([&](QVSCD& link) {
            link.ID = task;
            link.SCD_ID = number;
            link.ClientID = client;
        });
    }
    // Reads the row by its primary key into the buffer, as a list does before it deletes.
    template <class Record> void fetch() {
        // Key 0 is looked up with the values now in the buffer, so a test sets the key fields
        // first or relies on those left by its last add.
        ASSERT_EQ(files.Access<Record>().Fetch(0), Level::Benign) << Record::Facts.label;
    }
    template <class Record> std::int64_t count() { return files.File<Record>().records(); }
    // The values of one field of every row, in file order.
    template <class Record, class Field> std::vector<std::int64_t> column(Field field) {
        // Walking the file overwrites the record buffer and the file position, so a test that
        // needs the buffer afterwards has to fetch its row again.
        std::vector<std::int64_t> values;
        runtime::DataFile& file = files.File<Record>();
        file.set(runtime::FileOrder);
        while (file.next() == runtime::ErrorCode::NoError)
            values.push_back(files.record<Record>().*field);
        return values;
    }
    // Opens the file anew on each call, so it sees what the trace wrote last.
    std::string debugIni(std::string_view section, std::string_view key) {
        return runtime::IniFile(folder / "DEBUG.INI").get(section, key);
    }
    // A task with three steps, two users and one contact, and a second task with one of each.
    void addTwoTasks() {
        addTask(1);
        addTask(2);
        for (LONG sequence : {1, 2, 3})
            addStep(1, sequence);
        addStep(2, 1);
        addUserRow("kim", 1);
        addUserRow("lee", 1);
        addUserRow("kim", 2);
        addContactLink(1, 1, 40);
        addContactLink(2, 1, 40);
    }

    // Lives as long as the test object; the class-wide trace pointer refers to it from constructor
    // to destructor.
    DebugIniTrace trace;
};

const std::string RestrictText = "Referential Integrity Delete Error: This record is referenced from the file %s. "
                                 "This record cannot be deleted while these references exist.";

// Puts the child's display name in place of the two characters "%s".
std::string restrictMessage(std::string_view file) {
    std::string text = RestrictText;
    text.replace(text.find("%s"), 2, file);
    return text;
}

} // namespace

TEST_F(QvRelationsTest, DeletingATaskRemovesItsStepsUserRowsAndContactLinks) {
    addTwoTasks();
    // Only the key is set; the fetch that follows fills the rest of the buffer from the stored
    // row.
    files.record<SCHEDULE>().ID = 1;
    fetch<SCHEDULE>();
    // With false no confirmation is asked, so nothing may be shown at all.
    EXPECT_EQ(files.Relate<SCHEDULE>().Delete(false), Level::Benign);
    // Only task 2 and its rows may be left. Comparing the numbers, not just the counts, shows that
    // the right rows went.
    EXPECT_EQ((column<SCHEDULE>(&SCHEDULE::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<SCRIPTING>(&SCRIPTING::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<QVUSD>(&QVUSD::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<QVSCD>(&QVSCD::ID)), std::vector<std::int64_t>{2});
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(debugIni("RelationManager.Delete", "State"), "1317");
    EXPECT_EQ(debugIni("RelationManager.DeleteSecondary", "State"), "1510");
    // The same entry ends at 3 when the delete starts one level higher, from a hot key.
    EXPECT_EQ(debugIni("RelationManager.DeleteSecondary", "Depth"), "0");
}

TEST_F(QvRelationsTest, AFailedTaskDeleteBringsEveryDependantBack) {
    addTwoTasks();
    // The task row itself cannot be deleted: the steps, user rows and links deleted before it must come back.
    sqlite3* db = nullptr;
    // A second connection to the same database file, used only to plant the trigger.
    ASSERT_EQ(sqlite3_open((folder / "QV97.TPS").c_str(), &db), SQLITE_OK);
    // The trigger aborts any delete of a task row, so the failure comes after the dependants are
    // already gone within the transaction.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER keep BEFORE DELETE ON \"s\" BEGIN SELECT RAISE(ABORT, 'kept'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    files.record<SCHEDULE>().ID = 1;
    fetch<SCHEDULE>();
    // Ok answers the error message, No declines the offer to try again; a Yes would run into the
    // same trigger.
    display.answers = {runtime::Button::Ok, runtime::Button::No};
    EXPECT_EQ(files.Relate<SCHEDULE>().Delete(false), Level::Notify);
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_TRUE(display.shown[0].starts_with("Record was not deleted: An error ("));
    EXPECT_NE(display.shown[0].find("Schedule [Schedule]"), std::string::npos) << display.shown[0];
    EXPECT_EQ(display.shown[1], "Record Delete Error: An error was experienced deleting this record. Do you want to "
                                "try to delete it again?");
    // The counts are those of addTwoTasks: two tasks, 3 + 1 steps, 2 + 1 user rows and 1 + 1
    // links, so the rollback lost nothing.
    EXPECT_EQ(count<SCHEDULE>(), 2);
    EXPECT_EQ(count<SCRIPTING>(), 4);
    EXPECT_EQ(count<QVUSD>(), 3);
    EXPECT_EQ(count<QVSCD>(), 2);
}

TEST_F(QvRelationsTest, DeletingAHotKeyRemovesItsTaskWithTheTasksDependants) {
    addTwoTasks();
    // A hot key whose ID names task 1, so that the delete has a task to reach.
    add<SYSHOTKEYS>([](SYSHOTKEYS& hotKey) {
        hotKey.ID = 1;
        setText(hotKey.HotKey, "Ctrl-F9");
        setText(hotKey.Action, SYSHOTKEYS::ActionTask);
    });
    setText(files.record<SYSHOTKEYS>().HotKey, "Ctrl-F9");
    fetch<SYSHOTKEYS>();
    // The cascade runs over two levels: from the hot key to its task, and from the task to its
    // steps, user rows and links.
    EXPECT_EQ(files.Relate<SYSHOTKEYS>().Delete(false), Level::Benign);
    EXPECT_EQ(count<SYSHOTKEYS>(), 0);
    EXPECT_EQ((column<SCHEDULE>(&SCHEDULE::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<SCRIPTING>(&SCRIPTING::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<QVUSD>(&QVUSD::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ((column<QVSCD>(&QVSCD::ID)), std::vector<std::int64_t>{2});
    EXPECT_EQ(debugIni("RelationManager.DeleteSecondary", "Depth"), "3");
}

TEST_F(QvRelationsTest, DeletingATextHotKeyLeavesTheTaskLastInTheBuffer) {
    addTwoTasks();
    files.record<SCHEDULE>().ID = 1;
    // Leaves task 1 in the schedule buffer, the task that would go if the hot key took its number
    // from there.
    fetch<SCHEDULE>();
    auto& hotKeys = files.Access<SYSHOTKEYS>();
    // Priming sets the ID to 0. No task has that number, so the cascade from this hot key finds
    // nothing to delete.
    ASSERT_EQ(hotKeys.PrimeRecord(), Level::Benign);
    setText(files.record<SYSHOTKEYS>().HotKey, "Alt-F5");
    ASSERT_EQ(hotKeys.Insert(), Level::Benign);
    fetch<SYSHOTKEYS>();
    EXPECT_EQ(files.Relate<SYSHOTKEYS>().Delete(false), Level::Benign);
    // Both tasks and all four of their steps are still there.
    EXPECT_EQ(count<SCHEDULE>(), 2);
    EXPECT_EQ(count<SCRIPTING>(), 4);
}

TEST_F(QvRelationsTest, DeletingAUserRemovesTheUsersRowsAndKeepsTheContacts) {
    addTwoTasks();
    // Stored as "KIM" while the user rows say "kim": the relation between them must ignore case.
    add<USERS>([](USERS& user) { setText(user.User, "KIM"); });
    // The contact names the same user but must outlive the user.
    add<CONTACT>([](CONTACT& contact) {
        contact.ClientID = 40;
        setText(contact.User, "kim");
    });
    // The add left "KIM" in the buffer, so no key has to be set first.
    fetch<USERS>();
    EXPECT_EQ(files.Relate<USERS>().Delete(false), Level::Benign);
    EXPECT_EQ((column<QVUSD>(&QVUSD::ID)), std::vector<std::int64_t>{1}); // lee's row
    EXPECT_EQ(count<CONTACT>(), 1);
}

TEST_F(QvRelationsTest, DeletingAContactRemovesItsDetailsAndTaskLinks) {
    addTwoTasks();
    // 40 is the client that both links of addTwoTasks point to.
    add<CONTACT>([](CONTACT& contact) { contact.ClientID = 40; });
    for (LONG sequence : {1, 2})
        add<CONTACTDETAILS>([&](CONTACTDETAILS& detail) {
            detail.ClientID = 40;
            detail.Sequence = sequence;
        });
    // A detail of another client, which has to survive the delete.
    add<CONTACTDETAILS>([](CONTACTDETAILS& detail) {
        detail.ClientID = 41;
        detail.Sequence = 1;
    });
    fetch<CONTACT>();
    EXPECT_EQ(files.Relate<CONTACT>().Delete(false), Level::Benign);
    EXPECT_EQ((column<CONTACTDETAILS>(&CONTACTDETAILS::ClientID)), std::vector<std::int64_t>{41});
    // Both tasks were linked to client 40, so no link is left, while the tasks themselves stay.
    EXPECT_EQ(count<QVSCD>(), 0);
    EXPECT_EQ(count<SCHEDULE>(), 2);
}

TEST_F(QvRelationsTest, DeletingATemplateRemovesItsSteps) {
    for (LONG id : {5, 6})
        add<SCRIPTTEMPLATES>([&](SCRIPTTEMPLATES& wizard) {
            wizard.Wiz_ID = id;
            setText(wizard.Description, id == 5 ? "Backup" : "Mail");
        });
    // Two steps for template 5 and one for template 6.
    for (LONG id : {5, 5, 6})
        add<SCRIPTTEMPLATEDETAILS>([&](SCRIPTTEMPLATEDETAILS& step) {
            step.Wiz_ID = id;
            // The count is taken before the row is added, so the steps are numbered 1, 2 and 3
            // across both templates.
            step.Sequence = static_cast<LONG>(count<SCRIPTTEMPLATEDETAILS>()) + 1;
        });
    // The buffer last held template 6, so the key has to be set back to 5.
    files.record<SCRIPTTEMPLATES>().Wiz_ID = 5;
    fetch<SCRIPTTEMPLATES>();
    EXPECT_EQ(files.Relate<SCRIPTTEMPLATES>().Delete(false), Level::Benign);
    EXPECT_EQ((column<SCRIPTTEMPLATEDETAILS>(&SCRIPTTEMPLATEDETAILS::Wiz_ID)), std::vector<std::int64_t>{6});
}

TEST_F(QvRelationsTest, EachRestrictRuleRefusesTheDeleteAndNamesTheChild) {
    // One restrict relation: how to set up its two rows, the parent to delete, the key to find it
    // by, and the child name the message must show.
    struct Rule {
        std::function<void()> addParentAndChild;
        runtime::RelationManager* parent;
        int parentKey;
        std::function<std::int64_t()> rows; // parent and child rows together
        std::string child;
    };
    // The lambdas run later, one rule at a time. No file appears in two rules, so rows left by one
    // rule do not change the counts of the next.
    const Rule rules[] = {
        {[&] {
             add<CATEGORIES>([](CATEGORIES& category) { setText(category.Category, "Work"); });
             addTask(1, "WORK");
         },
         &files.Relate<CATEGORIES>(), CATEGORIES::KeyCategory, [&] { return count<CATEGORIES>() + count<SCHEDULE>(); },
         "Schedule [Schedule]"},
        {[&] {
             // The parent says "Friends" and the child "friends"; the restrict must find the child
             // in spite of the case.
             add<CONTACTCATEGORIES>([](CONTACTCATEGORIES& category) { setText(category.ContactCategory, "Friends"); });
             add<CONTACT>([](CONTACT& contact) {
                 contact.ClientID = 1;
                 setText(contact.ContactCategory, "friends");
             });
         },
         &files.Relate<CONTACTCATEGORIES>(), CONTACTCATEGORIES::KeyContactCategories,
         [&] { return count<CONTACTCATEGORIES>() + count<CONTACT>(); }, "Contacts [Contact]"},
        {[&] {
             add<CLIPBOARDCATEGORIES>([](CLIPBOARDCATEGORIES& category) { setText(category.Category, "Snips"); });
             add<CLIPBOARD>([](CLIPBOARD& entry) {
                 setText(entry.Category, "Snips");
                 setText(entry.ClipHashKey, "h1");
             });
         },
         &files.Relate<CLIPBOARDCATEGORIES>(), CLIPBOARDCATEGORIES::KeyCategory,
         [&] { return count<CLIPBOARDCATEGORIES>() + count<CLIPBOARD>(); }, "Clipboard Saver [Clipboard]"},
        {[&] {
             // Message 4 is used by step 1 of task 9. That task need not exist, since only the
             // step holds the message back.
             add<MESSAGES>([](MESSAGES& message) { message.EmailID = 4; });
             addStep(9, 1, 4);
         },
         &files.Relate<MESSAGES>(), MESSAGES::KeyEmailID, [&] { return count<MESSAGES>() + count<SCRIPTING>(); },
         "Scripting [Scripting]"},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.child);
        // The check below compares the whole list, so messages of the previous rule must go.
        display.shown.clear();
        rule.addParentAndChild();
        // The parent's key value is still in the buffer from the add; the key to look it up by
        // differs per file and so comes from the rule.
        ASSERT_EQ(rule.parent->Me().Fetch(rule.parentKey), Level::Benign);
        EXPECT_EQ(rule.parent->Delete(false), Level::Notify);
        // Exactly one message, worded for this child.
        EXPECT_EQ(display.shown, std::vector<std::string>{restrictMessage(rule.child)});
        // One parent and one child: neither was deleted.
        EXPECT_EQ(rule.rows(), 2);
    }
}

TEST_F(QvRelationsTest, AnUnusedCategoryIsDeleted) {
    add<CATEGORIES>([](CATEGORIES& category) { setText(category.Category, "Home"); });
    // A task in another category, to show that the rule looks at the value and not just for any
    // task.
    addTask(1, "Work");
    fetch<CATEGORIES>();
    EXPECT_EQ(files.Relate<CATEGORIES>().Delete(false), Level::Benign);
    EXPECT_EQ(count<CATEGORIES>(), 0);
    EXPECT_EQ(count<SCHEDULE>(), 1);
}

TEST_F(QvRelationsTest, DeclinedConfirmationDeletesNothing) {
    addTwoTasks();
    files.record<SCHEDULE>().ID = 1;
    fetch<SCHEDULE>();
    display.answers = {runtime::Button::No};
    // True asks for confirmation first; the No gives Notify and leaves the task and its dependants
    // alone.
    EXPECT_EQ(files.Relate<SCHEDULE>().Delete(true), Level::Notify);
    EXPECT_EQ(display.shown,
              std::vector<std::string>{"Confirm Delete: Are you sure you want to delete the highlighted record?"});
    EXPECT_EQ(count<SCHEDULE>(), 2);
    EXPECT_EQ(count<SCRIPTING>(), 4);
}

TEST_F(QvRelationsTest, RenamingAClipboardCategoryRenamesItsEntries) {
    add<CLIPBOARDCATEGORIES>([](CLIPBOARDCATEGORIES& category) { setText(category.Category, "Snips"); });
    // Two entries with different hash keys, so that the update has more than one child to follow.
    for (const char* hash : {"h1", "h2"})
        add<CLIPBOARD>([&](CLIPBOARD& entry) {
            setText(entry.Category, "Snips");
            setText(entry.ClipHashKey, hash);
        });
    // Brings the stored row into the buffer; only after that is the name changed, so the update
    // has an old value to find the entries by.
    fetch<CLIPBOARDCATEGORIES>();
    setText(files.record<CLIPBOARDCATEGORIES>().Category, "Bits");
    EXPECT_EQ(files.Relate<CLIPBOARDCATEGORIES>().Update(), Level::Benign);
    runtime::DataFile& entries = files.File<CLIPBOARD>();
    entries.set(runtime::FileOrder);
    int renamed = 0;
    while (entries.next() == runtime::ErrorCode::NoError) {
        EXPECT_EQ(text(files.record<CLIPBOARD>().Category), "Bits");
        ++renamed;
    }
    // Without this count the test would also pass if the loop met no rows.
    EXPECT_EQ(renamed, 2);
}

TEST_F(QvRelationsTest, RenamingACategoryInUseIsRefused) {
    add<CATEGORIES>([](CATEGORIES& category) { setText(category.Category, "Work"); });
    addTask(1, "Work");
    fetch<CATEGORIES>();
    setText(files.record<CATEGORIES>().Category, "Play");
    EXPECT_EQ(files.Relate<CATEGORIES>().Update(), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("Schedule [Schedule]"), std::string::npos) << display.shown[0];
    files.record<SCHEDULE>().ID = 1;
    // Reads the task again from the file, to see the stored category and not a leftover in the
    // buffer.
    fetch<SCHEDULE>();
    EXPECT_EQ(text(files.record<SCHEDULE>().Category), "Work");
}
