// Every record layout against the stored layout, field by field: offsets and widths, groups included.

#include "data/QvRecords.h"

#include <cstddef>

using namespace data;

// SCHEDULE
static_assert(sizeof(SCHEDULE) == 1173);
// The record is packed: each field starts where the one before it ends, so ID fills bytes 0 to 3
// and User begins at 4. A field that is widened or inserted moves everything behind it and breaks
// the asserts from that point on.
static_assert(offsetof(SCHEDULE, ID) == 0 && sizeof(SCHEDULE::ID) == 4);
static_assert(offsetof(SCHEDULE, User) == 4 && sizeof(SCHEDULE::User) == 40);
static_assert(offsetof(SCHEDULE, TaskType) == 44 && sizeof(SCHEDULE::TaskType) == 20);
// As wide as the Category of CATEGORIES, so a name fits one as well as the other and the two can
// be matched.
static_assert(offsetof(SCHEDULE, Category) == 64 && sizeof(SCHEDULE::Category) == 20);
static_assert(offsetof(SCHEDULE, Description) == 84 && sizeof(SCHEDULE::Description) == 40);
// 124 + 255 = 379, so Path starts at an odd offset, and 379 + 255 = 634 starts ScheduleType. Text
// fields of odd width are why the numbers further on are not aligned.
static_assert(offsetof(SCHEDULE, Command) == 124 && sizeof(SCHEDULE::Command) == 255);
static_assert(offsetof(SCHEDULE, Path) == 379 && sizeof(SCHEDULE::Path) == 255);
static_assert(offsetof(SCHEDULE, ScheduleType) == 634 && sizeof(SCHEDULE::ScheduleType) == 15);
// The group and its members share the same bytes: one byte per day, Sunday first, 649 to 655.
// Copying or clearing the group acts on all seven days at once.
static_assert(offsetof(SCHEDULE, DayOfWeekGroup) == 649 && sizeof(SCHEDULE::DayOfWeekGroup) == 7);
static_assert(offsetof(SCHEDULE, Sunday) == 649 && sizeof(SCHEDULE::Sunday) == 1);
static_assert(offsetof(SCHEDULE, Monday) == 650 && sizeof(SCHEDULE::Monday) == 1);
static_assert(offsetof(SCHEDULE, Tuesday) == 651 && sizeof(SCHEDULE::Tuesday) == 1);
static_assert(offsetof(SCHEDULE, Wednesday) == 652 && sizeof(SCHEDULE::Wednesday) == 1);
static_assert(offsetof(SCHEDULE, Thursday) == 653 && sizeof(SCHEDULE::Thursday) == 1);
static_assert(offsetof(SCHEDULE, Friday) == 654 && sizeof(SCHEDULE::Friday) == 1);
static_assert(offsetof(SCHEDULE, Saturday) == 655 && sizeof(SCHEDULE::Saturday) == 1);
// 656 + 18 = 674, which leaves the next two numbers two bytes past a multiple of four.
static_assert(offsetof(SCHEDULE, MonthRepeat) == 656 && sizeof(SCHEDULE::MonthRepeat) == 18);
// With natural alignment the compiler would put this at 676. The packed layout keeps it at 674,
// and tests therefore read such fields by value and do not bind a reference to them.
static_assert(offsetof(SCHEDULE, Offset) == 674 && sizeof(SCHEDULE::Offset) == 4);
static_assert(offsetof(SCHEDULE, Every) == 678 && sizeof(SCHEDULE::Every) == 4);
// Six flags of one byte, from Every1st at 682 to LastDayofMonth at 687. The same group in
// SYNCSCHEDULE has seven, so the two cannot be copied as a block.
static_assert(offsetof(SCHEDULE, EveryOrdinal) == 682 && sizeof(SCHEDULE::EveryOrdinal) == 6);
static_assert(offsetof(SCHEDULE, Every1st) == 682 && sizeof(SCHEDULE::Every1st) == 1);
static_assert(offsetof(SCHEDULE, Every2nd) == 683 && sizeof(SCHEDULE::Every2nd) == 1);
static_assert(offsetof(SCHEDULE, Every3rd) == 684 && sizeof(SCHEDULE::Every3rd) == 1);
static_assert(offsetof(SCHEDULE, Every4th) == 685 && sizeof(SCHEDULE::Every4th) == 1);
static_assert(offsetof(SCHEDULE, EveryLast) == 686 && sizeof(SCHEDULE::EveryLast) == 1);
static_assert(offsetof(SCHEDULE, LastDayofMonth) == 687 && sizeof(SCHEDULE::LastDayofMonth) == 1);
// Follows the six flags directly: 682 + 6 = 688, and 688 + 20 = 708 starts the stamps.
static_assert(offsetof(SCHEDULE, EveryType) == 688 && sizeof(SCHEDULE::EveryType) == 20);
// Four stamps of four bytes and one flag: 4 * 4 + 1 = 17. QVUSD has a group of the same shape at
// offset 44, which lets the stamps be assigned from a task to a user's row.
static_assert(offsetof(SCHEDULE, ScheduleDateAndTime) == 708 && sizeof(SCHEDULE::ScheduleDateAndTime) == 17);
static_assert(offsetof(SCHEDULE, Date) == 708 && sizeof(SCHEDULE::Date) == 4);
static_assert(offsetof(SCHEDULE, Time) == 712 && sizeof(SCHEDULE::Time) == 4);
static_assert(offsetof(SCHEDULE, LastRunDate) == 716 && sizeof(SCHEDULE::LastRunDate) == 4);
static_assert(offsetof(SCHEDULE, LastRunTime) == 720 && sizeof(SCHEDULE::LastRunTime) == 4);
// The last byte of the stamps. It pushes the alarm group to the odd offset 725.
static_assert(offsetof(SCHEDULE, SkipNextTime) == 724 && sizeof(SCHEDULE::SkipNextTime) == 1);
// One byte for Alarm and 255 for AlarmFile make 256, so the group ends at 981.
static_assert(offsetof(SCHEDULE, AlarmGroup) == 725 && sizeof(SCHEDULE::AlarmGroup) == 256);
static_assert(offsetof(SCHEDULE, Alarm) == 725 && sizeof(SCHEDULE::Alarm) == 1);
// Used as zero-terminated text: it holds at most 254 characters, and a byte written past its end
// would land in AdvanceWarnDate at 981.
static_assert(offsetof(SCHEDULE, AlarmFile) == 726 && sizeof(SCHEDULE::AlarmFile) == 255);
// 4 + 4 + 1 + 4 + 4 + 1 = 18 bytes. The group of the same name in QVUSD stops after the first
// three members and has 9, so these two must be copied member by member.
static_assert(offsetof(SCHEDULE, AdvancedWarning) == 981 && sizeof(SCHEDULE::AdvancedWarning) == 18);
static_assert(offsetof(SCHEDULE, AdvanceWarnDate) == 981 && sizeof(SCHEDULE::AdvanceWarnDate) == 4);
static_assert(offsetof(SCHEDULE, AdvanceWarnTime) == 985 && sizeof(SCHEDULE::AdvanceWarnTime) == 4);
static_assert(offsetof(SCHEDULE, AdvanceWarned) == 989 && sizeof(SCHEDULE::AdvanceWarned) == 1);
// Comes right after the one-byte AdvanceWarned at 989, without padding.
static_assert(offsetof(SCHEDULE, LastWarnDate) == 990 && sizeof(SCHEDULE::LastWarnDate) == 4);
static_assert(offsetof(SCHEDULE, LastWarnTime) == 994 && sizeof(SCHEDULE::LastWarnTime) == 4);
static_assert(offsetof(SCHEDULE, AdvanceWarnRepeat) == 998 && sizeof(SCHEDULE::AdvanceWarnRepeat) == 1);
// From here to Skipped at 1006 there are eight single bytes that belong to no group, so no group
// copy or clear reaches them.
static_assert(offsetof(SCHEDULE, Warn) == 999 && sizeof(SCHEDULE::Warn) == 1);
static_assert(offsetof(SCHEDULE, SkipIfMissed) == 1000 && sizeof(SCHEDULE::SkipIfMissed) == 1);
static_assert(offsetof(SCHEDULE, SkipIfScriptActive) == 1001 && sizeof(SCHEDULE::SkipIfScriptActive) == 1);
static_assert(offsetof(SCHEDULE, NoHistory) == 1002 && sizeof(SCHEDULE::NoHistory) == 1);
static_assert(offsetof(SCHEDULE, UserSkip) == 1003 && sizeof(SCHEDULE::UserSkip) == 1);
// A new task is primed with 1 here.
static_assert(offsetof(SCHEDULE, Disabled) == 1004 && sizeof(SCHEDULE::Disabled) == 1);
static_assert(offsetof(SCHEDULE, Completed) == 1005 && sizeof(SCHEDULE::Completed) == 1);
static_assert(offsetof(SCHEDULE, Skipped) == 1006 && sizeof(SCHEDULE::Skipped) == 1);
// A date and a time of four bytes each. It lies right before the exceptions, so a group clear that
// began too early would damage it first.
static_assert(offsetof(SCHEDULE, Expiry) == 1007 && sizeof(SCHEDULE::Expiry) == 8);
static_assert(offsetof(SCHEDULE, ExpiryDate) == 1007 && sizeof(SCHEDULE::ExpiryDate) == 4);
static_assert(offsetof(SCHEDULE, ExpiryTime) == 1011 && sizeof(SCHEDULE::ExpiryTime) == 4);
// 20 for ShiftType, four flags, two times of 4, 20 for ExceptOther and 4 for the link: 20 + 4 + 8
// + 20 + 4 = 56. The group ends at 1071.
static_assert(offsetof(SCHEDULE, Exceptions) == 1015 && sizeof(SCHEDULE::Exceptions) == 56);
static_assert(offsetof(SCHEDULE, ShiftType) == 1015 && sizeof(SCHEDULE::ShiftType) == 20);
static_assert(offsetof(SCHEDULE, ExceptWeekends) == 1035 && sizeof(SCHEDULE::ExceptWeekends) == 1);
static_assert(offsetof(SCHEDULE, ExceptWeekdays) == 1036 && sizeof(SCHEDULE::ExceptWeekdays) == 1);
static_assert(offsetof(SCHEDULE, ExceptHolidays) == 1037 && sizeof(SCHEDULE::ExceptHolidays) == 1);
static_assert(offsetof(SCHEDULE, ExceptTime) == 1038 && sizeof(SCHEDULE::ExceptTime) == 1);
// The four flags at 1035 to 1038 put this time on the odd offset 1039.
static_assert(offsetof(SCHEDULE, ExceptTimeBegin) == 1039 && sizeof(SCHEDULE::ExceptTimeBegin) == 4);
static_assert(offsetof(SCHEDULE, ExceptTimeEnd) == 1043 && sizeof(SCHEDULE::ExceptTimeEnd) == 4);
static_assert(offsetof(SCHEDULE, ExceptOther) == 1047 && sizeof(SCHEDULE::ExceptOther) == 20);
// Last member of the group; 1067 + 4 = 1071, where NetworkUser begins.
static_assert(offsetof(SCHEDULE, ExceptionLink) == 1067 && sizeof(SCHEDULE::ExceptionLink) == 4);
// 30 + 4 + 4 + 4 = 42 bytes, so the group ends at 1113. The spelling is that of the member and has
// to be kept in code that uses it.
static_assert(offsetof(SCHEDULE, Synchonization) == 1071 && sizeof(SCHEDULE::Synchonization) == 42);
// Ten bytes narrower than User, so a user name of more than 30 characters does not fit here in
// full.
static_assert(offsetof(SCHEDULE, NetworkUser) == 1071 && sizeof(SCHEDULE::NetworkUser) == 30);
// This date and the time after it are stamped when a new task is primed.
static_assert(offsetof(SCHEDULE, LastChangeDate) == 1101 && sizeof(SCHEDULE::LastChangeDate) == 4);
static_assert(offsetof(SCHEDULE, LastChangeTime) == 1105 && sizeof(SCHEDULE::LastChangeTime) == 4);
static_assert(offsetof(SCHEDULE, OriginalID) == 1109 && sizeof(SCHEDULE::OriginalID) == 4);
// The last field: 1113 + 60 = 1173, the size of the record, so nothing is added at the end either.
static_assert(offsetof(SCHEDULE, Email) == 1113 && sizeof(SCHEDULE::Email) == 60);

