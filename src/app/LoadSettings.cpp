/*
 * Reads the program's options from the configuration store into ProgramSettings, settles those
 * that depend on others, and copies the result to the globals. Each stored option passes through
 * OptionReader, which applies the default and the fallback INI file and then fits the text or
 * converts the number. The lock password, the blank mail settings and the user names are dealt
 * with after the plain reads, and ApplySettings comes last so that the globals receive finished
 * values.
 */
#include "app/LoadSettings.h"

#include "app/UserLock.h"
#include "data/QvFiles.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Widths of the text options.
constexpr std::size_t PasswordSize = 32;
constexpr std::size_t DateFormatSize = 6;
constexpr std::size_t MailTextSize = 255;
constexpr std::size_t OrganizationSize = 20;
constexpr std::size_t ClipboardModeSize = 10;
constexpr std::size_t UserIdSize = 30;
constexpr std::size_t UserNameSize = 40;

constexpr std::string_view CommandUser = "User";
constexpr std::string_view CommandInactive = "/I";

// Where an option falls back when it has no row.
enum class Fallback { System, Program };

// A plain number in text ("12", " -3.5 ", "1,200"); nothing for any other text, an empty one included.
std::optional<double> plainNumber(std::string_view text) {
    // Any result other than zero is certain to be a number; a zero still has to be told apart from
    // unreadable text.
    if (const double value = runtime::readNumber(text); value != 0)
        return value;
    // readNumber answers 0 for what is not a number too: only a written zero is one.
    const std::string_view body = runtime::clip(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    // The comparison yields 0 or 1, so exactly one leading sign is skipped: "-0.00" leaves "0.00".
    const std::string_view digits = body.substr(!body.empty() && (body[0] == '-' || body[0] == '+'));
    // At least one 0 is required, so "0.00" and "0,000" are zeros, while an empty text, "-", "."
    // and "abc" are no number.
    const bool zeros = !digits.empty() && digits.find_first_not_of("0.,") == std::string_view::npos &&
                       digits.find('0') != std::string_view::npos;
    return zeros ? std::optional<double>(0) : std::nullopt;
}

std::int32_t toLong(double value) {
    // Converting a double outside the 32-bit range is undefined in C++, so the value is clamped
    // before the cast: 3000000000 becomes 2147483647, and -3.7 becomes -3.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

// Reads the options through the store, each with its default and its fallback INI file.
class OptionReader {
public:
    // Holds a reference only, so the store has to outlive the reader.
    explicit OptionReader(ConfigurationStore& store) : store_(store) {}

    std::string text(std::string_view key, std::size_t width, std::string_view defaultValue, Fallback fallback) {
        return std::string(runtime::fitUtf8(read(key, defaultValue, fallback), width));
    }
    std::int32_t number(std::string_view key, std::string_view defaultValue, Fallback fallback) {
        return toLong(SettingNumber(read(key, defaultValue, fallback), defaultValue));
    }
    // A BYTE option: a number outside 0..255 is no value for it.
    int byte(std::string_view key, std::string_view defaultValue, Fallback fallback) {
        const std::string stored = read(key, defaultValue, fallback);
        // A number out of range is replaced by the default, not clamped: "300" and "-1" both give
        // the default. The limit is below 256 rather than up to 255 because the fraction is
        // dropped afterwards, so "255.5" still gives 255.
        const std::optional<double> value = plainNumber(stored);
        if (value && *value >= 0 && *value < 256)
            return static_cast<int>(*value);
        // An empty default gives 0 here.
        return static_cast<int>(SettingNumber(defaultValue, {}));
    }
    // Any number other than zero switches the option on, "-1" included. Text that is no number
    // leaves the choice to the default, and an empty default means off.
    bool flag(std::string_view key, std::string_view defaultValue, Fallback fallback) {
        return SettingNumber(read(key, defaultValue, fallback), defaultValue) != 0;
    }

private:
    std::string read(std::string_view key, std::string_view defaultValue, Fallback fallback) {
        return store_.GetConfiguration(key, defaultValue, fallback == Fallback::Program ? ProgramIniName : "");
    }

    ConfigurationStore& store_;
};

} // namespace

// A stored zero is a real value and beats the default: with default "50", "0" gives 0 but "abc"
// gives 50. When neither text is a number the answer is 0.
double SettingNumber(std::string_view stored, std::string_view defaultValue) {
    if (const std::optional<double> value = plainNumber(stored))
        return *value;
    return plainNumber(defaultValue).value_or(0);
}

CommandLineOptions ReadCommandLineOptions(std::span<const std::string> arguments) {
    CommandLineOptions options;
    options.User = data::commandValue(arguments, CommandUser);
    // The switch has to be the whole argument, in either case: "/i" counts, "/Inactive" does not.
    options.Inactive = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return runtime::equalNoCase(argument, CommandInactive);
    });
    return options;
}

