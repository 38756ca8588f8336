#pragma once
// The record layouts of every data file, byte for byte as they are stored: packed, little-endian, groups sharing
// the bytes of their members. A record holds the fixed fields only; memos are kept beside it (their names and sizes
// are declared with each record). Each record type also names its file's facts and the stored words of its fields.

#include "data/RecordTypes.h"

#include <span>

namespace runtime {
struct FileDeclaration;
}

namespace data {

#pragma pack(push, 1)

struct ScheduleLayout {
    LONG ID;               // task number, auto-numbered on insert
    char User[40];         // user name carried by the task row
    char TaskType[20];     // what the task does
    char Category[20];     // task category
    char Description[40];  // task title shown in lists, the tray tip and the log
    char Command[255];     // program or document to start
    char Path[255];        // folder the program starts in
    char ScheduleType[15]; // repeat rule
    union {
        struct {
            BYTE Sunday;    // flag: run on Sundays
            BYTE Monday;    // flag: run on Mondays
            BYTE Tuesday;   // flag: run on Tuesdays
            BYTE Wednesday; // flag: run on Wednesdays
            BYTE Thursday;  // flag: run on Thursdays
            BYTE Friday;    // flag: run on Fridays
            BYTE Saturday;  // flag: run on Saturdays
        };
        Group<7> DayOfWeekGroup; // the seven weekday flags
    };
    char MonthRepeat[18]; // monthly sub-rule
    LONG Offset;          // days by which the semi-monthly dates are shifted
    LONG Every;           // number of units of the interval rule
    union {
        struct {
            BYTE Every1st;       // ordinal flag "1st" of the weekday rule
            BYTE Every2nd;       // ordinal flag "2nd"
            BYTE Every3rd;       // ordinal flag "3rd"
            BYTE Every4th;       // ordinal flag "4th"
            BYTE EveryLast;      // ordinal flag "Last"
            BYTE LastDayofMonth; // flag: "Last Day of Month"
        };
        Group<6> EveryOrdinal; // ordinal flags of the month
    };
    char EveryType[20]; // unit of Every
    union {
        struct {
            LONG Date;         // date of the next run
            LONG Time;         // time of the next run
            LONG LastRunDate;  // date of the last run
            LONG LastRunTime;  // time of the last run
            BYTE SkipNextTime; // flag: skip the next occurrence
        };
        Group<17> ScheduleDateAndTime; // next-run and last-run stamps
    };
    union {
        struct {
            BYTE Alarm;          // flag: play a sound when the task runs
            char AlarmFile[255]; // sound file to play (CSTRING: 254 characters and a NUL)
        };
        Group<256> AlarmGroup; // alarm sound
    };
    union {
        struct {
            LONG AdvanceWarnDate;   // date of the advance warning
            LONG AdvanceWarnTime;   // time of the advance warning
            BYTE AdvanceWarned;     // flag: the advance warning was given
            LONG LastWarnDate;      // date of the last warning
            LONG LastWarnTime;      // time of the last warning
            BYTE AdvanceWarnRepeat; // flag: repeat the advance warning
        };
        Group<18> AdvancedWarning; // advance warning
    };
    BYTE Warn;               // flag: warn if not run on the specified date
    BYTE SkipIfMissed;       // flag: skip if not run on the specified date
    BYTE SkipIfScriptActive; // flag: skip while a script is running
    BYTE NoHistory;          // flag: remove the task when completed instead of keeping history
    BYTE UserSkip;           // flag: offer to skip before performing
    BYTE Disabled;           // flag: do not perform
    BYTE Completed;          // flag: finished, or a history row
    BYTE Skipped;            // flag: this run was skipped
    union {
        struct {
            LONG ExpiryDate; // date the task expires
            LONG ExpiryTime; // time the task expires
        };
        Group<8> Expiry; // expiry moment
    };
    union {
        struct {
            char ShiftType[20];   // where a run that falls on an exception moves
            BYTE ExceptWeekends;  // flag: no runs on Saturday or Sunday
            BYTE ExceptWeekdays;  // flag: no runs Monday to Friday
            BYTE ExceptHolidays;  // flag: no runs on holidays
            BYTE ExceptTime;      // flag: apply the time window
            LONG ExceptTimeBegin; // start of the time window
            LONG ExceptTimeEnd;   // end of the time window
            char ExceptOther[20]; // per-weekday exception marks, one character a weekday
            LONG ExceptionLink;   // number of a linked exception
        };
        Group<56> Exceptions; // exception rules applied to computed runs
    };
    union {
        struct {
            char NetworkUser[30]; // network user name of the last change
            LONG LastChangeDate;  // date of the last change
            LONG LastChangeTime;  // time of the last change
            LONG OriginalID;      // task number kept with the change stamps for synchronisation
        };
        Group<42> Synchonization; // change stamps
    };
    char Email[60]; // e-mail address of the task
};

struct SCHEDULE : ScheduleLayout {
    static constexpr FileFacts Facts{.label = "SCHEDULE",
                                     .prefix = "SCH",
                                     .physicalName = "QV97\\!s",
                                     .version = 15,
                                     .upgradeLabel = "Schedule",
                                     .displayName = "Schedule [Schedule]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyDate = 1;
    static constexpr int KeyCategory = 2;
    static constexpr int KeyCategoryDate = 3;
    static constexpr int KeyTaskName = 4;
    static constexpr int KeyTaskType = 5;
    static constexpr int KeyTaskDate = 6;
    static constexpr int KeyDateEnabled = 7;
    static constexpr int KeyAdvanced = 8;
    static constexpr int KeyExpiryDate = 9;
    static constexpr int KeyOriginalID = 10;
    static constexpr Memo MessageMemo{"SCH:Message", 4096};
};

static_assert(sizeof(SCHEDULE) == 1173);

struct ScriptingLayout {
    LONG ID;                         // task the step belongs to
    LONG Sequence;                   // position of the step in the script
    char Action[27];                 // action name of the step
    char Keystrokes[255];            // keystroke text of a "Send Keys" step
    LONG SecondsToWait;              // seconds to wait
    char WaitForWindow[255];         // window title to wait for
    char FocusOnWindow[255];         // window title to bring to the front
    char WindowExistance[20];        // test of "If Window...": exists or does not exist
    char WindowTitleToCheckFor[255]; // window title tested by "If Window..."
    char IfTimeElapsed[20];          // comparison of "If Time Elapsed..."
    LONG TimeElapsed;                // elapsed time compared
    LONG NextTaskID;                 // number of a further task
    char NetworkUser[30];            // network user name of the last change
    LONG LastChangeDate;             // date of the last change
    LONG LastChangeTime;             // time of the last change
    LONG OriginalID;                 // number kept with the change stamps for synchronisation
    LONG EmailID;                    // message sent by a "Send Email" step
    char Command[255];               // program of "Start Program" / "Close Program"
    char Path[255];                  // start-in folder
    char DDEType[20];                // kind of DDE step
    char DDEApplicationName[255];    // DDE application
    char DDEApplicationTopic[255];   // DDE topic
    char DDELinkItem[80];            // DDE item
    char DDECommand[255];            // DDE command
};

struct SCRIPTING : ScriptingLayout {
    static constexpr FileFacts Facts{.label = "SCRIPTING",
                                     .prefix = "SCR",
                                     .physicalName = "QV97\\!Script",
                                     .version = 8,
                                     .upgradeLabel = "Scripting",
                                     .displayName = "Scripting [Scripting]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyEmail = 1;
};

static_assert(sizeof(SCRIPTING) == 2528);

struct QVUSD {
    char User[40]; // the user
    LONG ID;       // the task
    union {
        struct {
            LONG Date;         // next date for this user
            LONG Time;         // next time for this user
            LONG LastRunDate;  // date of this user's last run
            LONG LastRunTime;  // time of this user's last run
            BYTE SkipNextTime; // flag: skip the next occurrence for this user
        };
        Group<17> ScheduleDateAndTime; // this user's next-run and last-run stamps
    };
    union {
        struct {
            LONG AdvanceWarnDate; // date of the advance warning
            LONG AdvanceWarnTime; // time of the advance warning
            BYTE AdvanceWarned;   // flag: warning given
        };
        Group<9> AdvancedWarning; // this user's advance warning
    };
    BYTE Disabled;  // flag: disabled for this user
    BYTE Completed; // flag: completed for this user
    BYTE Skipped;   // flag: skipped for this user

