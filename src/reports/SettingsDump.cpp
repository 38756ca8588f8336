/*
 * Builds the text of a problem report in two steps. SettingsDump walks a fixed table of names and
 * readers over the globals and the kept warning, then adds the script variables; BugReportBody
 * joins the caller's comments, those lines and a folder listing into one mail body. Size is
 * limited twice, by line and by body, and the order of the parts decides what is lost first: the
 * listing goes before the settings, and the settings before the comments.
 */
#include "reports/SettingsDump.h"

#include "common/LineEnds.h"
#include "platform/DirectoryListing.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <functional>

namespace reports {

namespace {

using Globals = data::QvGlobals;

// Taking the value as a 64-bit integer makes the copy that the packed records need, and lets
// fields of different integer widths share one function.
std::string number(std::int64_t value) {
    return std::to_string(value);
}

// N is deduced from the field, so the array's own size goes along and no caller states a length.
// The result is a string of its own and stays valid when the record changes.
template <std::size_t N> std::string textOf(const char (&field)[N]) {
    return std::string(runtime::clip(runtime::text(field)));
}

// One row of the table: the label, with its equals sign, and the function that reads the current
// value. Every reader takes both sources so that rows about the globals and rows about the warning
// fit in one list; each uses just the one it needs.
struct DumpLine {
    std::string_view name;
    std::function<std::string(const Globals&, const engine::KeptWarning&)> value;
};

// Values are copied out of the record before use: some sit in packed layouts.
#define DUMP_NUMBER(name, member)                                                                                      \
    {                                                                                                                  \
        name, [](const Globals& g, const engine::KeptWarning&) { return number(g.member); }                            \
    }
// The array can be passed by reference even from a packed record, because char has no alignment to
// keep. A member may be a path such as Email.Host, since it is pasted after "g." as it stands.
#define DUMP_TEXT(name, member)                                                                                        \
    {                                                                                                                  \
        name, [](const Globals& g, const engine::KeptWarning&) { return textOf(g.member); }                            \
    }

// The table is built on the first call and kept. It holds readers, not values, and the lambdas
// capture nothing, so each dump shows the globals passed to that call. The order of the rows is
// the order of the output; a new setting needs one row here.
const std::vector<DumpLine>& dumpLines() {
    static const std::vector<DumpLine> lines = {
        DUMP_TEXT("ASCIIFileName=", ASCIIFileName),
        DUMP_NUMBER("BrowseThreadNo=", BrowseThreadNo),
        DUMP_NUMBER("BurstSize=", BurstSize),
        DUMP_NUMBER("CheckedClipboard=", CheckedClipboard),
        DUMP_NUMBER("CheckedHistory=", CheckedHistory),
        DUMP_NUMBER("DebugMode=", DebugMode),
        DUMP_TEXT("Email:Host=", Email.Host),
        DUMP_TEXT("Email:Organization=", Email.Organization),
        DUMP_TEXT("Email:Sender=", Email.Sender),
        DUMP_TEXT("Email:SenderName=", Email.SenderName),
        DUMP_NUMBER("FrameHandle=", FrameHandle),
        DUMP_NUMBER("FullSchedule=", FullSchedule),
        DUMP_NUMBER("GlobalActiveOnly=", GLO.ActiveOnly),
        DUMP_TEXT("GlobalAlarmFile=", GLO.AlarmFile),
        DUMP_TEXT("GlobalCategory=", GLO.Category),
        DUMP_NUMBER("GlobalCopyMode=", GLO.CopyMode),
        DUMP_TEXT("GlobalDateFormat=", GLO.DateFormat),
        DUMP_NUMBER("GlobalDateFrom=", GLO.DateFrom),
        DUMP_NUMBER("GlobalDateTo=", GLO.DateTo),
        DUMP_TEXT("GlobalDateToUse=", GLO.DateToUse),
        DUMP_TEXT("GlobalDescription=", GLO.Description),
        DUMP_TEXT("GlobalExportName=", GLO.ExportName),
        DUMP_TEXT("GlobalMessage=", GLO.Message),
        DUMP_TEXT("GlobalReplyPath=", GLO.ReplyPath),
        DUMP_NUMBER("GlobalScriptWizardMode=", GLO.ScriptWizardMode),
        DUMP_TEXT("GlobalQVFilename=", GLO.QVFilename),
        DUMP_TEXT("GlobalSyncScheduleFilename=", GLO.SyncScheduleFilename),
        DUMP_TEXT("GlobalSyncScriptingFilename=", GLO.SyncScriptingFilename),
        DUMP_TEXT("GlobalSyncTodoFilename=", GLO.SyncTodoFilename),
        DUMP_NUMBER("GlobalUseLog=", GLO.UseLog),
        DUMP_NUMBER("GlobalDelay=", GlobalDelay),
        DUMP_TEXT("GlobalFilter=", GlobalFilter),
        DUMP_TEXT("GlobalOrder=", GlobalOrder),
        DUMP_NUMBER("GlobalRequest=", GlobalRequest),
        DUMP_NUMBER("GlobalResponse=", GlobalResponse),
        DUMP_NUMBER("HideToolbar=", HideToolbar),
        DUMP_NUMBER("HistoryExpires=", HistoryExpires),
        DUMP_TEXT("ININame=", ININame),
        DUMP_TEXT("lpDirectory=", lpDirectory),
        DUMP_TEXT("lpFile=", lpFile),
        DUMP_TEXT("lpOperation=", lpOperation),
        DUMP_TEXT("lpParameters=", lpParameters),
        DUMP_TEXT("MailProgressText=", MailProgressText),
        DUMP_NUMBER("MaxAlarmTime=", MaxAlarmTime),
        DUMP_NUMBER("MaxClipboardEntries=", MaxClipboardEntries),
        DUMP_NUMBER("MaximizeOnRun=", MaximizeOnRun),
        DUMP_NUMBER("MinimizeOnCloseRequest=", MinimizeOnCloseRequest),
        DUMP_NUMBER("MonitorClipboard=", MonitorClipboard),
        DUMP_NUMBER("MultiUser=", MultiUser),
        DUMP_TEXT("News:Host=", News.Host),
        DUMP_TEXT("News:Organization=", News.Organization),
        {"News:Password=",
         [](const Globals& g, const engine::KeptWarning&) {
             // The text is only tested for being empty. The mask is a constant, so its length
             // tells nothing about the length of the password. A new password field needs a row
             // like this, not DUMP_TEXT, which would copy the value out.
             return textOf(g.News.Password).empty() ? std::string() : std::string(MaskedPassword);
         }},
        DUMP_TEXT("News:Sender=", News.Sender),
        DUMP_TEXT("News:SenderName=", News.SenderName),
        DUMP_TEXT("News:User=", News.User),
        DUMP_NUMBER("NoTray=", NoTray),
        DUMP_NUMBER("nShowCmd=", nShowCmd),
        DUMP_NUMBER("NTService=", NTService),
        DUMP_TEXT("OriginalPath=", OriginalPath),
        DUMP_NUMBER("ParentHandle=", ParentHandle),
        DUMP_TEXT("ProductName=", ProductName),
        DUMP_NUMBER("RemoveUncompleted=", RemoveUncompleted),
        DUMP_NUMBER("RepeatAlarmInterval=", RepeatAlarmInterval),
        DUMP_NUMBER("ReportIncludeFutureOccurances=", ReportIncludeFutureOccurances),
        DUMP_NUMBER("ReportPredict=", ReportPredict),
        {"SaveError=", [](const Globals&, const engine::KeptWarning& w) { return w.error; }},
        {"SaveErrorCode=", [](const Globals&, const engine::KeptWarning& w) { return number(w.errorCode); }},
        {"SaveFileError=", [](const Globals&, const engine::KeptWarning& w) { return w.fileError; }},
        {"SaveFileErrorCode=", [](const Globals&, const engine::KeptWarning& w) { return number(w.fileErrorCode); }},
        DUMP_TEXT("SavePath=", SavePath),
        DUMP_NUMBER("SaveScripts=", SaveScripts),
        DUMP_TEXT("ScheduleWorkfileName=", GLO.ScheduleWorkFilename),
        DUMP_NUMBER("SnoozeInterval=", SnoozeInterval),
        DUMP_NUMBER("StartUpActive=", StartUpActive),
        DUMP_NUMBER("StartupClipboardSaver=", StartupClipboardSaver),
        DUMP_NUMBER("StartupContacts=", StartupContacts),
        DUMP_NUMBER("StartUpMinimized=", StartUpMinimized),
        DUMP_NUMBER("StartUpSchedule=", StartUpSchedule),
        DUMP_NUMBER("StartUpTodo=", StartUpTodo),
        DUMP_NUMBER("TempScriptingActive=", TempScriptingActive),
        DUMP_NUMBER("ThreadCount=", ThreadCount),
        DUMP_TEXT("TempCategorySelect=", TMP.CategorySelect),
        DUMP_TEXT("TempCategorySelected=", TMP.CategorySelected),
        DUMP_NUMBER("TempDateFrom=", TMP.DateFrom),
        DUMP_TEXT("TempDateSelect=", TMP.DateSelect),
        DUMP_NUMBER("TempDateTo=", TMP.DateTo),
        DUMP_TEXT("TempOrderSelect=", TMP.OrderSelect),
        DUMP_NUMBER("TranslateFilenames=", TranslateFilenames),
        DUMP_NUMBER("UseExternalMessage=", UseExternalMessage),
        DUMP_NUMBER("UseModalMessage=", UseModalMessage),
        DUMP_TEXT("UserID=", UserID),
        DUMP_TEXT("UserName=", UserName),
        DUMP_NUMBER("UseWinMessage=", UseWinMessage),
        DUMP_NUMBER("VCRRequest=", VCRRequest),
        DUMP_TEXT("VersionNumber=", VersionNumber),
        DUMP_NUMBER("WizardThreadCount=", WizardThreadCount),
        DUMP_NUMBER("WizardThreadNo=", WizardThreadNo),
    };
    return lines;
}

#undef DUMP_NUMBER
#undef DUMP_TEXT

// The limit covers the whole line, label included: "GlobalSyncScriptingFilename=" takes 28 of the
// 80 bytes and leaves 52 for the value. A long label therefore shortens what can be seen of its
// value.
std::string cutLine(std::string line) {
    return std::string(runtime::fitUtf8(line, DumpLineSize));
}

} // namespace

// The globals are not const here although the fixed rows only read them, because the queue is
// reached through VarQ.with.
std::vector<std::string> SettingsDump(data::QvGlobals& globals, const engine::KeptWarning& warning) {
    std::vector<std::string> out;
    out.reserve(dumpLines().size());
    for (const DumpLine& line : dumpLines())
        out.push_back(cutLine(std::string(line.name) + line.value(globals, warning)));
    // The entries are read inside the callback and copied into strings there, so nothing in the
    // result points into the queue. The reserve above counts the fixed rows only; the vector grows
    // for the variables.
    globals.VarQ.with([&](const std::vector<data::VarQEntry>& entries) {
        for (const data::VarQEntry& entry : entries)
            out.push_back(cutLine(textOf(entry.Name) + "=" + textOf(entry.StringValue)));
    });
    return out;
}

// Parts are appended until the size is reached and the cut comes last, so the loops may overshoot
// by one entry but do not run on through a long list.
std::string BugReportBody(std::string_view comments, const std::vector<std::string>& lines,
                          const std::filesystem::path& folder) {
    // The comments go in whole, before any size test. If they alone fill the body, the final cut
    // removes the heading and everything after it.
    std::string body = engine::CrLfLineEnds(comments);
    body += "\r\n";
    body += InternalInformationLine;
    body += "\r\n";
    for (const std::string& line : lines) {
        body += runtime::clip(line);
        body += "\r\n";
        // Tested after the append: at 9990 bytes a full line of 80 and its line end make 10072,
        // the loop stops, and the return cuts the body back to 9999.
        if (body.size() >= BugReportBodySize)
            break;
    }
    // The folder is not listed at all when the settings have already filled the body, which saves
    // reading the disk for text that would be cut.
    if (body.size() < BugReportBodySize)
        for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder / "*.*")) {
            body += entry.path.filename().string() + " " + runtime::formatPicture(entry.modified.date, "d1-") + " " +
                    runtime::formatPicture(entry.modified.time, "t1") + "\r\n";
            if (body.size() >= BugReportBodySize)
                break;
        }
    // This cut is what keeps the limit; the breaks above only save work.
    return std::string(runtime::fitUtf8(body, BugReportBodySize));
}

} // namespace reports
