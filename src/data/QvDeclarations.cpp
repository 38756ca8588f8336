// The declaration of every data file over its record layout: fields and groups, keys with their attributes and
// descriptions, memos, driver, physical name, owner password and structure version. Each declaration is proved
// against its record at compile time.

#include "data/QvRecords.h"
#include "runtime/FileDeclaration.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace data {

namespace {

namespace Key = runtime::Key;

// A memo's declaration from its bound name ("SCH:Message" -> "Message").
constexpr runtime::MemoDecl memoOf(Memo memo) {
    // The position of the colon is the length of the prefix: for "SCH:Message" it is 3, so the
    // name starts at 4. A name without a colon is kept whole, because find then returns npos and
    // adding 1 wraps it to 0.
    return {memo.name.substr(memo.name.find(':') + 1), memo.size};
}

// Joins the tables of one file with the facts its record carries. The tables arrive as spans,
// which refer to the caller's arrays and copy nothing; the arrays are therefore namespace
// constants that live as long as the program. A file without groups, keys or memos passes {} for
// an empty span. The driver is Sqlite unless the call names another, as those for EXPORT and
// QV_LOG do.
template <class Record>
constexpr runtime::FileDeclaration
declare(std::span<const runtime::FieldDecl> fields, std::span<const runtime::GroupDecl> groups,
        std::span<const runtime::KeyDecl> keys, std::span<const runtime::MemoDecl> memos,
        runtime::Driver driver = runtime::Driver::Sqlite) {
    // Read while compiling, so the Facts of a record must be a compile-time constant, or the
    // constexpr declarations below no longer build.
    const FileFacts& facts = Record::Facts;
    // Two facts are translated on the way. Only an encrypted file gets OwnerPassword, the others
    // an empty view; and a negative version becomes 0, so -1 gives 0 while 3 stays 3. The record
    // size is the C++ size of the struct, padding included, and so follows a change to the struct
    // by itself.
    return {.label = facts.label,
            .prefix = facts.prefix,
            .driver = driver,
            .physicalName = facts.physicalName,
            .ownerPassword = facts.encrypted ? OwnerPassword : std::string_view(),
            .recordSize = sizeof(Record),
            .fields = fields,
            .groups = groups,
            .keys = keys,
            .memos = memos,
            .version = facts.version < 0 ? 0 : facts.version};
}

// The entries of a layout, as the stored layout counts them: fields and groups.
constexpr std::size_t entries(const runtime::FileDeclaration& declaration) {
    // A group adds one entry beside the fields. Keys and memos are left out, so adding one of
    // those does not change the number asserted after a declaration.
    return declaration.fields.size() + declaration.groups.size();
}

// One list serves two files, SCHEDULE here and SCHEDULEWORKFILE further down. An entry added here
// must suit both records, and both asserted counts have to be raised with it. AlarmFile is the one
// CString; the other text fields are String, so take care not to level the types when editing.
constexpr runtime::FieldDecl scheduleFields[] = {RT_FIELD(SCHEDULE, ID, Long),
                                                 RT_FIELD(SCHEDULE, User, String),
                                                 RT_FIELD(SCHEDULE, TaskType, String),
                                                 RT_FIELD(SCHEDULE, Category, String),
                                                 RT_FIELD(SCHEDULE, Description, String),
                                                 RT_FIELD(SCHEDULE, Command, String),
                                                 RT_FIELD(SCHEDULE, Path, String),
                                                 RT_FIELD(SCHEDULE, ScheduleType, String),
                                                 RT_FIELD(SCHEDULE, Sunday, Byte),
                                                 RT_FIELD(SCHEDULE, Monday, Byte),
                                                 RT_FIELD(SCHEDULE, Tuesday, Byte),
                                                 RT_FIELD(SCHEDULE, Wednesday, Byte),
                                                 RT_FIELD(SCHEDULE, Thursday, Byte),
                                                 RT_FIELD(SCHEDULE, Friday, Byte),
                                                 RT_FIELD(SCHEDULE, Saturday, Byte),
                                                 RT_FIELD(SCHEDULE, MonthRepeat, String),
                                                 RT_FIELD(SCHEDULE, Offset, Long),
                                                 RT_FIELD(SCHEDULE, Every, Long),
                                                 RT_FIELD(SCHEDULE, Every1st, Byte),
                                                 RT_FIELD(SCHEDULE, Every2nd, Byte),
                                                 RT_FIELD(SCHEDULE, Every3rd, Byte),
                                                 RT_FIELD(SCHEDULE, Every4th, Byte),
                                                 RT_FIELD(SCHEDULE, EveryLast, Byte),
                                                 RT_FIELD(SCHEDULE, LastDayofMonth, Byte),
                                                 RT_FIELD(SCHEDULE, EveryType, String),
                                                 RT_FIELD(SCHEDULE, Date, Long),
                                                 RT_FIELD(SCHEDULE, Time, Long),
                                                 RT_FIELD(SCHEDULE, LastRunDate, Long),
                                                 RT_FIELD(SCHEDULE, LastRunTime, Long),
                                                 RT_FIELD(SCHEDULE, SkipNextTime, Byte),
                                                 RT_FIELD(SCHEDULE, Alarm, Byte),
                                                 RT_FIELD(SCHEDULE, AlarmFile, CString),
                                                 RT_FIELD(SCHEDULE, AdvanceWarnDate, Long),
                                                 RT_FIELD(SCHEDULE, AdvanceWarnTime, Long),
                                                 RT_FIELD(SCHEDULE, AdvanceWarned, Byte),
                                                 RT_FIELD(SCHEDULE, LastWarnDate, Long),
                                                 RT_FIELD(SCHEDULE, LastWarnTime, Long),
                                                 RT_FIELD(SCHEDULE, AdvanceWarnRepeat, Byte),
                                                 RT_FIELD(SCHEDULE, Warn, Byte),
                                                 RT_FIELD(SCHEDULE, SkipIfMissed, Byte),
                                                 RT_FIELD(SCHEDULE, SkipIfScriptActive, Byte),
                                                 RT_FIELD(SCHEDULE, NoHistory, Byte),
                                                 RT_FIELD(SCHEDULE, UserSkip, Byte),
                                                 RT_FIELD(SCHEDULE, Disabled, Byte),
                                                 RT_FIELD(SCHEDULE, Completed, Byte),
                                                 RT_FIELD(SCHEDULE, Skipped, Byte),
                                                 RT_FIELD(SCHEDULE, ExpiryDate, Long),
                                                 RT_FIELD(SCHEDULE, ExpiryTime, Long),
                                                 RT_FIELD(SCHEDULE, ShiftType, String),
                                                 RT_FIELD(SCHEDULE, ExceptWeekends, Byte),
                                                 RT_FIELD(SCHEDULE, ExceptWeekdays, Byte),
                                                 RT_FIELD(SCHEDULE, ExceptHolidays, Byte),
                                                 RT_FIELD(SCHEDULE, ExceptTime, Byte),
                                                 RT_FIELD(SCHEDULE, ExceptTimeBegin, Long),
                                                 RT_FIELD(SCHEDULE, ExceptTimeEnd, Long),
                                                 RT_FIELD(SCHEDULE, ExceptOther, String),
                                                 RT_FIELD(SCHEDULE, ExceptionLink, Long),
                                                 RT_FIELD(SCHEDULE, NetworkUser, String),
                                                 RT_FIELD(SCHEDULE, LastChangeDate, Long),
                                                 RT_FIELD(SCHEDULE, LastChangeTime, Long),
                                                 RT_FIELD(SCHEDULE, OriginalID, Long),
                                                 RT_FIELD(SCHEDULE, Email, String)};
// SCHEDULEWORKFILE uses these groups too. They come in addition to the fields: the days from
// Sunday to Saturday, for instance, are still declared one by one above.
constexpr runtime::GroupDecl scheduleGroups[] = {
    RT_GROUP(SCHEDULE, DayOfWeekGroup), RT_GROUP(SCHEDULE, EveryOrdinal),    RT_GROUP(SCHEDULE, ScheduleDateAndTime),
    RT_GROUP(SCHEDULE, AlarmGroup),     RT_GROUP(SCHEDULE, AdvancedWarning), RT_GROUP(SCHEDULE, Expiry),
    RT_GROUP(SCHEDULE, Exceptions),     RT_GROUP(SCHEDULE, Synchonization)};
// The place of an entry is its key number: the constants of SCHEDULE index this table, so KeyDate
// is 1 and KeyOriginalID is 10. Inserting or swapping entries shifts those numbers and must be
// matched in the record. The fields of a key compare from left to right, so under KeyDate day 100
// at time 900 comes before day 101 at time 50. KeyID alone is Primary and none is Unique, so many
// tasks may share a date, a category or a description.
constexpr runtime::KeyDecl scheduleKeys[] = {
    {"KeyID", "By System ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyDate", "Date", {"Date", "Time"}, Key::Standard},
    {"KeyCategory", "Category", {"Category", "Description"}, Key::Standard},
    {"KeyCategoryDate", "Category/Date", {"Category", "Date", "Time"}, Key::Standard},
    {"KeyTaskName", "Description", {"Description", "Category"}, Key::Standard},
    {"KeyTaskType", "Task Type", {"TaskType", "Description"}, Key::Standard},
    {"KeyTaskDate", "Task Type/Date", {"TaskType", "Date", "Time"}, Key::Standard},
    {"KeyDateEnabled", "Only used to determine if task is waitin", {"Disabled", "Date", "Time"}, Key::Standard},
    {"KeyAdvanced",
     "Advanced Warning Date Order",
     {"AdvanceWarned", "AdvanceWarnDate", "AdvanceWarnTime"},
     Key::Standard},
    {"KeyExpiryDate", "Expiry Date", {"ExpiryDate", "ExpiryTime"}, Key::Standard},
    {"KeyOriginalID", "Original ID", {"OriginalID"}, Key::Standard}};
// Name and size come from the constant in the record, so they are written down once, and a renamed
// memo needs no edit here.
constexpr runtime::MemoDecl scheduleMemos[] = {memoOf(SCHEDULE::MessageMemo)};
// Has to be constexpr, because the asserts that follow read it while compiling.
constexpr auto scheduleDeclaration = declare<SCHEDULE>(scheduleFields, scheduleGroups, scheduleKeys, scheduleMemos);
// The number is a separate count of the tables: 62 fields and 8 groups. A line dropped or doubled
// by mistake makes it 69 or 71 and stops the build, even when each remaining entry is right. When
// the layout changes on purpose, this number changes with it.
static_assert(runtime::checkDeclaration(scheduleDeclaration) && entries(scheduleDeclaration) == 70);
// Each of these asserts looks up the table with a key constant of the record and compares the name
// found there. If KeyDate and KeyCategory traded places in the table alone, both their asserts
// would fail; a constant beyond the end of the table cannot be evaluated and stops the build as
// well. A new key needs a line of its own here, since these asserts do not count the keys.
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyID].name == "KeyID");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyDate].name == "KeyDate");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyCategory].name == "KeyCategory");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyCategoryDate].name == "KeyCategoryDate");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyTaskName].name == "KeyTaskName");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyTaskType].name == "KeyTaskType");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyTaskDate].name == "KeyTaskDate");
// Disabled leads this key, so the rows with one value of the flag stand together, by date and time
// within it. A reader can fix the flag and start at the earliest date without passing rows that
// have the other value.
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyDateEnabled].name == "KeyDateEnabled");
// Built on the same plan as KeyDateEnabled, with AdvanceWarned in front of the warning date and
// time instead of the task's own.
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyAdvanced].name == "KeyAdvanced");
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyExpiryDate].name == "KeyExpiryDate");
// The last entry. SCHEDULEWORKFILE has no such key, and in SYNCSCHEDULE it stands at 4 instead of
// 10, so the constant has to come from the record in use.
static_assert(scheduleDeclaration.keys[SCHEDULE::KeyOriginalID].name == "KeyOriginalID");