    static constexpr FileFacts Facts{.label = "QVUSD",
                                     .prefix = "US",
                                     .physicalName = "QV97.TPS\\!UserScheduleDetails",
                                     .version = 3,
                                     .upgradeLabel = "QVUSD",
                                     .displayName = "User Schedule Details [QVUSD]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyUser = 1;
    static constexpr int KeyAdvanced = 2;
    static constexpr int KeyCompleted = 3;
};

static_assert(sizeof(QVUSD) == 73);

struct QVSCD {
    LONG ID;       // the task
    LONG SCD_ID;   // running number of the link within the task
    LONG ClientID; // the contact

    static constexpr FileFacts Facts{.label = "QVSCD",
                                     .prefix = "SCD",
                                     .physicalName = "QV97.TPS\\!ScheduleContacts",
                                     .version = 1,
                                     .upgradeLabel = "QVSCD",
                                     .displayName = "Schedule Contact Details [QVSCD]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyContact = 1;
};

static_assert(sizeof(QVSCD) == 12);

struct CATEGORIES {
    char Category[20]; // category name shared by tasks and to-do items

    static constexpr FileFacts Facts{.label = "CATEGORIES",
                                     .prefix = "CAT",
                                     .physicalName = "QV97\\!Categories",
                                     .version = 4,
                                     .upgradeLabel = "Categories",
                                     .displayName = "Categories [Categories]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyCategory = 0;
};

static_assert(sizeof(CATEGORIES) == 20);

struct HOLIDAYS {
    LONG HolidayDate;     // date of the holiday
    char Holiday[30];     // name of the holiday
    char HolidayType[20]; // rule