// SCRIPTING
static_assert(sizeof(SCRIPTING) == 2528);
// Holds the number of the task that the step belongs to, not a number of the step's own. Deleting
// the task deletes its steps through this field.
static_assert(offsetof(SCRIPTING, ID) == 0 && sizeof(SCRIPTING::ID) == 4);
// Counts from 1 within one task; a new step takes the highest number of its task plus one.
static_assert(offsetof(SCRIPTING, Sequence) == 4 && sizeof(SCRIPTING::Sequence) == 4);
// The same 27 bytes as the Action of ACTIONS, so an action name has the same room in both.
static_assert(offsetof(SCRIPTING, Action) == 8 && sizeof(SCRIPTING::Action) == 27);
// 35 + 255 = 290, so the four-byte SecondsToWait behind it is not aligned.
static_assert(offsetof(SCRIPTING, Keystrokes) == 35 && sizeof(SCRIPTING::Keystrokes) == 255);
static_assert(offsetof(SCRIPTING, SecondsToWait) == 290 && sizeof(SCRIPTING::SecondsToWait) == 4);
// Two window texts of 255 bytes in a row: 294 + 255 = 549 and 549 + 255 = 804.
static_assert(offsetof(SCRIPTING, WaitForWindow) == 294 && sizeof(SCRIPTING::WaitForWindow) == 255);
static_assert(offsetof(SCRIPTING, FocusOnWindow) == 549 && sizeof(SCRIPTING::FocusOnWindow) == 255);
static_assert(offsetof(SCRIPTING, WindowExistance) == 804 && sizeof(SCRIPTING::WindowExistance) == 20);
// 824 + 255 = 1079, the start of IfTimeElapsed.
static_assert(offsetof(SCRIPTING, WindowTitleToCheckFor) == 824 && sizeof(SCRIPTING::WindowTitleToCheckFor) == 255);
static_assert(offsetof(SCRIPTING, IfTimeElapsed) == 1079 && sizeof(SCRIPTING::IfTimeElapsed) == 20);
// 1079 + 20 = 1099, an odd offset for a four-byte number; NextTaskID follows at 1103.
static_assert(offsetof(SCRIPTING, TimeElapsed) == 1099 && sizeof(SCRIPTING::TimeElapsed) == 4);
static_assert(offsetof(SCRIPTING, NextTaskID) == 1103 && sizeof(SCRIPTING::NextTaskID) == 4);
// These four fields have the widths and order of SCHEDULE's Synchonization group, 42 bytes in all,
// but are checked here as separate fields only.
static_assert(offsetof(SCRIPTING, NetworkUser) == 1107 && sizeof(SCRIPTING::NetworkUser) == 30);
static_assert(offsetof(SCRIPTING, LastChangeDate) == 1137 && sizeof(SCRIPTING::LastChangeDate) == 4);
static_assert(offsetof(SCRIPTING, LastChangeTime) == 1141 && sizeof(SCRIPTING::LastChangeTime) == 4);
static_assert(offsetof(SCRIPTING, OriginalID) == 1145 && sizeof(SCRIPTING::OriginalID) == 4);
// Names the row of MESSAGES that the step uses. As long as a step holds its number, the message
// cannot be deleted.
static_assert(offsetof(SCRIPTING, EmailID) == 1149 && sizeof(SCRIPTING::EmailID) == 4);
// Command and Path are as wide as in SCHEDULE: 1153 + 255 = 1408 and 1408 + 255 = 1663.
static_assert(offsetof(SCRIPTING, Command) == 1153 && sizeof(SCRIPTING::Command) == 255);
static_assert(offsetof(SCRIPTING, Path) == 1408 && sizeof(SCRIPTING::Path) == 255);
// The DDE fields fill the rest of the record, 20 + 255 + 255 + 80 + 255 = 865 bytes, and 1663 +
// 865 = 2528.
static_assert(offsetof(SCRIPTING, DDEType) == 1663 && sizeof(SCRIPTING::DDEType) == 20);
static_assert(offsetof(SCRIPTING, DDEApplicationName) == 1683 && sizeof(SCRIPTING::DDEApplicationName) == 255);
static_assert(offsetof(SCRIPTING, DDEApplicationTopic) == 1938 && sizeof(SCRIPTING::DDEApplicationTopic) == 255);
// Much shorter than its neighbours: 80 bytes, so DDECommand starts at 2273.
static_assert(offsetof(SCRIPTING, DDELinkItem) == 2193 && sizeof(SCRIPTING::DDELinkItem) == 80);
// Ends at 2528, the size of the record. The block copy test reads this field to see that a copy
// carries the step to its last byte.
static_assert(offsetof(SCRIPTING, DDECommand) == 2273 && sizeof(SCRIPTING::DDECommand) == 255);