// The base of three files: used as it stands for SCRIPTING and SYNCSCRIPTING, and copied with a
// new name in its first entry for SCRIPTTEMPLATEDETAILS. ID must stay in first place, because the
// copy renames by position. All three assert their own count of 24, so a new step field means
// three numbers to change.
constexpr runtime::FieldDecl scriptingFields[] = {RT_FIELD(SCRIPTING, ID, Long),
                                                  RT_FIELD(SCRIPTING, Sequence, Long),
                                                  RT_FIELD(SCRIPTING, Action, String),
                                                  RT_FIELD(SCRIPTING, Keystrokes, String),
                                                  RT_FIELD(SCRIPTING, SecondsToWait, Long),
                                                  RT_FIELD(SCRIPTING, WaitForWindow, String),
                                                  RT_FIELD(SCRIPTING, FocusOnWindow, String),
                                                  RT_FIELD(SCRIPTING, WindowExistance, String),
                                                  RT_FIELD(SCRIPTING, WindowTitleToCheckFor, String),
                                                  RT_FIELD(SCRIPTING, IfTimeElapsed, String),
                                                  RT_FIELD(SCRIPTING, TimeElapsed, Long),
                                                  RT_FIELD(SCRIPTING, NextTaskID, Long),
                                                  RT_FIELD(SCRIPTING, NetworkUser, String),
                                                  RT_FIELD(SCRIPTING, LastChangeDate, Long),
                                                  RT_FIELD(SCRIPTING, LastChangeTime, Long),
                                                  RT_FIELD(SCRIPTING, OriginalID, Long),
                                                  RT_FIELD(SCRIPTING, EmailID, Long),
                                                  RT_FIELD(SCRIPTING, Command, String),
                                                  RT_FIELD(SCRIPTING, Path, String),
                                                  RT_FIELD(SCRIPTING, DDEType, String),
                                                  RT_FIELD(SCRIPTING, DDEApplicationName, String),
                                                  RT_FIELD(SCRIPTING, DDEApplicationTopic, String),
                                                  RT_FIELD(SCRIPTING, DDELinkItem, String),
                                                  RT_FIELD(SCRIPTING, DDECommand, String)};