    static constexpr FileFacts Facts{.label = "HOLIDAYS",
                                     .prefix = "HOL",
                                     .physicalName = "QV97\\!Hol",
                                     .version = 4,
                                     .upgradeLabel = "Holidays",
                                     .displayName = "Holidays [Holidays]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyHolidayDate = 0;
    static constexpr std::string_view TypeAnnual = "Annual"; // primed
    static constexpr std::string_view TypeDayOfMonth = "Day of Month";
    static constexpr std::string_view TypeEaster = "Easter";
    static constexpr std::string_view TypeOnce = "Once";
};

static_assert(sizeof(HOLIDAYS) == 54);

struct TodoLayout {
    BYTE Done;            // flag: item done
    BYTE Priority;        // priority, 1 to 10
    char Category[20];    // category
    char ToDo[80];        // item text
    LONG CompletionDate;  // date completed
    LONG CompletionTime;  // time completed
    char NetworkUser[30]; // network user name of the last change
    LONG LastChangeDate;  // date of the last change
    LONG LastChangeTime;  // time of the last change
    LONG OriginalID;      // number kept with the change stamps for synchronisation
};

struct TODO : TodoLayout {
    static constexpr FileFacts Facts{.label = "TODO",
                                     .prefix = "TDO",
                                     .physicalName = "QV97\\!ToDo",
                                     .version = 4,
                                     .upgradeLabel = "Todo",
                                     .displayName = "To Do List [Todo]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyDone = 0;
    static constexpr int KeyPriority = 1;
    static constexpr int KeyToDo = 2;
    static constexpr int KeyCategory = 3;
    static constexpr Memo NotesMemo{"TDO:Notes", 4096};
    static constexpr Memo ResolutionMemo{"TDO:Resolution", 1000};
};

static_assert(sizeof(TODO) == 152);

struct CONTACT {
    LONG ClientID;             // contact number
    char LastName[40];         // last name
    char FirstName[20];        // first name
    char Company[40];          // company
    char AddressLine1[40];     // address line 1
    char AddressLine2[40];     // address line 2
    char AddressLine3[40];     // address line 3
    char PostalCode[10];       // postal code
    char WorkDayPhone[20];     // work/day phone
    char HomeEveningPhone[20]; // home/evening phone
    char OtherPhone[20];       // other phone
    char Fax[20];              // fax number
    char ContactCategory[20];  // contact category
    char Email[80];            // e-mail address
    char WebSite[90];          // web site
    char User[40];             // user who owns the contact
    char DefaultContact[8];    // default-contact marker