// QVUSD
static_assert(sizeof(QVUSD) == 73);
// As wide as the User of USERS and of SCHEDULE. Deleting a user removes the rows that carry the
// name, whatever its case.
static_assert(offsetof(QVUSD, User) == 0 && sizeof(QVUSD::User) == 40);
// The number of the task; with the user before it, it says whose state of which task the row
// holds.
static_assert(offsetof(QVUSD, ID) == 40 && sizeof(QVUSD::ID) == 4);
// The same 17 bytes as in SCHEDULE, only at 44 and not at 708. A change to one group has to be
// made in the other, or the assignment between them no longer fits.
static_assert(offsetof(QVUSD, ScheduleDateAndTime) == 44 && sizeof(QVUSD::ScheduleDateAndTime) == 17);
static_assert(offsetof(QVUSD, Date) == 44 && sizeof(QVUSD::Date) == 4);
static_assert(offsetof(QVUSD, Time) == 48 && sizeof(QVUSD::Time) == 4);
static_assert(offsetof(QVUSD, LastRunDate) == 52 && sizeof(QVUSD::LastRunDate) == 4);
static_assert(offsetof(QVUSD, LastRunTime) == 56 && sizeof(QVUSD::LastRunTime) == 4);
static_assert(offsetof(QVUSD, SkipNextTime) == 60 && sizeof(QVUSD::SkipNextTime) == 1);
// 4 + 4 + 1 = 9 bytes, half the size of SCHEDULE's group: there are no last-warning stamps and no
// repeat flag here.
static_assert(offsetof(QVUSD, AdvancedWarning) == 61 && sizeof(QVUSD::AdvancedWarning) == 9);
static_assert(offsetof(QVUSD, AdvanceWarnDate) == 61 && sizeof(QVUSD::AdvanceWarnDate) == 4);
static_assert(offsetof(QVUSD, AdvanceWarnTime) == 65 && sizeof(QVUSD::AdvanceWarnTime) == 4);
static_assert(offsetof(QVUSD, AdvanceWarned) == 69 && sizeof(QVUSD::AdvanceWarned) == 1);
// Three single bytes at 70, 71 and 72 close the record at 73.
static_assert(offsetof(QVUSD, Disabled) == 70 && sizeof(QVUSD::Disabled) == 1);
static_assert(offsetof(QVUSD, Completed) == 71 && sizeof(QVUSD::Completed) == 1);
static_assert(offsetof(QVUSD, Skipped) == 72 && sizeof(QVUSD::Skipped) == 1);

// QVSCD
static_assert(sizeof(QVSCD) == 12);
// The record is nothing but three four-byte numbers, 3 * 4 = 12. This first one names the task,
// and the link is deleted with it.
static_assert(offsetof(QVSCD, ID) == 0 && sizeof(QVSCD::ID) == 4);
static_assert(offsetof(QVSCD, SCD_ID) == 4 && sizeof(QVSCD::SCD_ID) == 4);
// Names the contact. Deleting that contact removes the link and leaves the task in place.
static_assert(offsetof(QVSCD, ClientID) == 8 && sizeof(QVSCD::ClientID) == 4);

// CATEGORIES
static_assert(sizeof(CATEGORIES) == 20);
// The category name is the whole record. Tasks refer to it by this text and not by a number, so it
// cannot be renamed while a task uses it.
static_assert(offsetof(CATEGORIES, Category) == 0 && sizeof(CATEGORIES::Category) == 20);

// HOLIDAYS
static_assert(sizeof(HOLIDAYS) == 54);
// 4 + 30 + 20 = 54 bytes in all. A new row is primed with today's date here.
static_assert(offsetof(HOLIDAYS, HolidayDate) == 0 && sizeof(HOLIDAYS::HolidayDate) == 4);
static_assert(offsetof(HOLIDAYS, Holiday) == 4 && sizeof(HOLIDAYS::Holiday) == 30);
// 4 + 30 = 34; primed with "Annual" in a new row.
static_assert(offsetof(HOLIDAYS, HolidayType) == 34 && sizeof(HOLIDAYS::HolidayType) == 20);

// TODO
static_assert(sizeof(TODO) == 152);
// One byte, so the fields after it begin at odd and unaligned places: Priority at 1, Category at
// 2.
static_assert(offsetof(TODO, Done) == 0 && sizeof(TODO::Done) == 1);
// The second field, which is why ValidateField knows it as 2. One byte could hold up to 255, but
// only 1 to 10 is accepted.
static_assert(offsetof(TODO, Priority) == 1 && sizeof(TODO::Priority) == 1);
static_assert(offsetof(TODO, Category) == 2 && sizeof(TODO::Category) == 20);
// 22 + 80 = 102, so the completion date and time at 102 and 106 are unaligned.
static_assert(offsetof(TODO, ToDo) == 22 && sizeof(TODO::ToDo) == 80);
static_assert(offsetof(TODO, CompletionDate) == 102 && sizeof(TODO::CompletionDate) == 4);
static_assert(offsetof(TODO, CompletionTime) == 106 && sizeof(TODO::CompletionTime) == 4);
// The same four change fields as in SCRIPTING: 30 bytes of text and three numbers, from 110 to
// 152.
static_assert(offsetof(TODO, NetworkUser) == 110 && sizeof(TODO::NetworkUser) == 30);
static_assert(offsetof(TODO, LastChangeDate) == 140 && sizeof(TODO::LastChangeDate) == 4);
static_assert(offsetof(TODO, LastChangeTime) == 144 && sizeof(TODO::LastChangeTime) == 4);
static_assert(offsetof(TODO, OriginalID) == 148 && sizeof(TODO::OriginalID) == 4);

// CONTACT
static_assert(sizeof(CONTACT) == 552);
// The contact's own number. Details and task links point to it, and both are deleted with the
// contact.
static_assert(offsetof(CONTACT, ClientID) == 0 && sizeof(CONTACT::ClientID) == 4);
static_assert(offsetof(CONTACT, LastName) == 4 && sizeof(CONTACT::LastName) == 40);
static_assert(offsetof(CONTACT, FirstName) == 44 && sizeof(CONTACT::FirstName) == 20);
static_assert(offsetof(CONTACT, Company) == 64 && sizeof(CONTACT::Company) == 40);
// Three address lines of 40 bytes each: 104, 144, 184, and the postal code at 224.
static_assert(offsetof(CONTACT, AddressLine1) == 104 && sizeof(CONTACT::AddressLine1) == 40);
static_assert(offsetof(CONTACT, AddressLine2) == 144 && sizeof(CONTACT::AddressLine2) == 40);
static_assert(offsetof(CONTACT, AddressLine3) == 184 && sizeof(CONTACT::AddressLine3) == 40);
// Only 10 bytes, so the block of phone numbers starts at 234.
static_assert(offsetof(CONTACT, PostalCode) == 224 && sizeof(CONTACT::PostalCode) == 10);
// Four numbers of 20 bytes each, the fax included: 234 + 4 * 20 = 314.
static_assert(offsetof(CONTACT, WorkDayPhone) == 234 && sizeof(CONTACT::WorkDayPhone) == 20);
static_assert(offsetof(CONTACT, HomeEveningPhone) == 254 && sizeof(CONTACT::HomeEveningPhone) == 20);
static_assert(offsetof(CONTACT, OtherPhone) == 274 && sizeof(CONTACT::OtherPhone) == 20);
static_assert(offsetof(CONTACT, Fax) == 294 && sizeof(CONTACT::Fax) == 20);
// As wide as the key of CONTACTCATEGORIES. A category that a contact names here, in either case of
// letters, cannot be deleted.
static_assert(offsetof(CONTACT, ContactCategory) == 314 && sizeof(CONTACT::ContactCategory) == 20);
// 80 bytes, while the Email of SCHEDULE, USERS and MSGLINK has 60. An address copied from here may
// be too long for those.
static_assert(offsetof(CONTACT, Email) == 334 && sizeof(CONTACT::Email) == 80);
static_assert(offsetof(CONTACT, WebSite) == 414 && sizeof(CONTACT::WebSite) == 90);
// 414 + 90 = 504. The user is named here, but deleting the user does not delete the contact.
static_assert(offsetof(CONTACT, User) == 504 && sizeof(CONTACT::User) == 40);
// Primed with "None"; its 8 bytes end the record at 552.
static_assert(offsetof(CONTACT, DefaultContact) == 544 && sizeof(CONTACT::DefaultContact) == 8);

// CONTACTCATEGORIES
static_assert(sizeof(CONTACTCATEGORIES) == 20);
// The record is just this key text; contacts refer to it by value.
static_assert(offsetof(CONTACTCATEGORIES, ContactCategory) == 0 && sizeof(CONTACTCATEGORIES::ContactCategory) == 20);

// CONTACTDETAILS
static_assert(sizeof(CONTACTDETAILS) == 128);
// The number of the owning contact, taken from the contact buffer when a new detail is primed.
static_assert(offsetof(CONTACTDETAILS, ClientID) == 0 && sizeof(CONTACTDETAILS::ClientID) == 4);
// Numbered from 1 within one contact, in the way steps are numbered within a task.
static_assert(offsetof(CONTACTDETAILS, Sequence) == 4 && sizeof(CONTACTDETAILS::Sequence) == 4);
static_assert(offsetof(CONTACTDETAILS, DataLabel) == 8 && sizeof(CONTACTDETAILS::DataLabel) == 30);
// 8 + 30 = 38, and 38 + 90 = 128, the end of the record.
static_assert(offsetof(CONTACTDETAILS, DataValue) == 38 && sizeof(CONTACTDETAILS::DataValue) == 90);

