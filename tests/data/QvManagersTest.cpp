// The per-file managers: the defaults of a new record, the to-do priority check, the names messages use, and the
// files named by a global variable.

#include "QvFileSetFixture.h"
#include "runtime/Expression.h"
#include "runtime/FixedText.h"
#include "support/PackedField.h"

using testsupport::byValue;

using namespace data;
using datatest::QvFileSetTest;
using runtime::setText;
using runtime::text;
namespace Level = runtime::Level;
namespace fs = std::filesystem;

// PrimeRecord fills the defaults and takes a number by writing a reservation row; the test follows
// that row through a cancel and then an insert.
TEST_F(QvFileSetTest, NewTaskIsDisabledStampedAndNumbered) {
    // Has to be set before the prime, which copies the user into the new task.
    runtime::setText(globals->GLO.User, "kim");
    auto& access = files.Access<SCHEDULE>();
    ASSERT_EQ(access.Open(), Level::Benign);
    ASSERT_EQ(access.PrimeRecord(), Level::Benign);
    // A reference to the shared record buffer, so the checks below read whatever the prime left
    // there.
    const SCHEDULE& task = files.record<SCHEDULE>();
    EXPECT_EQ(text(task.User), "kim");
    EXPECT_EQ(task.Disabled, 1);
    EXPECT_EQ(byValue(task.LastChangeDate), Today);
    EXPECT_EQ(byValue(task.LastChangeTime), Now);
    EXPECT_EQ(byValue(task.ID), 1);
    // The number is held by a reservation row until the insert writes over it or the cancel removes it.
    EXPECT_EQ(access.File().records(), 1);
    // Gives the number back: the reservation row goes and the file is empty again.
    ASSERT_EQ(access.CancelAutoInc(), Level::Benign);
    EXPECT_EQ(access.File().records(), 0);
    ASSERT_EQ(access.PrimeRecord(), Level::Benign);
    runtime::setText(files.record<SCHEDULE>().Description, "Backup");
    // The insert writes over the reservation row, so the count is one row and not two.
    ASSERT_EQ(access.Insert(), Level::Benign);
    EXPECT_EQ(access.File().records(), 1);
    access.Close();
}

TEST_F(QvFileSetTest, NewStepsBelongToTheTaskInTheBufferAndFollowItsLastStep) {
    auto& steps = files.Access<SCRIPTING>();
    ASSERT_EQ(steps.Open(), Level::Benign);
    // The steps get the numbers 1 and 2 for task 77, 1 for task 78, then 3 for task 77: the count
    // goes on per task even with another task's step in between.
    for (LONG task : {77, 77, 78, 77}) {
        files.record<SCHEDULE>().ID = task;
        ASSERT_EQ(steps.PrimeRecord(), Level::Benign);
        ASSERT_EQ(steps.Insert(), Level::Benign);
    }
    // The buffer still holds the last step inserted, the third one of task 77.
    EXPECT_EQ(byValue(files.record<SCRIPTING>().ID), 77);
    EXPECT_EQ(byValue(files.record<SCRIPTING>().Sequence), 3);
    // Task 78 has one step so far, so the next prime must give 2 and not carry on from 77's 3.
    files.record<SCHEDULE>().ID = 78;
    ASSERT_EQ(steps.PrimeRecord(), Level::Benign);
    EXPECT_EQ(byValue(files.record<SCRIPTING>().Sequence), 2);
    // The last prime was never inserted; the cancel removes its reservation row before the file
    // closes.
    steps.CancelAutoInc();
    steps.Close();
}

