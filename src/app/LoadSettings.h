#pragma once
// The program-wide options, read at start-up (and again after the options window saves them) from the configuration
// store: each option is one named row of CONFIGURATION, a missing row taken from section "Settings" of the
// program's INI file or the system one and then kept as a row. Numbers are read from the stored text; an option
// whose text is not a number takes its default; a flag is on when its number is not 0.

#include "app/LoadEmailSettings.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/SettingKeys.h"
#include "data/QvGlobals.h"
#include "mail/SendEmail.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The options, under the names of the program-wide variables they fill (GLO: variables without the prefix).
struct ProgramSettings {
    bool SysLock = false; // the user lock is on
    std::string SysPwd;   // the lock password
    bool LogExitCodes = false;
    std::int32_t SkipIfDaysPassed = 0;
    std::int32_t HistoryExpires = 0;
    bool RemoveUncompleted = false;
    bool StartUpSchedule = false;
    bool StartUpTodo = false;
    bool StartupClipboardSaver = false;
    bool StartupContacts = false;
    bool StartUpActive = false;
    bool NewProc16 = false;
    bool ActiveOnly = false;
    bool MinimizeOnCloseRequest = false;
    bool StartUpMinimized = false;
    bool FullSchedule = false;
    bool HideToolbar = false;
    bool NoTray = false;
    bool ReportIncludeFutureOccurances = false;
    bool MonitorClipboard = false;
    std::int32_t MaxClipboardEntries = data::InitialMaxClipboardEntries;
    bool UseExternalMessage = false;
    bool UseModalMessage = false;
    std::int32_t RepeatAlarmInterval = 0;
    std::int32_t SnoozeInterval = 0;
    std::int32_t MaxAlarmTime = 0;
    bool UseLog = false;
    bool ExcludeHiddenWindows = false;
    bool SaveScripts = false;
    bool TranslateFilenames = false;
    bool MaximizeOnRun = false;
    std::int32_t GlobalDelay = 0;
    int BurstSize = 0;
    std::string DateFormat;
    bool UseWinMessage = false;
    EmailSettings Email; // EMAIL:Host, EMAIL:Sender, EMAIL:SenderName, EMAIL:Organization
    struct {
        std::string Sender;
        std::string SenderName;
        std::string Host;
        std::string Organization;
    } News;
    std::string AutoClipboardMode;
    bool CMOnTop = false;
    bool UseExternalClipboardManager = false;
    std::int32_t MaxLogSize = 0;
    bool AltFmt = false; // the schedule explorer opens in place of the schedule list
    bool MultiUser = false;
    std::string UserID;
    std::string UserName;
    std::string User; // GLO:User
    int DebugMode = 0;
};

// The command line's values the options take: User=<name> and /I (start inactive).
struct CommandLineOptions {
    std::string User;
    bool Inactive = false;
};
// Reads them from the program's arguments (names and the switch without regard to case).
CommandLineOptions ReadCommandLineOptions(std::span<const std::string> arguments);

// The login name of the user running the program; nothing when it cannot be told.
std::optional<std::string> NetworkUserName();

struct SettingsSources {
    ConfigurationStore& store;
    MailAccountRegistry& registry;
    CommandLineOptions commandLine;
    // Makes sure the user has a USERS row (SaveUserPath).
    std::function<void(std::string_view user)> saveUserPath;
    // The network user name (NetworkUserName when not set).
    std::function<std::optional<std::string>()> networkUserName;
    // When given, the options are put into these program-wide variables too (ApplySettings).
    data::QvGlobals* globals = nullptr;
};

// A stored option's number: the text read as a plain number, or the default's number when it is not one.
double SettingNumber(std::string_view stored, std::string_view defaultValue);

// Reads every option in its order, then fills the empty e-mail settings from the mail account, sets the user
// identity and makes sure the user has a USERS row.
void LoadSettings(ProgramSettings& settings, SettingsSources& sources);

// Puts the options into the program-wide variables (the lock and the frame's AltFmt have none; they keep theirs).
void ApplySettings(const ProgramSettings& settings, data::QvGlobals& globals);

} // namespace engine