// MESSAGES
static_assert(sizeof(MESSAGES) == 2214);
// The message's own number, to which the EmailID of a step refers.
static_assert(offsetof(MESSAGES, EmailID) == 0 && sizeof(MESSAGES::EmailID) == 4);
// Primed with "Email". Its 12 bytes keep the ContactID behind it aligned at 16.
static_assert(offsetof(MESSAGES, MailType) == 4 && sizeof(MESSAGES::MailType) == 12);
static_assert(offsetof(MESSAGES, ContactID) == 16 && sizeof(MESSAGES::ContactID) == 4);
// 20 + 255 = 275 for the name, and 275 + 255 = 530 for the group.
static_assert(offsetof(MESSAGES, EmailTo) == 20 && sizeof(MESSAGES::EmailTo) == 255);
static_assert(offsetof(MESSAGES, EmailToName) == 275 && sizeof(MESSAGES::EmailToName) == 255);
static_assert(offsetof(MESSAGES, EmailToGroup) == 530 && sizeof(MESSAGES::EmailToGroup) == 20);
// Four texts of 255 bytes follow each other from here to Attachment: 550 + 4 * 255 = 1570.
static_assert(offsetof(MESSAGES, CC) == 550 && sizeof(MESSAGES::CC) == 255);
static_assert(offsetof(MESSAGES, BCC) == 805 && sizeof(MESSAGES::BCC) == 255);
static_assert(offsetof(MESSAGES, Subject) == 1060 && sizeof(MESSAGES::Subject) == 255);
static_assert(offsetof(MESSAGES, Attachment) == 1315 && sizeof(MESSAGES::Attachment) == 255);
// The only number among the long texts; 1570 + 4 = 1574.
static_assert(offsetof(MESSAGES, LastDateSent) == 1570 && sizeof(MESSAGES::LastDateSent) == 4);
// First of five fields of 128 bytes, servers, users and a password: 1574 + 5 * 128 = 2214, the
// size of the record. Filters reach this one as M_:Mail:Server.
static_assert(offsetof(MESSAGES, MailServer) == 1574 && sizeof(MESSAGES::MailServer) == 128);
static_assert(offsetof(MESSAGES, MailUser) == 1702 && sizeof(MESSAGES::MailUser) == 128);
static_assert(offsetof(MESSAGES, NewsServer) == 1830 && sizeof(MESSAGES::NewsServer) == 128);
static_assert(offsetof(MESSAGES, NewsUser) == 1958 && sizeof(MESSAGES::NewsUser) == 128);
static_assert(offsetof(MESSAGES, NewsPassword) == 2086 && sizeof(MESSAGES::NewsPassword) == 128);

// CLIPBOARD
static_assert(sizeof(CLIPBOARD) == 169);
// Two texts of 20 bytes, then two numbers of 4: the hash key starts at 20 + 20 + 4 + 4 = 48.
static_assert(offsetof(CLIPBOARD, Abbreviation) == 0 && sizeof(CLIPBOARD::Abbreviation) == 20);
// Has the width of the key in CLIPBOARDCATEGORIES. Renaming a category writes the new name into
// this field of its entries, so the two widths must stay equal.
static_assert(offsetof(CLIPBOARD, Category) == 20 && sizeof(CLIPBOARD::Category) == 20);
static_assert(offsetof(CLIPBOARD, ClipDate) == 40 && sizeof(CLIPBOARD::ClipDate) == 4);
static_assert(offsetof(CLIPBOARD, ClipTime) == 44 && sizeof(CLIPBOARD::ClipTime) == 4);
// 48 + 120 = 168, which leaves one byte, ClipKeep, to end the record at 169.
static_assert(offsetof(CLIPBOARD, ClipHashKey) == 48 && sizeof(CLIPBOARD::ClipHashKey) == 120);
static_assert(offsetof(CLIPBOARD, ClipKeep) == 168 && sizeof(CLIPBOARD::ClipKeep) == 1);

// CLIPBOARDCATEGORIES
static_assert(sizeof(CLIPBOARDCATEGORIES) == 20);
// Unlike the category of a task, this name can be changed while entries use it, since they are
// updated with it; deleting it is still refused.
static_assert(offsetof(CLIPBOARDCATEGORIES, Category) == 0 && sizeof(CLIPBOARDCATEGORIES::Category) == 20);

// SYSHOTKEYS
static_assert(sizeof(SYSHOTKEYS) == 139);
// The task the hot key starts, or 0 for none. Deleting the hot key also deletes the task with this
// number.
static_assert(offsetof(SYSHOTKEYS, ID) == 0 && sizeof(SYSHOTKEYS::ID) == 4);
// The text by which a hot key row is fetched, such as "Ctrl-F9".
static_assert(offsetof(SYSHOTKEYS, HotKey) == 4 && sizeof(SYSHOTKEYS::HotKey) == 20);
// One byte at 24, which moves the three texts and the action behind it to odd offsets.
static_assert(offsetof(SYSHOTKEYS, Active) == 24 && sizeof(SYSHOTKEYS::Active) == 1);
static_assert(offsetof(SYSHOTKEYS, Description) == 25 && sizeof(SYSHOTKEYS::Description) == 40);
// 25 + 40 = 65 and 65 + 40 = 105, where Action begins.
static_assert(offsetof(SYSHOTKEYS, QuickText) == 65 && sizeof(SYSHOTKEYS::QuickText) == 40);
// Four bytes, just enough for "Text". No closing zero fits, so the value has to be read by its
// width and not as a C string.
static_assert(offsetof(SYSHOTKEYS, Action) == 105 && sizeof(SYSHOTKEYS::Action) == 4);
// 109 + 30 = 139, the size of the record; primed with "Type".
static_assert(offsetof(SYSHOTKEYS, TextType) == 109 && sizeof(SYSHOTKEYS::TextType) == 30);

// USERS
static_assert(sizeof(USERS) == 456);
// Sets the width for the User fields of SCHEDULE, QVUSD and CONTACT, which have the same 40 bytes.
static_assert(offsetof(USERS, User) == 0 && sizeof(USERS::User) == 40);
// The password and its confirmation are equally wide, at 40 and 80, and the flag follows at 120.
static_assert(offsetof(USERS, Password) == 40 && sizeof(USERS::Password) == 40);
static_assert(offsetof(USERS, ConfirmPassword) == 80 && sizeof(USERS::ConfirmPassword) == 40);
static_assert(offsetof(USERS, UsePassword) == 120 && sizeof(USERS::UsePassword) == 1);
// Starts at 121 because of the one-byte flag before it; 121 + 20 = 141.
static_assert(offsetof(USERS, Security) == 121 && sizeof(USERS::Security) == 20);
// 141 + 255 = 396, where the last field begins; 396 + 60 = 456.
static_assert(offsetof(USERS, SourcePath) == 141 && sizeof(USERS::SourcePath) == 255);
static_assert(offsetof(USERS, Email) == 396 && sizeof(USERS::Email) == 60);

// CONFIGURATION
static_assert(sizeof(CONFIGURATION) == 295);
// Two texts make up the record, 40 bytes for the type and 255 for the value: 295.
static_assert(offsetof(CONFIGURATION, DataType) == 0 && sizeof(CONFIGURATION::DataType) == 40);
static_assert(offsetof(CONFIGURATION, DataValue) == 40 && sizeof(CONFIGURATION::DataValue) == 255);

// FAVORITES
static_assert(sizeof(FAVORITES) == 1072);
// 8 + 40 = 48 is the start of Data.
static_assert(offsetof(FAVORITES, FavType) == 0 && sizeof(FAVORITES::FavType) == 8);
static_assert(offsetof(FAVORITES, FavDesc) == 8 && sizeof(FAVORITES::FavDesc) == 40);
// Data takes most of the record: 48 + 1024 = 1072.
static_assert(offsetof(FAVORITES, Data) == 48 && sizeof(FAVORITES::Data) == 1024);

// SCRIPTTEMPLATES
static_assert(sizeof(SCRIPTTEMPLATES) == 319);
// The template's number, which its detail rows repeat as their own first field.
static_assert(offsetof(SCRIPTTEMPLATES, Wiz_ID) == 0 && sizeof(SCRIPTTEMPLATES::Wiz_ID) == 4);
static_assert(offsetof(SCRIPTTEMPLATES, Description) == 4 && sizeof(SCRIPTTEMPLATES::Description) == 60);
// 4 + 60 = 64, and 64 + 255 = 319 ends the record.
static_assert(offsetof(SCRIPTTEMPLATES, DOSFilename) == 64 && sizeof(SCRIPTTEMPLATES::DOSFilename) == 255);