TEST_F(QvFileSetTest, NewRecordsTakeTheirFilesDefaults) {
    // Only the parents' buffers are filled here. The primes below read the task, template and
    // contact numbers from these buffers, not from stored rows.
    SCHEDULE& task = files.record<SCHEDULE>();
    task.ID = 77;
    runtime::setText(task.Category, "Work");
    files.record<SCRIPTTEMPLATES>().Wiz_ID = 5;
    files.record<CONTACT>().ClientID = 9;

    // An ASSERT in this lambda leaves only the lambda, so the label in the message is what tells
    // which manager failed.
    auto prime = [](runtime::FileManager& manager) {
        ASSERT_EQ(manager.Open(), Level::Benign) << manager.Declaration().label;
        ASSERT_EQ(manager.PrimeRecord(), Level::Benign) << manager.Declaration().label;
    };
    prime(files.Access<QVUSD>());
    EXPECT_EQ(files.record<QVUSD>().Disabled, 1);

    prime(files.Access<HOLIDAYS>());
    EXPECT_EQ(byValue(files.record<HOLIDAYS>().HolidayDate), Today);
    EXPECT_EQ(text(files.record<HOLIDAYS>().HolidayType), "Annual");

    prime(files.Access<MESSAGES>());
    EXPECT_EQ(text(files.record<MESSAGES>().MailType), "Email");
    EXPECT_EQ(byValue(files.record<MESSAGES>().EmailID), 1);

    // The category comes from the task buffer, but the number is the link's own: 1, not the task's
    // 77.
    prime(files.Access<MSGLINK>());
    EXPECT_EQ(text(files.record<MSGLINK>().Category), "Work");
    EXPECT_EQ(byValue(files.record<MSGLINK>().ID), 1);

    // Takes its ID from the task buffer; the file has no steps for 77 yet, so the sequence starts
    // at 1.
    prime(files.Access<SYNCSCRIPTING>());
    EXPECT_EQ(byValue(files.record<SYNCSCRIPTING>().ID), 77);
    EXPECT_EQ(byValue(files.record<SYNCSCRIPTING>().Sequence), 1);

    prime(files.Access<SCRIPTTEMPLATEDETAILS>());
    EXPECT_EQ(byValue(files.record<SCRIPTTEMPLATEDETAILS>().Wiz_ID), 5);
    EXPECT_EQ(byValue(files.record<SCRIPTTEMPLATEDETAILS>().Sequence), 1);

    prime(files.Access<CONTACTDETAILS>());
    EXPECT_EQ(byValue(files.record<CONTACTDETAILS>().ClientID), 9);
    EXPECT_EQ(byValue(files.record<CONTACTDETAILS>().Sequence), 1);

    // The contact's own prime clears its buffer, so it comes after the details that read it.
    prime(files.Access<CONTACT>());
    EXPECT_EQ(text(files.record<CONTACT>().DefaultContact), "None");
    EXPECT_EQ(byValue(files.record<CONTACT>().ClientID), 1);

    // A file without defaults of its own: the prime leaves the category empty.
    prime(files.Access<CATEGORIES>());
    EXPECT_EQ(text(files.record<CATEGORIES>().Category), "");

    // The primes above left reservation rows behind. The loop runs over the whole set of managers,
    // so it also cancels and closes those that were not primed here.
    for (runtime::FileManager* manager : files.managers()) {
        manager->CancelAutoInc();
        manager->Close();
    }
    EXPECT_FALSE(files.anyOpen());
}

TEST_F(QvFileSetTest, NewHotKeyIsLinkedToNoTask) {
    files.record<SCHEDULE>().ID = 77; // whatever task the buffer last held
    auto& hotKeys = files.Access<SYSHOTKEYS>();
    ASSERT_EQ(hotKeys.Open(), Level::Benign);
    ASSERT_EQ(hotKeys.PrimeRecord(), Level::Benign);
    const SYSHOTKEYS& hotKey = files.record<SYSHOTKEYS>();
    // Zero although the task buffer holds 77; a hot key that took the buffer's number would delete
    // that task along with itself.
    EXPECT_EQ(byValue(hotKey.ID), 0);
    EXPECT_EQ(text(hotKey.HotKey), "CtrlShift");
    EXPECT_EQ(hotKey.Active, 1);
    EXPECT_EQ(text(hotKey.Action), "Text");
    EXPECT_EQ(text(hotKey.TextType), "Type");
    hotKeys.Close();
}

namespace {

// A priority to put in the buffer and whether validation should let it pass.
struct PriorityCase {
    int priority;
    bool accepted;
};

} // namespace

TEST_F(QvFileSetTest, ToDoPriorityMustLieBetweenOneAndTen) {
    // Both sides of each limit, 0 and 1 below and 10 and 11 above, plus 255, the largest value the
    // one-byte field can hold.
    const PriorityCase cases[] = {{0, false}, {1, true}, {10, true}, {11, false}, {255, false}};
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.priority);
        // The display keeps its messages between rounds, so without this the count of three would
        // be wrong from the second refused case on.
        display.shown.clear();
        // Validation looks at the buffer alone; neither file is opened in this test.
        files.record<TODO>().Priority = static_cast<BYTE>(c.priority);
        files.record<SYNCTODO>().Priority = static_cast<BYTE>(c.priority);
        const int expected = c.accepted ? Level::Benign : Level::Notify;
        // Field numbers count from 1 in declaration order, so 2 is Priority, which follows Done.
        EXPECT_EQ(files.Access<TODO>().ValidateField(2), expected);
        EXPECT_EQ(files.Access<TODO>().ValidateRecord(), expected);
        EXPECT_EQ(files.Access<SYNCTODO>().ValidateField(2), expected);
        if (c.accepted) {
            EXPECT_TRUE(display.shown.empty());
        } else {
            ASSERT_EQ(display.shown.size(), 3u);
            EXPECT_EQ(display.shown[0], "Range Error: The value of Priority must be between 1 and 10.");
            EXPECT_EQ(display.shown[2], "Range Error: The value of STdo:Priority must be between 1 and 10.");
        }
        // Only the priority is checked.
        EXPECT_EQ(files.Access<TODO>().ValidateField(4), Level::Benign);
        EXPECT_EQ(files.Access<SYNCTODO>().ValidateField(4), Level::Benign);
    }
}