std::optional<std::string> NetworkUserName() {
    // getpwuid_r puts the entry's strings in this buffer, so the name is copied into a string of
    // its own before returning. If the buffer is too small the call fails and no name is answered.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user is not an error for getpwuid_r: it returns 0 and leaves the result pointer
    // null, so both have to be tested. The effective user is asked for, not the real one.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

void LoadSettings(ProgramSettings& s, SettingsSources& sources) {
    using F = Fallback;
    namespace k = setting;
    OptionReader r(sources.store);
    s.SysLock = r.flag(k::SysLock, "0", F::System);
    s.SysPwd = r.text(k::SysPwd, PasswordSize, "", F::System);
    s.LogExitCodes = r.flag(k::LogExitCodes, "0", F::System);
    // With an empty default, an option that holds no number comes out as 0, or as off for a flag;
    // this goes for the many empty defaults below.
    s.SkipIfDaysPassed = r.number(k::SkipIfDaysPassed, "", F::Program);
    s.HistoryExpires = r.number(k::HistoryExpires, "", F::Program);
    s.RemoveUncompleted = r.flag(k::RemoveUncompleted, "", F::Program);
    // Because of the inversion, a missing value gives true and a stored 1 gives false.
    s.StartUpSchedule = !r.flag(k::StartUpSchedule, "", F::Program); // stored as 1 - the value
    s.StartUpTodo = r.flag(k::StartUpToDo, "", F::Program);
    s.StartupClipboardSaver = r.flag(k::StartUpClipboardSaver, "", F::Program);
    s.StartupContacts = r.flag(k::StartUpContacts, "", F::Program);
    // Stored inverted as well: nothing stored means active. The command-line switch can only turn
    // this off; without it the stored value decides.
    s.StartUpActive = !r.flag(k::StartUpActive, "", F::Program) && !sources.commandLine.Inactive;
    s.NewProc16 = r.flag(k::NewProc16, "", F::Program);
    s.ActiveOnly = r.flag(k::ActiveOnly, "", F::Program);
    s.MinimizeOnCloseRequest = r.flag(k::MinimizeOnCloseRequest, "", F::Program);
    s.StartUpMinimized = r.flag(k::StartUpMinimized, "", F::Program);
    s.FullSchedule = r.flag(k::FullSchedule, "", F::Program);
    s.HideToolbar = r.flag(k::HideToolbar, "", F::Program);
    s.NoTray = r.flag(k::NoTray, "", F::Program);
    s.ReportIncludeFutureOccurances = r.flag(k::ReportIncludeFutureOccurances, "", F::Program);
    s.MonitorClipboard = r.flag(k::MonitorClipboard, "", F::Program);
    // The options window stores it; without this it went back to its first value at every start.
    s.MaxClipboardEntries = r.number(k::MaxClipboardEntries, "50", F::Program);
    s.UseExternalMessage = r.flag(k::UseExternalMessage, "1", F::Program);
    s.UseModalMessage = r.flag(k::UseModalMessage, "", F::Program);
    s.RepeatAlarmInterval = r.number(k::RepeatAlarmInterval, "", F::Program);
    s.SnoozeInterval = r.number(k::SnoozeInterval, "", F::Program);
    s.MaxAlarmTime = r.number(k::MaxAlarmTime, "", F::Program);
    s.UseLog = r.flag(k::LogEvents, "", F::Program);
    s.ExcludeHiddenWindows = r.flag(k::ExcludeHiddenWindows, "", F::Program);
    s.SaveScripts = r.flag(k::SaveScripts, "", F::Program);
    s.TranslateFilenames = r.flag(k::TranslateFilenames, "", F::Program);
    s.MaximizeOnRun = r.flag(k::MaximizeOnRun, "", F::Program);
    // The minimum is applied after reading, so a missing, zero or negative delay is raised to it
    // as well.
    s.GlobalDelay = std::max(r.number(k::ScriptingDelay, "", F::Program), MinimumGlobalDelay);
    s.BurstSize = r.byte(k::BurstSize, "", F::Program);
    // Zero covers more than a stored 0: a missing value or one out of range, such as "300", also
    // falls to the empty default and arrives here as 0.
    if (s.BurstSize == 0)
        s.BurstSize = DefaultBurstSize;
    s.DateFormat = r.text(k::DateFormat, DateFormatSize, "d3", F::System);
    s.UseWinMessage = r.flag(k::UseWinMessage, "", F::Program);
    s.Email.Sender = r.text(k::EmailSender, MailTextSize, "", F::Program);
    s.Email.SenderName = r.text(k::EmailSenderName, MailTextSize, "", F::Program);
    s.Email.Host = r.text(k::EmailHost, MailTextSize, "", F::Program);
    s.Email.Organization = r.text(k::EmailOrganization, OrganizationSize, "", F::Program);
    s.News.Sender = r.text(k::NewsSender, MailTextSize, "", F::Program);
    s.News.SenderName = r.text(k::NewsSenderName, MailTextSize, "", F::Program);
    s.News.Host = r.text(k::NewsHost, MailTextSize, "", F::Program);
    s.News.Organization = r.text(k::NewsOrganization, MailTextSize, "", F::Program);
    s.AutoClipboardMode = r.text(k::AutoClipboardMode, ClipboardModeSize, "Normal", F::System);
    s.CMOnTop = r.flag(k::CMOnTop, "1", F::System);
    s.UseExternalClipboardManager = r.flag(k::UseExternalClipboardManager, "0", F::System);
    s.MaxLogSize = r.number(k::MaxLogSize, "0", F::System);
    s.AltFmt = r.flag(k::AltFmt, "0", F::System);
    s.MultiUser = r.flag(k::MultiUser, "", F::Program);
    // In multi-user mode the stored ID is not read; UserID keeps what the caller passed in until
    // the network name replaces it further down.
    if (!s.MultiUser)
        s.UserID = r.text(k::UserID, UserIdSize, "", F::Program);
    // Read straight from the INI file, not through the reader, so the store's own lookup plays no
    // part.
    const long debug = runtime::IniFile(sources.store.iniPath(ProgramIniName)).getLong(DebugSection, DebugEntry, 0);
    // Clamped because ApplySettings narrows it to a BYTE: 300 becomes 255 and -5 becomes 0.
    s.DebugMode = static_cast<int>(std::clamp(debug, 0L, 255L));
    // A lock password an older version kept as typed leaves the store for its hash now.
    s.SysPwd = KeepLockPasswordHashed(s.SysPwd, &sources.store);

    // Has to follow the mail and news reads above, since it fills only what they left blank. Of
    // the news settings it touches the sender alone.
    LoadEmailSettings(s.Email, s.News.Sender, sources.registry);

    // A lookup supplied by the caller takes the place of the system's. The result serves both the
    // multi-user ID and the User fallback below.
    const std::optional<std::string> networkUser =
        sources.networkUserName ? sources.networkUserName() : NetworkUserName();
    if (s.MultiUser) {
        if (networkUser) // GetUserId: the user keeps the identity it had when the name cannot be told
            s.UserID = runtime::fitUtf8(*networkUser, UserIdSize);
        // Copied from UserID rather than from the network name, so it also follows an identity
        // that was kept.
        s.UserName = runtime::fitUtf8(s.UserID, UserNameSize);
    } else {
        s.UserName.clear();
    }
    // The command line comes first, then the network name, then an empty text. This holds in both
    // modes, so User can differ from UserID.
    s.User = runtime::fitUtf8(sources.commandLine.User.empty() ? networkUser.value_or(std::string())
                                                               : sources.commandLine.User,
                              UserNameSize);
    // Called once User is final and before the globals are changed.
    if (sources.saveUserPath)
        sources.saveUserPath(s.User);
    // The globals are optional; without them the results are in the settings alone.
    if (sources.globals)
        ApplySettings(s, *sources.globals);
}

// Copies values as they are, with no defaults or range checks, so the settings have to be complete
// before the call. SysLock, SysPwd and AltFmt are not copied and stay in ProgramSettings.
void ApplySettings(const ProgramSettings& s, data::QvGlobals& g) {
    using runtime::setText;
    g.GLO.LogExitCodes = s.LogExitCodes;
    g.SkipIfDaysPassed = s.SkipIfDaysPassed;
    g.HistoryExpires = s.HistoryExpires;
    g.RemoveUncompleted = s.RemoveUncompleted;
    g.StartUpSchedule = s.StartUpSchedule;
    g.StartUpTodo = s.StartUpTodo;
    g.StartupClipboardSaver = s.StartupClipboardSaver;
    g.StartupContacts = s.StartupContacts;
    g.StartUpActive = s.StartUpActive;
    g.NewProc16 = s.NewProc16;
    g.GLO.ActiveOnly = s.ActiveOnly;
    g.MinimizeOnCloseRequest = s.MinimizeOnCloseRequest;
    g.StartUpMinimized = s.StartUpMinimized;
    g.FullSchedule = s.FullSchedule;
    g.HideToolbar = s.HideToolbar;
    g.NoTray = s.NoTray;
    g.ReportIncludeFutureOccurances = s.ReportIncludeFutureOccurances;
    g.MonitorClipboard = s.MonitorClipboard;
    g.MaxClipboardEntries = s.MaxClipboardEntries;
    g.UseExternalMessage = s.UseExternalMessage;
    g.UseModalMessage = s.UseModalMessage;
    g.RepeatAlarmInterval = s.RepeatAlarmInterval;
    g.SnoozeInterval = s.SnoozeInterval;
    g.MaxAlarmTime = s.MaxAlarmTime;
    g.GLO.UseLog = s.UseLog;
    g.GLO.ExcludeHiddenWindows = s.ExcludeHiddenWindows;
    g.SaveScripts = s.SaveScripts;
    g.TranslateFilenames = s.TranslateFilenames;
    g.MaximizeOnRun = s.MaximizeOnRun;
    g.GlobalDelay = s.GlobalDelay;
    // The cast keeps only the low eight bits, so 300 would become 44; LoadSettings reads this as a
    // byte option, and any other caller has to keep to 0 to 255 too.
    g.BurstSize = static_cast<data::BYTE>(s.BurstSize);
    setText(g.GLO.DateFormat, s.DateFormat);
    g.UseWinMessage = s.UseWinMessage;
    setText(g.Email.Sender, s.Email.Sender);
    setText(g.Email.SenderName, s.Email.SenderName);
    setText(g.Email.Host, s.Email.Host);
    setText(g.Email.Organization, s.Email.Organization);
    setText(g.News.Sender, s.News.Sender);
    setText(g.News.SenderName, s.News.SenderName);
    setText(g.News.Host, s.News.Host);
    setText(g.News.Organization, s.News.Organization);
    setText(g.GLO.AutoClipboardMode, s.AutoClipboardMode);
    g.GLO.CMOnTop = s.CMOnTop;
    g.GLO.UseExternalClipboardManager = s.UseExternalClipboardManager;
    g.GLO.MaxLogSize = s.MaxLogSize;
    g.MultiUser = s.MultiUser;
    setText(g.UserID, s.UserID);
    setText(g.UserName, s.UserName);
    setText(g.GLO.User, s.User);
    // Relies on the clamp in LoadSettings in the same way.
    g.DebugMode = static_cast<data::BYTE>(s.DebugMode);
}

} // namespace engine