// SCRIPTTEMPLATEDETAILS
static_assert(sizeof(SCRIPTTEMPLATEDETAILS) == 2528);
// From here on the layout is that of SCRIPTING, byte for byte; only this field has another name.
// copyRecord relies on it, so a step copied from task 31 arrives with 31 here until the code sets
// the template's number.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Wiz_ID) == 0 && sizeof(SCRIPTTEMPLATEDETAILS::Wiz_ID) == 4);
// Numbered within the template, as a step's sequence is within its task.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Sequence) == 4 && sizeof(SCRIPTTEMPLATEDETAILS::Sequence) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Action) == 8 && sizeof(SCRIPTTEMPLATEDETAILS::Action) == 27);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Keystrokes) == 35 && sizeof(SCRIPTTEMPLATEDETAILS::Keystrokes) == 255);
// The same unaligned 290 as in SCRIPTING; aligning it in just one of the two would shift the rest
// of a copied step.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, SecondsToWait) == 290 &&
              sizeof(SCRIPTTEMPLATEDETAILS::SecondsToWait) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, WaitForWindow) == 294 &&
              sizeof(SCRIPTTEMPLATEDETAILS::WaitForWindow) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, FocusOnWindow) == 549 &&
              sizeof(SCRIPTTEMPLATEDETAILS::FocusOnWindow) == 255);
// 549 + 255 = 804, then 20 bytes up to the window title at 824.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, WindowExistance) == 804 &&
              sizeof(SCRIPTTEMPLATEDETAILS::WindowExistance) == 20);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, WindowTitleToCheckFor) == 824 &&
              sizeof(SCRIPTTEMPLATEDETAILS::WindowTitleToCheckFor) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, IfTimeElapsed) == 1079 &&
              sizeof(SCRIPTTEMPLATEDETAILS::IfTimeElapsed) == 20);
// Two numbers in a row, 1099 and 1103, lead to the change fields at 1107.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, TimeElapsed) == 1099 && sizeof(SCRIPTTEMPLATEDETAILS::TimeElapsed) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, NextTaskID) == 1103 && sizeof(SCRIPTTEMPLATEDETAILS::NextTaskID) == 4);
// The change fields are kept in templates as well, 1107 to 1148, so that the fields behind them
// stay in step with SCRIPTING.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, NetworkUser) == 1107 && sizeof(SCRIPTTEMPLATEDETAILS::NetworkUser) == 30);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, LastChangeDate) == 1137 &&
              sizeof(SCRIPTTEMPLATEDETAILS::LastChangeDate) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, LastChangeTime) == 1141 &&
              sizeof(SCRIPTTEMPLATEDETAILS::LastChangeTime) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, OriginalID) == 1145 && sizeof(SCRIPTTEMPLATEDETAILS::OriginalID) == 4);
// A copied step keeps its message number, since this field lies at 1149 in both records.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, EmailID) == 1149 && sizeof(SCRIPTTEMPLATEDETAILS::EmailID) == 4);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Command) == 1153 && sizeof(SCRIPTTEMPLATEDETAILS::Command) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Path) == 1408 && sizeof(SCRIPTTEMPLATEDETAILS::Path) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, DDEType) == 1663 && sizeof(SCRIPTTEMPLATEDETAILS::DDEType) == 20);
// 1663 + 20 = 1683; the topic follows at 1938 and the link item at 2193.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, DDEApplicationName) == 1683 &&
              sizeof(SCRIPTTEMPLATEDETAILS::DDEApplicationName) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, DDEApplicationTopic) == 1938 &&
              sizeof(SCRIPTTEMPLATEDETAILS::DDEApplicationTopic) == 255);
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, DDELinkItem) == 2193 && sizeof(SCRIPTTEMPLATEDETAILS::DDELinkItem) == 80);
// 2273 + 255 = 2528, equal to the size of SCRIPTING, so a copy in either direction leaves no byte
// out.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, DDECommand) == 2273 && sizeof(SCRIPTTEMPLATEDETAILS::DDECommand) == 255);

// SCHEDULEWORKFILE
static_assert(sizeof(SCHEDULEWORKFILE) == 1173);
// The same 1173 bytes as SCHEDULE, field by field. Whole records are copied between the two as raw
// bytes, so a field added to one must be added to the other at the same place.
static_assert(offsetof(SCHEDULEWORKFILE, ID) == 0 && sizeof(SCHEDULEWORKFILE::ID) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, User) == 4 && sizeof(SCHEDULEWORKFILE::User) == 40);
static_assert(offsetof(SCHEDULEWORKFILE, TaskType) == 44 && sizeof(SCHEDULEWORKFILE::TaskType) == 20);
static_assert(offsetof(SCHEDULEWORKFILE, Category) == 64 && sizeof(SCHEDULEWORKFILE::Category) == 20);
static_assert(offsetof(SCHEDULEWORKFILE, Description) == 84 && sizeof(SCHEDULEWORKFILE::Description) == 40);
static_assert(offsetof(SCHEDULEWORKFILE, Command) == 124 && sizeof(SCHEDULEWORKFILE::Command) == 255);
static_assert(offsetof(SCHEDULEWORKFILE, Path) == 379 && sizeof(SCHEDULEWORKFILE::Path) == 255);
static_assert(offsetof(SCHEDULEWORKFILE, ScheduleType) == 634 && sizeof(SCHEDULEWORKFILE::ScheduleType) == 15);
// The same seven bytes at 649 as in SCHEDULE; a shift of one byte would turn a copied Monday into
// another day without any error.
static_assert(offsetof(SCHEDULEWORKFILE, DayOfWeekGroup) == 649 && sizeof(SCHEDULEWORKFILE::DayOfWeekGroup) == 7);
static_assert(offsetof(SCHEDULEWORKFILE, Sunday) == 649 && sizeof(SCHEDULEWORKFILE::Sunday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Monday) == 650 && sizeof(SCHEDULEWORKFILE::Monday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Tuesday) == 651 && sizeof(SCHEDULEWORKFILE::Tuesday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Wednesday) == 652 && sizeof(SCHEDULEWORKFILE::Wednesday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Thursday) == 653 && sizeof(SCHEDULEWORKFILE::Thursday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Friday) == 654 && sizeof(SCHEDULEWORKFILE::Friday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Saturday) == 655 && sizeof(SCHEDULEWORKFILE::Saturday) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, MonthRepeat) == 656 && sizeof(SCHEDULEWORKFILE::MonthRepeat) == 18);
static_assert(offsetof(SCHEDULEWORKFILE, Offset) == 674 && sizeof(SCHEDULEWORKFILE::Offset) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, Every) == 678 && sizeof(SCHEDULEWORKFILE::Every) == 4);
// Six flags as in SCHEDULE, without the BiMonthly that SYNCSCHEDULE has.
static_assert(offsetof(SCHEDULEWORKFILE, EveryOrdinal) == 682 && sizeof(SCHEDULEWORKFILE::EveryOrdinal) == 6);
static_assert(offsetof(SCHEDULEWORKFILE, Every1st) == 682 && sizeof(SCHEDULEWORKFILE::Every1st) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Every2nd) == 683 && sizeof(SCHEDULEWORKFILE::Every2nd) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Every3rd) == 684 && sizeof(SCHEDULEWORKFILE::Every3rd) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Every4th) == 685 && sizeof(SCHEDULEWORKFILE::Every4th) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, EveryLast) == 686 && sizeof(SCHEDULEWORKFILE::EveryLast) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, LastDayofMonth) == 687 && sizeof(SCHEDULEWORKFILE::LastDayofMonth) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, EveryType) == 688 && sizeof(SCHEDULEWORKFILE::EveryType) == 20);
// 708 + 17 = 725. The group matches those of SCHEDULE and QVUSD in size.
static_assert(offsetof(SCHEDULEWORKFILE, ScheduleDateAndTime) == 708 &&
              sizeof(SCHEDULEWORKFILE::ScheduleDateAndTime) == 17);