    static constexpr FileFacts Facts{.label = "CONTACT",
                                     .prefix = "C_",
                                     .physicalName = "Qv97.TPS\\!Contact",
                                     .version = 5,
                                     .upgradeLabel = "Contact",
                                     .displayName = "Contacts [Contact]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyClientID = 0;
    static constexpr int KeyUserClientID = 1;
    static constexpr int KeyLastName = 2;
    static constexpr int KeyFirstName = 3;
    static constexpr int KeyCompany = 4;
    static constexpr int KeyWorkPhone = 5;
    static constexpr int KeyHomePhone = 6;
    static constexpr int KeyFaxNumber = 7;
    static constexpr int KeyEmail = 8;
    static constexpr int KeyCategory = 9;
    static constexpr Memo NotesMemo{"C_:Notes", 1024};
    static constexpr std::string_view DefaultContactNone = "None"; // primed
};

static_assert(sizeof(CONTACT) == 552);

struct CONTACTCATEGORIES {
    char ContactCategory[20]; // contact category name

    static constexpr FileFacts Facts{.label = "CONTACTCATEGORIES",
                                     .prefix = "CC",
                                     .physicalName = "qv97\\!ConCat",
                                     .version = 3,
                                     .upgradeLabel = "ContactCategories",
                                     .displayName = "Contact Categories [ContactCategories]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyContactCategories = 0;
};

static_assert(sizeof(CONTACTCATEGORIES) == 20);

struct CONTACTDETAILS {
    LONG ClientID;      // the contact
    LONG Sequence;      // position of the line within the contact
    char DataLabel[30]; // label of the extra value
    char DataValue[90]; // the extra value

    static constexpr FileFacts Facts{.label = "CONTACTDETAILS",
                                     .prefix = "CDT",
                                     .physicalName = "QV97\\!ContactDetails",
                                     .version = 0,
                                     .upgradeLabel = "ContactDetails"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int K_Contact = 0;
};

static_assert(sizeof(CONTACTDETAILS) == 128);

struct MESSAGES {
    LONG EmailID;          // message number
    char MailType[12];     // kind of message
    LONG ContactID;        // the contact the message is for
    char EmailTo[255];     // recipient address
    char EmailToName[255]; // recipient name
    char EmailToGroup[20]; // recipient group
    char CC[255];          // copy recipients
    char BCC[255];         // blind-copy recipients
    char Subject[255];     // subject line
    char Attachment[255];  // attached file
    LONG LastDateSent;     // date the message was last sent
    // The stored names of these five carry a second colon: M_:Mail:Server and so on.
    char MailServer[128];   // mail server for this message
    char MailUser[128];     // mail user
    char NewsServer[128];   // news server
    char NewsUser[128];     // news user
    char NewsPassword[128]; // news password

    static constexpr FileFacts Facts{.label = "MESSAGES",
                                     .prefix = "M_",
                                     .physicalName = "QV97\\!Messages",
                                     .version = 3,
                                     .upgradeLabel = "Messages",
                                     .displayName = "Messages [Messages]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyEmailID = 0;
    static constexpr int KeyContact = 1;
    static constexpr int KeySubject = 2;
    static constexpr int KeyLastDateSent = 3;
    static constexpr Memo MessageMemo{"M_:Message", 10000};
    static constexpr std::string_view MailTypeEmail = "Email"; // primed
    static constexpr std::string_view MailTypeNews = "News";
    static constexpr std::string_view MailTypeMassMailing = "Mass Mailing";
};

static_assert(sizeof(MESSAGES) == 2214);

struct CLIPBOARD {
    char Abbreviation[20]; // short name under which the entry can be recalled
    char Category[20];     // clipboard category
    LONG ClipDate;         // date the entry was captured
    LONG ClipTime;         // time the entry was captured
    char ClipHashKey[120]; // identity of the saved text, computed by the clipboard saver
    BYTE ClipKeep;         // flag: keep this entry when old entries are trimmed