// ID leads Sequence, so the steps under one ID stand together and in order: (7, 1), (7, 2), (8,
// 1). KeyEmail is neither Primary nor Unique, so several steps can name the same EmailID.
constexpr runtime::KeyDecl scriptingKeys[] = {
    {"KeyID", "Sequence", {"ID", "Sequence"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyEmail", "Email", {"EmailID"}, Key::Standard}};
// The two {} stand for no groups and no memos, in that order around the keys, so the count below
// is the plain number of fields.
constexpr auto scriptingDeclaration = declare<SCRIPTING>(scriptingFields, {}, scriptingKeys, {});
static_assert(runtime::checkDeclaration(scriptingDeclaration) && entries(scriptingDeclaration) == 24);
// This KeyID covers ID and Sequence, while SCHEDULE's covers ID alone. The same constant name in
// another record says nothing about the fields of its key, and the assert compares just the name.
static_assert(scriptingDeclaration.keys[SCRIPTING::KeyID].name == "KeyID");
static_assert(scriptingDeclaration.keys[SCRIPTING::KeyEmail].name == "KeyEmail");

// Many names recur from SCHEDULE, but here they stand beside a User, so the dates and flags are
// kept for each pair of task and user. The list cannot be borrowed from scheduleFields: User comes
// first in this one and ID second, and most of the task's fields are absent.
constexpr runtime::FieldDecl qvusdFields[] = {RT_FIELD(QVUSD, User, String),
                                              RT_FIELD(QVUSD, ID, Long),
                                              RT_FIELD(QVUSD, Date, Long),
                                              RT_FIELD(QVUSD, Time, Long),
                                              RT_FIELD(QVUSD, LastRunDate, Long),
                                              RT_FIELD(QVUSD, LastRunTime, Long),
                                              RT_FIELD(QVUSD, SkipNextTime, Byte),
                                              RT_FIELD(QVUSD, AdvanceWarnDate, Long),
                                              RT_FIELD(QVUSD, AdvanceWarnTime, Long),
                                              RT_FIELD(QVUSD, AdvanceWarned, Byte),
                                              RT_FIELD(QVUSD, Disabled, Byte),
                                              RT_FIELD(QVUSD, Completed, Byte),
                                              RT_FIELD(QVUSD, Skipped, Byte)};
// SCHEDULE has groups of the same names, but these are taken from QVUSD, whose layout is its own.
constexpr runtime::GroupDecl qvusdGroups[] = {RT_GROUP(QVUSD, ScheduleDateAndTime), RT_GROUP(QVUSD, AdvancedWarning)};
// ID with User is the primary key, so one ID can occur once for each user. AutoNumber is absent,
// unlike in SCHEDULE, so the ID has to be supplied. In KeyUser the date and time come behind the
// user and two flags: with User, Completed and Disabled held fixed, the first row is the earliest.
// KeyAdvanced places its flags in another order, AdvanceWarned, Disabled, Completed, and a search
// must fill them in that order.
constexpr runtime::KeyDecl qvusdKeys[] = {
    {"KeyID", "Schedule ID", {"ID", "User"}, Key::Primary | Key::Standard},
    {"KeyUser", "User", {"User", "Completed", "Disabled", "Date", "Time"}, Key::Standard},
    {"KeyAdvanced",
     "Advanced Warning",
     {"User", "AdvanceWarned", "Disabled", "Completed", "AdvanceWarnDate", "AdvanceWarnTime"},
     Key::Standard},
    {"KeyCompleted", "Completed", {"ID", "Completed"}, Key::Standard}};
constexpr auto qvusdDeclaration = declare<QVUSD>(qvusdFields, qvusdGroups, qvusdKeys, {});
// 13 fields and 2 groups.
static_assert(runtime::checkDeclaration(qvusdDeclaration) && entries(qvusdDeclaration) == 15);
static_assert(qvusdDeclaration.keys[QVUSD::KeyID].name == "KeyID");
static_assert(qvusdDeclaration.keys[QVUSD::KeyUser].name == "KeyUser");
static_assert(qvusdDeclaration.keys[QVUSD::KeyAdvanced].name == "KeyAdvanced");
// User is left out of this key. It gathers the rows of all users for one ID, split by Completed,
// so a single lookup tells whether any user's row has a given value of the flag.
static_assert(qvusdDeclaration.keys[QVUSD::KeyCompleted].name == "KeyCompleted");

// ClientID has the name of the field that CONTACT numbers as its primary key; the other two fields
// form this file's own.
constexpr runtime::FieldDecl qvscdFields[] = {RT_FIELD(QVSCD, ID, Long), RT_FIELD(QVSCD, SCD_ID, Long),
                                              RT_FIELD(QVSCD, ClientID, Long)};
// Rows are reached from two sides, under an ID or under a ClientID. ClientID is not part of the
// primary key, so that key does not keep a client from appearing twice under one ID: (5, 1) and
// (5, 2) may both hold client 9. Code that wants a client once per ID has to look first.
constexpr runtime::KeyDecl qvscdKeys[] = {
    {"KeyID", "Schedule ID", {"ID", "SCD_ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyContact", "Contact", {"ClientID"}, Key::Standard}};
constexpr auto qvscdDeclaration = declare<QVSCD>(qvscdFields, {}, qvscdKeys, {});
static_assert(runtime::checkDeclaration(qvscdDeclaration) && entries(qvscdDeclaration) == 3);
static_assert(qvscdDeclaration.keys[QVSCD::KeyID].name == "KeyID");
static_assert(qvscdDeclaration.keys[QVSCD::KeyContact].name == "KeyContact");

constexpr runtime::FieldDecl categoriesFields[] = {RT_FIELD(CATEGORIES, Category, String)};
// The text is the whole record and its primary key at once. A category can therefore be listed
// only once, and renaming one changes a key value. There is no number that other files could refer
// to instead.
constexpr runtime::KeyDecl categoriesKeys[] = {{"KeyCategory", "Category", {"Category"}, Key::Primary | Key::Standard}};
constexpr auto categoriesDeclaration = declare<CATEGORIES>(categoriesFields, {}, categoriesKeys, {});
static_assert(runtime::checkDeclaration(categoriesDeclaration) && entries(categoriesDeclaration) == 1);
static_assert(categoriesDeclaration.keys[CATEGORIES::KeyCategory].name == "KeyCategory");

// The date is a Long like the dates of SCHEDULE, while the log file at the end of these
// declarations keeps its date as text.
constexpr runtime::FieldDecl holidaysFields[] = {RT_FIELD(HOLIDAYS, HolidayDate, Long),
                                                 RT_FIELD(HOLIDAYS, Holiday, String),
                                                 RT_FIELD(HOLIDAYS, HolidayType, String)};
// No key here is Primary; the date is Unique, which still allows just one row for a date. Two
// holidays falling on the same day cannot both be stored, whatever their HolidayType. The
// description is free text and may hold a prefixed name, as it does here.
constexpr runtime::KeyDecl holidaysKeys[] = {
    {"KeyHolidayDate", "HOL:KeyHolidayDate", {"HolidayDate"}, Key::Unique | Key::Standard}};
constexpr auto holidaysDeclaration = declare<HOLIDAYS>(holidaysFields, {}, holidaysKeys, {});
static_assert(runtime::checkDeclaration(holidaysDeclaration) && entries(holidaysDeclaration) == 3);
static_assert(holidaysDeclaration.keys[HOLIDAYS::KeyHolidayDate].name == "KeyHolidayDate");

// SYNCTODO uses this list too, so a change reaches both files and both counts of 10. The notes and
// the resolution are missing because they are memos and have a table of their own below.
constexpr runtime::FieldDecl todoFields[] = {RT_FIELD(TODO, Done, Byte),           RT_FIELD(TODO, Priority, Byte),
                                             RT_FIELD(TODO, Category, String),     RT_FIELD(TODO, ToDo, String),
                                             RT_FIELD(TODO, CompletionDate, Long), RT_FIELD(TODO, CompletionTime, Long),
                                             RT_FIELD(TODO, NetworkUser, String),  RT_FIELD(TODO, LastChangeDate, Long),
                                             RT_FIELD(TODO, LastChangeTime, Long), RT_FIELD(TODO, OriginalID, Long)};
// None of these keys is Primary or Unique, so equal to-do rows may stand side by side and no key
// value is sure to pick out a single row. Three keys carry NoCase alone and KeyCategory carries
// Standard alone; the flags are set per key, so a new one needs its own choice. KeyDone and
// KeyPriority hold the same fields with the first two exchanged: one sorts by Done and then by
// priority, the other the reverse.
constexpr runtime::KeyDecl todoKeys[] = {{"KeyDone", "Done", {"Done", "Priority", "ToDo"}, Key::NoCase},
                                         {"KeyPriority", "Priority", {"Priority", "Done", "ToDo"}, Key::NoCase},
                                         {"KeyToDo", "To Do", {"ToDo"}, Key::NoCase},
                                         {"KeyCategory", "Category", {"Category", "Priority", "ToDo"}, Key::Standard}};
// Notes comes before Resolution, and the table for SYNCTODO keeps the same order.
constexpr runtime::MemoDecl todoMemos[] = {memoOf(TODO::NotesMemo), memoOf(TODO::ResolutionMemo)};
constexpr auto todoDeclaration = declare<TODO>(todoFields, {}, todoKeys, todoMemos);
// The two memos do not count here; 10 is the number of fields alone.
static_assert(runtime::checkDeclaration(todoDeclaration) && entries(todoDeclaration) == 10);
static_assert(todoDeclaration.keys[TODO::KeyDone].name == "KeyDone");
static_assert(todoDeclaration.keys[TODO::KeyPriority].name == "KeyPriority");
static_assert(todoDeclaration.keys[TODO::KeyToDo].name == "KeyToDo");
// Within a category this key sorts by Priority before the text, whereas SCHEDULE's KeyCategory
// goes straight to the description.
static_assert(todoDeclaration.keys[TODO::KeyCategory].name == "KeyCategory");

constexpr runtime::FieldDecl contactFields[] = {
    RT_FIELD(CONTACT, ClientID, Long),          RT_FIELD(CONTACT, LastName, String),
    RT_FIELD(CONTACT, FirstName, String),       RT_FIELD(CONTACT, Company, String),
    RT_FIELD(CONTACT, AddressLine1, String),    RT_FIELD(CONTACT, AddressLine2, String),
    RT_FIELD(CONTACT, AddressLine3, String),    RT_FIELD(CONTACT, PostalCode, String),
    RT_FIELD(CONTACT, WorkDayPhone, String),    RT_FIELD(CONTACT, HomeEveningPhone, String),
    RT_FIELD(CONTACT, OtherPhone, String),      RT_FIELD(CONTACT, Fax, String),
    RT_FIELD(CONTACT, ContactCategory, String), RT_FIELD(CONTACT, Email, String),
    RT_FIELD(CONTACT, WebSite, String),         RT_FIELD(CONTACT, User, String),
    RT_FIELD(CONTACT, DefaultContact, String)};
// KeyUserClientID repeats the numbered ClientID behind User, so the contacts of one user can be
// read in ID order without passing those of others. The two name keys differ in which name leads,
// and both end in PostalCode to order people of the same name. The phone, fax and email keys are
// neither Primary nor Unique, so contacts may share a number or an address.
constexpr runtime::KeyDecl contactKeys[] = {
    {"KeyClientID", "C_:KeyClientID", {"ClientID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyUserClientID", "By ID within User", {"User", "ClientID"}, Key::Standard},
    {"KeyLastName", "Last Name", {"LastName", "FirstName", "PostalCode"}, Key::Standard},
    {"KeyFirstName", "First Name", {"FirstName", "LastName", "PostalCode"}, Key::Standard},
    {"KeyCompany", "Company", {"Company", "LastName"}, Key::Standard},
    {"KeyWorkPhone", "Work/Day Phone", {"WorkDayPhone"}, Key::Standard},
    {"KeyHomePhone", "Home/Evening Phone", {"HomeEveningPhone"}, Key::Standard},
    {"KeyFaxNumber", "Fax", {"Fax"}, Key::Standard},
    {"KeyEmail", "Email", {"Email"}, Key::Standard},
    {"KeyCategory", "Category", {"ContactCategory", "LastName", "FirstName"}, Key::Standard}};
constexpr runtime::MemoDecl contactMemos[] = {memoOf(CONTACT::NotesMemo)};
constexpr auto contactDeclaration = declare<CONTACT>(contactFields, {}, contactKeys, contactMemos);
// The count covers the 17 fields; the notes are a memo and stay out of it.
static_assert(runtime::checkDeclaration(contactDeclaration) && entries(contactDeclaration) == 17);
static_assert(contactDeclaration.keys[CONTACT::KeyClientID].name == "KeyClientID");
// Two constants here end in ClientID. KeyClientID, at 0, finds a contact by number alone, while
// this one, at 1, needs the user in front of the number.
static_assert(contactDeclaration.keys[CONTACT::KeyUserClientID].name == "KeyUserClientID");
static_assert(contactDeclaration.keys[CONTACT::KeyLastName].name == "KeyLastName");
static_assert(contactDeclaration.keys[CONTACT::KeyFirstName].name == "KeyFirstName");
static_assert(contactDeclaration.keys[CONTACT::KeyCompany].name == "KeyCompany");
static_assert(contactDeclaration.keys[CONTACT::KeyWorkPhone].name == "KeyWorkPhone");
static_assert(contactDeclaration.keys[CONTACT::KeyHomePhone].name == "KeyHomePhone");
static_assert(contactDeclaration.keys[CONTACT::KeyFaxNumber].name == "KeyFaxNumber");
static_assert(contactDeclaration.keys[CONTACT::KeyEmail].name == "KeyEmail");
// The key is named KeyCategory although its leading field is ContactCategory. A key's name and the
// names of its fields are separate, and this assert checks the former.
static_assert(contactDeclaration.keys[CONTACT::KeyCategory].name == "KeyCategory");

constexpr runtime::FieldDecl contactCategoriesFields[] = {RT_FIELD(CONTACTCATEGORIES, ContactCategory, String)};
// The category is Unique here, not Primary as in CATEGORIES and CLIPBOARDCATEGORIES. A duplicate
// is ruled out either way, but code that asks for a primary key finds none in this file.
constexpr runtime::KeyDecl contactCategoriesKeys[] = {
    {"KeyContactCategories", "Contact Categories", {"ContactCategory"}, Key::Unique | Key::Standard}};
constexpr auto contactCategoriesDeclaration =
    declare<CONTACTCATEGORIES>(contactCategoriesFields, {}, contactCategoriesKeys, {});
static_assert(runtime::checkDeclaration(contactCategoriesDeclaration) && entries(contactCategoriesDeclaration) == 1);
static_assert(contactCategoriesDeclaration.keys[CONTACTCATEGORIES::KeyContactCategories].name ==
              "KeyContactCategories");

// One row holds one label and one value, so a contact can have any number of details without a
// change to the layout of CONTACT.
constexpr runtime::FieldDecl contactDetailsFields[] = {
    RT_FIELD(CONTACTDETAILS, ClientID, Long), RT_FIELD(CONTACTDETAILS, Sequence, Long),
    RT_FIELD(CONTACTDETAILS, DataLabel, String), RT_FIELD(CONTACTDETAILS, DataValue, String)};
// ClientID leads and Sequence orders the details under it: (12, 1), (12, 2), (13, 1). The label is
// not part of the key, so one contact may have the same label twice under different sequence
// numbers.
constexpr runtime::KeyDecl contactDetailsKeys[] = {
    {"K_Contact", "Contact", {"ClientID", "Sequence"}, Key::Primary | Key::AutoNumber | Key::Standard}};
constexpr auto contactDetailsDeclaration = declare<CONTACTDETAILS>(contactDetailsFields, {}, contactDetailsKeys, {});
static_assert(runtime::checkDeclaration(contactDetailsDeclaration) && entries(contactDetailsDeclaration) == 4);
static_assert(contactDetailsDeclaration.keys[CONTACTDETAILS::K_Contact].name == "K_Contact");

// The last five entries give the declared name as separate text, because a name such as
// "Mail:Server" holds a colon and no C++ member can be called that. Code uses the member
// MailServer, while the declaration knows the field as "Mail:Server". The colon stays part of
// these names: cutting at a colon is done in memoOf, for memos alone.
constexpr runtime::FieldDecl messagesFields[] = {RT_FIELD(MESSAGES, EmailID, Long),
                                                 RT_FIELD(MESSAGES, MailType, String),
                                                 RT_FIELD(MESSAGES, ContactID, Long),
                                                 RT_FIELD(MESSAGES, EmailTo, String),
                                                 RT_FIELD(MESSAGES, EmailToName, String),
                                                 RT_FIELD(MESSAGES, EmailToGroup, String),
                                                 RT_FIELD(MESSAGES, CC, String),
                                                 RT_FIELD(MESSAGES, BCC, String),
                                                 RT_FIELD(MESSAGES, Subject, String),
                                                 RT_FIELD(MESSAGES, Attachment, String),
                                                 RT_FIELD(MESSAGES, LastDateSent, Long),
                                                 RT_NAMED_FIELD(MESSAGES, MailServer, "Mail:Server", String),
                                                 RT_NAMED_FIELD(MESSAGES, MailUser, "Mail:User", String),
                                                 RT_NAMED_FIELD(MESSAGES, NewsServer, "News:Server", String),
                                                 RT_NAMED_FIELD(MESSAGES, NewsUser, "News:User", String),
                                                 RT_NAMED_FIELD(MESSAGES, NewsPassword, "News:Password", String)};
// KeyContact adds EmailID behind ContactID, so the messages of one contact come in the order of
// their numbers. KeySubject and KeyLastDateSent have no second field, so the key itself does not
// settle the order of messages with the same subject or the same date.
constexpr runtime::KeyDecl messagesKeys[] = {
    {"KeyEmailID", "Email ID", {"EmailID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyContact", "Contact", {"ContactID", "EmailID"}, Key::Standard},
    {"KeySubject", "Subject", {"Subject"}, Key::Standard},
    {"KeyLastDateSent", "Last Date Sent", {"LastDateSent"}, Key::Standard}};
// The text of a message is a memo here, while MSGLINK declares a field called Message as an
// ordinary String. The two need different handling despite the name.
constexpr runtime::MemoDecl messagesMemos[] = {memoOf(MESSAGES::MessageMemo)};
constexpr auto messagesDeclaration = declare<MESSAGES>(messagesFields, {}, messagesKeys, messagesMemos);
// 11 fields declared under their member names and 5 under a name of their own.
static_assert(runtime::checkDeclaration(messagesDeclaration) && entries(messagesDeclaration) == 16);
static_assert(messagesDeclaration.keys[MESSAGES::KeyEmailID].name == "KeyEmailID");
static_assert(messagesDeclaration.keys[MESSAGES::KeyContact].name == "KeyContact");
static_assert(messagesDeclaration.keys[MESSAGES::KeySubject].name == "KeySubject");
static_assert(messagesDeclaration.keys[MESSAGES::KeyLastDateSent].name == "KeyLastDateSent");

// The contents of a clip are missing from this list, since they are a memo; ClipHashKey is the
// field that stands for them in the keys.
constexpr runtime::FieldDecl clipboardFields[] = {
    RT_FIELD(CLIPBOARD, Abbreviation, String), RT_FIELD(CLIPBOARD, Category, String),
    RT_FIELD(CLIPBOARD, ClipDate, Long),       RT_FIELD(CLIPBOARD, ClipTime, Long),
    RT_FIELD(CLIPBOARD, ClipHashKey, String),  RT_FIELD(CLIPBOARD, ClipKeep, Byte)};
// Both parts of KeyClipDate run downwards, so the newest clip comes first: day 101 at time 50,
// then day 100 at time 900, then day 100 at time 800. With the date alone descending, the clips of
// one day would come oldest first. KeyClipKeep has the same two fields upwards, behind ClipKeep.
// The last entry is the primary one, on ClipHashKey, so a second row with an equal hash key is
// ruled out.
constexpr runtime::KeyDecl clipboardKeys[] = {
    {"KeyClipDate", "All by Date", {runtime::descending("ClipDate"), runtime::descending("ClipTime")}, Key::NoCase},
    {"KeyClipKeep", "Saved Clipboard Records", {"ClipKeep", "ClipDate", "ClipTime"}, Key::Standard},
    {"KeyCategory", "Category", {"Category", "Abbreviation", "ClipHashKey"}, Key::Standard},
    {"KeyAbbreviation", "Abbreviations", {"Abbreviation", "Category"}, Key::Standard},
    {"KeyClipHash", "All by Contents", {"ClipHashKey"}, Key::Primary | Key::Standard}};
// The key described as "All by Contents" sorts by ClipHashKey and not by this memo, so its order
// says nothing about the order of the texts.
constexpr runtime::MemoDecl clipboardMemos[] = {memoOf(CLIPBOARD::ClipContentsMemo)};
constexpr auto clipboardDeclaration = declare<CLIPBOARD>(clipboardFields, {}, clipboardKeys, clipboardMemos);
static_assert(runtime::checkDeclaration(clipboardDeclaration) && entries(clipboardDeclaration) == 6);
static_assert(clipboardDeclaration.keys[CLIPBOARD::KeyClipDate].name == "KeyClipDate");
static_assert(clipboardDeclaration.keys[CLIPBOARD::KeyClipKeep].name == "KeyClipKeep");
static_assert(clipboardDeclaration.keys[CLIPBOARD::KeyCategory].name == "KeyCategory");
static_assert(clipboardDeclaration.keys[CLIPBOARD::KeyAbbreviation].name == "KeyAbbreviation");
// The primary key stands at 4 in this file, while SCHEDULE has it at 0. Go by the flag or the
// constant and do not take the first key for the primary one.
static_assert(clipboardDeclaration.keys[CLIPBOARD::KeyClipHash].name == "KeyClipHash");

constexpr runtime::FieldDecl clipboardCategoriesFields[] = {RT_FIELD(CLIPBOARDCATEGORIES, Category, String)};
// Field name, key name and flags are those of CATEGORIES, but the field entry is taken from this
// record, so the two lists stay independent of each other.
constexpr runtime::KeyDecl clipboardCategoriesKeys[] = {
    {"KeyCategory", "Category", {"Category"}, Key::Primary | Key::Standard}};
constexpr auto clipboardCategoriesDeclaration =
    declare<CLIPBOARDCATEGORIES>(clipboardCategoriesFields, {}, clipboardCategoriesKeys, {});
static_assert(runtime::checkDeclaration(clipboardCategoriesDeclaration) &&
              entries(clipboardCategoriesDeclaration) == 1);
static_assert(clipboardCategoriesDeclaration.keys[CLIPBOARDCATEGORIES::KeyCategory].name == "KeyCategory");

// The actual text of a hot key is a memo; QuickText and TextType are ordinary fields and count
// among the 7.
constexpr runtime::FieldDecl sysHotKeysFields[] = {
    RT_FIELD(SYSHOTKEYS, ID, Long),          RT_FIELD(SYSHOTKEYS, HotKey, String),
    RT_FIELD(SYSHOTKEYS, Active, Byte),      RT_FIELD(SYSHOTKEYS, Description, String),
    RT_FIELD(SYSHOTKEYS, QuickText, String), RT_FIELD(SYSHOTKEYS, Action, String),
    RT_FIELD(SYSHOTKEYS, TextType, String)};
// HotKey is the primary key and ID is Unique beside it, so a hot key has one row and an ID has one
// hot key. ID carries no AutoNumber here, so its value has to be supplied. K_Active puts the rows
// with one value of Active together, sorted by hot key, which allows reading them without passing
// the others.
constexpr runtime::KeyDecl sysHotKeysKeys[] = {{"K_HotKey", "Hot Keys", {"HotKey"}, Key::Primary | Key::Standard},
                                               {"K_ID", "Link to Schedule", {"ID"}, Key::Unique | Key::Standard},
                                               {"K_Active", "Active Hot Keys", {"Active", "HotKey"}, Key::Standard},
                                               {"K_Description", "Description", {"Description"}, Key::Standard}};
constexpr runtime::MemoDecl sysHotKeysMemos[] = {memoOf(SYSHOTKEYS::TextMemo)};
constexpr auto sysHotKeysDeclaration = declare<SYSHOTKEYS>(sysHotKeysFields, {}, sysHotKeysKeys, sysHotKeysMemos);
static_assert(runtime::checkDeclaration(sysHotKeysDeclaration) && entries(sysHotKeysDeclaration) == 7);
static_assert(sysHotKeysDeclaration.keys[SYSHOTKEYS::K_HotKey].name == "K_HotKey");
// Index 1 finds a row by its ID; the primary key at 0 takes the hot key text instead. In MSGLINK
// the same constant name K_ID stands for the primary key.
static_assert(sysHotKeysDeclaration.keys[SYSHOTKEYS::K_ID].name == "K_ID");
static_assert(sysHotKeysDeclaration.keys[SYSHOTKEYS::K_Active].name == "K_Active");
static_assert(sysHotKeysDeclaration.keys[SYSHOTKEYS::K_Description].name == "K_Description");

constexpr runtime::FieldDecl usersFields[] = {
    RT_FIELD(USERS, User, String),      RT_FIELD(USERS, Password, String), RT_FIELD(USERS, ConfirmPassword, String),
    RT_FIELD(USERS, UsePassword, Byte), RT_FIELD(USERS, Security, String), RT_FIELD(USERS, SourcePath, String),
    RT_FIELD(USERS, Email, String)};
// The name itself is the primary key, and there is no user number. Renaming a user therefore
// changes a key value, and rows elsewhere that hold the old name are not touched by this
// declaration.
constexpr runtime::KeyDecl usersKeys[] = {{"KeyUser", "User", {"User"}, Key::Primary | Key::Standard}};
constexpr runtime::MemoDecl usersMemos[] = {memoOf(USERS::NotesMemo)};
constexpr auto usersDeclaration = declare<USERS>(usersFields, {}, usersKeys, usersMemos);
static_assert(runtime::checkDeclaration(usersDeclaration) && entries(usersDeclaration) == 7);
static_assert(usersDeclaration.keys[USERS::KeyUser].name == "KeyUser");

// A row pairs a DataType with its DataValue, both text. A further kind of value needs another row
// and no new field, so the count of 2 stays.
constexpr runtime::FieldDecl configurationFields[] = {RT_FIELD(CONFIGURATION, DataType, String),
                                                      RT_FIELD(CONFIGURATION, DataValue, String)};
// The primary key allows one value for each DataType; a second value under the same type has to
// replace the first.
constexpr runtime::KeyDecl configurationKeys[] = {
    {"KeyDataType", "Data Type", {"DataType"}, Key::Primary | Key::Standard}};
constexpr auto configurationDeclaration = declare<CONFIGURATION>(configurationFields, {}, configurationKeys, {});
static_assert(runtime::checkDeclaration(configurationDeclaration) && entries(configurationDeclaration) == 2);
static_assert(configurationDeclaration.keys[CONFIGURATION::KeyDataType].name == "KeyDataType");

constexpr runtime::FieldDecl favoritesFields[] = {
    RT_FIELD(FAVORITES, FavType, String), RT_FIELD(FAVORITES, FavDesc, String), RT_FIELD(FAVORITES, Data, String)};
// Only the pair has to be unique: the same FavDesc may stand under two values of FavType, but not
// twice under one. Data lies outside the key and cannot tell two otherwise equal rows apart.
constexpr runtime::KeyDecl favoritesKeys[] = {
    {"KeyFavType", "FAV:KeyFavType", {"FavType", "FavDesc"}, Key::Unique | Key::Standard}};
constexpr auto favoritesDeclaration = declare<FAVORITES>(favoritesFields, {}, favoritesKeys, {});
static_assert(runtime::checkDeclaration(favoritesDeclaration) && entries(favoritesDeclaration) == 3);
static_assert(favoritesDeclaration.keys[FAVORITES::KeyFavType].name == "KeyFavType");

// Holds the heads of the templates; the steps lie in SCRIPTTEMPLATEDETAILS, which has a Wiz_ID as
// well.
constexpr runtime::FieldDecl scriptTemplatesFields[] = {RT_FIELD(SCRIPTTEMPLATES, Wiz_ID, Long),
                                                        RT_FIELD(SCRIPTTEMPLATES, Description, String),
                                                        RT_FIELD(SCRIPTTEMPLATES, DOSFilename, String)};
// Two fields are kept free of duplicates, Wiz_ID as the numbered primary key and Description as a
// Unique one. DOSFilename is just sorted, so two templates may name the same file, and a lookup by
// filename may find more than one.
constexpr runtime::KeyDecl scriptTemplatesKeys[] = {
    {"K_Wiz_ID", "Script Wizard ID", {"Wiz_ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"K_Description", "Description", {"Description"}, Key::Unique | Key::Standard},
    {"K_DOSFilename", "Import/Export Filename", {"DOSFilename"}, Key::Standard}};
constexpr auto scriptTemplatesDeclaration =
    declare<SCRIPTTEMPLATES>(scriptTemplatesFields, {}, scriptTemplatesKeys, {});
static_assert(runtime::checkDeclaration(scriptTemplatesDeclaration) && entries(scriptTemplatesDeclaration) == 3);
static_assert(scriptTemplatesDeclaration.keys[SCRIPTTEMPLATES::K_Wiz_ID].name == "K_Wiz_ID");
static_assert(scriptTemplatesDeclaration.keys[SCRIPTTEMPLATES::K_Description].name == "K_Description");
static_assert(scriptTemplatesDeclaration.keys[SCRIPTTEMPLATES::K_DOSFilename].name == "K_DOSFilename");

// The steps of a template have the layout of script steps; only the first field is named for the template.
constexpr auto scriptTemplateDetailsFields = [] {
    // The length is taken from scriptingFields, so a step field added there reaches this array
    // without an edit. A std::array is needed because a function cannot return a built-in array.
    std::array<runtime::FieldDecl, std::size(scriptingFields)> fields{};
    // Copies all entries while compiling; what they say about types and places in the record was
    // worked out for SCRIPTING.
    std::copy(std::begin(scriptingFields), std::end(scriptingFields), fields.begin());
    // Touches the name alone, and goes by position. If another field were put first in
    // scriptingFields, that one would be renamed instead of ID.
    fields[0].name = "Wiz_ID";
    return fields;
}();
// The first field is the one whose member name differs between the two records, so its place is
// compared by hand. The copied entry was made from ID of SCRIPTING; with anything placed in front
// of Wiz_ID, it would no longer describe that member.
static_assert(offsetof(SCRIPTTEMPLATEDETAILS, Wiz_ID) == offsetof(SCRIPTING, ID));
// Refers to the first field by its new name and so depends on the renaming above. The steps of one
// template stand together in the order of Sequence. There is no partner to KeyEmail of SCRIPTING,
// although EmailID is among the copied fields.
constexpr runtime::KeyDecl scriptTemplateDetailsKeys[] = {
    {"K_Wiz_ID", "Sequence", {"Wiz_ID", "Sequence"}, Key::Primary | Key::AutoNumber | Key::Standard}};
// The size comes from SCRIPTTEMPLATEDETAILS, the fields from SCRIPTING. The two structs have to
// keep the same layout, so a change to one belongs in the other as well.
constexpr auto scriptTemplateDetailsDeclaration =
    declare<SCRIPTTEMPLATEDETAILS>(scriptTemplateDetailsFields, {}, scriptTemplateDetailsKeys, {});
// The same 24 as for SCRIPTING, since the renaming adds and removes nothing.
static_assert(runtime::checkDeclaration(scriptTemplateDetailsDeclaration) &&
              entries(scriptTemplateDetailsDeclaration) == 24);
static_assert(scriptTemplateDetailsDeclaration.keys[SCRIPTTEMPLATEDETAILS::K_Wiz_ID].name == "K_Wiz_ID");

// Uses the fields of SCHEDULE with keys of its own: KeyUser, KeyUserDate and KeyUserAdvanced are
// added and KeyOriginalID is dropped, which turns 11 keys into 13. The added ones begin with User,
// so the rows of one user can be read in the order of ID, date or warning date. A key changed in
// scheduleKeys does not change here; where both files need it, edit both tables.
constexpr runtime::KeyDecl scheduleWorkFileKeys[] = {
    {"KeyID", "By System ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyUser", "SCW:KeyUser", {"User", "ID"}, Key::Standard},
    {"KeyDate", "Date", {"Date", "Time"}, Key::Standard},
    {"KeyUserDate", "By Date for Specific User", {"User", "Date", "Time"}, Key::Standard},
    {"KeyCategory", "Category", {"Category", "Description"}, Key::Standard},
    {"KeyCategoryDate", "Category/Date", {"Category", "Date", "Time"}, Key::Standard},
    {"KeyTaskName", "Description", {"Description", "Category"}, Key::Standard},
    {"KeyTaskType", "Task Type", {"TaskType", "Description"}, Key::Standard},
    {"KeyTaskDate", "Task Type/Date", {"TaskType", "Date", "Time"}, Key::Standard},
    {"KeyDateEnabled", "Only used to determine if task is waitin", {"Disabled", "Date", "Time"}, Key::Standard},
    {"KeyAdvanced", "SCW:KeyAdvanced", {"AdvanceWarned", "AdvanceWarnDate", "AdvanceWarnTime"}, Key::Standard},
    {"KeyUserAdvanced", "By Advance Notice Within User", {"User", "AdvanceWarnDate", "AdvanceWarnTime"}, Key::Standard},
    {"KeyExpiryDate", "Expiry Date", {"ExpiryDate", "ExpiryTime"}, Key::Standard}};
// Taken from this record's own constant. The prefix in the bound name belongs to the file, but
// memoOf removes it.
constexpr runtime::MemoDecl scheduleWorkFileMemos[] = {memoOf(SCHEDULEWORKFILE::MessageMemo)};
// Fields and groups were made from SCHEDULE, while the size is that of SCHEDULEWORKFILE, so both
// structs must stay laid out alike. A field added to one of them alone leaves this declaration out
// of step with its record.
constexpr auto scheduleWorkFileDeclaration =
    declare<SCHEDULEWORKFILE>(scheduleFields, scheduleGroups, scheduleWorkFileKeys, scheduleWorkFileMemos);
// Counts the shared tables a second time, so it changes together with the number asserted for
// SCHEDULE.
static_assert(runtime::checkDeclaration(scheduleWorkFileDeclaration) && entries(scheduleWorkFileDeclaration) == 70);
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyID].name == "KeyID");
// From here on the numbers part from those of SCHEDULE: KeyUser takes 1, which moves KeyDate from
// 1 to 2 and KeyCategory from 2 to 4. Using SCHEDULE::KeyDate on this file would select KeyUser,
// so take the constants from SCHEDULEWORKFILE.
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyUser].name == "KeyUser");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyDate].name == "KeyDate");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyUserDate].name == "KeyUserDate");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyCategory].name == "KeyCategory");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyCategoryDate].name == "KeyCategoryDate");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyTaskName].name == "KeyTaskName");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyTaskType].name == "KeyTaskType");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyTaskDate].name == "KeyTaskDate");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyDateEnabled].name == "KeyDateEnabled");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyAdvanced].name == "KeyAdvanced");
// AdvanceWarned is not part of this key, unlike KeyAdvanced. The rows of a user come by warning
// date whatever the flag holds, and a reader who cares about the flag has to test it on each row.
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyUserAdvanced].name == "KeyUserAdvanced");
static_assert(scheduleWorkFileDeclaration.keys[SCHEDULEWORKFILE::KeyExpiryDate].name == "KeyExpiryDate");