static_assert(offsetof(SCHEDULEWORKFILE, Date) == 708 && sizeof(SCHEDULEWORKFILE::Date) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, Time) == 712 && sizeof(SCHEDULEWORKFILE::Time) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, LastRunDate) == 716 && sizeof(SCHEDULEWORKFILE::LastRunDate) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, LastRunTime) == 720 && sizeof(SCHEDULEWORKFILE::LastRunTime) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, SkipNextTime) == 724 && sizeof(SCHEDULEWORKFILE::SkipNextTime) == 1);
// 725 + 256 = 981, with the file name taking 255 of these bytes.
static_assert(offsetof(SCHEDULEWORKFILE, AlarmGroup) == 725 && sizeof(SCHEDULEWORKFILE::AlarmGroup) == 256);
static_assert(offsetof(SCHEDULEWORKFILE, Alarm) == 725 && sizeof(SCHEDULEWORKFILE::Alarm) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, AlarmFile) == 726 && sizeof(SCHEDULEWORKFILE::AlarmFile) == 255);
// The long form of the group, 18 bytes with the last-warning stamps, as in SCHEDULE.
static_assert(offsetof(SCHEDULEWORKFILE, AdvancedWarning) == 981 && sizeof(SCHEDULEWORKFILE::AdvancedWarning) == 18);
static_assert(offsetof(SCHEDULEWORKFILE, AdvanceWarnDate) == 981 && sizeof(SCHEDULEWORKFILE::AdvanceWarnDate) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, AdvanceWarnTime) == 985 && sizeof(SCHEDULEWORKFILE::AdvanceWarnTime) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, AdvanceWarned) == 989 && sizeof(SCHEDULEWORKFILE::AdvanceWarned) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, LastWarnDate) == 990 && sizeof(SCHEDULEWORKFILE::LastWarnDate) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, LastWarnTime) == 994 && sizeof(SCHEDULEWORKFILE::LastWarnTime) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, AdvanceWarnRepeat) == 998 && sizeof(SCHEDULEWORKFILE::AdvanceWarnRepeat) == 1);
// Start of the eight ungrouped bytes; 999 + 8 = 1007 is the start of Expiry.
static_assert(offsetof(SCHEDULEWORKFILE, Warn) == 999 && sizeof(SCHEDULEWORKFILE::Warn) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, SkipIfMissed) == 1000 && sizeof(SCHEDULEWORKFILE::SkipIfMissed) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, SkipIfScriptActive) == 1001 &&
              sizeof(SCHEDULEWORKFILE::SkipIfScriptActive) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, NoHistory) == 1002 && sizeof(SCHEDULEWORKFILE::NoHistory) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, UserSkip) == 1003 && sizeof(SCHEDULEWORKFILE::UserSkip) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Disabled) == 1004 && sizeof(SCHEDULEWORKFILE::Disabled) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Completed) == 1005 && sizeof(SCHEDULEWORKFILE::Completed) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Skipped) == 1006 && sizeof(SCHEDULEWORKFILE::Skipped) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, Expiry) == 1007 && sizeof(SCHEDULEWORKFILE::Expiry) == 8);
static_assert(offsetof(SCHEDULEWORKFILE, ExpiryDate) == 1007 && sizeof(SCHEDULEWORKFILE::ExpiryDate) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, ExpiryTime) == 1011 && sizeof(SCHEDULEWORKFILE::ExpiryTime) == 4);
// 1015 + 56 = 1071. ShiftType shares the offset of the group as its first member.
static_assert(offsetof(SCHEDULEWORKFILE, Exceptions) == 1015 && sizeof(SCHEDULEWORKFILE::Exceptions) == 56);
static_assert(offsetof(SCHEDULEWORKFILE, ShiftType) == 1015 && sizeof(SCHEDULEWORKFILE::ShiftType) == 20);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptWeekends) == 1035 && sizeof(SCHEDULEWORKFILE::ExceptWeekends) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptWeekdays) == 1036 && sizeof(SCHEDULEWORKFILE::ExceptWeekdays) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptHolidays) == 1037 && sizeof(SCHEDULEWORKFILE::ExceptHolidays) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptTime) == 1038 && sizeof(SCHEDULEWORKFILE::ExceptTime) == 1);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptTimeBegin) == 1039 && sizeof(SCHEDULEWORKFILE::ExceptTimeBegin) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptTimeEnd) == 1043 && sizeof(SCHEDULEWORKFILE::ExceptTimeEnd) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptOther) == 1047 && sizeof(SCHEDULEWORKFILE::ExceptOther) == 20);
static_assert(offsetof(SCHEDULEWORKFILE, ExceptionLink) == 1067 && sizeof(SCHEDULEWORKFILE::ExceptionLink) == 4);
// 1071 + 42 = 1113, and the 60 bytes of Email bring the record to 1173.
static_assert(offsetof(SCHEDULEWORKFILE, Synchonization) == 1071 && sizeof(SCHEDULEWORKFILE::Synchonization) == 42);
static_assert(offsetof(SCHEDULEWORKFILE, NetworkUser) == 1071 && sizeof(SCHEDULEWORKFILE::NetworkUser) == 30);
static_assert(offsetof(SCHEDULEWORKFILE, LastChangeDate) == 1101 && sizeof(SCHEDULEWORKFILE::LastChangeDate) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, LastChangeTime) == 1105 && sizeof(SCHEDULEWORKFILE::LastChangeTime) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, OriginalID) == 1109 && sizeof(SCHEDULEWORKFILE::OriginalID) == 4);
static_assert(offsetof(SCHEDULEWORKFILE, Email) == 1113 && sizeof(SCHEDULEWORKFILE::Email) == 60);