TEST_F(QvFileSetTest, MessagesNameTheFileByItsDisplayName) {
    // Expected names in two forms: a description with the label in brackets, or the bare label, as
    // for CONTACTDETAILS and COMMANDS.
    const std::pair<runtime::FileManager*, std::string> names[] = {
        {&files.Access<SCHEDULE>(), "Schedule [Schedule]"},
        {&files.Access<QVUSD>(), "User Schedule Details [QVUSD]"},
        {&files.Access<TODO>(), "To Do List [Todo]"},
        {&files.Access<SYNCSCRIPTING>(), "Script Synchonization File [SyncScripting]"},
        {&files.Access<EXPORT>(), "Export (ASCII) [Export]"},
        {&files.Access<QV_LOG>(), "Ascii Log File [QV_Log]"},
        {&files.Access<CONTACTDETAILS>(), "CONTACTDETAILS"},
        {&files.Access<COMMANDS>(), "COMMANDS"}};
    for (const auto& [manager, name] : names)
        EXPECT_EQ(manager->DisplayName(), name);

    auto& categories = files.Access<CATEGORIES>();
    ASSERT_EQ(categories.Open(), Level::Benign);
    runtime::setText(files.record<CATEGORIES>().Category, "Work");
    ASSERT_EQ(categories.Insert(), Level::Benign);
    // Differs from the stored "Work" in case only. The key ignores case, so the second insert is
    // refused as a duplicate and its message carries the display name.
    runtime::setText(files.record<CATEGORIES>().Category, "WORK");
    EXPECT_EQ(categories.Insert(), Level::Notify);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("Categories [Categories]"), std::string::npos) << display.shown[0];
    categories.Close();
}

TEST_F(QvFileSetTest, FilesNamedByAGlobalTakeItsValueWhenOpened) {
    auto& sync = files.Access<SYNCTODO>();
    ASSERT_EQ(sync.Open(), Level::Benign);
    runtime::setText(globals->GLO.SyncTodoFilename, "Other.TPS"); // no effect on the file already open
    sync.Close();
    EXPECT_TRUE(fs::exists(folder / "SyncTodo.TPS"));
    EXPECT_FALSE(fs::exists(folder / "Other.TPS"));
    // The name is read again at each open, so this one creates Other.TPS.
    ASSERT_EQ(sync.Open(), Level::Benign);
    sync.Close();
    EXPECT_TRUE(fs::exists(folder / "Other.TPS"));

    // Set before the first open, so the file is created under this name.
    runtime::setText(globals->GLO.ExportName, "script.csv");
    ASSERT_EQ(files.Access<EXPORT>().Open(), Level::Benign);
    files.Access<EXPORT>().Close();
    EXPECT_TRUE(fs::exists(folder / "script.csv"));
}

TEST_F(QvFileSetTest, FiltersReachFieldsAndMemosByTheirFullNames) {
    runtime::ExpressionBindings bindings;
    // Binding comes before the values are set: the names refer to the buffers, and a filter reads
    // what they hold when it is tested.
    files.Access<SCHEDULE>().BindFields(bindings);
    files.Access<MESSAGES>().BindFields(bindings);
    SCHEDULE& task = files.record<SCHEDULE>();
    setText(task.Category, "Work");
    task.Date = Today;
    files.File<SCHEDULE>().setMemo(0, "call the office");
    runtime::setText(files.record<MESSAGES>().MailServer, "smtp.example");

    // Today is the day number 72768, which the filter compares as a plain number. A memo is
    // reached by name like a field, and M_:Mail:Server stands for the MailServer member.
    runtime::Expression filter = runtime::Expression::compile(
        "SCH:Category = 'Work' AND SCH:Date = 72768 AND INSTRING('office', SCH:Message, 1, 1) > 0 AND "
        "M_:Mail:Server = 'smtp.example'",
        bindings, &clock);
    ASSERT_TRUE(filter.valid()) << filter.error().message;
    // The result is an optional, so a filter that yields no value differs from one that yields
    // false.
    EXPECT_EQ(filter.test(), std::optional<bool>(true));
    // The same compiled filter gives a new answer once the memo changes; it is not compiled again.
    files.File<SCHEDULE>().setMemo(0, "call home");
    EXPECT_EQ(filter.test(), std::optional<bool>(false));
}