// Close to scheduleFields but not the same: User is missing and BiMonthly stands between
// LastDayofMonth and EveryType. One field less and one more gives 62 again, so the equal count
// does not mean an equal layout. That is why this file has a list of its own, and why a field
// added to scheduleFields does not reach it.
constexpr runtime::FieldDecl syncScheduleFields[] = {RT_FIELD(SYNCSCHEDULE, ID, Long),
                                                     RT_FIELD(SYNCSCHEDULE, TaskType, String),
                                                     RT_FIELD(SYNCSCHEDULE, Category, String),
                                                     RT_FIELD(SYNCSCHEDULE, Description, String),
                                                     RT_FIELD(SYNCSCHEDULE, Command, String),
                                                     RT_FIELD(SYNCSCHEDULE, Path, String),
                                                     RT_FIELD(SYNCSCHEDULE, ScheduleType, String),
                                                     RT_FIELD(SYNCSCHEDULE, Sunday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Monday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Tuesday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Wednesday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Thursday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Friday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Saturday, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, MonthRepeat, String),
                                                     RT_FIELD(SYNCSCHEDULE, Offset, Long),
                                                     RT_FIELD(SYNCSCHEDULE, Every, Long),
                                                     RT_FIELD(SYNCSCHEDULE, Every1st, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Every2nd, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Every3rd, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Every4th, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, EveryLast, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, LastDayofMonth, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, BiMonthly, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, EveryType, String),
                                                     RT_FIELD(SYNCSCHEDULE, Date, Long),
                                                     RT_FIELD(SYNCSCHEDULE, Time, Long),
                                                     RT_FIELD(SYNCSCHEDULE, LastRunDate, Long),
                                                     RT_FIELD(SYNCSCHEDULE, LastRunTime, Long),
                                                     RT_FIELD(SYNCSCHEDULE, SkipNextTime, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Alarm, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, AlarmFile, CString),
                                                     RT_FIELD(SYNCSCHEDULE, AdvanceWarnDate, Long),
                                                     RT_FIELD(SYNCSCHEDULE, AdvanceWarnTime, Long),
                                                     RT_FIELD(SYNCSCHEDULE, AdvanceWarned, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, LastWarnDate, Long),
                                                     RT_FIELD(SYNCSCHEDULE, LastWarnTime, Long),
                                                     RT_FIELD(SYNCSCHEDULE, AdvanceWarnRepeat, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Warn, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, SkipIfMissed, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, SkipIfScriptActive, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, NoHistory, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, UserSkip, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Disabled, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Completed, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, Skipped, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, ExpiryDate, Long),
                                                     RT_FIELD(SYNCSCHEDULE, ExpiryTime, Long),
                                                     RT_FIELD(SYNCSCHEDULE, ShiftType, String),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptWeekends, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptWeekdays, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptHolidays, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptTime, Byte),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptTimeBegin, Long),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptTimeEnd, Long),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptOther, String),
                                                     RT_FIELD(SYNCSCHEDULE, ExceptionLink, Long),
                                                     RT_FIELD(SYNCSCHEDULE, NetworkUser, String),
                                                     RT_FIELD(SYNCSCHEDULE, LastChangeDate, Long),
                                                     RT_FIELD(SYNCSCHEDULE, LastChangeTime, Long),
                                                     RT_FIELD(SYNCSCHEDULE, OriginalID, Long),
                                                     RT_FIELD(SYNCSCHEDULE, Email, String)};