// SYNCSCHEDULE
static_assert(sizeof(SYNCSCHEDULE) == 1134);
// Close to SCHEDULE but not equal to it: the 40 bytes of User are missing and one flag is added,
// 1173 - 40 + 1 = 1134. A raw copy of the whole record between the two would put values in the
// wrong fields.
static_assert(offsetof(SYNCSCHEDULE, ID) == 0 && sizeof(SYNCSCHEDULE::ID) == 4);
// At 4 where SCHEDULE has 44. The distance stays 40 for the fields up to LastDayofMonth.
static_assert(offsetof(SYNCSCHEDULE, TaskType) == 4 && sizeof(SYNCSCHEDULE::TaskType) == 20);
static_assert(offsetof(SYNCSCHEDULE, Category) == 24 && sizeof(SYNCSCHEDULE::Category) == 20);
static_assert(offsetof(SYNCSCHEDULE, Description) == 44 && sizeof(SYNCSCHEDULE::Description) == 40);
static_assert(offsetof(SYNCSCHEDULE, Command) == 84 && sizeof(SYNCSCHEDULE::Command) == 255);
static_assert(offsetof(SYNCSCHEDULE, Path) == 339 && sizeof(SYNCSCHEDULE::Path) == 255);
static_assert(offsetof(SYNCSCHEDULE, ScheduleType) == 594 && sizeof(SYNCSCHEDULE::ScheduleType) == 15);
// Same seven bytes as in SCHEDULE, at 649 - 40 = 609, so this group does match in size.
static_assert(offsetof(SYNCSCHEDULE, DayOfWeekGroup) == 609 && sizeof(SYNCSCHEDULE::DayOfWeekGroup) == 7);
static_assert(offsetof(SYNCSCHEDULE, Sunday) == 609 && sizeof(SYNCSCHEDULE::Sunday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Monday) == 610 && sizeof(SYNCSCHEDULE::Monday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Tuesday) == 611 && sizeof(SYNCSCHEDULE::Tuesday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Wednesday) == 612 && sizeof(SYNCSCHEDULE::Wednesday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Thursday) == 613 && sizeof(SYNCSCHEDULE::Thursday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Friday) == 614 && sizeof(SYNCSCHEDULE::Friday) == 1);
static_assert(offsetof(SYNCSCHEDULE, Saturday) == 615 && sizeof(SYNCSCHEDULE::Saturday) == 1);
static_assert(offsetof(SYNCSCHEDULE, MonthRepeat) == 616 && sizeof(SYNCSCHEDULE::MonthRepeat) == 18);
static_assert(offsetof(SYNCSCHEDULE, Offset) == 634 && sizeof(SYNCSCHEDULE::Offset) == 4);
static_assert(offsetof(SYNCSCHEDULE, Every) == 638 && sizeof(SYNCSCHEDULE::Every) == 4);
// Seven flags, one more than in SCHEDULE, so this is the group whose size differs between the two.
static_assert(offsetof(SYNCSCHEDULE, EveryOrdinal) == 642 && sizeof(SYNCSCHEDULE::EveryOrdinal) == 7);
static_assert(offsetof(SYNCSCHEDULE, Every1st) == 642 && sizeof(SYNCSCHEDULE::Every1st) == 1);
static_assert(offsetof(SYNCSCHEDULE, Every2nd) == 643 && sizeof(SYNCSCHEDULE::Every2nd) == 1);
static_assert(offsetof(SYNCSCHEDULE, Every3rd) == 644 && sizeof(SYNCSCHEDULE::Every3rd) == 1);
static_assert(offsetof(SYNCSCHEDULE, Every4th) == 645 && sizeof(SYNCSCHEDULE::Every4th) == 1);
static_assert(offsetof(SYNCSCHEDULE, EveryLast) == 646 && sizeof(SYNCSCHEDULE::EveryLast) == 1);
static_assert(offsetof(SYNCSCHEDULE, LastDayofMonth) == 647 && sizeof(SYNCSCHEDULE::LastDayofMonth) == 1);
// The added flag, last in its group. SCHEDULE and SCHEDULEWORKFILE have no field of this name.
static_assert(offsetof(SYNCSCHEDULE, BiMonthly) == 648 && sizeof(SYNCSCHEDULE::BiMonthly) == 1);
// The extra flag cuts the distance to SCHEDULE to 39 from here to the end: 688 - 39 = 649.
static_assert(offsetof(SYNCSCHEDULE, EveryType) == 649 && sizeof(SYNCSCHEDULE::EveryType) == 20);
// 17 bytes again, at 708 - 39 = 669; the group ends at 686.
static_assert(offsetof(SYNCSCHEDULE, ScheduleDateAndTime) == 669 && sizeof(SYNCSCHEDULE::ScheduleDateAndTime) == 17);
static_assert(offsetof(SYNCSCHEDULE, Date) == 669 && sizeof(SYNCSCHEDULE::Date) == 4);
static_assert(offsetof(SYNCSCHEDULE, Time) == 673 && sizeof(SYNCSCHEDULE::Time) == 4);
static_assert(offsetof(SYNCSCHEDULE, LastRunDate) == 677 && sizeof(SYNCSCHEDULE::LastRunDate) == 4);
static_assert(offsetof(SYNCSCHEDULE, LastRunTime) == 681 && sizeof(SYNCSCHEDULE::LastRunTime) == 4);
static_assert(offsetof(SYNCSCHEDULE, SkipNextTime) == 685 && sizeof(SYNCSCHEDULE::SkipNextTime) == 1);
// 686 + 256 = 942, where the warning group begins.
static_assert(offsetof(SYNCSCHEDULE, AlarmGroup) == 686 && sizeof(SYNCSCHEDULE::AlarmGroup) == 256);
static_assert(offsetof(SYNCSCHEDULE, Alarm) == 686 && sizeof(SYNCSCHEDULE::Alarm) == 1);
static_assert(offsetof(SYNCSCHEDULE, AlarmFile) == 687 && sizeof(SYNCSCHEDULE::AlarmFile) == 255);
// The 18-byte form with both pairs of stamps; 942 + 18 = 960.
static_assert(offsetof(SYNCSCHEDULE, AdvancedWarning) == 942 && sizeof(SYNCSCHEDULE::AdvancedWarning) == 18);
static_assert(offsetof(SYNCSCHEDULE, AdvanceWarnDate) == 942 && sizeof(SYNCSCHEDULE::AdvanceWarnDate) == 4);
static_assert(offsetof(SYNCSCHEDULE, AdvanceWarnTime) == 946 && sizeof(SYNCSCHEDULE::AdvanceWarnTime) == 4);
static_assert(offsetof(SYNCSCHEDULE, AdvanceWarned) == 950 && sizeof(SYNCSCHEDULE::AdvanceWarned) == 1);
static_assert(offsetof(SYNCSCHEDULE, LastWarnDate) == 951 && sizeof(SYNCSCHEDULE::LastWarnDate) == 4);
static_assert(offsetof(SYNCSCHEDULE, LastWarnTime) == 955 && sizeof(SYNCSCHEDULE::LastWarnTime) == 4);
static_assert(offsetof(SYNCSCHEDULE, AdvanceWarnRepeat) == 959 && sizeof(SYNCSCHEDULE::AdvanceWarnRepeat) == 1);
// The eight single bytes again, 960 to 967, in the same order as in SCHEDULE.
static_assert(offsetof(SYNCSCHEDULE, Warn) == 960 && sizeof(SYNCSCHEDULE::Warn) == 1);
static_assert(offsetof(SYNCSCHEDULE, SkipIfMissed) == 961 && sizeof(SYNCSCHEDULE::SkipIfMissed) == 1);
static_assert(offsetof(SYNCSCHEDULE, SkipIfScriptActive) == 962 && sizeof(SYNCSCHEDULE::SkipIfScriptActive) == 1);
static_assert(offsetof(SYNCSCHEDULE, NoHistory) == 963 && sizeof(SYNCSCHEDULE::NoHistory) == 1);
static_assert(offsetof(SYNCSCHEDULE, UserSkip) == 964 && sizeof(SYNCSCHEDULE::UserSkip) == 1);
static_assert(offsetof(SYNCSCHEDULE, Disabled) == 965 && sizeof(SYNCSCHEDULE::Disabled) == 1);
static_assert(offsetof(SYNCSCHEDULE, Completed) == 966 && sizeof(SYNCSCHEDULE::Completed) == 1);
static_assert(offsetof(SYNCSCHEDULE, Skipped) == 967 && sizeof(SYNCSCHEDULE::Skipped) == 1);
// 968 + 8 = 976, the start of the exceptions.
static_assert(offsetof(SYNCSCHEDULE, Expiry) == 968 && sizeof(SYNCSCHEDULE::Expiry) == 8);
static_assert(offsetof(SYNCSCHEDULE, ExpiryDate) == 968 && sizeof(SYNCSCHEDULE::ExpiryDate) == 4);
static_assert(offsetof(SYNCSCHEDULE, ExpiryTime) == 972 && sizeof(SYNCSCHEDULE::ExpiryTime) == 4);
// 56 bytes as in SCHEDULE, from 976 to 1031.
static_assert(offsetof(SYNCSCHEDULE, Exceptions) == 976 && sizeof(SYNCSCHEDULE::Exceptions) == 56);
static_assert(offsetof(SYNCSCHEDULE, ShiftType) == 976 && sizeof(SYNCSCHEDULE::ShiftType) == 20);
static_assert(offsetof(SYNCSCHEDULE, ExceptWeekends) == 996 && sizeof(SYNCSCHEDULE::ExceptWeekends) == 1);
static_assert(offsetof(SYNCSCHEDULE, ExceptWeekdays) == 997 && sizeof(SYNCSCHEDULE::ExceptWeekdays) == 1);
static_assert(offsetof(SYNCSCHEDULE, ExceptHolidays) == 998 && sizeof(SYNCSCHEDULE::ExceptHolidays) == 1);
static_assert(offsetof(SYNCSCHEDULE, ExceptTime) == 999 && sizeof(SYNCSCHEDULE::ExceptTime) == 1);
// 976 + 20 + 4 = 1000. It falls on a multiple of four here, while the same member in SCHEDULE does
// not; nothing may rely on its alignment.
static_assert(offsetof(SYNCSCHEDULE, ExceptTimeBegin) == 1000 && sizeof(SYNCSCHEDULE::ExceptTimeBegin) == 4);
static_assert(offsetof(SYNCSCHEDULE, ExceptTimeEnd) == 1004 && sizeof(SYNCSCHEDULE::ExceptTimeEnd) == 4);
static_assert(offsetof(SYNCSCHEDULE, ExceptOther) == 1008 && sizeof(SYNCSCHEDULE::ExceptOther) == 20);
static_assert(offsetof(SYNCSCHEDULE, ExceptionLink) == 1028 && sizeof(SYNCSCHEDULE::ExceptionLink) == 4);
// 1032 + 42 = 1074, which leaves the 60 bytes of Email to reach 1134.
static_assert(offsetof(SYNCSCHEDULE, Synchonization) == 1032 && sizeof(SYNCSCHEDULE::Synchonization) == 42);
static_assert(offsetof(SYNCSCHEDULE, NetworkUser) == 1032 && sizeof(SYNCSCHEDULE::NetworkUser) == 30);
static_assert(offsetof(SYNCSCHEDULE, LastChangeDate) == 1062 && sizeof(SYNCSCHEDULE::LastChangeDate) == 4);
static_assert(offsetof(SYNCSCHEDULE, LastChangeTime) == 1066 && sizeof(SYNCSCHEDULE::LastChangeTime) == 4);
static_assert(offsetof(SYNCSCHEDULE, OriginalID) == 1070 && sizeof(SYNCSCHEDULE::OriginalID) == 4);
static_assert(offsetof(SYNCSCHEDULE, Email) == 1074 && sizeof(SYNCSCHEDULE::Email) == 60);

// SYNCSCRIPTING
static_assert(sizeof(SYNCSCRIPTING) == 2528);
// Same names, offsets and widths as SCRIPTING through all 24 fields. A new row takes this number
// from the task buffer, as an ordinary step does.
static_assert(offsetof(SYNCSCRIPTING, ID) == 0 && sizeof(SYNCSCRIPTING::ID) == 4);
static_assert(offsetof(SYNCSCRIPTING, Sequence) == 4 && sizeof(SYNCSCRIPTING::Sequence) == 4);
static_assert(offsetof(SYNCSCRIPTING, Action) == 8 && sizeof(SYNCSCRIPTING::Action) == 27);
static_assert(offsetof(SYNCSCRIPTING, Keystrokes) == 35 && sizeof(SYNCSCRIPTING::Keystrokes) == 255);
static_assert(offsetof(SYNCSCRIPTING, SecondsToWait) == 290 && sizeof(SYNCSCRIPTING::SecondsToWait) == 4);
static_assert(offsetof(SYNCSCRIPTING, WaitForWindow) == 294 && sizeof(SYNCSCRIPTING::WaitForWindow) == 255);
static_assert(offsetof(SYNCSCRIPTING, FocusOnWindow) == 549 && sizeof(SYNCSCRIPTING::FocusOnWindow) == 255);
static_assert(offsetof(SYNCSCRIPTING, WindowExistance) == 804 && sizeof(SYNCSCRIPTING::WindowExistance) == 20);
// 824 + 255 = 1079, in line with SCRIPTING.
static_assert(offsetof(SYNCSCRIPTING, WindowTitleToCheckFor) == 824 &&
              sizeof(SYNCSCRIPTING::WindowTitleToCheckFor) == 255);