    static constexpr FileFacts Facts{.label = "CLIPBOARD",
                                     .prefix = "CLI",
                                     .physicalName = "QV97\\!Clipboard",
                                     .version = 8,
                                     .upgradeLabel = "Clipboard",
                                     .displayName = "Clipboard Saver [Clipboard]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyClipDate = 0;
    static constexpr int KeyClipKeep = 1;
    static constexpr int KeyCategory = 2;
    static constexpr int KeyAbbreviation = 3;
    static constexpr int KeyClipHash = 4;
    static constexpr Memo ClipContentsMemo{"CLI:ClipContents", 8192};
};

static_assert(sizeof(CLIPBOARD) == 169);

struct CLIPBOARDCATEGORIES {
    char Category[20]; // clipboard category name

    static constexpr FileFacts Facts{.label = "CLIPBOARDCATEGORIES",
                                     .prefix = "CLC",
                                     .physicalName = "QV97\\!ClipboardCategories",
                                     .version = 3,
                                     .upgradeLabel = "ClipboardCategories",
                                     .displayName = "Clipboard Categories [ClipboardCategories]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyCategory = 0;
};

static_assert(sizeof(CLIPBOARDCATEGORIES) == 20);

struct SYSHOTKEYS {
    LONG ID;              // the task that belongs to the hot key
    char HotKey[20];      // key combination text
    BYTE Active;          // flag: registered with the system
    char Description[40]; // description
    char QuickText[40];   // short text of the hot key
    char Action[4];       // what the hot key does
    char TextType[30];    // how a text hot key hands over its text

    static constexpr FileFacts Facts{.label = "SYSHOTKEYS",
                                     .prefix = "HOT",
                                     .physicalName = "QV97\\!Hotkeys",
                                     .version = 2,
                                     .upgradeLabel = "SysHotKeys",
                                     .displayName = "Hot Keys [SysHotKeys]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int K_HotKey = 0;
    static constexpr int K_ID = 1;
    static constexpr int K_Active = 2;
    static constexpr int K_Description = 3;
    static constexpr Memo TextMemo{"HOT:Text", 10000};
    static constexpr std::string_view HotKeyPrimed = "CtrlShift";
    static constexpr std::string_view ActionText = "Text"; // primed
    static constexpr std::string_view ActionTask = "Task";
    static constexpr std::string_view TextTypeType = "Type"; // primed
    static constexpr std::string_view TextTypeCopy = "Copy";
    static constexpr std::string_view TextTypePaste = "Paste";
};

static_assert(sizeof(SYSHOTKEYS) == 139);

struct USERS {
    char User[40];            // user name
    char Password[40];        // the user's password
    char ConfirmPassword[40]; // password repeated for confirmation
    BYTE UsePassword;         // flag: the password is required
    char Security[20];        // what the user may see
    char SourcePath[255];     // program folder of the user
    char Email[60];           // e-mail address

    static constexpr FileFacts Facts{.label = "USERS",
                                     .prefix = "U_",
                                     .physicalName = "QV97\\!Users",
                                     .version = 6,
                                     .upgradeLabel = "Users",
                                     .displayName = "Users [Users]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyUser = 0;
    static constexpr Memo NotesMemo{"U_:Notes", 1000};
};

static_assert(sizeof(USERS) == 456);

struct CONFIGURATION {
    char DataType[40];   // name of the setting
    char DataValue[255]; // value of the setting as text

    static constexpr FileFacts Facts{.label = "CONFIGURATION",
                                     .prefix = "CF",
                                     .physicalName = "QV97\\!CF",
                                     .version = 2,
                                     .upgradeLabel = "Configuration",
                                     .displayName = "Configuration [Configuration]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyDataType = 0;
};

static_assert(sizeof(CONFIGURATION) == 295);

struct FAVORITES {
    char FavType[8];  // kind of favourite
    char FavDesc[40]; // description
    char Data[1024];  // the favourite's data