// The names are those of the groups of SCHEDULE, taken here from SYNCSCHEDULE. Without User in
// front and with BiMonthly in between, the groups need not lie in the same places as there.
constexpr runtime::GroupDecl syncScheduleGroups[] = {
    RT_GROUP(SYNCSCHEDULE, DayOfWeekGroup),      RT_GROUP(SYNCSCHEDULE, EveryOrdinal),
    RT_GROUP(SYNCSCHEDULE, ScheduleDateAndTime), RT_GROUP(SYNCSCHEDULE, AlarmGroup),
    RT_GROUP(SYNCSCHEDULE, AdvancedWarning),     RT_GROUP(SYNCSCHEDULE, Expiry),
    RT_GROUP(SYNCSCHEDULE, Exceptions),          RT_GROUP(SYNCSCHEDULE, Synchonization)};
// Five keys against the 11 of SCHEDULE; those by expiry, warning date and the Disabled flag are
// among the ones left out. KeyOriginalID finds a row by the OriginalID it carries, which is
// neither Primary nor Unique, so a lookup must be ready for several rows.
constexpr runtime::KeyDecl syncScheduleKeys[] = {
    {"KeyID", "By System ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyDate", "Date", {"Date", "Time"}, Key::Standard},
    {"KeyCategory", "Category", {"Category", "Description"}, Key::Standard},
    {"KeyTaskType", "Task Type", {"TaskType", "Description"}, Key::Standard},
    {"KeyOriginalID", "SSch:KeyOriginalID", {"OriginalID"}, Key::Standard}};