static_assert(offsetof(SYNCSCRIPTING, IfTimeElapsed) == 1079 && sizeof(SYNCSCRIPTING::IfTimeElapsed) == 20);
static_assert(offsetof(SYNCSCRIPTING, TimeElapsed) == 1099 && sizeof(SYNCSCRIPTING::TimeElapsed) == 4);
static_assert(offsetof(SYNCSCRIPTING, NextTaskID) == 1103 && sizeof(SYNCSCRIPTING::NextTaskID) == 4);
// The change fields at 1107 to 1148 tell who changed the step and when, and its original number.
static_assert(offsetof(SYNCSCRIPTING, NetworkUser) == 1107 && sizeof(SYNCSCRIPTING::NetworkUser) == 30);
static_assert(offsetof(SYNCSCRIPTING, LastChangeDate) == 1137 && sizeof(SYNCSCRIPTING::LastChangeDate) == 4);
static_assert(offsetof(SYNCSCRIPTING, LastChangeTime) == 1141 && sizeof(SYNCSCRIPTING::LastChangeTime) == 4);
static_assert(offsetof(SYNCSCRIPTING, OriginalID) == 1145 && sizeof(SYNCSCRIPTING::OriginalID) == 4);
// 1145 + 4 = 1149, the same place as in the other two step records.
static_assert(offsetof(SYNCSCRIPTING, EmailID) == 1149 && sizeof(SYNCSCRIPTING::EmailID) == 4);
static_assert(offsetof(SYNCSCRIPTING, Command) == 1153 && sizeof(SYNCSCRIPTING::Command) == 255);
static_assert(offsetof(SYNCSCRIPTING, Path) == 1408 && sizeof(SYNCSCRIPTING::Path) == 255);
static_assert(offsetof(SYNCSCRIPTING, DDEType) == 1663 && sizeof(SYNCSCRIPTING::DDEType) == 20);
static_assert(offsetof(SYNCSCRIPTING, DDEApplicationName) == 1683 && sizeof(SYNCSCRIPTING::DDEApplicationName) == 255);
static_assert(offsetof(SYNCSCRIPTING, DDEApplicationTopic) == 1938 &&
              sizeof(SYNCSCRIPTING::DDEApplicationTopic) == 255);
static_assert(offsetof(SYNCSCRIPTING, DDELinkItem) == 2193 && sizeof(SYNCSCRIPTING::DDELinkItem) == 80);
// The size of 2528 is shared by all three step records, SCRIPTING, SCRIPTTEMPLATEDETAILS and this
// one.
static_assert(offsetof(SYNCSCRIPTING, DDECommand) == 2273 && sizeof(SYNCSCRIPTING::DDECommand) == 255);

// SYNCTODO
static_assert(sizeof(SYNCTODO) == 152);
static_assert(offsetof(SYNCTODO, Done) == 0 && sizeof(SYNCTODO::Done) == 1);
static_assert(offsetof(SYNCTODO, Priority) == 1 && sizeof(SYNCTODO::Priority) == 1);
static_assert(offsetof(SYNCTODO, Category) == 2 && sizeof(SYNCTODO::Category) == 20);
static_assert(offsetof(SYNCTODO, ToDo) == 22 && sizeof(SYNCTODO::ToDo) == 80);
static_assert(offsetof(SYNCTODO, CompletionDate) == 102 && sizeof(SYNCTODO::CompletionDate) == 4);
static_assert(offsetof(SYNCTODO, CompletionTime) == 106 && sizeof(SYNCTODO::CompletionTime) == 4);
// 110 + 30 = 140, then three numbers of 4 bytes end the record at 152.
static_assert(offsetof(SYNCTODO, NetworkUser) == 110 && sizeof(SYNCTODO::NetworkUser) == 30);
static_assert(offsetof(SYNCTODO, LastChangeDate) == 140 && sizeof(SYNCTODO::LastChangeDate) == 4);
static_assert(offsetof(SYNCTODO, LastChangeTime) == 144 && sizeof(SYNCTODO::LastChangeTime) == 4);
static_assert(offsetof(SYNCTODO, OriginalID) == 148 && sizeof(SYNCTODO::OriginalID) == 4);

// MSGLINK
static_assert(sizeof(MSGLINK) == 4495);
// The link's own number; a new row gets 1 in an empty file even if the task buffer holds another
// number.
static_assert(offsetof(MSGLINK, ID) == 0 && sizeof(MSGLINK::ID) == 4);
static_assert(offsetof(MSGLINK, Title) == 4 && sizeof(MSGLINK::Title) == 60);
// Takes 4096 bytes within the record, 64 to 4159, whereas the message of a task is kept in a memo
// outside its record.
static_assert(offsetof(MSGLINK, Message) == 64 && sizeof(MSGLINK::Message) == 4096);
// 64 + 4096 = 4160. Filled from the task in the buffer when a new row is primed.
static_assert(offsetof(MSGLINK, Category) == 4160 && sizeof(MSGLINK::Category) == 20);
// The same 255 bytes as the AlarmFile of SCHEDULE; 4180 + 255 = 4435.
static_assert(offsetof(MSGLINK, AlarmFile) == 4180 && sizeof(MSGLINK::AlarmFile) == 255);
// 4435 + 60 = 4495, the largest record checked here.
static_assert(offsetof(MSGLINK, Email) == 4435 && sizeof(MSGLINK::Email) == 60);

// ACTIONS
static_assert(sizeof(ACTIONS) == 4127);
// 27 bytes, the odd width that also shapes the step records; the description starts right behind
// it.
static_assert(offsetof(ACTIONS, Action) == 0 && sizeof(ACTIONS::Action) == 27);
static_assert(offsetof(ACTIONS, ActionDescription) == 27 && sizeof(ACTIONS::ActionDescription) == 4096);
// 27 + 4096 = 4123, so this number is unaligned; with its 4 bytes the record ends at 4127.
static_assert(offsetof(ACTIONS, Seq) == 4123 && sizeof(ACTIONS::Seq) == 4);

// COMMANDS
static_assert(sizeof(COMMANDS) == 151);
// 39 + 112 = 151: two fields, the second starting at an odd offset.
static_assert(offsetof(COMMANDS, Title) == 0 && sizeof(COMMANDS::Title) == 39);
static_assert(offsetof(COMMANDS, Command) == 39 && sizeof(COMMANDS::Command) == 112);

// EXPORT
static_assert(sizeof(EXPORT) == 1550);
// 20 bytes, followed by six fields of equal width: 20 + 6 * 255 = 1550. Field n starts at 20 + (n
// - 1) * 255, so Field4 is at 785.
static_assert(offsetof(EXPORT, Type) == 0 && sizeof(EXPORT::Type) == 20);
static_assert(offsetof(EXPORT, Field1) == 20 && sizeof(EXPORT::Field1) == 255);
static_assert(offsetof(EXPORT, Field2) == 275 && sizeof(EXPORT::Field2) == 255);
static_assert(offsetof(EXPORT, Field3) == 530 && sizeof(EXPORT::Field3) == 255);
static_assert(offsetof(EXPORT, Field4) == 785 && sizeof(EXPORT::Field4) == 255);
static_assert(offsetof(EXPORT, Field5) == 1040 && sizeof(EXPORT::Field5) == 255);
// 20 + 5 * 255 = 1295, and 1295 + 255 = 1550 closes the record.
static_assert(offsetof(EXPORT, Field6) == 1295 && sizeof(EXPORT::Field6) == 255);

// QV_LOG
static_assert(sizeof(QV_LOG) == 182);
// Four columns of fixed width: 12 + 10 + 32 + 128 = 182.
static_assert(offsetof(QV_LOG, LogDate) == 0 && sizeof(QV_LOG::LogDate) == 12);
static_assert(offsetof(QV_LOG, LogTime) == 12 && sizeof(QV_LOG::LogTime) == 10);
static_assert(offsetof(QV_LOG, LogLabel) == 22 && sizeof(QV_LOG::LogLabel) == 32);
// 12 + 10 + 32 = 54; the data may take 128 bytes.
static_assert(offsetof(QV_LOG, LogData) == 54 && sizeof(QV_LOG::LogData) == 128);