    static constexpr FileFacts Facts{.label = "FAVORITES",
                                     .prefix = "FAV",
                                     .physicalName = "QV97\\!Fav",
                                     .version = 0,
                                     .upgradeLabel = "Favorites",
                                     .displayName = "Favorites [Favorites]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyFavType = 0;
};

static_assert(sizeof(FAVORITES) == 1072);

struct SCRIPTTEMPLATES {
    LONG Wiz_ID;           // template number
    char Description[60];  // template description
    char DOSFilename[255]; // file name of the template

    static constexpr FileFacts Facts{.label = "SCRIPTTEMPLATES",
                                     .prefix = "QVT",
                                     .physicalName = "QVTpl\\!ScriptTemplates",
                                     .version = 2,
                                     .upgradeLabel = "ScriptTemplates",
                                     .displayName = "Script Templates [ScriptTemplates]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int K_Wiz_ID = 0;
    static constexpr int K_Description = 1;
    static constexpr int K_DOSFilename = 2;
};

static_assert(sizeof(SCRIPTTEMPLATES) == 319);

struct SCRIPTTEMPLATEDETAILS {
    LONG Wiz_ID;                     // the template the step belongs to
    LONG Sequence;                   // position of the step in the script
    char Action[27];                 // action name of the step
    char Keystrokes[255];            // keystroke text of a "Send Keys" step
    LONG SecondsToWait;              // seconds to wait
    char WaitForWindow[255];         // window title to wait for
    char FocusOnWindow[255];         // window title to bring to the front
    char WindowExistance[20];        // test of "If Window...": exists or does not exist
    char WindowTitleToCheckFor[255]; // window title tested by "If Window..."
    char IfTimeElapsed[20];          // comparison of "If Time Elapsed..."
    LONG TimeElapsed;                // elapsed time compared
    LONG NextTaskID;                 // number of a further task
    char NetworkUser[30];            // network user name of the last change
    LONG LastChangeDate;             // date of the last change
    LONG LastChangeTime;             // time of the last change
    LONG OriginalID;                 // number kept with the change stamps for synchronisation
    LONG EmailID;                    // message sent by a "Send Email" step
    char Command[255];               // program of "Start Program" / "Close Program"
    char Path[255];                  // start-in folder
    char DDEType[20];                // kind of DDE step
    char DDEApplicationName[255];    // DDE application
    char DDEApplicationTopic[255];   // DDE topic
    char DDELinkItem[80];            // DDE item
    char DDECommand[255];            // DDE command