constexpr runtime::MemoDecl syncScheduleMemos[] = {memoOf(SYNCSCHEDULE::MessageMemo)};
constexpr auto syncScheduleDeclaration =
    declare<SYNCSCHEDULE>(syncScheduleFields, syncScheduleGroups, syncScheduleKeys, syncScheduleMemos);
// 62 fields and 8 groups, as for SCHEDULE, though the tables are different ones.
static_assert(runtime::checkDeclaration(syncScheduleDeclaration) && entries(syncScheduleDeclaration) == 70);
static_assert(syncScheduleDeclaration.keys[SYNCSCHEDULE::KeyID].name == "KeyID");
static_assert(syncScheduleDeclaration.keys[SYNCSCHEDULE::KeyDate].name == "KeyDate");
static_assert(syncScheduleDeclaration.keys[SYNCSCHEDULE::KeyCategory].name == "KeyCategory");
// The numbers agree with those of SCHEDULE up to KeyCategory at 2 and then part: KeyTaskType is 3
// here and 5 there.
static_assert(syncScheduleDeclaration.keys[SYNCSCHEDULE::KeyTaskType].name == "KeyTaskType");
static_assert(syncScheduleDeclaration.keys[SYNCSCHEDULE::KeyOriginalID].name == "KeyOriginalID");

