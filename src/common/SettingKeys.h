#pragma once
// The names under which the program-wide options are kept in the configuration store, the program's INI file that
// backs them, and the limits their loader and the options window share.

#include <cstdint>
#include <string_view>

namespace engine {

// The names of the options' rows.
namespace setting {
inline constexpr std::string_view SysLock = "SysLock";
inline constexpr std::string_view SysPwd = "SysPwd";
inline constexpr std::string_view LogExitCodes = "LogExitCodes";
inline constexpr std::string_view SkipIfDaysPassed = "SkipIfDaysPassed";
inline constexpr std::string_view HistoryExpires = "HistoryExpires";
inline constexpr std::string_view RemoveUncompleted = "RemoveUncompleted";
inline constexpr std::string_view StartUpSchedule = "StartUpSchedule";
inline constexpr std::string_view StartUpToDo = "StartUpToDo";
inline constexpr std::string_view StartUpClipboardSaver = "StartUpClipboardSaver";
inline constexpr std::string_view StartUpContacts = "StartUpContacts";
inline constexpr std::string_view StartUpActive = "StartUpActive";
inline constexpr std::string_view NewProc16 = "NewProc16";
inline constexpr std::string_view ActiveOnly = "ActiveOnly";
inline constexpr std::string_view MinimizeOnCloseRequest = "MinimizeOnCloseRequest";
inline constexpr std::string_view StartUpMinimized = "StartUpMinimized";
inline constexpr std::string_view FullSchedule = "FullSchedule";
inline constexpr std::string_view HideToolbar = "HideToolbar";
inline constexpr std::string_view NoTray = "NoTray";
inline constexpr std::string_view ReportIncludeFutureOccurances = "RIFO";
inline constexpr std::string_view MonitorClipboard = "MonitorClipboard";
inline constexpr std::string_view MaxClipboardEntries = "MaxClipboardEntries";
inline constexpr std::string_view UseExternalMessage = "UseQVMsg";              // what the loader reads
inline constexpr std::string_view UseExternalMessageToo = "UseExternalMessage"; // written beside it, never read
inline constexpr std::string_view UseModalMessage = "UseModalMessage";
inline constexpr std::string_view RepeatAlarmInterval = "RepeatAlarmInterval";
inline constexpr std::string_view SnoozeInterval = "SnoozeInterval";
inline constexpr std::string_view MaxAlarmTime = "MaxAlarmTime";
inline constexpr std::string_view LogEvents = "LogEvents";
inline constexpr std::string_view ExcludeHiddenWindows = "ExclHidden";
inline constexpr std::string_view SaveScripts = "SaveScripts";
inline constexpr std::string_view TranslateFilenames = "TranslateFilenames";
inline constexpr std::string_view MaximizeOnRun = "MaximizeOnRun";
inline constexpr std::string_view ScriptingDelay = "ScriptingDelay";
inline constexpr std::string_view BurstSize = "BurstSize";
inline constexpr std::string_view DateFormat = "DateFormat";
inline constexpr std::string_view UseWinMessage = "UseWinMessage";
inline constexpr std::string_view EmailSender = "Sender";
inline constexpr std::string_view EmailSenderName = "SenderName";
inline constexpr std::string_view EmailHost = "Host";
inline constexpr std::string_view EmailOrganization = "Org";
inline constexpr std::string_view NewsSender = "NSender";
inline constexpr std::string_view NewsSenderName = "NSenderName";
inline constexpr std::string_view NewsHost = "NHost";
inline constexpr std::string_view NewsOrganization = "NOrg";
inline constexpr std::string_view AutoClipboardMode = "CM:Mode";
inline constexpr std::string_view CMOnTop = "CM:OnTop";
inline constexpr std::string_view UseExternalClipboardManager = "CM:UseEx";
inline constexpr std::string_view MaxLogSize = "MaxLogSize";
inline constexpr std::string_view AltFmt = "AltFmt";
inline constexpr std::string_view MultiUser = "MultiUser";
inline constexpr std::string_view UserID = "UserID";
} // namespace setting

// The program's INI file, its section and entry of the debug mode.
inline constexpr std::string_view ProgramIniName = "qv98.INI";
inline constexpr std::string_view DebugSection = "Debug";
inline constexpr std::string_view DebugEntry = "Debug";

// The least pause between script steps, and the burst size an unset one stands for.
inline constexpr std::int32_t MinimumGlobalDelay = 10;
inline constexpr int DefaultBurstSize = 7;

} // namespace engine