    static constexpr FileFacts Facts{.label = "SCRIPTTEMPLATEDETAILS",
                                     .prefix = "QVD",
                                     .physicalName = "QVTpl\\!ScriptTemplateDetails",
                                     .version = 3,
                                     .upgradeLabel = "ScriptTemplateDetails",
                                     .displayName = "Script Template Details [ScriptTemplateDetails]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int K_Wiz_ID = 0;
};

static_assert(sizeof(SCRIPTTEMPLATEDETAILS) == 2528);

struct SCHEDULEWORKFILE : ScheduleLayout {
    static constexpr FileFacts Facts{.label = "SCHEDULEWORKFILE",
                                     .prefix = "SCW",
                                     .physicalName = "qvWrkFil",
                                     .namedByGlobal = true,
                                     .version = 6,
                                     .upgradeLabel = "ScheduleWorkfile",
                                     .displayName = "Schedule Workfile [ScheduleWorkfile]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyUser = 1;
    static constexpr int KeyDate = 2;
    static constexpr int KeyUserDate = 3;
    static constexpr int KeyCategory = 4;
    static constexpr int KeyCategoryDate = 5;
    static constexpr int KeyTaskName = 6;
    static constexpr int KeyTaskType = 7;
    static constexpr int KeyTaskDate = 8;
    static constexpr int KeyDateEnabled = 9;
    static constexpr int KeyAdvanced = 10;
    static constexpr int KeyUserAdvanced = 11;
    static constexpr int KeyExpiryDate = 12;
    static constexpr Memo MessageMemo{"SCW:Message", 4096};
};

static_assert(sizeof(SCHEDULEWORKFILE) == 1173);

struct SYNCSCHEDULE {
    LONG ID;
    char TaskType[20];
    char Category[20];
    char Description[40];
    char Command[255];
    char Path[255];
    char ScheduleType[15];
    union {
        struct {
            BYTE Sunday;
            BYTE Monday;
            BYTE Tuesday;
            BYTE Wednesday;
            BYTE Thursday;
            BYTE Friday;
            BYTE Saturday;
        };
        Group<7> DayOfWeekGroup;
    };
    char MonthRepeat[18];
    LONG Offset;
    LONG Every;
    union {
        struct {
            BYTE Every1st;
            BYTE Every2nd;
            BYTE Every3rd;
            BYTE Every4th;
            BYTE EveryLast;
            BYTE LastDayofMonth;
            BYTE BiMonthly;
        };
        Group<7> EveryOrdinal;
    };
    char EveryType[20];
    union {
        struct {
            LONG Date;
            LONG Time;
            LONG LastRunDate;
            LONG LastRunTime;
            BYTE SkipNextTime;
        };
        Group<17> ScheduleDateAndTime;
    };
    union {
        struct {
            BYTE Alarm;
            char AlarmFile[255];
        };
        Group<256> AlarmGroup;
    };
    union {
        struct {
            LONG AdvanceWarnDate;
            LONG AdvanceWarnTime;
            BYTE AdvanceWarned;
            LONG LastWarnDate;
            LONG LastWarnTime;
            BYTE AdvanceWarnRepeat;
        };
        Group<18> AdvancedWarning;
    };
    BYTE Warn;
    BYTE SkipIfMissed;
    BYTE SkipIfScriptActive;
    BYTE NoHistory;
    BYTE UserSkip;
    BYTE Disabled;
    BYTE Completed;
    BYTE Skipped;
    union {
        struct {
            LONG ExpiryDate;
            LONG ExpiryTime;
        };
        Group<8> Expiry;
    };
    union {
        struct {
            char ShiftType[20];
            BYTE ExceptWeekends;
            BYTE ExceptWeekdays;
            BYTE ExceptHolidays;
            BYTE ExceptTime;
            LONG ExceptTimeBegin;
            LONG ExceptTimeEnd;
            char ExceptOther[20];
            LONG ExceptionLink;
        };
        Group<56> Exceptions;
    };
    union {
        struct {
            char NetworkUser[30];
            LONG LastChangeDate;
            LONG LastChangeTime;
            LONG OriginalID;
        };
        Group<42> Synchonization;
    };
    char Email[60];

    static constexpr FileFacts Facts{.label = "SYNCSCHEDULE",
                                     .prefix = "SSch",
                                     .physicalName = "SyncSch.TPS",
                                     .namedByGlobal = true,
                                     .version = 10,
                                     .upgradeLabel = "SyncSchedule",
                                     .displayName = "Synchronization File - Schedule [SyncSchedule]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
    static constexpr int KeyDate = 1;
    static constexpr int KeyCategory = 2;
    static constexpr int KeyTaskType = 3;
    static constexpr int KeyOriginalID = 4;
    static constexpr Memo MessageMemo{"SSch:Message", 4096};
};

static_assert(sizeof(SYNCSCHEDULE) == 1134);

struct SYNCSCRIPTING : ScriptingLayout {
    static constexpr FileFacts Facts{.label = "SYNCSCRIPTING",
                                     .prefix = "SScr",
                                     .physicalName = "SyncScr.TPS",
                                     .namedByGlobal = true,
                                     .version = 5,
                                     .upgradeLabel = "SyncScripting",
                                     .displayName = "Script Synchonization File [SyncScripting]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyID = 0;
};

static_assert(sizeof(SYNCSCRIPTING) == 2528);

struct SYNCTODO : TodoLayout {
    static constexpr FileFacts Facts{.label = "SYNCTODO",
                                     .prefix = "STdo",
                                     .physicalName = "SyncTodo.TPS",
                                     .namedByGlobal = true,
                                     .version = 1,
                                     .upgradeLabel = "SyncTodo",
                                     .displayName = "To Do List Synchonization File [SyncTodo]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyDone = 0;
    static constexpr int KeyPriority = 1;
    static constexpr int KeyToDo = 2;
    static constexpr int KeyCategory = 3;
    static constexpr Memo NotesMemo{"STdo:Notes", 4096};
    static constexpr Memo ResolutionMemo{"STdo:Resolution", 1000};
};

static_assert(sizeof(SYNCTODO) == 152);

struct MSGLINK {
    LONG ID;             // link number passed to the message viewer as "ID="
    char Title[60];      // title of the message window
    char Message[4096];  // message text
    char Category[20];   // task category
    char AlarmFile[255]; // sound file to play
    char Email[60];      // e-mail address of the task