// Same first key as SCRIPTING, but KeyEmail is left out. EmailID is still a field of the file, so
// finding steps by message means reading through the rows.
constexpr runtime::KeyDecl syncScriptingKeys[] = {
    {"KeyID", "Sequence", {"ID", "Sequence"}, Key::Primary | Key::AutoNumber | Key::Standard}};
// Borrows scriptingFields unchanged, so SYNCSCRIPTING has to match the layout of SCRIPTING from
// the first field to the last, the name ID included.
constexpr auto syncScriptingDeclaration = declare<SYNCSCRIPTING>(scriptingFields, {}, syncScriptingKeys, {});
static_assert(runtime::checkDeclaration(syncScriptingDeclaration) && entries(syncScriptingDeclaration) == 24);
static_assert(syncScriptingDeclaration.keys[SYNCSCRIPTING::KeyID].name == "KeyID");

constexpr runtime::KeyDecl syncTodoKeys[] = {
    {"KeyDone", "Done", {"Done", "Priority", "ToDo"}, Key::NoCase},
    {"KeyPriority", "Priority", {"Priority", "Done", "ToDo"}, Key::NoCase},
    {"KeyToDo", "To Do", {"ToDo"}, Key::NoCase},
    {"KeyCategory", "Category", {"Category", "Priority", "ToDo"}, Key::Standard}};
