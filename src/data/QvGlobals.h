#pragma once
// The global data of the shared library, in one object that every part of the program reaches through
// globals(). Text variables keep their declared widths (STRING(n) blank padded), so a value handed over through
// them is cut exactly as the program expects. The four queues are shared by threads and so are locked.

#include "data/QvRecords.h"

#include <mutex>
#include <vector>

namespace data {

// An in-memory list shared by threads: every use goes through with().
template <class Entry> class GlobalQueue {
public:
    // Runs use(entries) with the queue locked and returns what it returns.
    template <class Use> auto with(Use&& use) {
        std::lock_guard lock(mutex_);
        return use(entries_);
    }
    std::size_t size() {
        return with([](const std::vector<Entry>& entries) { return entries.size(); });
    }
    void free() {
        with([](std::vector<Entry>& entries) { std::vector<Entry>().swap(entries); });
    }

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

struct BrowseScheduleThreadEntry {
    LONG BrowseScheduleThread; // thread of an open schedule list
};

struct ActiveQueueEntry {
    char PrgName[255]; // program started by a script step and still watched
    ULONG PrgHandle;   // its process handle
};

struct TokenQueueEntry {
    char Key[10];    // TQ:Key
    char Prompt[45]; // TQ:Prompt
    char Value[255]; // TQ:Value
};

struct VarQEntry {
    char Name[32];         // VAR:Name
    char StringValue[255]; // VAR:StringValue
    std::int64_t Value;    // VAR:Value, a decimal with 2 places, held in hundredths
};

struct QvGlobals {
    QvGlobals();

    // The GLO: variables; GLO:SCH:ID is SCHID here, GLO:SCR:ID is SCRID.
    struct GloVariables {
        char ExportName[255]{}; // physical name of EXPORT
        char ScheduleWorkFilename[255]{};
        char SyncScheduleFilename[255]{};
        char SyncScriptingFilename[255]{};
        char SyncTodoFilename[255]{};
        LONG MainThread{}; // thread of the main frame
        LONG SCHID{};      // task the next UpdateSchedule call works on
        LONG SCRID{};
        LONG SaveID{};
        char PrimeTaskType[20]{}; // task type a new task is primed with
        char DateToUse[20]{};     // date a new task starts on
        char Description[40]{};   // description handed to the message display
        char Message[1024]{};     // message text handed to the message display
        char AlarmFile[255]{};    // sound file of the message shown
        char User[40]{};          // current user
        char DateFormat[6]{};     // date picture used everywhere
        BYTE ActiveOnly{};
        BYTE UseLog{};
        BYTE LogExitCodes{};
        LONG MaxLogSize{};
        BYTE ExcludeHiddenWindows{};
        char AutoClipboardMode[10]{};
        BYTE CMOnTop{};
        BYTE UseExternalClipboardManager{};
        LONG LastCheckDate{};
        LONG StartupDate{};
        LONG StartupTime{};
        LONG Date{};     // working date of the next-run computation
        LONG Time{};     // working time of the next-run computation
        LONG DateFrom{}; // report range
        LONG DateTo{};
        char Category[20]{}; // report category filter
        BYTE CopyMode{};
        LONG ScriptWizardMode{};
        char ReplyPath[255]{};
        BYTE GroupMode{};
        char QVFilename[255]{}; // physical name of the task table
    } GLO;

    BYTE GlobalRequest{};  // what a called form or list is asked to do
    BYTE GlobalResponse{}; // what the called form answered
    LONG VCRRequest{};     // record navigation between a list and its form

    GlobalQueue<BrowseScheduleThreadEntry> BrowseScheduleThreadQueue;
    GlobalQueue<ActiveQueueEntry> ActiveQueue;
    GlobalQueue<TokenQueueEntry> TokenQueue;
    GlobalQueue<VarQEntry> VarQ;

    BYTE ThreadCount{};
    LONG WizardThreadCount{};
    LONG WizardThreadNo{};
    LONG BrowseThreadNo{};
    BYTE TempScriptingActive{};
    BYTE AddingScripting{};

    char ININame[128]{};
    char SavePath[255]{};
    char OriginalPath[255]{};
    char ProductName[32]{};
    char VersionNumber[10]{};
    char MailProgressText[20]{};

    struct {
        char Host[255]{};
        char Sender[255]{};
        char SenderName[255]{};
        char Organization[20]{};
    } Email;

    struct {
        char Host[255]{};
        char Sender[255]{};
        char SenderName[255]{};
        char Organization[255]{};
        char User[128]{};
        char Password[128]{};
    } News;

    char UserID[30]{};
    char UserName[40]{};
    BYTE MultiUser{};
    LONG MaximumNumberOfUsers{};
    BYTE StartUpActive{};
    BYTE StartUpSchedule{};
    BYTE StartUpTodo{};
    BYTE StartupContacts{};
    BYTE StartupClipboardSaver{};
    BYTE StartUpMinimized{};
    BYTE MinimizeOnCloseRequest{};
    BYTE NoTray{};
    BYTE HideToolbar{};
    BYTE FullSchedule{};
    BYTE MonitorClipboard{};
    LONG MaxClipboardEntries{};
    BYTE SaveScripts{};
    LONG HistoryExpires{};
    BYTE RemoveUncompleted{};
    LONG CheckedHistory{};
    LONG CheckedClipboard{};
    LONG SkipIfDaysPassed{};
    LONG SnoozeInterval{};
    LONG RepeatAlarmInterval{};
    LONG MaxAlarmTime{};
    BYTE UseExternalMessage{};
    BYTE UseModalMessage{};
    BYTE UseWinMessage{};
    BYTE TranslateFilenames{};
    BYTE MaximizeOnRun{};
    BYTE NewProc16{};
    LONG GlobalDelay{};
    BYTE BurstSize{};
    BYTE DebugMode{};
    LONG NTService{};
    BYTE EnableFullScripting{};
    BYTE ReportIncludeFutureOccurances{};
    BYTE ReportPredict{};
    char ReportTitle[80]{};
    char GlobalFilter[255]{};
    char GlobalOrder[125]{};

    // The TMP: variables of the report prompt.
    struct {
        char DateSelect[9]{};
        char CategorySelect[9]{};
        char CategorySelected[20]{};
        char OrderSelect[20]{};
        LONG DateFrom{};
        LONG DateTo{};
    } TMP;

    ULONG ParentHandle{};
    ULONG FrameHandle{};
    char lpOperation[5]{}; // CSTRING(5)
    char lpFile[255]{};
    char lpParameters[255]{};
    char lpDirectory[255]{};
    SHORT nShowCmd{};
    char GBWinCommand[255]{};
    SHORT GBPowerRUNMode{};
    BYTE GBPowerRUNWait{};
    char GBDocument[255]{};
    char GBOPN[80]{};
    SHORT GBNSTR{};
    char GBWaveFile[255]{}; // not used; its width is not given
    LONG GBExecReturn{};
    char ASCIIFileName[80]{};

    // What the library's load clears before anything else runs.
    void clearOnLoad();
};

// GlobalRequest and GlobalResponse values.
enum GlobalRequestValue : BYTE { InsertRecord = 1, ChangeRecord = 2, DeleteRecord = 3, SelectRecord = 4 };
enum GlobalResponseValue : BYTE { RequestCompleted = 1, RequestCancelled = 2 };

// Values the global data starts with (the files named by globals start with their files' first names).
inline constexpr std::string_view InitialAutoClipboardMode = "Normal";
inline constexpr std::string_view InitialQVFilename = "qv97\\!s";
inline constexpr LONG InitialMaxClipboardEntries = 50;
inline constexpr std::string_view InitialReportSelect = "'All'"; // the quotes are part of the value
inline constexpr std::string_view InitialOperation = "open";

// The program's one global data object.
QvGlobals& globals();

} // namespace data