    static constexpr FileFacts Facts{.label = "MSGLINK",
                                     .prefix = "ML",
                                     .physicalName = "MSGLINK",
                                     .encrypted = false,
                                     .version = 3,
                                     .upgradeLabel = "MsgLink",
                                     .displayName = "Message Link Database [MsgLink]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int K_ID = 0;
};

static_assert(sizeof(MSGLINK) == 4495);

struct ACTIONS {
    char Action[27];              // script action name
    char ActionDescription[4096]; // description text of the action
    LONG Seq;                     // sequence number

    static constexpr FileFacts Facts{.label = "ACTIONS",
                                     .prefix = "ACT",
                                     .physicalName = "ACTIONS",
                                     .encrypted = false,
                                     .version = 1,
                                     .upgradeLabel = "Actions",
                                     .displayName = "Script Actions [Actions]"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyAction = 0;
    static constexpr int KeySeq = 1;
};

static_assert(sizeof(ACTIONS) == 4127);

struct COMMANDS {
    char Title[39];    // title of a command
    char Command[112]; // command text

    static constexpr FileFacts Facts{.label = "COMMANDS",
                                     .prefix = "CMD",
                                     .physicalName = "COMMANDS",
                                     .encrypted = false,
                                     .version = 0,
                                     .upgradeLabel = "Commands"};
    static const runtime::FileDeclaration Declaration;
    // Keys, by their place in the declaration.
    static constexpr int KeyTitle = 0;
};

static_assert(sizeof(COMMANDS) == 151);

struct EXPORT {
    char Type[20];    // row kind of the script-file line
    char Field1[255]; // value 1 of the line
    char Field2[255]; // value 2 of the line
    char Field3[255]; // value 3 of the line
    char Field4[255]; // value 4 of the line
    char Field5[255]; // value 5 of the line
    char Field6[255]; // value 6 of the line

    static constexpr FileFacts Facts{.label = "EXPORT",
                                     .prefix = "EXP",
                                     .physicalName = "Export.txt",
                                     .namedByGlobal = true,
                                     .encrypted = false,
                                     .displayName = "Export (ASCII) [Export]"};
    static const runtime::FileDeclaration Declaration;
};

static_assert(sizeof(EXPORT) == 1550);

struct QV_LOG {
    char LogDate[12];  // date text of the log line
    char LogTime[10];  // time text of the log line
    char LogLabel[32]; // event label
    char LogData[128]; // event text

    static constexpr FileFacts Facts{.label = "QV_LOG",
                                     .prefix = "QVL",
                                     .physicalName = "QV98Evnt.LOG",
                                     .encrypted = false,
                                     .displayName = "Ascii Log File [QV_Log]"};
    static const runtime::FileDeclaration Declaration;
};

static_assert(sizeof(QV_LOG) == 182);

#pragma pack(pop)

// The copies the program makes as whole blocks.
template <> struct SameLayout<SCHEDULEWORKFILE, SCHEDULE> : std::true_type {};
template <> struct SameLayout<SCHEDULE, SCHEDULEWORKFILE> : std::true_type {};
template <> struct SameLayout<SYNCSCRIPTING, SCRIPTING> : std::true_type {};
template <> struct SameLayout<SCRIPTING, SYNCSCRIPTING> : std::true_type {};
template <> struct SameLayout<SCRIPTTEMPLATEDETAILS, SCRIPTING> : std::true_type {};
template <> struct SameLayout<SCRIPTING, SCRIPTTEMPLATEDETAILS> : std::true_type {};
template <> struct SameLayout<SYNCTODO, TODO> : std::true_type {};
template <> struct SameLayout<TODO, SYNCTODO> : std::true_type {};

// The facts of all 28 files, in the order the files are declared.
std::span<const FileFacts> allFileFacts();

} // namespace data