constexpr runtime::MemoDecl syncTodoMemos[] = {memoOf(SYNCTODO::NotesMemo), memoOf(SYNCTODO::ResolutionMemo)};
constexpr auto syncTodoDeclaration = declare<SYNCTODO>(todoFields, {}, syncTodoKeys, syncTodoMemos);
static_assert(runtime::checkDeclaration(syncTodoDeclaration) && entries(syncTodoDeclaration) == 10);
static_assert(syncTodoDeclaration.keys[SYNCTODO::KeyDone].name == "KeyDone");
static_assert(syncTodoDeclaration.keys[SYNCTODO::KeyPriority].name == "KeyPriority");
static_assert(syncTodoDeclaration.keys[SYNCTODO::KeyToDo].name == "KeyToDo");
static_assert(syncTodoDeclaration.keys[SYNCTODO::KeyCategory].name == "KeyCategory");

// Message is an ordinary String field and AlarmFile a String, where SCHEDULE has a memo and a
// CString. Entries copied over from scheduleFields would declare the wrong type.
constexpr runtime::FieldDecl msgLinkFields[] = {
    RT_FIELD(MSGLINK, ID, Long),         RT_FIELD(MSGLINK, Title, String),     RT_FIELD(MSGLINK, Message, String),
    RT_FIELD(MSGLINK, Category, String), RT_FIELD(MSGLINK, AlarmFile, String), RT_FIELD(MSGLINK, Email, String)};
// The single key is by number, so finding a message by title or category means reading through the
// rows.
constexpr runtime::KeyDecl msgLinkKeys[] = {
    {"K_ID", "Unique Sys ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard}};
constexpr auto msgLinkDeclaration = declare<MSGLINK>(msgLinkFields, {}, msgLinkKeys, {});
static_assert(runtime::checkDeclaration(msgLinkDeclaration) && entries(msgLinkDeclaration) == 6);
static_assert(msgLinkDeclaration.keys[MSGLINK::K_ID].name == "K_ID");

// Seq is the last field although the primary key is built on it; the order of the fields and the
// order of the keys are independent.
constexpr runtime::FieldDecl actionsFields[] = {
    RT_FIELD(ACTIONS, Action, String), RT_FIELD(ACTIONS, ActionDescription, String), RT_FIELD(ACTIONS, Seq, Long)};
// An action can be found by its name or by its number, and neither can repeat. The primary key is
// the second entry, so KeyAction is 0 and KeySeq is 1.
constexpr runtime::KeyDecl actionsKeys[] = {
    {"KeyAction", "Action", {"Action"}, Key::Unique | Key::Standard},
    {"KeySeq", "Sequence", {"Seq"}, Key::Primary | Key::AutoNumber | Key::Standard}};
constexpr auto actionsDeclaration = declare<ACTIONS>(actionsFields, {}, actionsKeys, {});
static_assert(runtime::checkDeclaration(actionsDeclaration) && entries(actionsDeclaration) == 3);
static_assert(actionsDeclaration.keys[ACTIONS::KeyAction].name == "KeyAction");
static_assert(actionsDeclaration.keys[ACTIONS::KeySeq].name == "KeySeq");

constexpr runtime::FieldDecl commandsFields[] = {RT_FIELD(COMMANDS, Title, String),
                                                 RT_FIELD(COMMANDS, Command, String)};
// A title can belong to one command only. The command text is outside the key, so the same command
// may be listed under several titles.
constexpr runtime::KeyDecl commandsKeys[] = {{"KeyTitle", "Title", {"Title"}, Key::Primary | Key::Standard}};
constexpr auto commandsDeclaration = declare<COMMANDS>(commandsFields, {}, commandsKeys, {});
static_assert(runtime::checkDeclaration(commandsDeclaration) && entries(commandsDeclaration) == 2);
static_assert(commandsDeclaration.keys[COMMANDS::KeyTitle].name == "KeyTitle");

// All seven fields are text, and six of them have just numbers for names, so the declaration
// itself gives no meaning to their contents.
constexpr runtime::FieldDecl exportLineFields[] = {RT_FIELD(EXPORT, Type, String),   RT_FIELD(EXPORT, Field1, String),
                                                   RT_FIELD(EXPORT, Field2, String), RT_FIELD(EXPORT, Field3, String),
                                                   RT_FIELD(EXPORT, Field4, String), RT_FIELD(EXPORT, Field5, String),
                                                   RT_FIELD(EXPORT, Field6, String)};
// The first {} means no groups, the next no keys and the last no memos. The driver has to be named
// because the default is Sqlite. Without a key there is no order to look rows up by, so the file
// is read from one end to the other.
constexpr auto exportLineDeclaration = declare<EXPORT>(exportLineFields, {}, {}, {}, runtime::Driver::Basic);
// With no key constants to compare, this is the one assert the file needs.
static_assert(runtime::checkDeclaration(exportLineDeclaration) && entries(exportLineDeclaration) == 7);

// Date and time are String here, not Long as in SCHEDULE, so they have to be turned into text
// before a line is written.
constexpr runtime::FieldDecl qvLogFields[] = {RT_FIELD(QV_LOG, LogDate, String), RT_FIELD(QV_LOG, LogTime, String),
                                              RT_FIELD(QV_LOG, LogLabel, String), RT_FIELD(QV_LOG, LogData, String)};
// The second declaration that departs from the default driver; like EXPORT it has no groups, keys
// or memos.
constexpr auto qvLogDeclaration = declare<QV_LOG>(qvLogFields, {}, {}, {}, runtime::Driver::Ascii);
static_assert(runtime::checkDeclaration(qvLogDeclaration) && entries(qvLogDeclaration) == 4);
} // namespace

// The constants above are known inside this source file only; these definitions make them
// reachable from the rest of the program through the record types. They are copied from
// compile-time constants, so they are ready before any initialiser that runs at start, and other
// static objects may use them. The copies still refer to the arrays above.
const runtime::FileDeclaration SCHEDULE::Declaration = scheduleDeclaration;
const runtime::FileDeclaration SCRIPTING::Declaration = scriptingDeclaration;
const runtime::FileDeclaration QVUSD::Declaration = qvusdDeclaration;
const runtime::FileDeclaration QVSCD::Declaration = qvscdDeclaration;
const runtime::FileDeclaration CATEGORIES::Declaration = categoriesDeclaration;
const runtime::FileDeclaration HOLIDAYS::Declaration = holidaysDeclaration;
const runtime::FileDeclaration TODO::Declaration = todoDeclaration;
const runtime::FileDeclaration CONTACT::Declaration = contactDeclaration;
const runtime::FileDeclaration CONTACTCATEGORIES::Declaration = contactCategoriesDeclaration;
const runtime::FileDeclaration CONTACTDETAILS::Declaration = contactDetailsDeclaration;
const runtime::FileDeclaration MESSAGES::Declaration = messagesDeclaration;
const runtime::FileDeclaration CLIPBOARD::Declaration = clipboardDeclaration;
const runtime::FileDeclaration CLIPBOARDCATEGORIES::Declaration = clipboardCategoriesDeclaration;
const runtime::FileDeclaration SYSHOTKEYS::Declaration = sysHotKeysDeclaration;
const runtime::FileDeclaration USERS::Declaration = usersDeclaration;
const runtime::FileDeclaration CONFIGURATION::Declaration = configurationDeclaration;
const runtime::FileDeclaration FAVORITES::Declaration = favoritesDeclaration;
const runtime::FileDeclaration SCRIPTTEMPLATES::Declaration = scriptTemplatesDeclaration;
const runtime::FileDeclaration SCRIPTTEMPLATEDETAILS::Declaration = scriptTemplateDetailsDeclaration;
// Has its own keys and memo, but reaches the same field and group tables as SCHEDULE's
// declaration.
const runtime::FileDeclaration SCHEDULEWORKFILE::Declaration = scheduleWorkFileDeclaration;
const runtime::FileDeclaration SYNCSCHEDULE::Declaration = syncScheduleDeclaration;
const runtime::FileDeclaration SYNCSCRIPTING::Declaration = syncScriptingDeclaration;
const runtime::FileDeclaration SYNCTODO::Declaration = syncTodoDeclaration;
const runtime::FileDeclaration MSGLINK::Declaration = msgLinkDeclaration;
const runtime::FileDeclaration ACTIONS::Declaration = actionsDeclaration;
const runtime::FileDeclaration COMMANDS::Declaration = commandsDeclaration;
const runtime::FileDeclaration EXPORT::Declaration = exportLineDeclaration;
// A record whose Declaration is used but has no definition in this list makes the link fail, so a
// new file needs a line here besides its tables.
const runtime::FileDeclaration QV_LOG::Declaration = qvLogDeclaration;

} // namespace data
