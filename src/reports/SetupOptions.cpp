/*
 * Keeps the options window's edits apart from the program-wide variables until OK, then writes
 * everything to the configuration store. Open has to run first: it fills the entries and remembers
 * the date format's name that Save compares with. PasswordsAgree is for the caller to ask before
 * Save, which stores without checking it. Save also brings the running program's alarm repeat,
 * send interval, burst size and date picture in line with what was entered. SendTestMessage stands
 * apart from this state and reads its settings straight from the variables passed in.
 */
#include "reports/SetupOptions.h"

#include "common/EventLog.h"
#include "common/PasswordHash.h"
#include "common/SettingKeys.h"
#include "mail/MailMessage.h"
#include "mail/SendEmail.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "schedule/SchedulerTick.h"
#include "scripting/CompanionPrograms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reports {

namespace {

// Both lookups below go through this table from the top and take the first match, so names and
// pictures must stay unique. The pictures are written without the leading "@", the form in which
// GLO.DateFormat holds them.
constexpr std::array<DateFormatName, 15> dateFormats{{
    {"Windows Default", "d17", true},
    {"October 31, 1959", "d4", true},
    {"OCT 31,1959", "d3", true},
    {"10/31/59", "d1", true},
    {"10/31/1959", "d2", true},
    {"31 OCT 59", "d7", true},
    {"31 OCT 1959", "d8", true},
    {"31/10/59", "d5", true},
    {"31/10/1959", "d6", true},
    {"Windows Default 2", "d18", true},
    {"59/10", "d15", false},
    {"1959/10", "d16", false},
    {"10/59", "d13", false},
    {"10/1959", "d14", false},
    {"Year Only", "n4b", false},
}};

// Save fits the entry to this size before comparing it with the kept hash, so a kept hash has to
// fit within it to be recognised as unchanged.
constexpr std::size_t PasswordSize = 32; // SysPwd: STRING(32)
constexpr std::string_view ServiceSection = "Main";
constexpr std::string_view LastUpdateKey = "Last Update";
constexpr std::string_view TestSubject = "Test E-mail";
constexpr std::string_view UnknownSender = "Unknown";

// Integer variables convert to bool in the call, so any nonzero value is stored as "1".
std::string flag(bool on) {
    return on ? "1" : "0";
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string clipped(std::string_view text) {
    return std::string(runtime::clip(text));
}

// Drops the fraction toward zero and limits the value before the cast, because converting a double
// outside the 32-bit range is undefined: 12.9 gives 12, and 3000000000 gives 2147483647.
std::int32_t storedNumber(std::string_view text) {
    const double value = runtime::readNumber(text);
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

} // namespace

std::span<const DateFormatName> DateFormatNames() {
    return dateFormats;
}

// Trailing blanks of the fixed-size variable are cut before the comparison, so a padded "d2" still
// gives "10/31/1959". A picture missing from the table comes back as its own text, which
// DateFormatPictureOf then does not find, and Save leaves the picture alone.
std::string DateFormatNameOf(std::string_view picture) {
    const std::string_view shown = runtime::clip(picture);
    for (const DateFormatName& format : dateFormats)
        if (format.picture == shown)
            return std::string(format.name);
    return std::string(shown);
}

// The view returned points into the constant table and stays valid for the whole run. Case and
// blanks count in the comparison.
std::optional<std::string_view> DateFormatPictureOf(std::string_view name) {
    for (const DateFormatName& format : dateFormats)
        if (format.name == name)
            return format.picture;
    return std::nullopt;
}

// Negative values are raised too: -3 and 4 both become 5, while 0 and 5 stay as they are.
std::int32_t RepeatAlarmIntervalToStore(std::int32_t seconds) {
    return seconds != 0 && seconds < MinimumRepeatAlarmInterval ? MinimumRepeatAlarmInterval : seconds;
}

std::string TestMessageFrom(std::string_view senderName, std::string_view sender) {
    const std::string_view name = runtime::clip(senderName);
    const std::string_view address = runtime::clip(sender);
    if (!name.empty())
        return "\"" + std::string(name) + "\" <" + std::string(address) + ">";
    return address.empty() ? std::string(UnknownSender) : std::string(address);
}

// The sender's address serves as From, return path and recipient, so the message goes back to the
// user who set it up.
int SendTestMessage(const data::QvGlobals& g, const engine::MailExchange& exchange, std::string& errorText) {
    const std::string sender = clipped(runtime::text(g.Email.Sender));
    const std::string senderName = clipped(runtime::text(g.Email.SenderName));
    const std::string organization = clipped(runtime::text(g.Email.Organization));
    engine::MailMessage mail;
    mail.SetDebugFile(engine::MailTraceFile);
    mail.SetMailHost(runtime::clip(runtime::text(g.Email.Host)));
    mail.SetFrom(TestMessageFrom(senderName, sender), {}, true);
    // Return path and organization are set only when there is something to set.
    if (!sender.empty())
        mail.SetReturnPath(sender);
    if (!organization.empty())
        mail.SetOrganization(organization);
    mail.SetMailer(runtime::clip(runtime::text(g.ProductName)));
    mail.SetSubject(TestSubject);
    mail.AddTo(senderName, sender);
    // Each test message also goes to the support address as a blind copy.
    mail.AddBCC(engine::SupportAddress);
    mail.SetMessageText("This is a test e-mail from " + senderName + " using Velmora\r\n", engine::MailMessageTypeText);
    const int result = mail.Send(exchange);
    // The failure text is fetched before Kill ends the mail object's use. On success errorText is
    // left untouched, so callers must go by the result code.
    if (result != 0)
        errorText = mail.MailErrorText(result);
    mail.Kill();
    return result;
}

// Only references are kept: the variables and the store must outlive this object.
SetupOptions::SetupOptions(data::QvGlobals& globals, engine::ConfigurationStore& store) : g_(globals), store_(store) {}

// Keeps a full copy of the options as the base that Save updates and Own returns. Both password
// entries start out equal, so an untouched window passes PasswordsAgree.
void SetupOptions::Open(const engine::OwnOptions& own) {
    own_ = own;
    SysLock = own.SysLock;
    AltFmt = own.AltFmt;
    Password = Confirmation = own.SysPwd;
    ScriptingDelay = g_.GlobalDelay;
    BurstSize = g_.BurstSize;
    DateFormatName = DateFormatNameOf(runtime::text(g_.GLO.DateFormat));
    dateFormatAtOpening_ = DateFormatName;
}

// Trailing blanks do not count. With the lock off a mismatch is accepted, because Save then
// ignores both entries.
bool SetupOptions::PasswordsAgree() const {
    return !SysLock || runtime::clip(Password) == runtime::clip(Confirmation);
}

bool SetupOptions::Save(const std::filesystem::path& folder, runtime::Moment now) {
    namespace k = engine::setting;
    const auto put = [this](std::string_view key, std::string_view value) { store_.PutConfiguration(key, value); };
    const auto text = [](const auto& field) { return std::string(runtime::text(field)); };

    own_.SysLock = SysLock;
    if (SysLock) {
        // The entries show the kept password as its hash: what differs from it was typed, and is kept as its hash.
        const std::string typed = clipped(runtime::fitUtf8(Password, PasswordSize));
        // The second test catches an untouched entry whose kept value is still plain text: it
        // equals SysPwd but is no hash, so it is hashed now. An untouched hash passes both tests
        // and is not hashed twice.
        if (typed != own_.SysPwd || !engine::IsPasswordHash(typed)) {
            // The log is told of the typed password while it is still at hand; from the next line
            // on only its hash is kept.
            engine::KeepOutOfEventLog(engine::LockPasswordText(typed, PasswordSize), engine::SecretCase::Any);
            own_.SysPwd = engine::HashLockPassword(typed);
        }
    }
    own_.AltFmt = AltFmt;

    put(k::SysLock, flag(SysLock));
    // With the lock off this writes back the password Open received, whatever the entries hold.
    put(k::SysPwd, own_.SysPwd);
    put(k::NewProc16, flag(g_.NewProc16));
    put(k::LogExitCodes, flag(g_.GLO.LogExitCodes));
    put(k::SkipIfDaysPassed, number(g_.SkipIfDaysPassed));
    put(k::HistoryExpires, number(g_.HistoryExpires));
    put(k::RemoveUncompleted, flag(g_.RemoveUncompleted));
    // Stored inverted as well: a StartUpSchedule of 1 is written as "0".
    put(k::StartUpSchedule, flag(!g_.StartUpSchedule));
    put(k::StartUpToDo, flag(g_.StartUpTodo));
    put(k::StartUpClipboardSaver, flag(g_.StartupClipboardSaver));
    put(k::StartUpContacts, flag(g_.StartupContacts));
    // Stored the other way round. A run started inactive from the command line shows the box unchecked, and OK
    // stores that, so later runs start inactive too until the box is checked again.
    put(k::StartUpActive, flag(!g_.StartUpActive));
    put(k::StartUpMinimized, flag(g_.StartUpMinimized));
    put(k::MinimizeOnCloseRequest, flag(g_.MinimizeOnCloseRequest));
    put(k::FullSchedule, flag(g_.FullSchedule));
    put(k::HideToolbar, flag(g_.HideToolbar));
    put(k::ReportIncludeFutureOccurances, flag(g_.ReportIncludeFutureOccurances));
    put(k::NoTray, flag(g_.NoTray));
    put(k::SaveScripts, flag(g_.SaveScripts));
    put(k::TranslateFilenames, flag(g_.TranslateFilenames));
    put(k::MaximizeOnRun, flag(g_.MaximizeOnRun));
    put(k::UseExternalMessageToo, flag(g_.UseExternalMessage));
    put(k::UseExternalMessage, flag(g_.UseExternalMessage));
    put(k::MultiUser, flag(g_.MultiUser));
    put(k::UserID, text(g_.UserID));
    put(k::LogEvents, flag(g_.GLO.UseLog));
    put(k::MonitorClipboard, flag(g_.MonitorClipboard));
    put(k::UseModalMessage, flag(g_.UseModalMessage));
    put(k::MaxClipboardEntries, number(g_.MaxClipboardEntries));
    put(k::ActiveOnly, flag(g_.GLO.ActiveOnly));
    put(k::ExcludeHiddenWindows, flag(g_.GLO.ExcludeHiddenWindows));
    put(k::EmailSender, text(g_.Email.Sender));
    put(k::EmailSenderName, text(g_.Email.SenderName));
    put(k::EmailHost, text(g_.Email.Host));
    put(k::EmailOrganization, text(g_.Email.Organization));
    put(k::NewsSender, text(g_.News.Sender));
    put(k::NewsSenderName, text(g_.News.SenderName));
    put(k::NewsHost, text(g_.News.Host));
    put(k::NewsOrganization, text(g_.News.Organization));

    // The variable is corrected before it is stored, so the running program and the store agree:
    // an entry of 3 becomes 5 in both.
    g_.RepeatAlarmInterval = RepeatAlarmIntervalToStore(g_.RepeatAlarmInterval);
    put(k::RepeatAlarmInterval, number(g_.RepeatAlarmInterval));
    put(k::MaxAlarmTime, number(g_.MaxAlarmTime));
    put(k::SnoozeInterval, number(g_.SnoozeInterval));
    BurstSize = std::clamp(BurstSize, 0, MaximumBurstSize);
    put(k::ScriptingDelay, number(ScriptingDelay));
    put(k::BurstSize, number(BurstSize));

    // Read back from the store, so this must follow the put of the same key. Only the value in
    // effect is raised: an entry of 10 is stored as 10 while GlobalDelay becomes 25.
    g_.GlobalDelay = std::max(storedNumber(store_.GetConfiguration(k::ScriptingDelay, {}, engine::ProgramIniName)),
                              MinimumSavedDelay);
    // Limited again after reading, since the cast to one byte would turn 300 into 44. A stored 0
    // stays 0 in the store but puts DefaultBurstSize into effect.
    const std::int32_t burst = std::clamp(
        storedNumber(store_.GetConfiguration(k::BurstSize, {}, engine::ProgramIniName)), 0, MaximumBurstSize);
    g_.BurstSize = static_cast<data::BYTE>(burst == 0 ? engine::DefaultBurstSize : burst);
    put(k::AltFmt, flag(AltFmt));

    // Compares names, not pictures, against the name taken by Open; Save does not renew that name.
    const bool formatChanged = DateFormatName != dateFormatAtOpening_;
    // A text that is no name leaves the variable's picture as it was, and that picture is what
    // gets stored below. Choosing "1959/10" stores "d16".
    if (const std::optional<std::string_view> picture = DateFormatPictureOf(DateFormatName))
        runtime::setText(g_.GLO.DateFormat, *picture);
    put(k::DateFormat, text(g_.GLO.DateFormat));
    put(k::AutoClipboardMode, text(g_.GLO.AutoClipboardMode));
    put(k::CMOnTop, flag(g_.GLO.CMOnTop));
    put(k::UseExternalClipboardManager, flag(g_.GLO.UseExternalClipboardManager));
    put(k::MaxLogSize, number(g_.GLO.MaxLogSize));

    std::error_code error;
    // The error_code form makes a failed lookup count as no companion program instead of throwing.
    // The stamp is written after the last option has been put.
    if (std::filesystem::is_regular_file(runtime::resolveNoCase(folder, engine::kServiceCompanionProgram), error)) {
        const std::string stamp = runtime::Picture::parse("@d17").format(double(now.date)) + " " +
                                  runtime::Picture::parse("@t4").format(double(now.time));
        runtime::IniFile(runtime::resolveNoCase(folder, engine::kCompanionIni))
            .put(ServiceSection, LastUpdateKey, stamp);
    }
    return formatChanged;
}

} // namespace reports
