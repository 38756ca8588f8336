/*
 * Copies and clears parts of records and checks that exactly the intended bytes change. Groups
 * overlay their members, so one assignment or clear acts on several fields, while copyRecord moves
 * a whole record to a type with the same layout. The last test counts the facts declared for the
 * files.
 */
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::byValue;

using namespace data;
using runtime::setCText;
using runtime::setText;
using runtime::text;

namespace {

// Fills the Exceptions group and also fields outside it, ID, ExpiryDate and NetworkUser, so the
// tests can tell whether a group operation spills over.
SCHEDULE taskWithExceptions() {
    SCHEDULE task{};
    task.ID = 7;
    task.ExpiryDate = 80000;
    setText(task.ShiftType, "Previous day");
    task.ExceptWeekends = 1;
    task.ExceptTimeBegin = 360000;
    task.ExceptTimeEnd = 720000;
    setText(task.ExceptOther, "Y     Y");
    task.ExceptionLink = 12;
    setText(task.NetworkUser, "kim");
    return task;
}

} // namespace

TEST(RecordBlocks, GroupCopyCarriesEveryMemberAndNothingElse) {
    const SCHEDULE from = taskWithExceptions();
    SCHEDULE to{};
    to.ID = 99;
    // One assignment copies the 56 bytes of the group, from ShiftType to ExceptionLink.
    to.Exceptions = from.Exceptions;
    EXPECT_EQ(text(to.ShiftType), "Previous day");
    EXPECT_EQ(to.ExceptWeekends, 1);
    EXPECT_EQ(byValue(to.ExceptTimeBegin), 360000);
    EXPECT_EQ(byValue(to.ExceptTimeEnd), 720000);
    EXPECT_EQ(text(to.ExceptOther), "Y     Y");
    EXPECT_EQ(byValue(to.ExceptionLink), 12);
    // The fields on either side of the group stay as they were.
    EXPECT_EQ(byValue(to.ID), 99);
    EXPECT_EQ(byValue(to.ExpiryDate), 0);
    EXPECT_EQ(text(to.NetworkUser), "");
}

TEST(RecordBlocks, GroupClearEmptiesItsMembersOnly) {
    SCHEDULE task = taskWithExceptions();
    task.Exceptions.clear();
    EXPECT_EQ(text(task.ShiftType), "");
    EXPECT_EQ(task.ExceptWeekends, 0);
    EXPECT_EQ(byValue(task.ExceptTimeEnd), 0);
    EXPECT_EQ(text(task.ExceptOther), "");
    EXPECT_EQ(byValue(task.ExceptionLink), 0);
    EXPECT_EQ(byValue(task.ExpiryDate), 80000);
    // NetworkUser starts right behind the group, so a clear that ran too far would empty it.
    EXPECT_EQ(text(task.NetworkUser), "kim");
}

TEST(RecordBlocks, QvusdStampsShareTheLayoutOfTheTaskStamps) {
    SCHEDULE task{};
    task.Date = 72768;
    task.Time = 100;
    task.LastRunDate = 72767;
    task.LastRunTime = 200;
    task.SkipNextTime = 1;
    QVUSD perUser{};
    // Both groups hold four stamps of four bytes and one flag, 17 bytes; the assignment between
    // the two record types relies on it.
    static_assert(sizeof(perUser.ScheduleDateAndTime) == sizeof(task.ScheduleDateAndTime));
    perUser.ScheduleDateAndTime = task.ScheduleDateAndTime;
    EXPECT_EQ(byValue(perUser.Date), 72768);
    EXPECT_EQ(byValue(perUser.Time), 100);
    EXPECT_EQ(byValue(perUser.LastRunDate), 72767);
    EXPECT_EQ(byValue(perUser.LastRunTime), 200);
    EXPECT_EQ(perUser.SkipNextTime, 1);
}

TEST(RecordBlocks, SameLayoutsCopyByteForByte) {
    const SCHEDULE task = taskWithExceptions();
    SCHEDULEWORKFILE work{};
    copyRecord(work, task);
    // Compares the raw records, so fields not set above are covered too.
    EXPECT_EQ(std::memcmp(&work, &task, sizeof task), 0);
    EXPECT_EQ(text(work.ShiftType), "Previous day");

    SCRIPTING step{};
    step.ID = 31;
    step.Sequence = 4;
    setText(step.Action, "Send Keys");
    // The last field of the record, which shows that the copy reaches its end.
    setText(step.DDECommand, "last field");
    SCRIPTTEMPLATEDETAILS templateStep{};
    copyRecord(templateStep, step);
    EXPECT_EQ(byValue(templateStep.Wiz_ID), 31); // the first field names the template after the copy
    EXPECT_EQ(byValue(templateStep.Sequence), 4);
    EXPECT_EQ(text(templateStep.DDECommand), "last field");

    SCRIPTING back{};
    // The round trip must give back the same bytes, with 31 in ID again.
    copyRecord(back, templateStep);
    EXPECT_EQ(std::memcmp(&back, &step, sizeof step), 0);
}

TEST(RecordBlocks, AlarmFileKeepsRoomForItsTerminator) {
    SCHEDULE task{};
    task.AdvanceWarnDate = 5;
    // The field has 255 bytes: 254 letters stay, and the zero sits at index 254, so the date
    // behind it is not touched.
    setCText(task.AlarmFile, std::string(300, 'a'));
    EXPECT_EQ(text(task.AlarmFile).size(), 254u);
    EXPECT_EQ(task.AlarmFile[254], '\0');
    EXPECT_EQ(byValue(task.AdvanceWarnDate), 5);
}

TEST(RecordBlocks, FileFactsCountAsDeclared) {
    const auto files = allFileFacts();
    ASSERT_EQ(files.size(), 28u);
    int encrypted = 0, registered = 0, namedByGlobal = 0;
    for (const FileFacts& file : files) {
        // A true flag adds one to the sum.
        encrypted += file.encrypted;
        registered += file.version >= 0;
        namedByGlobal += file.namedByGlobal;
        // A file has a version of 0 or more exactly when it also has an upgrade label.
        EXPECT_EQ(file.version >= 0, !file.upgradeLabel.empty()) << file.label;
    }
    EXPECT_EQ(encrypted, 23);
    // Two of the 28 files carry no version.
    EXPECT_EQ(registered, 26);
    EXPECT_EQ(namedByGlobal, 5);
}
